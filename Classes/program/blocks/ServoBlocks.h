#pragma once
// The servo blocks: read a servo's angle into a variable, or set its angle or
// power from a number or a variable. Everything they do is their rows
// (ServoBlocks.cpp).
#include "program/blocks/DeviceElement.h"

class SteeringSensorElement : public DeviceElement {};
class CaSteeringSensorElement : public DeviceElement {};
