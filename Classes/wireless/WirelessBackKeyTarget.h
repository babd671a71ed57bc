#pragma once
// A pop-up of the car's control screen that takes the phone's back key for itself while it is
// open under its tag. The screen asks its children in a fixed order of tags; a child that is
// not one of these leaves the key to the screen's back button.
class WirelessBackKeyTarget {
public:
    virtual ~WirelessBackKeyTarget() = default;
    virtual void keyBackPressed() = 0;
};
