#pragma once

#include "link/commands/QVCommand.h"

// Asks for a sensor's state.
class QVSensorStateRequestCommand : public QVCommand {
public:
    QVSensorStateRequestCommand(int a, int b, int c)
        : QVCommand(eStateSensorStateRequestCommand, {{4, a}, {5, b}, {7, c}}) {}
};
