/*
 * Adds one of two set-up pop-ups to the control screen as a child carrying its own tag, so the tag
 * lookup keeps a second copy from opening.
 */
#include "wireless/WirelessCarSetupPopups.h"

#include "wireless/NewWirelessCarAutoConfig.h"
#include "wireless/NewWirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarControlLayer.h"

namespace wirelesssetup {

bool openSetupPopup(WirelessCarControlLayer* control, int tag, bool flag) {
    if (!control) return false;
    if (tag == WirelessCarControlLayer::kAutoConfigTag) {
        if (control->getChildByTag(tag)) return true;
        // A failed create still returns true: the result says the tag is known, not that a pop-up
        // appeared.
        if (NewWirelessCarAutoConfig* config = NewWirelessCarAutoConfig::create()) {
            config->setTag(tag);
            control->addChild(config, WirelessCarControlLayer::kPopupZ);
        }
        return true;
    }
    if (tag == WirelessCarControlLayer::kAutoConnectTag) {
        if (control->getChildByTag(tag)) return true;
        if (NewWirelessCarAutoConnectLayer* connect = NewWirelessCarAutoConnectLayer::create()) {
            // Only this pop-up uses the flag, set before the pop-up joins the screen.
            connect->setFixOnEnter(flag);
            connect->setTag(tag);
            control->addChild(connect, WirelessCarControlLayer::kPopupZ);
        }
        return true;
    }
    return false;
}

}  // namespace wirelesssetup
