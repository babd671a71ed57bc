#pragma once

#include "link/commands/QVCommand.h"

// Starts a calibration.
class QVCailbrationMessageCommand : public QVCommand {
public:
    QVCailbrationMessageCommand(int a, int b)
        : QVCommand(eStateCailbrationMessageCommand, {{4, a}, {5, b}}) {}
};
