#pragma once

#include "link/commands/QVCommand.h"

// The controller's answer to an update query; byte 4 is the result.
class QVResponceQueryCommand : public QVCommand {
public:
    explicit QVResponceQueryCommand(int a) : QVCommand(eStateResponceQueryCommand, {{4, a}}), updateS(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getupdateS() const { return updateS; }
    virtual void setupdateS(int value) { updateS = value; }

private:
    int updateS;
};
