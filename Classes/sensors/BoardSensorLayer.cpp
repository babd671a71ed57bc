/*
 * Shows a board's values as a stack of equally high rows that grows while readings arrive. Each
 * call of initTx looks up the board's data map by type code, pairs its entries with the readings
 * of the same index and hands label and value to refreshData, which updates the row of that name
 * or appends one and squeezes the others. The row name, built from the value index, is what ties
 * later readings to their row. initUI has to run first, as it finds the panel that holds the rows.
 */
#include "sensors/BoardSensorLayer.h"

#include <cstdio>

#include "app/base/CultrureService.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "sensors/SensorNode.h"

namespace {

// Half the row's width, and no taller than the row.
void fitToRow(engine::Node* text, const engine::Size& row) {
    GlobalFunction::setScaleByWidth(text, row.width / 2.0f);
    const float height = text->getContentSize().height;
    // Caps the height after the width was set: a text 40 high at scale 1 in a row 30 high gets
    // scale 0.75. The test for a positive height also keeps the division from meeting zero.
    if (height > 0.0f && height * text->getScale() > row.height) text->setScale(row.height / height);
}

}  // namespace

void BoardSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(kLayout, "bg");
    m_rows = m_layout->getChildByName("Panel_ShowData");
    m_icon = m_layout->getChildByName("Image_1");
}

// The result points into the sensor's own statusList, so it must not be kept once that list
// changes.
const SensorStatus* BoardSensorLayer::readingAt(const Sensor& sensor, int index) {
    for (const SensorStatus& reading : sensor.statusList)
        if (reading.channel == index) return &reading;
    return nullptr;
}

std::string BoardSensorLayer::valueText(const SensorStatus& reading) {
    if (reading.channel != 0) return numberText(numberOf(reading));
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, " %d,%d,%d", reading.valueHigh, reading.valueLow,
                  reading.valueHundredths);
    return buffer;
}

void BoardSensorLayer::showIcon(const std::string& path) {
    if (m_iconLoaded) return;
    // Set before the cast, so the first call settles the matter: later paths are ignored, even if
    // m_icon turned out not to be an image view.
    m_iconLoaded = true;
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(m_icon)) {
        icon->loadTexture(ConfigDataManager::getInstance()->fullPathForSkin(path));
        icon->setVisible(true);
    }
}

void BoardSensorLayer::initTx(Sensor& sensor) {
    const int code = SensorNode::hexNumber(sensor.typeText);
    engine::log("type = %d", code);
    char icon[48];
    // The file name carries the type code in lower-case hex without a prefix, so code 0x52 gives
    // "sIcon_52.png".
    std::snprintf(icon, sizeof icon, "sIcon_%x.png", static_cast<unsigned>(code));
    showIcon(std::string("Texture/sensorScene/boardIcon/") + icon);
    for (const auto& [key, entry] : ProgrammingData::getInstance()->getMapBoardDataByType(code)) {
        if (!entry) continue;
        const SensorStatus* reading = readingAt(sensor, entry->getIndex());
        // An entry without a reading gets no row yet; a later call adds it once its value has come
        // in.
        if (!reading) continue;
        const std::string label = CultrureService::getInstance()->getString(entry->getKeyName()) + ":";
        refreshData("ly_" + std::to_string(reading->channel), label, valueText(*reading));
    }
}

void BoardSensorLayer::refreshData(const std::string& name, const std::string& label,
                                   const std::string& value) {
    if (!m_rows) return;
    if (engine::Node* row = m_rows->getChildByName(name)) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(row->getChildByTag(kValueTag))) {
            text->setString(value);
            // The new value can be wider or narrower than the old one, so the scale is worked out
            // again. The label stays as it was when the row was created.
            fitToRow(text, row->getContentSize());
        }
        return;
    }
    const engine::Size area = m_rows->getContentSize();
    const std::size_t n = m_rows->getChildrenCount();
    // The panel is shared out among the n existing rows and the new one. With a height of 300 and
    // two rows present, each row becomes 100 high; the old ones get their top edges at 300 and
    // 200, the new one at 100.
    const engine::Size rowSize(area.width, area.height / static_cast<float>(n + 1));
    const engine::Vec2 middle(rowSize.width / 2.0f, rowSize.height / 2.0f);
    std::size_t i = 0;
    for (engine::Node* existing : m_rows->getChildren()) {
        existing->setContentSize(rowSize);
        existing->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        existing->setPosition(engine::Vec2(
            area.width / 2.0f, area.height * static_cast<float>(n + 1 - i) / static_cast<float>(n + 1)));
        for (engine::Node* text : existing->getChildren()) {
            fitToRow(text, rowSize);
            text->setPosition(middle);
        }
        ++i;
    }
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setName(name);
    row->setContentSize(rowSize);
    row->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    row->setPosition(engine::Vec2(area.width / 2.0f, area.height / static_cast<float>(n + 1)));
    m_rows->addChild(row);
    engine::ui::Text* name_ = engine::ui::Text::create(label, kFont, kFontSize);
    // The label ends and the value starts at the row's middle, because their anchors are the right
    // and the left edge. Resizing can therefore put both at the same point.
    name_->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    name_->setPosition(middle);
    fitToRow(name_, rowSize);
    row->addChild(name_);
    engine::ui::Text* number = engine::ui::Text::create(value, kFont, kFontSize);
    number->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    number->setPosition(middle);
    fitToRow(number, rowSize);
    // The tag is how a later call finds the value text, as opposed to the label, inside the row.
    number->setTag(kValueTag);
    row->addChild(number);
}
