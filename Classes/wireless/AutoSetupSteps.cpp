/*
 * Carries out the steps that the set-up pop-ups share, as free functions that keep no state of
 * their own. What must last between calls sits on the owner as named timers and named boxes, on
 * the overlay as one tagged action, or in a variable that the caller passes in. The link singleton
 * supplies the Bluetooth state and the saved modules. Leaving by a scene change or for the
 * clear-configuration pop-up stops the scan first, and a pop-up that only closes goes through
 * removeSelf.
 */
#include "wireless/AutoSetupSteps.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/AdaptUIManager.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Ref.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "mesh/ConnectDeviceInfo.h"
#include "mesh/WirelessBlueService.h"
#include "mesh/WirelessCarFirmwareData.h"
#include "wireless/WirelessDialog.h"
#include "wireless/WirelessCarControlLayer.h"

namespace autosetup {

namespace {

constexpr float kScanTurnSeconds = 4.0f;
constexpr float kPopScale = 1.25f;
constexpr float kPopGrow = 0.6f;
constexpr float kPopSettle = 0.15f;
constexpr float kPopRate = 0.8f;
constexpr float kProgressStep = 5.0f;
// rand() / 2^31: a value in [0, 1) on a C library whose RAND_MAX is 2^31 - 1.
constexpr double kRandScale = 2147483648.0;
// Tags the overlay's delayed step among its actions.
constexpr int kOverlayStepTag = 0x5e7;

}  // namespace

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::Node* loadRoot(engine::Node* owner, const char* layout) {
    engine::Node* root =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(layout));
    if (!root) return nullptr;
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    owner->addChild(root);
    return root;
}

BlueConnectTipLayer* addHiddenOverlay(engine::Node* owner) {
    BlueConnectTipLayer* tip = BlueConnectTipLayer::create();
    if (tip) {
        tip->setVisible(false);
        // Z-order 1 keeps the overlay above the layout root, which loadRoot adds at the default
        // order.
        owner->addChild(tip, 1);
    }
    return tip;
}

void showSearchOverlay(BlueConnectTipLayer* tip) {
    if (!tip) return;
    // A hide still pending from an earlier failure would otherwise blank the overlay in the middle
    // of this search.
    cancelOverlayStep(tip);
    tip->setVisible(true);
    tip->addConfigEffect();
    tip->hidePercntage();
}

void findScanPictures(engine::Node* root, engine::ui::ImageView** scan, engine::ui::ImageView** motor,
                      engine::ui::ImageView** servo) {
    // A picture that is missing or of another type comes back as null. The functions that use the
    // pictures accept null, but the root itself must exist.
    auto image = [root](const char* name) {
        return dynamic_cast<engine::ui::ImageView*>(root->getChildByName(name));
    };
    *scan = image("Image_saomiao");
    *motor = image("Image_motor");
    *servo = image("image_steer");
    const std::pair<engine::ui::ImageView*, const char*> names[] = {{*motor, "test_motor"},
                                                                    {*servo, "test_rudder"}};
    for (const auto& [picture, key] : names) {
        if (!picture) continue;
        if (auto* label = dynamic_cast<engine::ui::Text*>(picture->getChildByName("Text_name")))
            label->setString(text(key));
        picture->setVisible(false);
    }
}

void restartScanPictures(engine::ui::ImageView* scan, engine::ui::ImageView* motor,
                         engine::ui::ImageView* servo) {
    for (engine::ui::ImageView* image : {motor, servo})
        if (image) image->setVisible(false);
    // The old rotation has to stop before a new one starts: endless actions add up, so a second
    // call would otherwise leave two turning the same picture. Stopping the module pictures also
    // ends a pop-in that is half played.
    for (engine::ui::ImageView* image : {scan, motor, servo})
        if (image) image->stopAllActions();
    if (scan)
        scan->runAction(engine::RepeatForever::create(engine::RotateBy::create(kScanTurnSeconds, 360.0f)));
}

void popInPicture(engine::ui::ImageView* image) {
    if (!image) return;
    // The scale goes to zero before the picture is shown, so that it grows from nothing: 0.6 s up
    // to 1.25, then 0.15 s back to 1.
    image->setScale(0.0f);
    image->setVisible(true);
    image->runAction(engine::Sequence::create(
        {engine::EaseOut::create(engine::ScaleTo::create(kPopGrow, kPopScale), kPopRate),
         engine::EaseOut::create(engine::ScaleTo::create(kPopSettle, 1.0f), kPopRate)}));
}

void startProgressTicker(engine::Node* owner, BlueConnectTipLayer* tip, float* ceiling) {
    if (!owner || !ceiling) return;
    // A ticker left from an earlier run goes first, and the ceiling falls back to its starting
    // value, so a repeated search begins under the same limit.
    owner->unschedule(kProgressKey);
    *ceiling = kMotorCeiling;
    // The timer is keyed on the owner, whose member the ceiling is: both end together.
    owner->schedule(
        [tip, ceiling](float) {
            if (!tip) return;
            // With r = 0.5 a tick adds 5 + 2.5 = 7.5: from 30 the bar goes to 37.5, while from 40
            // it would reach 47.5 and is held at 45. It then rests there until the owner raises
            // the ceiling.
            const double r = std::rand() / kRandScale;
            const float next = static_cast<float>(tip->getPercentage() + kProgressStep + kProgressStep * r);
            tip->setPercentage(std::min(next, *ceiling));
        },
        kProgressInterval, kProgressKey);
}

