#pragma once

#include "link/commands/QVCommand.h"

// Asks for newly attached sensors.
class QVNewSensorsCommand : public QVCommand {
public:
    QVNewSensorsCommand()
        : QVCommand({0x05, 0x02, 0x00, eStateNewSensorsCommand}) {}
};
