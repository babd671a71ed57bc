#pragma once

// Type codes of the phone's own sensors. The same codes appear as type texts
// ("0x93") in the sensor registry and travel in the phone-sensor registration.
enum SensorPhoneType : int {
    SensorPhoneLongitude = 0x8C,
    SensorPhoneLatitude = 0x8D,
    SensorPhoneTime = 0x8E,
    SensorPhoneLight = 0x92,
    SensorPhoneSound = 0x93,
    SensorPhoneControls = 0x94,  // the on-screen controls of the run-time panel
};
