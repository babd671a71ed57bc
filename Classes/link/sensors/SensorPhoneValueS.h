#pragma once

#include <cstdint>

// The register numbers the main controller gave the phone sensors. One record
// for the whole process; it starts with the controller's usual numbers and
// follows every phone-sensor registration report. It is not reset when the
// controller disconnects. Engine thread only.
struct SensorPhoneValueS {
    int32_t soundReg = 7;      // 0x93
    int32_t lightReg = 6;      // 0x92
    int32_t longitudeReg = 0;  // 0x8C
    int32_t latitudeReg = 1;   // 0x8D
    int32_t spareReg5 = 8;     // never changed
    int32_t timeReg = 2;       // 0x8E
    int32_t controlsReg = 9;   // 0x94
    int32_t spareReg8 = 9;     // never changed

    static SensorPhoneValueS& shared();
};
