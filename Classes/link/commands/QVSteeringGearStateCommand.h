#pragma once

#include "link/commands/QVCommand.h"

// Moves a steering servo to an angle: the whole part (truncated toward zero)
// in bytes 7-8, the hundredths, signed and truncated, in byte 9.
class QVSteeringGearStateCommand : public QVCommand {
public:
    QVSteeringGearStateCommand(int servo, int speed, float angle)
        : QVCommand(eStateSteeringGearStateCommand,
                    {{4, 1}, {5, servo}, {6, speed}, {7, wholeOf(angle), 2}, {9, hundredthsOf(angle)}}) {}

    // Angles outside the int range are limited to it and a NaN counts as 0,
    // so a bad angle still yields a defined frame.
    static int wholeOf(float angle);
    static int hundredthsOf(float angle);
};
