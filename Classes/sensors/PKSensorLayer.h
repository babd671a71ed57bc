#pragma once
// The live-value panel of the PK sensor (type code 0x58): the angle it was hit from.
#include "sensors/InstructionSensorLayer.h"

class PKSensorLayer : public InstructionSensorLayer {
public:
    static const Table& data();

protected:
    const Table& table() const override { return data(); }
};
