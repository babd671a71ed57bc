#pragma once

#include "link/commands/QVCommand.h"

// The controller's calibration answer.
class QVResponceCailbrationCommand : public QVCommand {
public:
    explicit QVResponceCailbrationCommand(int a)
        : QVCommand(eStateResponceCailbrationCommand, {{4, a}}), ResignNumber(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getResignNumber() const { return ResignNumber; }
    virtual void setResignNumber(int value) { ResignNumber = value; }

private:
    int ResignNumber;
};
