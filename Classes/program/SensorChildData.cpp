/*
 * Keeps one sensor type's picture path and frees its table entries.
 */
#include "program/SensorChildData.h"

#include "program/DataKeyName.h"

#include <utility>

SensorChildData::SensorChildData(std::string iconPath) : m_iconPath(std::move(iconPath)) {}

SensorChildData::~SensorChildData() {
    // Each mapped pointer is deleted once, so no entry may sit under two keys.
    for (auto& entry : m_mapChildData) {
        delete entry.second;
    }
    m_mapChildData.clear();
}

std::string SensorChildData::getIconPath() const { return m_iconPath; }
void SensorChildData::setIconPath(std::string iconPath) { m_iconPath = std::move(iconPath); }
