#pragma once

#include "link/commands/QVCommand.h"

// Fire button strength.
class QVFireVolumeCommand : public QVCommand {
public:
    explicit QVFireVolumeCommand(int a) : QVCommand(eStateFireVolumeCommand, {{4, a}}), FireVolume(a) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getFireVolume() const { return FireVolume; }
    virtual void setFireVolume(int value) { FireVolume = value; }

private:
    int FireVolume;
};
