/*
 * Turns a raw sensor-add report into a record of texts and writes such a record out as config.json
 * members. fromReport slices the frame with hexByte and versionText, then asks the caller's lookup
 * for a display name once the type and register texts exist. writeConfigMembers pairs configKeys
 * with kConfigFields by index, so the two tables must keep the same order and length. Move
 * assignment leaves the source's texts and readings empty rather than unspecified.
 */
#include "link/records/Sensor.h"

#include <cstdio>
#include <utility>

namespace {

// Pads to two digits: 0x0a gives "0a", where the plain "%x" used for registerId gives "a".
std::string hexByte(unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x", b);
    return buf;
}

// Field behind each config.json member, in file order; null is the always-empty
// "commandsMess".
using TextField = std::string Sensor::*;
// registerId stands twice, behind "ID" and again behind "RegisterId". Member pointers name a field
// without an object, so one table serves all records.
const std::array<TextField, 13> kConfigFields = {
    &Sensor::registerId,   &Sensor::name1,    &Sensor::states, &Sensor::registerId, &Sensor::channelId,
    &Sensor::versionId,    &Sensor::name,     &Sensor::kind,   &Sensor::nameNum,    &Sensor::workStates,
    &Sensor::uiWorkStates, &Sensor::typeText, nullptr};

}  // namespace

namespace {

// A moved-from string holds an unspecified value, so clear is what makes the source empty. Target
// and source must be different strings, or the text would be wiped; operator= returns early on
// self-assignment for that reason.
void take(std::string& target, std::string& source) {
    target = std::move(source);
    source.clear();
}

}  // namespace

Sensor& Sensor::operator=(Sensor&& other) noexcept {
    if (this == &other) return *this;
    take(serialText, other.serialText);
    take(registerId, other.registerId);
    number = other.number;
    for (auto [mine, theirs] : {std::pair{&channelId, &other.channelId},
                                {&versionId, &other.versionId},
                                {&nameNum, &other.nameNum},
                                {&name, &other.name},
                                {&name1, &other.name1},
                                {&states, &other.states},
                                {&workStates, &other.workStates},
                                {&uiWorkStates, &other.uiWorkStates},
                                {&kind, &other.kind},
                                {&typeText, &other.typeText},
                                {&batteryText, &other.batteryText},
                                {&stateText, &other.stateText},
                                {&valueText, &other.valueText},
                                {&valueText2, &other.valueText2},
                                {&value1Text, &other.value1Text},
                                {&value2Text, &other.value2Text},
                                {&value3Text, &other.value3Text},
                                {&channelText, &other.channelText},
                                {&typeIndexText, &other.typeIndexText}}) {
        take(*mine, *theirs);
    }
    reportBytes = other.reportBytes;
    statusList = std::move(other.statusList);
    other.statusList.clear();
    return *this;
}

const std::array<const char*, 13>& Sensor::configKeys() {
    static const std::array<const char*, 13> keys = {
        "ID",          "Name1",   "States",     "RegisterId",   "ChannelId", "VersionId",   "Name",
        "IsVirSensor", "NameNum", "WorkStates", "UIworkStates", "type",      "commandsMess"};
    return keys;
}

// For example, low 0x13 and high 0x05 give "v2.3.1": 5 >> 1 is 2, 0x13 & 0x0F is 3 and 5 & 1 is 1.
// The upper four bits of low are dropped.
std::string Sensor::versionText(unsigned char low, unsigned char high) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "v%d.%d.%d", high >> 1, low & 0x0F, high & 1);
    return buf;
}

Sensor Sensor::fromReport(const unsigned char* frame, const NameLookup& nameOf) {
    Sensor s;
    if (frame == nullptr) return s;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", frame[4]);
    s.registerId = buf;
    std::snprintf(buf, sizeof buf, "0x%02x", frame[5]);
    s.typeText = buf;
    for (int i = 6; i <= 10; ++i) s.serialText += hexByte(frame[i]);
    s.channelId = hexByte(frame[11]);
    s.versionId = versionText(frame[14], frame[15]);
    s.workStates = hexByte(frame[16]);
    s.kind = hexByte(frame[17]);
    // Type 0x21 with serial bytes 1 to 5 gives "0x210102030405".
    s.nameNum = s.typeText + s.serialText;
    s.stateText = "0";
    if (nameOf) s.name = nameOf(s.typeText, s.registerId);
    ReportBytes bytes;
    for (int i = 0; i < kReportSize; ++i) bytes[i] = frame[i];
    s.reportBytes = bytes;
    return s;
}

void Sensor::writeConfigMembers(rapidjson::Value& object,
                                rapidjson::Document::AllocatorType& allocator) const {
    if (!object.IsObject()) return;
    const auto& keys = configKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string empty;
        const std::string& text = kConfigFields[i] ? this->*kConfigFields[i] : empty;
        // Key and text are copied through the allocator, so the document does not depend on this
        // record's lifetime. AddMember does not look for an existing key: a second call on the
        // same object would add the members again.
        rapidjson::Value key(keys[i], allocator);
        rapidjson::Value value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator);
        object.AddMember(key, value, allocator);
    }
}
