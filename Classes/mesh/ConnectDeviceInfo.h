#pragma once
// One wireless motor or servo module as the link knows it: what a scan reported, the identity
// it was given in the app's mesh, its group, firmware version, serial number and subscriptions.
// Engine thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Ref.h"

class ConnectDeviceInfo : public engine::Ref {
public:
    static constexpr std::size_t kKeyBytes = 16;
    static constexpr std::size_t kSerialBytes = 7;

    ConnectDeviceInfo() = default;
    ~ConnectDeviceInfo() override = default;

    // The fields of the record, in declaration order.
    std::string deviceName;
    std::string deviceBDAddr;
    int rssi = 0;
    std::string uuid;
    std::int16_t oob_info = 0;
    std::string uri_hash;
    std::int16_t dstAddr = -1;
    std::string devicekey;
    int netkeyIndex = 0;
    int inviteState = 0;
    int deviceState = 0;
    int groupIndex = -1;
    int version = 0;

    // One line for logs. The uuid and the device key are replaced by their length, so no log
    // carries them.
    std::string toString() const;
    std::string deviceStateToString() const;

    // Every field but version, serial number and subscriptions; nothing for null.
    void copy(const ConnectDeviceInfo* other);
    // The source text up to its first zero byte.
    static void checkSet(std::string& target, const std::string& source);

    void saveDataToJson(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    // Members of another type than the form's are skipped.
    void loadDataFromJson(const rapidjson::Value& object);
    static void safeAddDataToJson(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator,
                                  const char* key, const std::string& text);

    void setUUID(const unsigned char* bytes);
    // 16 bytes; digits missing or not hexadecimal give 0.
    std::array<unsigned char, kKeyBytes> getUUID() const;
    void setDeviceKey(const unsigned char* bytes);
    std::array<unsigned char, kKeyBytes> getDeviceKey() const;

    float getDistance() const;
    // 1 motor, 2 servo, 0 anything else.
    int getDeviceType() const;
    static int deviceTypeOfName(const std::string& name);

    // Version a.b.c.d from four bytes as a*1000 + b*100 + c*10 + d; true when it changed.
    bool setVersion(const unsigned char* bytes);
    // A key of 32 or more characters and an address of 10 or more.
    bool isDeviceConnect() const;

    void setSN(const unsigned char* bytes);
    void deleteSN();
    bool hasSN() const { return m_sn.has_value(); }
    const std::optional<std::array<unsigned char, kSerialBytes>>& getSN() const { return m_sn; }
    // The check value the firmware-update request carries; -1 without a serial.
    int getCheckNum() const;
    // The modules' rule for the check value: the XOR of the seven serial bytes.
    static int checkNumOf(const unsigned char* serial);

    void updateGroups(int address, const int* addresses, int count);
    bool checkGroup(int address) const;
    void addGroupIndex(int value);
    bool isGroupsKnown() const { return m_groupsKnown; }
    const std::vector<int>& getGroups() const { return m_groups; }

private:
    std::optional<std::array<unsigned char, kSerialBytes>> m_sn;
    bool m_groupsKnown = false;
    std::vector<int> m_groups;
};
