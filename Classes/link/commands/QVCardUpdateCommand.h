#pragma once

#include "link/commands/QVCommand.h"

// Program instruction frame header; the link writes these frames itself.
class QVCardUpdateCommand : public QVCommand {
public:
    QVCardUpdateCommand() : QVCommand(eStateCardUpdateCommand) {}
};
