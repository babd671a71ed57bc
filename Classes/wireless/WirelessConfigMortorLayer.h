#pragma once
// The motor list of the first-generation car's manual set-up (tag 30000): it leads on to the
// servo list.
#include "wireless/WirelessConfigListLayer.h"

class WirelessConfigMortorLayer : public WirelessConfigListLayer {
public:
    static const Kind kKind;
    ENGINE_CREATE_FUNC(WirelessConfigMortorLayer)
    WirelessConfigMortorLayer() : WirelessConfigListLayer(kKind) {}
    bool init() override;

    void btnNextCallback(engine::Ref* sender);
    void nextBtn();

protected:
    void openPrevious() override;
};
