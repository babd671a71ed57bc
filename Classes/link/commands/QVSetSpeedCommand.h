#pragma once

#include "link/commands/QVCommand.h"

// Sets the speed: one number split by the caller over three bytes, high first.
class QVSetSpeedCommand : public QVCommand {
public:
    QVSetSpeedCommand(int a, int b, int c) : QVCommand(eStateSetSpeedCommand, {{4, a}, {5, b}, {6, c}}) {}
};
