#pragma once
// The USB-HID blocks: the robot's HID module (sensor type 126) as a computer's
// keyboard, mouse or media keys. Everything they do is their rows
// (HidBlocks.cpp).
#include "program/blocks/DeviceElement.h"

class HIDKeyboardSensorElement : public DeviceElement {};
class HIDMouseSensorElement : public DeviceElement {};
class HIDMediaSensorElement : public DeviceElement {};
