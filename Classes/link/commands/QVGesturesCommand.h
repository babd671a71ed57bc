#pragma once

#include "link/commands/QVCommand.h"

// Gesture switch.
class QVGesturesCommand : public QVCommand {
public:
    explicit QVGesturesCommand(int a) : QVCommand(eStateGesturesCommand, {{4, a}}), State(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getState() const { return State; }
    virtual void setState(int value) { State = value; }

private:
    int State;
};
