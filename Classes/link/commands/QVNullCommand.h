#pragma once

#include "link/commands/QVCommand.h"

// The controller's idle frame.
class QVNullCommand : public QVCommand {
public:
    QVNullCommand() : QVCommand(eStateNullCommand) {}
};
