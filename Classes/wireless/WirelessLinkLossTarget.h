#pragma once
// A start-up or add-module pop-up of the car's control screen that the screen hands the loss
// of the module link to, while it is open under its tag.
class WirelessLinkLossTarget {
public:
    virtual ~WirelessLinkLossTarget() = default;
    virtual void deviceDisConnect() = 0;
};
