#pragma once
// One motor binding of one direction of a custom-joystick pad. Its value text carries a
// number to and from the number keypad.
#include <string>

#include "program/blocks/ElementData.h"

class ElectricMachineData : public ElementData {
public:
    // Held by its component with the one reference `new` gives; never autoreleased.
    explicit ElectricMachineData(int id);

    // On the controller 0..3, the motor's place in the rocker frame; on the car the group 1..6.
    int ID;
    int dirType = 0;    // 0 forward, 1 reverse, -1 not used
    int turnType = 2;   // 2 accelerating, anything else constant
    int turnSpeed;      // 0..127, or 0..100 in car mode 1
    int curSpeed;       // the climbing speed of an accelerating binding
    int editField = 0;  // 2 while the keypad edits turnSpeed
    std::string motorName;
    int meshID = 999;  // 999: no module

    // The speed byte for the car mode read now.
    int getSpeed() const;
    void resetData();
    void addSpeed(int step);
};
