#pragma once

#include "link/commands/QVCommand.h"

// Switches the controller to a mode.
class QVProgrommerCommand : public QVCommand {
public:
    explicit QVProgrommerCommand(int mode)
        : QVCommand({0x01, 0x05, 0x00, eStateProgrommerCommand}, {{4, mode}}) {}
};
