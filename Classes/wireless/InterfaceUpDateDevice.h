#pragma once
// How the module firmware pop-up tells the screen that opened it how the update ended. The
// pop-up holds its opener as a plain pointer and never owns it.
class InterfaceUpDateDevice {
public:
    virtual ~InterfaceUpDateDevice() = default;
    // The user acknowledged the success dialog; the new version is already recorded.
    virtual void updateDeviceSuccess() = 0;
    // The user acknowledged the failure dialog.
    virtual void updateDeviceFail() = 0;
    // The user closed the pop-up with its back button.
    virtual void removeUpdateLayer() {}
};
