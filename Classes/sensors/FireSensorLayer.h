#pragma once
// The live-value panel of the fire sensor (type code 0x55): flame direction, intensity, key and ball
// direction.
#include "sensors/InstructionSensorLayer.h"

class FireSensorLayer : public InstructionSensorLayer {
public:
    static const Table& data();

protected:
    const Table& table() const override { return data(); }
};
