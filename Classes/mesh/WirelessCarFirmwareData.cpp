#include "mesh/WirelessCarFirmwareData.h"

#include <cstdlib>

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
