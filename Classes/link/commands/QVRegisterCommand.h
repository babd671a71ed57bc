#pragma once

#include "link/commands/QVCommand.h"

// Asks for the sensor registration.
class QVRegisterCommand : public QVCommand {
public:
    QVRegisterCommand()
        : QVCommand({0x05, 0x01, 0x00, eStateRegisterCommand}) {}
};
