#pragma once

#include "link/commands/QVCommand.h"

// Switches the controller to a mode.
class QVProgrommerCommand : public QVCommand {
public:
    explicit QVProgrommerCommand(int mode) : QVCommand(eStateProgrommerCommand, {{4, mode}}) {}
};
