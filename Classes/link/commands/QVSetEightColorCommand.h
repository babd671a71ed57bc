#pragma once

#include "link/commands/QVCommand.h"

// Eight-colour light state. The frame has no type of its own.
class QVSetEightColorCommand : public QVCommand {
public:
    explicit QVSetEightColorCommand(int a) : QVCommand({0x02, 0x04, 0x02, eStateUnknownCommand}, {{4, a}}) {}
};
