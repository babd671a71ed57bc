#pragma once

#include "link/commands/QVCommand.h"

// One step of the cube motor: b6 is c / 256 (truncated toward zero), b7 the low
// byte of c.
class QVMotorCubeCommand : public QVCommand {
public:
    QVMotorCubeCommand(int a, int b, int c)
        : QVCommand(eStateMotorCubeCommand, {{4, a}, {5, b}, {6, c / 256}, {7, c}}) {}
};
