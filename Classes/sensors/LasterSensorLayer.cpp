/*
 * Shows a laser sensor's distance in centimetres and its key state in two texts of a fixed layout.
 * initUI loads the layout, initOnlyTxt writes bare labels, and initTx replaces them with label and
 * value as readings come in.
 */
#include "sensors/LasterSensorLayer.h"

#include <cmath>
#include <cstdio>

#include "app/base/CultrureService.h"

namespace {

std::string text(const std::string& key) { return CultrureService::getInstance()->getString(key); }

}  // namespace

void LasterSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(kLayout, "FileNode_1");
}

void LasterSensorLayer::initOnlyTxt() {
    setFitted(m_layout->getChildByName("Text_2"), text("sensor_laster_distance1") + ":", 250.0f);
    setFitted(m_layout->getChildByName("Text_3"), text("KeyState") + ":", 250.0f);
}

std::string LasterSensorLayer::distanceText(const SensorStatus& reading) {
    const float value = numberOf(reading);
    char buffer[160];
    // Without hundredths the distance is a whole number, such as "30cm" after the label; otherwise
    // it has two decimals, such as "30.25cm".
    if (reading.valueHundredths == 0) {
        std::snprintf(buffer, sizeof buffer, "%s:%ldcm", text("sensor_laster_distance1").c_str(),
                      std::lround(value));
    } else {
        std::snprintf(buffer, sizeof buffer, "%s:%.2fcm", text("sensor_laster_distance1").c_str(), value);
    }
    return buffer;
}

void LasterSensorLayer::initTx(Sensor& sensor) {
    for (const SensorStatus& reading : sensor.statusList) {
        // Value indexes start at 1 for this sensor, so a reading with index 0 changes nothing.
        if (reading.channel == 1)
            setFitted(m_layout->getChildByName("Text_2"), distanceText(reading), 250.0f);
        if (reading.channel == 2)
            setFitted(m_layout->getChildByName("Text_3"), keyStateText(numberOf(reading)), 250.0f);
    }
}
