#pragma once
// The live-value panel of a laser distance sensor: distance and key state.
#include "sensors/ShowDataPhySensorLayer.h"

class LasterSensorLayer : public ShowDataPhySensorLayer {
public:
    static constexpr const char* kLayout = "Scene/sensorScene/sensorInfoLayer1";
    void initUI() override;
    void initInsData() override {}
    void initOnlyTxt() override;
    void initTx(Sensor& sensor) override;
    static std::string distanceText(const SensorStatus& reading);
};
