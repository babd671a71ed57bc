/*
 * Picks a sensor reading out of fixed positions in a state frame and compares readings field by
 * field. The frame order differs from the field order, so each assignment names its own byte;
 * equality covers all eight fields.
 */
#include "link/records/SensorStatus.h"

SensorStatus SensorStatus::fromFrame(const unsigned char* frame) {
    SensorStatus s;
    if (frame == nullptr) return s;
    s.channel = frame[11];
    s.valueHigh = frame[5];
    s.valueLow = frame[6];
    s.valueHundredths = frame[7];
    s.workState = frame[10];
    s.voltageHigh = frame[8];
    s.voltageLow = frame[9];
    s.stateByte = frame[17];
    return s;
}

bool SensorStatus::operator==(const SensorStatus& o) const {
    return channel == o.channel && valueHigh == o.valueHigh && valueLow == o.valueLow &&
           valueHundredths == o.valueHundredths && workState == o.workState && voltageHigh == o.voltageHigh &&
           voltageLow == o.voltageLow && stateByte == o.stateByte;
}
