#pragma once

#include "link/commands/QVCommand.h"

// Sets the speed I: one number split by the caller over three bytes, high first.
class QVSetSpeedICommand : public QVCommand {
public:
    QVSetSpeedICommand(int a, int b, int c) : QVCommand(eStateSetSpeedICommand, {{4, a}, {5, b}, {6, c}}) {}
};
