#pragma once

#include "link/commands/QVCommand.h"

// Slave state; the value goes in byte 5. The frame has no type of its own.
class QVSetSlaveCommand : public QVCommand {
public:
    explicit QVSetSlaveCommand(int a) : QVCommand({0x03, 0x03, 0x00, eStateUnknownCommand}, {{5, a}}) {}
};
