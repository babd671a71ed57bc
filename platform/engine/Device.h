#pragma once
// The phone's sensors as the engine exposes them. The accelerometer delivers readings only
// while it is switched on, as on a phone; the desktop build and tests feed readings through
// deliverAcceleration.
#include "engine/Acceleration.h"

namespace engine {

class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Dispatches the reading to the acceleration listeners when the accelerometer is on;
    // returns whether it was delivered.
    static bool deliverAcceleration(const Acceleration& reading);
    // Switches the accelerometer off (a new run).
    static void reset();
};

}  // namespace engine
