/*
 * Fills the inherited rows from the readings table registered for the sensor's type code; a type
 * without a table leaves the panel unchanged.
 */
#include "sensors/CommonSensorLayer.h"

#include "app/base/CultrureService.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "program/SensorChildData.h"
#include "sensors/SensorNode.h"

void CommonSensorLayer::initTx(Sensor& sensor) {
    SensorChildData* data =
        ProgrammingData::getInstance()->getChildDataByType(SensorNode::hexNumber(sensor.typeText));
    if (!data) return;
    showIcon(data->getIconPath());
    for (const auto& [key, entry] : data->m_mapChildData) {
        if (!entry) continue;
        const SensorStatus* reading = readingAt(sensor, entry->getIndex());
        if (!reading) continue;
        const std::string label =
            CultrureService::getInstance()->getString(entry->getKeyName()) + entry->getShowName() + ":";
        // Unlike the board panel, index 0 is shown as a plain number here, since valueText is
        // bypassed.
        refreshData("ly_" + std::to_string(reading->channel), label, numberText(numberOf(*reading)));
    }
}
