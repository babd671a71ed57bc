#include "mesh/ConnectDeviceInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/base/CultrureService.h"

namespace {

std::string hexOf(const unsigned char* bytes, std::size_t count) {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        text += pair;
    }
    return text;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::array<unsigned char, ConnectDeviceInfo::kKeyBytes> bytesOf(const std::string& text) {
    std::array<unsigned char, ConnectDeviceInfo::kKeyBytes> out{};
    for (std::size_t i = 0; i < out.size() && 2 * i + 1 < text.size(); ++i) {
        const int high = digitValue(text[2 * i]);
        const int low = digitValue(text[2 * i + 1]);
        if (high >= 0 && low >= 0) out[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return out;
}

std::string masked(const std::string& secret) {
    return secret.empty() ? std::string() : "<" + std::to_string(secret.size()) + " digits>";
}

constexpr const char* kMotorNames[] = {"ORLO_XL", "Pelfin_XL_M"};
constexpr const char* kServoNames[] = {"ORLO_St", "Pelfin_St_M"};

}  // namespace

std::string ConnectDeviceInfo::toString() const {
    char line[512];
    std::snprintf(line, sizeof line, "%s,%s,%d,%s,%d,%s,%d,%s,%d,%d,%d,%d", deviceName.c_str(),
                  deviceBDAddr.c_str(), rssi, masked(uuid).c_str(), oob_info, uri_hash.c_str(), dstAddr,
                  masked(devicekey).c_str(), netkeyIndex, inviteState, version, groupIndex);
    return line;
}

std::string ConnectDeviceInfo::deviceStateToString() const {
    switch (deviceState) {
        case 0:
        case 2:
        case 3:
            return CultrureService::getInstance()->getString("state_native_mesh");
        case 1:
            return CultrureService::getInstance()->getString("state_out_mesh");
        default:
            return std::string();
    }
}

void ConnectDeviceInfo::checkSet(std::string& target, const std::string& source) {
    target = source.substr(0, source.find('\0'));
}

void ConnectDeviceInfo::copy(const ConnectDeviceInfo* other) {
    if (!other || other == this) return;
    checkSet(deviceName, other->deviceName);
    checkSet(deviceBDAddr, other->deviceBDAddr);
    rssi = other->rssi;
    checkSet(uuid, other->uuid);
    oob_info = other->oob_info;
    checkSet(uri_hash, other->uri_hash);
    dstAddr = other->dstAddr;
    checkSet(devicekey, other->devicekey);
    netkeyIndex = other->netkeyIndex;
    inviteState = other->inviteState;
    deviceState = other->deviceState;
    groupIndex = other->groupIndex;
}

void ConnectDeviceInfo::safeAddDataToJson(rapidjson::Value& object,
                                          rapidjson::Document::AllocatorType& allocator, const char* key,
                                          const std::string& text) {
    object.AddMember(rapidjson::Value(key, allocator),
                     rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator),
                     allocator);
}

void ConnectDeviceInfo::saveDataToJson(rapidjson::Value& object,
                                       rapidjson::Document::AllocatorType& allocator) const {
    auto number = [&](const char* key, int value) {
        object.AddMember(rapidjson::Value(key, allocator), rapidjson::Value(value), allocator);
    };
    safeAddDataToJson(object, allocator, "deviceName", deviceName);
    safeAddDataToJson(object, allocator, "deviceBDAddr", deviceBDAddr);
    number("rssi", rssi);
    safeAddDataToJson(object, allocator, "uuid", uuid);
    number("oob_info", oob_info);
    safeAddDataToJson(object, allocator, "uri_hash", uri_hash);
    number("dstAddr", dstAddr);
    safeAddDataToJson(object, allocator, "devicekey", devicekey);
    number("netkeyIndex", netkeyIndex);
    number("inviteState", inviteState);
    number("groupIndex", groupIndex);
    number("version", version);
}

void ConnectDeviceInfo::loadDataFromJson(const rapidjson::Value& object) {
    if (!object.IsObject()) return;
    auto text = [&](const char* key, std::string& field) {
        const auto it = object.FindMember(key);
        if (it != object.MemberEnd() && it->value.IsString())
            field.assign(it->value.GetString(), it->value.GetStringLength());
    };
    auto number = [&](const char* key, auto& field) {
        const auto it = object.FindMember(key);
        if (it == object.MemberEnd()) return;
        if (it->value.IsInt())
            field = static_cast<std::decay_t<decltype(field)>>(it->value.GetInt());
        else if (it->value.IsUint())
            field = static_cast<std::decay_t<decltype(field)>>(it->value.GetUint());
    };
    text("deviceName", deviceName);
    text("deviceBDAddr", deviceBDAddr);
    number("rssi", rssi);
    text("uuid", uuid);
    number("oob_info", oob_info);
    text("uri_hash", uri_hash);
    number("dstAddr", dstAddr);
    text("devicekey", devicekey);
    number("netkeyIndex", netkeyIndex);
    number("inviteState", inviteState);
    number("groupIndex", groupIndex);
    number("version", version);
}

void ConnectDeviceInfo::setUUID(const unsigned char* bytes) { uuid = bytes ? hexOf(bytes, kKeyBytes) : ""; }

std::array<unsigned char, ConnectDeviceInfo::kKeyBytes> ConnectDeviceInfo::getUUID() const {
    return bytesOf(uuid);
}

void ConnectDeviceInfo::setDeviceKey(const unsigned char* bytes) {
    devicekey = bytes ? hexOf(bytes, kKeyBytes) : "";
}

std::array<unsigned char, ConnectDeviceInfo::kKeyBytes> ConnectDeviceInfo::getDeviceKey() const {
    return bytesOf(devicekey);
}

float ConnectDeviceInfo::getDistance() const {
    if (rssi > 0) return 0.0f;
    // Exponent in single precision, power in double, as the distances shown were computed.
    const float exponent = static_cast<float>(-59 - rssi) / 20.0f;
    return static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
}

int ConnectDeviceInfo::deviceTypeOfName(const std::string& name) {
    for (const char* motor : kMotorNames)
        if (name == motor) return 1;
    for (const char* servo : kServoNames)
        if (name == servo) return 2;
    return 0;
}

int ConnectDeviceInfo::getDeviceType() const { return deviceTypeOfName(deviceName); }

bool ConnectDeviceInfo::setVersion(const unsigned char* bytes) {
    if (!bytes) {
        version = 0;
        return false;
    }
    const int value = bytes[0] * 1000 + bytes[1] * 100 + bytes[2] * 10 + bytes[3];
    if (value == version) return false;
    version = value;
    return true;
}

bool ConnectDeviceInfo::isDeviceConnect() const {
    return devicekey.size() >= 32 && deviceBDAddr.size() >= 10;
}

void ConnectDeviceInfo::setSN(const unsigned char* bytes) {
    m_sn.reset();
    if (!bytes) return;
    std::array<unsigned char, kSerialBytes> serial{};
    std::memcpy(serial.data(), bytes, kSerialBytes);
    m_sn = serial;
}

void ConnectDeviceInfo::deleteSN() { m_sn.reset(); }

int ConnectDeviceInfo::checkNumOf(const unsigned char* serial) {
    unsigned char check = 0;
    for (std::size_t i = 0; i < kSerialBytes; ++i) check ^= serial[i];
    return check;
}

int ConnectDeviceInfo::getCheckNum() const { return m_sn ? checkNumOf(m_sn->data()) : -1; }

void ConnectDeviceInfo::updateGroups(int address, const int* addresses, int count) {
    if (address != dstAddr) return;
    m_groups.clear();
    m_groupsKnown = true;
    for (int i = 0; addresses && i < count; ++i) m_groups.push_back(static_cast<std::uint16_t>(addresses[i]));
}

bool ConnectDeviceInfo::checkGroup(int address) const {
    return std::find(m_groups.begin(), m_groups.end(), address) != m_groups.end();
}

void ConnectDeviceInfo::addGroupIndex(int value) {
    if (!checkGroup(value)) m_groups.push_back(value);
}
