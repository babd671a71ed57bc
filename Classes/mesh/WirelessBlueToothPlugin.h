#pragma once

#include "engine/Node.h"

// The wireless-module link's road to the Java mesh stack. A plain object that never
// enters a scene; it keeps no state between calls. This build holds the operations the
// link's teardown uses.
class WirelessBlueToothPlugin : public engine::Node {
public:
    ENGINE_CREATE_FUNC(WirelessBlueToothPlugin)

    virtual void disconnect();
    void meshDestroy();
};
