/*
 * Spreads the colour sensor's readings over the texts of one layout, choosing the text and its
 * format by value index. Labels are put up by initOnlyTxt and then replaced by label and value
 * together as initTx receives readings. The texts are looked up by name each time, so the layout
 * from initUI is the state the methods share.
 */
#include "sensors/ColorSensorLayer.h"

#include <cstdio>

#include "app/base/CultrureService.h"
#include "engine/ui/Text.h"

namespace {

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

void ColorSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(kLayout, "bg");
}

// Gives null both before the layout is loaded and for a name the layout lacks, so callers that use
// the node directly have to check it.
engine::Node* ColorSensorLayer::field(const char* name) const {
    return m_layout ? m_layout->getChildByName(name) : nullptr;
}

void ColorSensorLayer::initOnlyTxt() {
    setFitted(field("rtx"), "R:", 100.0f);
    setFitted(field("gtx"), "G:", 100.0f);
    setFitted(field("btx"), "B:", 100.0f);
    setFitted(field("ctx"), "", 280.0f);
    setFitted(field("htx"), text("GrayLeve") + ":", 280.0f);
    setFitted(field("jtx"), text("AmbientLight") + ":", 280.0f);
    setFitted(field("txt_keyState"), text("KeyState") + ":", 280.0f);
}

std::string ColorSensorLayer::levelText(const std::string& labelKey, const SensorStatus& reading) {
    const float value = numberOf(reading);
    char buffer[160];
    // Hundredths decide the format: a value of 12.34 shows as "12.34", while 128 shows as "128"
    // without decimals. A label too long for the buffer is cut off by snprintf, not written past
    // its end.
    if (reading.valueHundredths != 0) {
        std::snprintf(buffer, sizeof buffer, "%s:%.2f", text(labelKey).c_str(), value);
    } else {
        std::snprintf(buffer, sizeof buffer, "%s:%d", text(labelKey).c_str(), static_cast<int>(value));
    }
    return buffer;
}

void ColorSensorLayer::initTx(Sensor& sensor) {
    for (const SensorStatus& reading : sensor.statusList) {
        char buffer[160];
        switch (reading.channel) {
            case 0: {
                // The number is both shown and used to build the key of the colour's name: 3 looks
                // up "sensor_color_3" and shows "3(name)".
                const int n = static_cast<int>(numberOf(reading));
                std::snprintf(buffer, sizeof buffer, "%d(%s)", n,
                              text("sensor_color_" + std::to_string(n)).c_str());
                // The colour keeps the scale its creation gave it.
                if (auto* label = dynamic_cast<engine::ui::Text*>(field("ctx"))) label->setString(buffer);
                break;
            }
            case 1:
                setFitted(field("htx"), levelText("GrayLeve", reading), 280.0f);
                break;
            // One reading carries all three components, one per byte field, so numberOf is not
            // used here. The fields 255, 128 and 0 become "R: 255", "G: 128" and "B: 0".
            case 2:
                std::snprintf(buffer, sizeof buffer, "R: %d", reading.valueHigh);
                setFitted(field("rtx"), buffer, 100.0f);
                std::snprintf(buffer, sizeof buffer, "G: %d", reading.valueLow);
                setFitted(field("gtx"), buffer, 100.0f);
                std::snprintf(buffer, sizeof buffer, "B: %d", reading.valueHundredths);
                setFitted(field("btx"), buffer, 100.0f);
                break;
            case 3:
                setFitted(field("jtx"), levelText("AmbientLight", reading), 280.0f);
                break;
            case 4:
                if (engine::Node* node = field("txt_keyState"))
                    setFitted(node, keyStateText(numberOf(reading)), 280.0f);
                break;
            // Readings with other indexes have no text in this layout and are passed over.
            default:
                break;
        }
    }
}
