#pragma once

#include "link/commands/QVCommand.h"

// Leaves or enters the card run.
class QVOutRunCardCommand : public QVCommand {
public:
    explicit QVOutRunCardCommand(int a) : QVCommand(eStateOutRunCardCommand, {{4, a}}) {}
};
