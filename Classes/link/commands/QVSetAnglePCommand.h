#pragma once

#include "link/commands/QVCommand.h"

// Sets the angle P: one number split by the caller over three bytes, high first.
class QVSetAnglePCommand : public QVCommand {
public:
    QVSetAnglePCommand(int a, int b, int c) : QVCommand(eStateSetAnglePCommand, {{4, a}, {5, b}, {6, c}}) {}
};
