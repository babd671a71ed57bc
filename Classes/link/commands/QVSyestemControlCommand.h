#pragma once

#include "link/commands/QVCommand.h"

// System control (restores the face-toy mode).
class QVSyestemControlCommand : public QVCommand {
public:
    explicit QVSyestemControlCommand(int a) : QVCommand(eStateSyestemControlCommand, {{4, a}}) {}
};
