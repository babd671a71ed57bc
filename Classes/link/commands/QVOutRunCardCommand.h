#pragma once

#include "link/commands/QVCommand.h"

// Leaves or enters the card run.
class QVOutRunCardCommand : public QVCommand {
public:
    explicit QVOutRunCardCommand(int a)
        : QVCommand({0x02, 0x03, 0x02, eStateOutRunCardCommand}, {{4, a}}) {}
};
