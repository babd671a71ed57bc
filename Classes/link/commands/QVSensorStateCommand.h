#pragma once

#include "link/commands/QVCommand.h"

// A live sensor value, as the controller sends it.
class QVSensorStateCommand : public QVCommand {
public:
    QVSensorStateCommand(int a, int b, int c)
        : QVCommand(eStateSensorStateCommand, {{4, a}, {8, b}, {9, c}}) {}
};
