#pragma once

#include "link/commands/QVCommand.h"

// Speech recognition switch.
class QVValueSwitchCommand : public QVCommand {
public:
    explicit QVValueSwitchCommand(int a) : QVCommand(eStateValueSwitchCommand, {{4, a}}), State(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getState() const { return State; }
    virtual void setState(int value) { State = value; }

private:
    int State;
};
