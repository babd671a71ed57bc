/*
 * Holds the single process-wide register record, created on first use.
 */
#include "link/sensors/SensorPhoneValueS.h"

SensorPhoneValueS& SensorPhoneValueS::shared() {
    static SensorPhoneValueS values;
    return values;
}
