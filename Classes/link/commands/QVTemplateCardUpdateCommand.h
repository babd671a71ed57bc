/*
 * A command whose frame is set by its type alone, without data bytes.
 */
#pragma once

#include "link/commands/QVCommand.h"

// Template card frame header.
class QVTemplateCardUpdateCommand : public QVCommand {
public:
    QVTemplateCardUpdateCommand() : QVCommand(eStateTemplateCardUpdateCommand) {}
};
