#pragma once
// The live-value panel of every other sensor kind the programming registry describes: the
// board panel's rows, labelled and valued from the kind's readings table.
#include "sensors/BoardSensorLayer.h"

class CommonSensorLayer : public BoardSensorLayer {
public:
    void initTx(Sensor& sensor) override;
};
