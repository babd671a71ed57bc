#pragma once

#include "link/commands/QVCommand.h"

// Template card frame header.
class QVTemplateCardUpdateCommand : public QVCommand {
public:
    QVTemplateCardUpdateCommand()
        : QVCommand({0x02, 0x09, 0x00, eStateTemplateCardUpdateCommand}) {}
};
