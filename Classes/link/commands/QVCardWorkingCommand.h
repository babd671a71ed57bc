#pragma once

#include "link/commands/QVCommand.h"

// Sensor program frame header; the link writes these frames itself.
class QVCardWorkingCommand : public QVCommand {
public:
    QVCardWorkingCommand() : QVCommand(eStateCardWorkingCommand) {}
};
