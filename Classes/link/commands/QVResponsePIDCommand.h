#pragma once

#include "link/commands/QVCommand.h"

// The balance PID values, as the controller sends them.
class QVResponsePIDCommand : public QVCommand {
public:
    QVResponsePIDCommand(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
        : QVCommand(eStateResponsePIDCommand,
                    {{4, a}, {5, b}, {6, c}, {7, d}, {8, e}, {9, f}, {10, g}, {11, h}, {12, i}, {13, j}}) {}
};
