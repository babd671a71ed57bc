#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "link/records/SensorStatus.h"

// One robot or phone sensor as the configuration, the editor and the live views see it.
// A plain value: copies carry every text, the integer, the report bytes and the readings.
// "hex" texts are lower case.
struct Sensor {
    static constexpr int kReportSize = 20;
    using ReportBytes = std::array<unsigned char, kReportSize>;
    // The configuration model's display name for (typeText, registerId).
    using NameLookup = std::function<std::string(const std::string& typeText, const std::string& registerId)>;

    std::string serialText;    // report bytes 6-10, "%02x" each
    std::string registerId;    // report byte 4, "%x"
    int32_t number = 0;        // carried only; 0 when built from a report
    std::string channelId;     // report byte 11, "%02x"
    std::string versionId;     // "v%d.%d.%d" from report bytes 14 and 15
    std::string nameNum;       // typeText followed by serialText
    std::string name;          // display name of the kind
    std::string name1;         // second name, set by the sensor screens
    std::string states;        // set by the sensor screens
    std::string workStates;    // report byte 16, later the live work-state byte
    std::string uiWorkStates;  // work state as the views show it
    std::string kind;          // report byte 17: "00" wired, "01" phone, "02" special, "03" line
    std::string typeText;      // report byte 5, "0x%02x"
    std::string batteryText;   // battery percentage, "%f"
    std::string stateText;     // "0" from a report, later the live state byte
    std::string valueText;     // main reading
    std::string valueText2;    // second reading of types that have one
    std::string value1Text;    // raw reading bytes, "%d" each
    std::string value2Text;
    std::string value3Text;
    std::string channelText;  // live channel byte, "%02x"
    // Reading number of a phone or built-in sensor, hexadecimal; empty reads as 0.
    std::string typeIndexText;
    // The exact sensor-report frame, checksum and end byte included; none for records that
    // were loaded or made by a screen.
    std::optional<ReportBytes> reportBytes;
    std::vector<SensorStatus> statusList;  // live readings kept by the sensor registry

    Sensor() = default;
    Sensor(const Sensor&) = default;
    Sensor(Sensor&&) = default;
    Sensor& operator=(const Sensor&) = default;
    // Member by member: texts moved (the source's left empty), numbers and the report copied,
    // the readings moved last (the source's list left empty). Erasing from a list of
    // sensors moves each later record one place forward with it.
    Sensor& operator=(Sensor&& other) noexcept;

    // Builds the record of a sensor-add report (20 bytes). `nameOf` supplies `name`; without
    // it the name stays empty. A null frame gives an empty record.
    static Sensor fromReport(const unsigned char* frame, const NameLookup& nameOf = nullptr);

    // The firmware version text: major = high >> 1, minor = low & 0x0F, patch = high & 1.
    static std::string versionText(unsigned char low, unsigned char high);

    // Appends the thirteen config.json members of the record, in file order, to `object`.
    void writeConfigMembers(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    // The config.json member names in file order.
    static const std::array<const char*, 13>& configKeys();
};
