#pragma once

#include <cstdint>

// One live reading of a sensor, taken from a sensor-state frame. Each value is the unsigned
// frame byte (0 to 255). The register number (byte 4) travels beside the record.
struct SensorStatus {
    int32_t channel = 0;          // byte 11
    int32_t valueHigh = 0;        // byte 5
    int32_t valueLow = 0;         // byte 6
    int32_t valueHundredths = 0;  // byte 7
    int32_t workState = 0;        // byte 10
    int32_t voltageHigh = 0;      // byte 8
    int32_t voltageLow = 0;       // byte 9
    int32_t stateByte = 0;        // byte 17

    // `frame` holds the 20 bytes of a sensor-state frame; null gives an all-zero record.
    static SensorStatus fromFrame(const unsigned char* frame);

    bool operator==(const SensorStatus& other) const;
    bool operator!=(const SensorStatus& other) const { return !(*this == other); }
};
