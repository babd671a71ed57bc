#pragma once

#include "link/commands/QVCommand.h"

// Asks for the sensor registration.
class QVRegisterCommand : public QVCommand {
public:
    QVRegisterCommand() : QVCommand(eStateRegisterCommand) {}
};
