#pragma once

#include "link/commands/QVCommand.h"

// Sensor program frame header; the link writes these frames itself.
class QVCardWorkingCommand : public QVCommand {
public:
    QVCardWorkingCommand()
        : QVCommand({0x02, 0x08, 0x00, eStateCardWorkingCommand}) {}
};
