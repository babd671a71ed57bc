#pragma once

#include "link/commands/QVCommand.h"

// Program instruction frame header; the link writes these frames itself.
class QVCardUpdateCommand : public QVCommand {
public:
    QVCardUpdateCommand()
        : QVCommand({0x02, 0x07, 0x00, eStateCardUpdateCommand}) {}
};
