#pragma once
// The motor blocks: one motor (for a time, a time on the KD4 motor, an angle,
// a number of turns), the motor pair (straight, turning, steering) and the
// encoder read and reset. Everything they do is their rows (MotorBlocks.cpp,
// EncoderBlocks.cpp).
#include <string>
#include <vector>

#include "program/blocks/DeviceElement.h"

class EMTimeElement : public DeviceElement {};
class EMKDTimeElement : public DeviceElement {};
class EMAngleElement : public DeviceElement {};
class EMCircleElement : public DeviceElement {};
class EMPTimeElement : public DeviceElement {};
class EMPAngleElement : public DeviceElement {};
class EMPTAElement : public DeviceElement {};
class EMSensorElement : public DeviceElement {};
class EMResetASensorElement : public DeviceElement {};

// The motor blocks the first palette group offers for a program model: the
// motor-pair blocks for model 0, the single-motor blocks for any other.
const std::vector<std::string>& motorPaletteBlocks(int programModel);

// The motor-pair steering split: drive and turn values of a speed byte
// (128 = stop) along a steering angle in degrees, in single precision.
void steeringDriveAndTurn(int speedByte, int angle, int& drive, int& turn);
