#pragma once
// The servo binding of a custom-joystick slider. Its value text carries a number to and from
// the number keypad.
#include <string>

#include "program/blocks/ElementData.h"

class RudderData : public ElementData {
public:
    // Held by its component with the one reference `new` gives; never autoreleased.
    RudderData();

    int rudder_id = -1;  // controller: the servo's sensor number; car: the group 1..6
    int rudder_speed = 10;
    bool rudder_auto_back = true;
    int rudder_auto_minspeed = -100;  // the angle at 0 %
    int rudder_auto_manspeed = 100;   // the angle at 100 %
    float curAngle = 0.0f;
    int meshID = 999;
    std::string rudder_registeNum;  // hexadecimal register text of the controller's servo
    std::string rudderName;
    int editField = 0;  // 4 rudder_speed, 6 minimum, 7 maximum

    // The register text as a hexadecimal number; 0 when empty or not hexadecimal.
    int getIntRegisterNum() const;
};
