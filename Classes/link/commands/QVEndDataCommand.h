#pragma once

#include "link/commands/QVCommand.h"

// Closes a data group with the same values as its start frame; the last sensor
// firmware file also sets byte 12.
class QVEndDataCommand : public QVCommand {
public:
    QVEndDataCommand(int a, int b, int c, int d, int count) : QVEndDataCommand(a, b, c, d, count, false) {}
    QVEndDataCommand(int a, int b, int c, int d, int count, bool last)
        : QVCommand(eStateEndCommand, {{4, a}, {5, b}, {6, c}, {7, d}, {8, count, 4}, {12, last ? 1 : 0}}),
          GroupType(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getGroupType() const { return GroupType; }
    virtual void setGroupType(int value) { GroupType = value; }

private:
    int GroupType;
};
