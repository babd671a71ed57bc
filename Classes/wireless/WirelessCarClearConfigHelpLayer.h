#pragma once
// The help of the clear-configuration pop-up; closing it shows that pop-up's content.
#include "wireless/WirelessHelpLayer.h"

class WirelessCarClearConfigHelpLayer : public WirelessHelpLayer {
public:
    static const Kind& kind();
    ENGINE_CREATE_FUNC(WirelessCarClearConfigHelpLayer)
    WirelessCarClearConfigHelpLayer() : WirelessHelpLayer(kind()) {}

protected:
    void closing() override;
};
