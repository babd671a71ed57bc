#pragma once

#include "link/commands/QVCommand.h"

// The controller's idle frame.
class QVNullCommand : public QVCommand {
public:
    QVNullCommand()
        : QVCommand({0x01, 0x02, 0x00, eStateNullCommand}) {}
};
