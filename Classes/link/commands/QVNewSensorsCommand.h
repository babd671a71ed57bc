#pragma once

#include "link/commands/QVCommand.h"

// Asks for newly attached sensors.
class QVNewSensorsCommand : public QVCommand {
public:
    QVNewSensorsCommand() : QVCommand(eStateNewSensorsCommand) {}
};
