#pragma once

#include "link/commands/QVCommand.h"

// Sets the balance angle: one number split by the caller over three bytes, high first.
class QVSetHeartAngleCommand : public QVCommand {
public:
    QVSetHeartAngleCommand(int a, int b, int c)
        : QVCommand(eStateSetHeartAngleCommand, {{4, a}, {5, b}, {6, c}}) {}
};
