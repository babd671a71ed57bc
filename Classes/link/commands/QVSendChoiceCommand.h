#pragma once

#include "link/commands/QVCommand.h"

// The machine the user chose.
class QVSendChoiceCommand : public QVCommand {
public:
    explicit QVSendChoiceCommand(int a) : QVCommand(eStateSendChoiceCommand, {{4, a}}), Carkind(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getCarkind() const { return Carkind; }
    virtual void setCarkind(int value) { Carkind = value; }

private:
    int Carkind;
};
