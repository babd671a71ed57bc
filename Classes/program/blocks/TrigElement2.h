#pragma once
// Variable = atan2 of two numbers ("Trig2E"). Its function cannot be changed:
// the function button stays disabled and half transparent.
#include "program/blocks/ElementBase.h"

class TrigElement2 : public ElementBase {
public:
    static constexpr unsigned char kFixedOpacity = 50;

    void resetDefaultData() override;
    // The row layout enables every button; the function button is disabled again.
    void refreshImgFrameSize() override;

private:
    void disableFunction();
};
