/*
 * Shows a compass heading and the state of its key in two texts of a fixed layout. The heading is
 * written into a translated pattern in place of the number found there, and a direction name
 * chosen from fixed ranges follows in brackets. initUI must load the layout before the other
 * methods look up its texts.
 */
#include "sensors/CampassSensorLayer.h"

#include <cmath>
#include <cstdio>

#include "app/base/CultrureService.h"

namespace {

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

// The text's first number (a run of digits, with a sign or decimals) replaced by `number`;
// a text without one gets the number appended.
std::string withNumber(const std::string& pattern, const std::string& number) {
    // With "Angle:-12.5 deg" and "90" the search stops at the 1, the loop runs past the 5, and the
    // sign before the 1 is taken in too, which gives "Angle:90 deg".
    const std::size_t start = pattern.find_first_of("0123456789");
    if (start == std::string::npos) return pattern + number;
    std::size_t end = start;
    while (end < pattern.size() &&
           (std::isdigit(static_cast<unsigned char>(pattern[end])) || pattern[end] == '.'))
        ++end;
    std::size_t from = start;
    if (from > 0 && pattern[from - 1] == '-') --from;
    return pattern.substr(0, from) + number + pattern.substr(end);
}

}  // namespace

void CampassSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(kLayout, "FileNode_1");
}

void CampassSensorLayer::initOnlyTxt() {
    setFitted(m_layout->getChildByName("Text_2"), withNumber(text("sensor_campass_angle"), "0"), 260.0f);
    setFitted(m_layout->getChildByName("Text_3"), text("KeyState") + ":", 260.0f);
}

std::string CampassSensorLayer::directionKey(float x) {
    if (x <= 22.0f) return "North";
    if (x <= 67.0f) return "Northeast";
    if (x <= 112.0f) return "East";
    if (x <= 157.0f) return "Southeast";
    if (x <= 202.0f) return "South";
    if (x <= 247.0f) return "Southwest";
    if (x <= 292.0f) return "West";
    if (x <= 338.0f) return "Northwest";
    if (x <= 360.0f) return "North";
    return "";
}

std::string CampassSensorLayer::headingText(float heading, bool whole) {
    char number[32];
    if (whole) {
        std::snprintf(number, sizeof number, "%ld", std::lround(heading));
    } else {
        std::snprintf(number, sizeof number, "%.2f", heading);
    }
    std::string out = withNumber(text("sensor_campass_angle"), number);
    // The direction comes from the unrounded heading, so 22.4 shown as a whole number reads 22 but
    // is named Northeast.
    const std::string key = directionKey(heading);
    if (!key.empty()) out += "(" + text(key) + ")";
    return out;
}

void CampassSensorLayer::initTx(Sensor& sensor) {
    for (const SensorStatus& reading : sensor.statusList) {
        if (reading.channel == 0) {
            // Hundredths of 0 select the whole-number form; otherwise two decimals are shown.
            setFitted(m_layout->getChildByName("Text_2"),
                      headingText(numberOf(reading), reading.valueHundredths == 0), 260.0f);
        } else if (reading.channel == 1) {
            if (engine::Node* node = m_layout->getChildByName("Text_3"))
                setFitted(node, keyStateText(numberOf(reading)), 260.0f);
        }
    }
}
