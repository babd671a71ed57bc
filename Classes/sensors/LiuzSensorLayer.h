#pragma once
// The live-value panel of a six-position sensor: six check boxes, the reported position's
// disabled.
#include "sensors/ShowDataPhySensorLayer.h"

class LiuzSensorLayer : public ShowDataPhySensorLayer {
public:
    static constexpr const char* kLayout = "Scene/sensorScene/sensorInfoLayer3";
    void initUI() override;
    void initInsData() override {}
    void initOnlyTxt() override {}
    void initTx(Sensor& sensor) override;
    // b5 * 256 + b6 of the last reading of value index 0; 0 (and none) count as 1.
    static int positionOf(const Sensor& sensor);
};
