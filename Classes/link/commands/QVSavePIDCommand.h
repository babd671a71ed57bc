#pragma once

#include "link/commands/QVCommand.h"

// Stores the balance values in the controller.
class QVSavePIDCommand : public QVCommand {
public:
    explicit QVSavePIDCommand(int a) : QVCommand(eStateSavePIDCommand, {{4, a}}) {}
};
