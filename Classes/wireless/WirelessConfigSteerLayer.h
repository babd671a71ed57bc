#pragma once
// The servo list of the first-generation car's manual set-up (tag 40000): its complete
// button hands the car over to the control screen.
#include "wireless/WirelessConfigListLayer.h"

class WirelessConfigSteerLayer : public WirelessConfigListLayer {
public:
    static const Kind kKind;
    ENGINE_CREATE_FUNC(WirelessConfigSteerLayer)
    WirelessConfigSteerLayer() : WirelessConfigListLayer(kKind) {}
    bool init() override;

    void btnCompleteCallback(engine::Ref* sender);

protected:
    void openPrevious() override;
};
