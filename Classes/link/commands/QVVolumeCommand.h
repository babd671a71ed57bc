#pragma once

#include "link/commands/QVCommand.h"

// Robot volume 0 to 15; any other value sends 0 but is kept in the field.
class QVVolumeCommand : public QVCommand {
public:
    explicit QVVolumeCommand(int volume)
        : QVCommand(eStateVolumeCommand, {{4, volume >= 0 && volume <= 15 ? volume : 0}}), Volume(volume) {}

    // Plain field; changing it leaves the frame bytes alone.
    virtual int getVolume() const { return Volume; }
    virtual void setVolume(int value) { Volume = value; }

private:
    int Volume;
};
