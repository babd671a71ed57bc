#pragma once

#include "link/commands/QVCommand.h"

// Speech recognition switch.
class QVValueSwitchCommand : public QVCommand {
public:
    explicit QVValueSwitchCommand(int a)
        : QVCommand({0x02, 0x04, 0x00, eStateValueSwitchCommand}, {{4, a}}), State(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getState() const { return State; }
    virtual void setState(int value) { State = value; }

private:
    int State;
};
