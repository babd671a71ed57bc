#include "mesh/WirelessCarFirmwareData.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/GlobalFunction.h"

#include "config/ConfigDataManager.h"

WirelessCarFirmwareData* WirelessCarFirmwareData::create() {
    auto* entry = new WirelessCarFirmwareData();
    entry->autorelease();
    return entry;
}

void WirelessCarFirmwareData::loadDataFromJson(const rapidjson::Value& value) {
    if (!value.IsObject()) return;
    auto text = [&value](const char* key, std::string* out) {
        const auto member = value.FindMember(key);
        if (member == value.MemberEnd() || !member->value.IsString()) return false;
        *out = std::string(member->value.GetString(), member->value.GetStringLength());
        return true;
    };
    std::string type;
    if (text("type", &type)) m_type = std::atoi(type.c_str());
    text("filename", &m_fileName);
    text("type_name", &m_typeName);
    text("type_enName", &m_typeEnName);
    text("sensorVersion", &m_sensorVersion);
    text("updataContent", &m_updateContent);
    text("updataEnContent", &m_updateEnContent);
    std::string address;
    if (text("down_address", &address))
        m_downAddress = std::string(QVbotFormalUrl ? QVbotFormalUrl : "") + "/" + address;
}

int WirelessCarFirmwareData::getVersion() const {
    if (m_sensorVersion.empty()) return 0;
    const std::vector<std::string> parts = GlobalFunction::splitWithStl(m_sensorVersion, ".");
    if (parts.size() != 4) return 0;
    return std::atoi(parts[0].c_str()) * 1000 + std::atoi(parts[1].c_str()) * 100 +
           std::atoi(parts[2].c_str()) * 10 + std::atoi(parts[3].c_str());
}

std::string WirelessCarFirmwareData::saveName() const {
    char name[256];
    std::snprintf(name, sizeof name, "%d_%s.bin", m_type, m_sensorVersion.c_str());
    return name;
}

bool WirelessCarFirmwareData::hasSafeSaveName() const {
    for (char c : m_sensorVersion)
        if (c != '.' && (c < '0' || c > '9')) return false;
    return ConfigDataManager::isSafeFileName(saveName());
}
