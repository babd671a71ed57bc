/*
 * Supplies the layout, text keys and a number to the shared help pop-up, and notifies its opener
 * on closing.
 */
#include "wireless/WirelessCarClearConfigHelpLayer.h"

#include "wireless/WirelessCarClearConfigLayer.h"

// Static, so the constructor can pass the row to the base class before this object exists.
const WirelessHelpLayer::Kind& WirelessCarClearConfigHelpLayer::kind() {
    static const Kind row = {"Scene/WirelessCar/WirelessCarClearConfigIntro", "title_clear_config_intro",
                             "title_clear_config_content", 250.0f};
    return row;
}

void WirelessCarClearConfigHelpLayer::closing() {
    // A parent of another type is left alone.
    if (auto* opener = dynamic_cast<WirelessCarClearConfigLayer*>(getParent())) opener->setRootNodeVisible();
}
