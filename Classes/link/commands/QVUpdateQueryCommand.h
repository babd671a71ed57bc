#pragma once

#include "link/commands/QVCommand.h"

// Asks the controller whether it takes an update. The six-value form is the one
// sent: (kind, module, file, minor, major * 2 + patch, no-list flag).
class QVUpdateQueryCommand : public QVCommand {
public:
    QVUpdateQueryCommand(int a, int b, int c, int d)
        : QVCommand(eStateUpdateQueryCommand, {{4, a}, {5, b}, {6, c}, {7, d, 4}}) {}
    QVUpdateQueryCommand(int a, int b, int c, int d, int e)
        : QVCommand(eStateUpdateQueryCommand, {{4, a}, {5, b}, {6, c}, {7, d, 4}, {11, e}}) {}
    QVUpdateQueryCommand(int a, int b, int c, int d, int e, int f)
        : QVCommand(eStateUpdateQueryCommand, {{4, a}, {5, b}, {6, c}, {9, d}, {10, e}, {11, f}}) {}
};
