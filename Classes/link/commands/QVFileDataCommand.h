#pragma once

#include "link/commands/QVCommand.h"

// One frame of file bytes; whoever cuts the file fills bytes 4 to 17.
class QVFileDataCommand : public QVCommand {
public:
    QVFileDataCommand() : QVCommand(eStateFileDataCommand) {}
};
