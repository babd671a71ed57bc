#pragma once

#include "link/commands/QVCommand.h"

// A live sensor value, as the controller sends it.
class QVSensorStateCommand : public QVCommand {
public:
    QVSensorStateCommand(int a, int b, int c)
        : QVCommand({0x02, 0x06, 0x00, eStateSensorStateCommand}, {{4, a}, {8, b}, {9, c}}) {}
};
