#pragma once

#include "link/commands/QVCommand.h"

// Asks for the balance PID values.
class QVGetPIDCommand : public QVCommand {
public:
    QVGetPIDCommand() : QVCommand(eStateGetPIDCommand) {}
};
