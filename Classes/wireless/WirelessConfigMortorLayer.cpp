/*
 * Supplies the motor list's data and its way forward and back, while the base class does the
 * scanning and joining. With a module linked, the forward button goes straight to the servo list;
 * without one, it asks first.
 */
#include "wireless/WirelessConfigMortorLayer.h"

#include "engine/ui/Button.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarControlLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"

// The entries are positional and must follow the field order of Kind. Both time-outs share one
// timer key here, unlike in the servo list.
const WirelessConfigListLayer::Kind WirelessConfigMortorLayer::kKind = {
    "Scene/WirelessCar/WirelessCarConfigMortor",
    WirelessCarControlLayer::kAddDeviceTag,
    "title_mortor_config",
    "test_motor",
    1,
    meshevent::kFindDianJi,
    "SCHEDULE_REFRESH_TIEM",
    "SCHEDULE_CONFIG_MORTOR",
    "SCHEDULE_CONFIG_MORTOR",
    true,
    "Button_next",
    "Button next",
    "tip_no_device_config",
    true,
    true,
};

bool WirelessConfigMortorLayer::init() {
    if (!WirelessConfigListLayer::init()) return false;
    if (engine::ui::Button* next = getForwardButton())
        next->addClickEventListener([this](engine::Ref* sender) { btnNextCallback(sender); });
    return true;
}

void WirelessConfigMortorLayer::btnNextCallback(engine::Ref*) {
    playClick();
    if (WirelessBlueService::getInstance()->getCurConnectDevice()) {
        nextBtn();
        return;
    }
    // The prompt has a Cancel button, so the user can stay here or go on without a motor.
    forwardPrompt([this]() { nextBtn(); });
}

void WirelessConfigMortorLayer::nextBtn() {
    detach();
    WirelessConfigSteerLayer* steer = WirelessConfigSteerLayer::create();
    // The tag must be set before handOver adds the list, because the control screen's pop-ups are
    // looked up by tag.
    if (steer) steer->setTag(WirelessConfigSteerLayer::kKind.tag);
    // The scan goes on: the servo list starts its own.
    handOver(steer);
}

void WirelessConfigMortorLayer::openPrevious() {
    // The first-generation automatic connection, not the control screen's start-up one.
    engine::RefPtr<WirelessConfigMortorLayer> self(this);
    WirelessCarClearConfigLayer::openFirstGenerationPopup(WirelessCarControlLayer::kAutoConnectTag);
    removeFromParent();
}
