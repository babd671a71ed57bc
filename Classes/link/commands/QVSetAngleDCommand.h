#pragma once

#include "link/commands/QVCommand.h"

// Sets the angle D: one number split by the caller over three bytes, high first.
class QVSetAngleDCommand : public QVCommand {
public:
    QVSetAngleDCommand(int a, int b, int c) : QVCommand(eStateSetAngleDCommand, {{4, a}, {5, b}, {6, c}}) {}
};
