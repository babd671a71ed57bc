#pragma once

#include "link/commands/QVCommand.h"

// The controller's mode reply; byte 4 is the mode.
class QvResumSwitchCommand : public QVCommand {
public:
    explicit QvResumSwitchCommand(int mode)
        : QVCommand({0x01, 0x05, 0x01, eStateResumSwitchCommand}, {{4, mode}}) {}
};
