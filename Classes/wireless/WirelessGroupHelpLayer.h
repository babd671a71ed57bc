#pragma once
// The help of the module group screen.
#include "wireless/WirelessHelpLayer.h"

class WirelessGroupHelpLayer : public WirelessHelpLayer {
public:
    static const Kind& kind();
    ENGINE_CREATE_FUNC(WirelessGroupHelpLayer)
    WirelessGroupHelpLayer() : WirelessHelpLayer(kind()) {}
};
