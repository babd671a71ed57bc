#pragma once
// The live-value panel of the steering sensor (type codes 0x6E and 0x8B): its angle.
#include "sensors/InstructionSensorLayer.h"

class SteeringSensorLayer : public InstructionSensorLayer {
public:
    static const Table& data();

protected:
    const Table& table() const override { return data(); }
};
