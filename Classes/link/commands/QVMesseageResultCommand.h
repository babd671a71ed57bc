#pragma once

#include "link/commands/QVCommand.h"

// One image row of eight values.
class QVMesseageResultCommand : public QVCommand {
public:
    QVMesseageResultCommand(int a, int b, int c, int d, int e, int f, int g, int h)
        : QVCommand({0x08, 0x02, 0x00, eStateMesseageResultCommand},
                    {{4, a}, {5, b}, {6, c}, {7, d}, {8, e}, {9, f}, {10, g}, {11, h}}) {}
};
