#pragma once

#include "engine/Node.h"

// Base of the phone-sensor plug-in; a node so the plug-in can live in the
// engine's object model. Declares nothing of its own.
class SensorPluginBase : public engine::Node {
public:
    ~SensorPluginBase() override;
};
