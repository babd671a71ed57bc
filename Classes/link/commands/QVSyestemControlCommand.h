#pragma once

#include "link/commands/QVCommand.h"

// System control (restores the face-toy mode).
class QVSyestemControlCommand : public QVCommand {
public:
    explicit QVSyestemControlCommand(int a)
        : QVCommand({0x02, 0x05, 0x02, eStateSyestemControlCommand}, {{4, a}}) {}
};
