/*
 * Hands out one shared instance, built on the first call.
 */
#include "program/SensorPhoneValueS.h"

SensorPhoneValueS& SensorPhoneValueS::shared() {
    static SensorPhoneValueS values;
    return values;
}
