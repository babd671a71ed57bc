#pragma once
// The live-value panel of the attitude sensor: dice points, key, accelerations and rotations.
#include "sensors/InstructionSensorLayer.h"

class AttitudeSensorLayer : public InstructionSensorLayer {
public:
    static const Table& data();

protected:
    const Table& table() const override { return data(); }
};
