/*
 * Supplies the servo list's data and ends the manual set-up. Completing needs a linked module and
 * returns to the control screen, while going back builds a new motor list.
 */
#include "wireless/WirelessConfigSteerLayer.h"

#include "app/AudioCache.h"
#include "engine/ui/Button.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessConfigMortorLayer.h"

// Positional, in the field order of Kind. Joining and unbinding have separate timer keys here, so
// cancelling one leaves the other alone.
const WirelessConfigListLayer::Kind WirelessConfigSteerLayer::kKind = {
    "Scene/WirelessCar/WirelessCarConfigSteer",
    WirelessCarControlLayer::kServoListTag,
    "title_msteer_config",
    "test_rudder",
    2,
    meshevent::kFindDuoJi,
    "SCHEDULE_REFRESH_STEER_TIEM",
    "SCHEDULE_CONFIG_STEER",
    "SCHEDULE_CLEAR_STEER",
    false,
    "Button_complete",
    "add_steer_btn_complete",
    "at_select_one_device",
    false,
    false,
};

bool WirelessConfigSteerLayer::init() {
    if (!WirelessConfigListLayer::init()) return false;
    if (engine::ui::Button* complete = getForwardButton())
        complete->addClickEventListener([this](engine::Ref* sender) { btnCompleteCallback(sender); });
    return true;
}

void WirelessConfigSteerLayer::btnCompleteCallback(engine::Ref*) {
    playClick();
    if (!WirelessBlueService::getInstance()->getCurConnectDevice()) {
        // No action is passed, so confirming leads nowhere and the list stays open for a choice.
        forwardPrompt(nullptr);
        return;
    }
    detach();
    AudioCache::getInstance()->playEffect("wireless_car_start.wav");
    engine::RefPtr<WirelessConfigSteerLayer> self(this);
    // The module stays linked and the scan goes on: the control screen takes the car over.
    if (WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer) {
        // The automatic connection pop-up may still be a child of the control screen, so it is
        // removed before the guide check runs.
        control->removeChildByTag(WirelessCarControlLayer::kAutoConnectTag, true);
        control->checkCreateGuide();
    }
    removeFromParent();
}

void WirelessConfigSteerLayer::openPrevious() {
    WirelessConfigMortorLayer* motor = WirelessConfigMortorLayer::create();
    if (motor) motor->setTag(WirelessConfigMortorLayer::kKind.tag);
    // keyBackPressed has already detached this list and stopped its scan; the motor list starts
    // its own on entering.
    handOver(motor);
}
