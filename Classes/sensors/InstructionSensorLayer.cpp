/*
 * Drives panels that differ just in the table a subclass returns. initInsData turns the table into
 * translated titles and value names, initUI loads the table's layout, and initOnlyTxt and initTx
 * then write to the text whose number equals the line's position. Both need the translated lines
 * and the layout, so those two steps come first.
 */
#include "sensors/InstructionSensorLayer.h"

#include <cstdio>

#include "app/base/CultrureService.h"

std::vector<SensorInstruction> InstructionSensorLayer::translate(const Table& table) {
    CultrureService* texts = CultrureService::getInstance();
    std::vector<SensorInstruction> out;
    for (const Line& entry : table.lines) {
        SensorInstruction instruction;
        instruction.title = texts->getString(entry.titleKey) + entry.titleSuffix;
        // Names are stored already translated, so a change of language shows after initInsData has
        // run again.
        for (const auto& [value, key] : entry.names) instruction.names.emplace(value, texts->getString(key));
        out.push_back(std::move(instruction));
    }
    return out;
}

void InstructionSensorLayer::initInsData() { m_instructions = translate(table()); }

void InstructionSensorLayer::initUI() {
    ShowDataPhySensorLayer::initUI();
    loadLayout(table().layout, "FileNode_1");
    m_lines = m_layout->getChildByName("Panel_ShowData");
}

// Null when the panel was not found or has no text with that number; callers skip the line then.
engine::Node* InstructionSensorLayer::line(int index) const {
    return m_lines ? m_lines->getChildByName("txt_show" + std::to_string(index)) : nullptr;
}

void InstructionSensorLayer::initOnlyTxt() {
    for (std::size_t i = 0; i < m_instructions.size(); ++i) {
        if (engine::Node* node = line(static_cast<int>(i)))
            setFitted(node, m_instructions[i].title + ":", table().textWidth);
    }
}

std::string InstructionSensorLayer::lineText(const SensorInstruction& line, const SensorStatus& reading) {
    const float value = numberOf(reading);
    std::string suffix;
    if (!line.names.empty()) {
        // The lookup drops the fraction: 2.75 is shown as "2.75" but takes the name stored for 2.
        // A value without a name gets no brackets.
        auto it = line.names.find(static_cast<int>(value));
        if (it != line.names.end()) suffix = "(" + it->second + ")";
    }
    char buffer[256];
    if (reading.valueHundredths == 0) {
        std::snprintf(buffer, sizeof buffer, "%s:%d%s", line.title.c_str(), static_cast<int>(value),
                      suffix.c_str());
    } else {
        std::snprintf(buffer, sizeof buffer, "%s:%.2f%s", line.title.c_str(), value, suffix.c_str());
    }
    return buffer;
}

void InstructionSensorLayer::initTx(Sensor& sensor) {
    for (const SensorStatus& reading : sensor.statusList) {
        engine::Node* node = line(reading.channel);
        // The index comes with the reading, so it is checked against both ends before it is used
        // on m_instructions.
        if (!node || reading.channel < 0 || reading.channel >= static_cast<int>(m_instructions.size()))
            continue;
        setFitted(node, lineText(m_instructions[reading.channel], reading), table().textWidth);
    }
}
