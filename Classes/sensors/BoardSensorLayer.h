#pragma once
// The live-value panel of an expansion board: one row per value the board's data map names,
// built as the values first arrive.
#include <string>

#include "sensors/ShowDataPhySensorLayer.h"

class BoardSensorLayer : public ShowDataPhySensorLayer {
public:
    static constexpr const char* kLayout = "Scene/sensorScene/BoardSensorLayer";
    static constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
    static constexpr float kFontSize = 35.0f;
    static constexpr int kValueTag = 100;

    void initUI() override;
    void initInsData() override {}
    void initOnlyTxt() override {}
    void initTx(Sensor& sensor) override;
    // Creates the row called `name` or updates its value text.
    void refreshData(const std::string& name, const std::string& label, const std::string& value);

    engine::Node* getRows() const { return m_rows; }
    // Index 0 shows its three bytes as " %d,%d,%d"; every other index the number.
    static std::string valueText(const SensorStatus& reading);
    // The first reading with that value index, or null.
    static const SensorStatus* readingAt(const Sensor& sensor, int index);

protected:
    // Loads the icon once.
    void showIcon(const std::string& path);
    engine::Node* m_rows = nullptr;
    engine::Node* m_icon = nullptr;
    bool m_iconLoaded = false;
};
