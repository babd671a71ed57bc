#pragma once

#include "link/commands/QVCommand.h"

// Sets the speed P: one number split by the caller over three bytes, high first.
class QVSetSpeedPCommand : public QVCommand {
public:
    QVSetSpeedPCommand(int a, int b, int c) : QVCommand(eStateSetSpeedPCommand, {{4, a}, {5, b}, {6, c}}) {}
};
