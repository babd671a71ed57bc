#pragma once

#include "link/commands/QVCommand.h"

// Opens a data group (program, sensor registration, file, image...): the four
// group bytes and the number of members or the file size, big-endian.
class QVStartDataCommand : public QVCommand {
public:
    QVStartDataCommand(int a, int b, int c, int d, int count)
        : QVCommand(eStateStartCommand, {{4, a}, {5, b}, {6, c}, {7, d}, {8, count, 4}}), GroupType(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getGroupType() const { return GroupType; }
    virtual void setGroupType(int value) { GroupType = value; }

private:
    int GroupType;
};
