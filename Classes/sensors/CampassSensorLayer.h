#pragma once
// The live-value panel of the compass (type code 0x56): heading with its direction, and the
// key state.
#include "sensors/ShowDataPhySensorLayer.h"

class CampassSensorLayer : public ShowDataPhySensorLayer {
public:
    static constexpr const char* kLayout = "Scene/sensorScene/sensorInfoLayer2";
    void initUI() override;
    void initInsData() override {}
    void initOnlyTxt() override;
    void initTx(Sensor& sensor) override;
    // The direction key of a heading ("North" ...), empty above 360.
    static std::string directionKey(float heading);
    // "sensor_campass_angle" with its number replaced by the heading, then "(<direction>)".
    static std::string headingText(float heading, bool whole);
};
