#pragma once

#include "link/commands/QVCommand.h"

// A sensor registration report, as the controller sends it.
class QVSendregisty : public QVCommand {
public:
    QVSendregisty(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j)
        : QVCommand(eStateSendregistyCommand,
                    {{4, a}, {5, b}, {6, c}, {11, d}, {12, e}, {13, f}, {14, g}, {15, h}, {16, i}, {17, j}}) {
    }
};
