#pragma once

#include "link/commands/QVCommand.h"

// The controller's mode reply; byte 4 is the mode.
class QvResumSwitchCommand : public QVCommand {
public:
    explicit QvResumSwitchCommand(int mode) : QVCommand(eStateResumSwitchCommand, {{4, mode}}) {}
};