bool checkBluetooth(engine::Node* owner) {
    if (!owner) return false;
    if (WirelessBlueService::getInstance()->isBlueOn()) {
        owner->removeChildByName(kBlueOffName);
        return true;
    }
    // The box's name is the guard against duplicates: while one is open, a repeated check only
    // answers false.
    if (owner->getChildByName(kBlueOffName)) return false;
    WirelessDialog::show(
        owner, {"", "bluetooth_off", "OK", ""}, [owner]() { owner->removeChildByName(kBlueOffName); },
        nullptr, kBlueOffName, kBlueOffZ);
    return false;
}

void pollBluetooth(engine::Node* owner, const std::function<void()>& whenOn) {
    if (!owner) return;
    if (WirelessBlueService::getInstance()->isBlueOn()) {
        owner->removeChildByName(kBlueOffName);
        // The poll ends before whenOn runs, so whenOn may start a new check without this call
        // cancelling it.
        owner->unschedule(kBluePollKey);
        if (whenOn) whenOn();
        return;
    }
    // A poll that is already running is left alone, since both its own tick and the OK button come
    // through here. It is set up before the test for an open box, so it goes on asking while the
    // box waits for the user.
    if (!owner->isScheduled(kBluePollKey))
        owner->schedule([owner, whenOn](float) { pollBluetooth(owner, whenOn); }, kBluePollSeconds,
                        kBluePollKey);
    if (owner->getChildByName(kBlueOffName)) return;
    WirelessDialog::show(
        owner, {"", "bluetooth_off", "OK", ""},
        [owner, whenOn]() {
            // The box must go before the new check; otherwise the check would still find it by
            // name and show no fresh one while Bluetooth stays off.
            owner->removeChildByName(kBlueOffName);
            pollBluetooth(owner, whenOn);
        },
        nullptr, kBlueOffName, kBlueOffZ);
}

void afterOverlayDelay(BlueConnectTipLayer* tip, std::function<void()> then) {
    // Without an overlay there is no node to carry the delay, so the step runs at once, before
    // this call returns.
    if (!tip) {
        if (then) then();
        return;
    }
    cancelOverlayStep(tip);
    engine::Action* step = tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOverlayStepSeconds), engine::CallFunc::create(std::move(then))}));
    // The tag lets cancelOverlayStep remove this step alone and leave the overlay's other actions
    // running.
    if (step) step->setTag(kOverlayStepTag);
}

void cancelOverlayStep(BlueConnectTipLayer* tip) {
    if (tip) tip->stopActionByTag(kOverlayStepTag);
}

bool backKeyHeld(engine::Node* owner, const BlueConnectTipLayer* tip) {
    return (tip && tip->isVisible()) || GlobalFunction::isHavePopLayer(owner);
}

void leaveCar(engine::Node* owner) {
    if (owner) {
        // The owner's listeners and timers go before the scan and the mesh end, so that nothing
        // reported during the teardown can start another step on it.
        owner->getEventDispatcher()->removeEventListenersForTarget(owner);
        owner->unscheduleAllCallbacks();
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->stopScan();
    link->meshDestroy();
    GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                    GameSceneManager::kTransitionMoveIn);
}

void closeAutoConnect(engine::Node* owner) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->stopScan();
    // On this path the mesh is left standing for the control screen underneath; meshDestroy is
    // reached only when that screen's button did not open the pop-up.
    if (WirelessCarControlLayer::s_AutoConnectBtnIn) {
        removeSelf(owner);
        return;
    }
    link->meshDestroy();
    GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                    GameSceneManager::kTransitionMoveIn);
}

void openClearConfig(engine::Node* owner) {
    WirelessBlueService::getInstance()->stopScan();
    if (!owner) return;
    owner->getEventDispatcher()->removeEventListenersForTarget(owner);
    owner->unscheduleAllCallbacks();
    // The control screen opens it; the owner, still its child, gives it its opened-from mark.
    WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    if (control && control->openPopup)
        control->openPopup(control, WirelessCarControlLayer::kClearConfigTag, true);
    // Without a control screen or its opener the owner still goes, and nothing opens in its place.
    removeSelf(owner);
}

void finishConnection(engine::Node* owner) {
    if (!owner) return;
    // The parent is read before removeSelf detaches the owner. Under a parent of another type the
    // owner is simply removed.
    if (auto* control = dynamic_cast<WirelessCarControlLayer*>(owner->getParent())) control->showStartLayer();
    removeSelf(owner);
}

void removeSelf(engine::Node* owner) {
    if (!owner) return;
    // The callback that led here often belongs to a child of the owner, and the parent may hold
    // the last reference. The extra retain outlasts removeFromParent, and autorelease gives it
    // back once the callback is over.
    owner->retain();
    owner->removeFromParent();
    owner->autorelease();
}

ConnectDeviceInfo* lastSeenSaved(int kind) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // Kind 2 reads the servo list and every other value the motor list. The last entry is taken,
    // so the choice rests on the order of that list.
    const std::vector<ConnectDeviceInfo*> seen =
        kind == 2 ? link->getNativeDuoJiVec() : link->getNativeDianJiVec();
    return seen.empty() ? nullptr : seen.back();
}

bool connectsAtOnce(const ConnectDeviceInfo* module, int kind) {
    if (!module) return false;
    const WirelessCarFirmwareData* entry =
        WirelessBlueService::getInstance()->getWirelessCarFirmwareDataByType(kind);
    // With a catalogue version of 5, a module at 4 connects at once and one at 5 waits. The
    // missing entry is tested first because the comparison reads through it.
    return !entry || module->version < entry->getVersion();
}

}  // namespace autosetup
