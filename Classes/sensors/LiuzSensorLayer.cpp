/*
 * Marks the reported position by disabling its check box and enabling the others.
 */
#include "sensors/LiuzSensorLayer.h"

#include <string>

#include "engine/ui/CheckBox.h"

void LiuzSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(kLayout, "FileNode_1");
}

int LiuzSensorLayer::positionOf(const Sensor& sensor) {
    int p = 0;
    for (const SensorStatus& reading : sensor.statusList)
        if (reading.channel == 0) p = reading.valueHigh * 256 + reading.valueLow;
    return p == 0 ? 1 : p;
}

void LiuzSensorLayer::initTx(Sensor& sensor) {
    const int p = positionOf(sensor);
    // Each pass sets all six boxes, so the previous position is enabled again. A position above 6,
    // such as 257 from bytes 1 and 1, disables none.
    for (int i = 1; i <= 6; ++i) {
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(
                m_layout->getChildByName("CheckBox_" + std::to_string(i))))
            box->setEnabled(i != p);
    }
}
