#pragma once

#include "link/commands/QVCommand.h"

// Stores the balance values in the controller.
class QVSavePIDCommand : public QVCommand {
public:
    explicit QVSavePIDCommand(int a)
        : QVCommand({0x03, 0x00, 0x07, eStateSavePIDCommand}, {{4, a}}) {}
};
