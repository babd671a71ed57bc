#pragma once

#include "link/commands/QVCommand.h"

// Asks for the balance PID values.
class QVGetPIDCommand : public QVCommand {
public:
    QVGetPIDCommand()
        : QVCommand({0x03, 0x00, 0x01, eStateGetPIDCommand}) {}
};
