#pragma once

#include "link/commands/QVCommand.h"

// The controller's report that a cube move is done.
class QVAngleFinishCommand : public QVCommand {
public:
    QVAngleFinishCommand() : QVCommand(eStateAngleFinishCommand) {}
};
