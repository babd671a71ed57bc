#pragma once

#include "link/commands/QVCommand.h"

// Registers one phone sensor kind; sent inside a registration group.
class QVVirtualSensorCommand : public QVCommand {
public:
    explicit QVVirtualSensorCommand(int kind)
        : QVCommand({0x05, 0x00, 0x00, eStateVirtualSensorCommand}, {{5, kind}, {17, 1}}) {}
};
