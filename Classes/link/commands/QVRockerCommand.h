#pragma once

#include "link/commands/QVCommand.h"

// Drive frame. The two-value form carries the second value as one byte up to
// 255 (negatives as their low byte), as two bytes up to 65535, and not at all
// beyond. The longer forms add the steering and custom joystick values.
class QVRockerCommand : public QVCommand {
public:
    QVRockerCommand(int a, int b) : QVCommand(eStateRockerCommand, {{4, a}, {5, highOf(b)}, {6, lowOf(b)}}) {}
    // c is not sent.
    QVRockerCommand(int a, int b, int /*c*/) : QVCommand(eStateRockerCommand, {{4, a}, {6, b}}) {}
    QVRockerCommand(int a, int b, int c, int d, int e, int f, int g, int h)
        : QVCommand(
              eStateRockerCommand,
              {{4, a}, {6, b}, {9, 0x80}, {10, 0x80}, {11, c}, {12, d}, {13, e}, {14, f}, {15, g}, {16, h}}) {
    }
    QVRockerCommand(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
        : QVCommand(eStateRockerCommand,
                    {{4, a}, {6, b}, {9, c}, {10, d}, {11, e}, {12, f}, {13, g}, {14, h}, {15, i}, {16, j}}) {
    }

private:
    static int highOf(int b) { return b >= 256 && b <= 65535 ? b >> 8 : 0; }
    static int lowOf(int b) { return b <= 65535 ? b : 0; }
};
