#pragma once
// The live-value panel of the colour sensor (type code 0x52): colour, grey level, red,
// green and blue, ambient light and key state.
#include "sensors/ShowDataPhySensorLayer.h"

class ColorSensorLayer : public ShowDataPhySensorLayer {
public:
    static constexpr const char* kLayout = "Scene/sensorScene/colorSensor";
    void initUI() override;
    void initInsData() override {}
    void initOnlyTxt() override;
    void initTx(Sensor& sensor) override;
    // "<label>:%.2f" when the hundredths are not 0, else "<label>:%d".
    static std::string levelText(const std::string& labelKey, const SensorStatus& reading);

private:
    engine::Node* field(const char* name) const;
};
