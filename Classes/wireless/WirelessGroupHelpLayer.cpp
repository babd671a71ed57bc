#include "wireless/WirelessGroupHelpLayer.h"

const WirelessHelpLayer::Kind& WirelessGroupHelpLayer::kind() {
    static const Kind row = {"Scene/WirelessCar/WirelessCarGroupIntro", "tip_title_group_help",
                             "tip_group_intro", 230.0f};
    return row;
}
