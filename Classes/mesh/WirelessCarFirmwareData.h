#pragma once
// One entry of the wireless modules' firmware catalogue, as the maker's server lists it.
#include <string>

#include <rapidjson/document.h>

#include "engine/Ref.h"

class WirelessCarFirmwareData : public engine::Ref {
public:
    static WirelessCarFirmwareData* create();
    ~WirelessCarFirmwareData() override = default;

    // Sets each member the object has from its text; "type" is read as a decimal number
    // and the download address is the API host's root followed by "down_address".
    void loadDataFromJson(const rapidjson::Value& value);

    virtual int getType() const { return m_type; }
    virtual std::string getFileName() const { return m_fileName; }
    virtual std::string getTypeName() const { return m_typeName; }
    virtual std::string getTypeEnName() const { return m_typeEnName; }
    virtual std::string getSensorVersion() const { return m_sensorVersion; }
    virtual std::string getUpdateContent() const { return m_updateContent; }
    virtual std::string getUpdateEnContent() const { return m_updateEnContent; }
    virtual std::string getDownAdderss() const { return m_downAddress; }

    // The version a.b.c.d as a*1000 + b*100 + c*10 + d, the scale of a module's version; any
    // other number of parts, or none, gives 0.
    int getVersion() const;
    // The local file name of the firmware: "<type>_<version>.bin".
    std::string saveName() const;
    // The version is digits and dots and so the local file name names one file in its folder.
    bool hasSafeSaveName() const;

private:
    WirelessCarFirmwareData() = default;

    int m_type = -1;
    std::string m_fileName;
    std::string m_typeName;
    std::string m_typeEnName;
    std::string m_sensorVersion;
    std::string m_updateContent;
    std::string m_updateEnContent;
    std::string m_downAddress;
};
