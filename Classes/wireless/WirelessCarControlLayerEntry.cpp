// The control screen's frame: its buttons, the back key, what it does on entering, the
// link's events (loss, version, serial check) and the firmware update offer and report.
#include <functional>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/GlobalFunction.h"
#include "app/base/PlatformInterface.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "control/WirelessCarCustomJoytickLayer.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "mesh/WirelessBlueService.h"
#include "net/NetRequest.h"
#include "wireless/AdvanceSetLayer.h"
#include "wireless/WirelessBackKeyTarget.h"
#include "wireless/WirelessCarSetLayer.h"
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessLinkLossTarget.h"
#include "wireless/NewWirelessCarAutoConfig.h"
#include "wireless/NewWirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

// Builds the screen around the driving controls and decides which pop-up answers each button, key
// and link event. buildEntry lays out the buttons, the joystick view and the overlays; once the
// scene transition ends, the event listeners are attached and showAutoConfigLayer looks for a
// module. From then on named events drive the flow: a version report can lead to a serial check,
// an update offer and the update layer, while a lost link goes through onDeviceDisconnect. That
// method reads the flags left by reportUpdate and showWaitLayer to tell an expected restart from a
// real loss.
constexpr const char* kBlueTimer = "check_blue_state";
constexpr const char* kVersionTimer = "WirelessCarControlLayer_checkVersion";
constexpr const char* kSerialTimer = "WirelessCarControlLayer_checkSNSuccess";
constexpr const char* kLostTimer = "WirelessCarControlLayer_deviceDisConnect";
constexpr const char* kUpdateEndTimer = "update_end";
constexpr float kEventDelay = 0.5f;
constexpr float kBluePoll = 0.1f;
constexpr float kButtonMargin = 55.0f;
constexpr float kButtonGap = 30.0f;
// A view is hidden by moving it to this height rather than by setVisible, and switchView reads the
// position back to learn which view is showing.
constexpr float kHiddenY = 9999.0f;
// Holds 1, also the default, until the guide has been shown, then 2.
constexpr const char* kGuideKey = "CONTROL_KEY_GUIDE";

// inButtonLayout says which of the two layout roots holds the button. A row with built false stays
// hidden until a joystick layer exists.
struct ButtonRow {
    const char* name;
    bool inButtonLayout;
    bool built;
};
// The row index becomes the button's tag and its place in m_buttons, so the order must match the
// tag constants that btnCallback switches on.
const ButtonRow kButtons[WirelessCarControlLayer::kButtonCount] = {
    {"Button_back", true, true},      {"Button_zembrafald", true, true},
    {"Button_blueTooth", true, true}, {"Button_joytickerswitch", true, false},
    {"Button_set", true, true},       {"Button_advancedset", true, true},
    {"Button_horn", false, true},
};

// Wraps a plain function as the action that PopMenu takes for a button. It takes no extra
// reference of its own, so pass the result on at once.
engine::ActionInstant* retained(const std::function<void()>& fn) {
    engine::CallFunc* action = engine::CallFunc::create(fn);
    return action;
}

}  // namespace

// True when the connection pop-up was opened from the Bluetooth button, false when the screen
// opened it by itself.
bool WirelessCarControlLayer::s_AutoConnectBtnIn = false;
// Returns a reference, so other code can install the guide by assigning to it. Being a local
// static, the hook is built on first use and does not depend on the order in which files
// initialise their globals. Its result tells checkCreateGuide whether the guide was shown.
std::function<bool(const std::vector<engine::Vec2>&)>& WirelessCarControlLayer::showControlGuide() {
    static std::function<bool(const std::vector<engine::Vec2>&)> hook;
    return hook;
}

// onKeyReleased walks this list and stops at the first open pop-up that accepts the key, so
// position means priority.
const std::vector<int>& WirelessCarControlLayer::backKeyOrder() {
    // The update pop-up first: it is drawn above every other.
    static const std::vector<int> order = {kUpdateTag,      kClearConfigTag, kServoListTag, kAddDeviceTag,
                                           kAutoConnectTag, kAutoConfigTag,  kSettingsTag};
    return order;
}

// Needs m_root to be loaded and placed already, since scale, anchor and position are read from it.
// The steps depend on each other: buttons are found, then placed, and only then are their places
// handed to the joystick layer. It adds children and a key listener each time, so it is meant to
// run once.
void WirelessCarControlLayer::buildEntry() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Vec2 centre(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f);

    if (engine::Sprite* background =
            engine::Sprite::create(config->fullPathForSkin("Texture/CustomPonentScene/new_ui_bg.png"))) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(centre);
        addChild(background);
        AdaptUIManager::getInstance()->setFillScreen(background);
    }
    // The car's settings hub opens on its first panel, whatever page set another before.
    config->setPercentscene(0);

    // The buttons sit in a layout of their own with the same transform as m_root. When switchView
    // moves m_root away they stay on screen, and their height of 110 keeps them above the joystick
    // layer at 100.
    m_buttonRoot = engine::LayoutLoader::createNode(config->fullPathForSkin(kButtonLayout));
    if (m_buttonRoot) {
        m_buttonRoot->setScale(m_root->getScale());
        m_buttonRoot->setAnchorPoint(m_root->getAnchorPoint());
        m_buttonRoot->setPosition(m_root->getPosition());
        addChild(m_buttonRoot, 110);
        if (auto* box = dynamic_cast<engine::ui::CheckBox*>(
                m_buttonRoot->getChildByName("CheckBox_joytickerswitch"))) {
            box->setSelected(false);
            box->setVisible(false);
        }
    }
    for (int tag = 0; tag < kButtonCount; ++tag) {
        const ButtonRow& row = kButtons[tag];
        engine::Node* parent = row.inButtonLayout ? m_buttonRoot : m_root;
        auto* button = parent ? dynamic_cast<engine::ui::Button*>(parent->getChildByName(row.name)) : nullptr;
        // Stored even when the lookup fails, so a button absent from the layout is a null entry;
        // that is why uses of m_buttons are tested.
        m_buttons[tag] = button;
        if (!button) continue;
        button->setTag(tag);
        button->addClickEventListener([this](engine::Ref* sender) { btnCallback(sender); });
        // The view switch shows once there is a custom joystick to switch to.
        if (!row.built) button->setVisible(false);
    }

    // The corner buttons, in the layout root's units (the root is drawn at its own scale).
    const float scale = m_root->getScale() > 0 ? m_root->getScale() : 1.0f;
    // Finds the visible edges in layout units, taking the root as centred on the screen. With a
    // root 1600 wide, a scale of 0.5 and a visible width of 1000, W is 2000, so left is 800 - 1000
    // = -200 and right is 1800. Edges outside the root's own size are therefore normal.
    const engine::Size root = m_root->getContentSize();
    const float W = visible.width / scale;
    const float H = visible.height / scale;
    const float left = root.width / 2.0f - W / 2.0f;
    const float right = root.width / 2.0f + W / 2.0f;
    const float top = root.height / 2.0f + H / 2.0f;
    const float bottom = root.height / 2.0f - H / 2.0f;
    const float margin = kButtonMargin / scale / 2.0f;
    if (engine::ui::Button* back = m_buttons[kBack]) {
        // Both button rows use this spacing. With a back button 90 wide the step is 120, so if its
        // centre is at 100 the next two are at 220 and 340.
        const float step = back->getContentSize().width + kButtonGap;
        back->setPosition(engine::Vec2(left + margin + back->getContentSize().width / 2.0f,
                                       top - margin - back->getContentSize().height / 2.0f));
        float x = back->getPositionX();
        // x advances only for a button that exists, so a missing one leaves no gap.
        for (int tag : {kOtherApp, kBlueTooth})
            if (m_buttons[tag]) m_buttons[tag]->setPosition(engine::Vec2(x += step, back->getPositionY()));
        // The right-hand row is built from the view switch inwards, so without that button the
        // settings buttons keep their places from the layout.
        if (engine::ui::Button* view = m_buttons[kViewSwitch]) {
            view->setPosition(
                engine::Vec2(right - margin - view->getContentSize().width / 2.0f, back->getPositionY()));
            // m_buttonRoot cannot be null here, because the view switch was found in it.
            if (engine::Node* box = m_buttonRoot->getChildByName("CheckBox_joytickerswitch"))
                box->setPosition(view->getPosition());
            x = view->getPositionX();
            for (int tag : {kSettings, kAdvanced})
                if (m_buttons[tag])
                    m_buttons[tag]->setPosition(engine::Vec2(x -= step, back->getPositionY()));
        }
    }
    if (engine::ui::Button* horn = m_buttons[kHorn]) {
        horn->setPosition(engine::Vec2(left + margin + horn->getContentSize().width / 2.0f,
                                       bottom + margin + horn->getContentSize().height / 2.0f));
        // Sits above the horn, 1.1 horn heights from centre to centre, which leaves a gap of a
        // tenth of that height if both are equally tall.
        if (m_cruiseBox)
            m_cruiseBox->setPosition(engine::Vec2(
                horn->getPositionX(), horn->getPositionY() + 1.1f * horn->getBoundingBox().size.height));
    }

    // switchView compares against this value to tell whether the controls are showing, so it has
    // to be read while m_root is at its normal height.
    controlRootHomeY = m_root->getPositionY();

    // The car's custom joystick, the other side of the view switch.
    if (WirelessCarCustomJoytickLayer* joystick = WirelessCarCustomJoytickLayer::create()) {
        joystick->setHostButtonsVisible = [this](bool visible) { setButtonVisible(visible); };
        addChild(joystick, 100);
        auto worldOf = [](engine::Node* node) {
            // A node's position is in its parent's coordinates, so the parent does the conversion.
            // The joystick layer has a different parent and scale, hence world positions.
            return node->getParent()->convertToWorldSpace(node->getPosition());
        };
        if (m_buttons[kViewSwitch]) joystick->setCompleteBtnPso(worldOf(m_buttons[kViewSwitch]));
        if (m_buttons[kAdvanced]) joystick->setEditBtnPos(worldOf(m_buttons[kAdvanced]));
        // Both callbacks hold the joystick by plain pointer, so it must stay a child of this layer
        // for as long as they can be called.
        setJoystickLayer(
            joystick, [joystick]() { return joystick->isControl(); },
            [joystick]() { joystick->checkCreateGuide(); });
    }

    WirelessBlueService* link = WirelessBlueService::getInstance();
    // Skipped when a module is connected, so that entering the screen again does not initialise
    // the mesh under a working link.
    if (!link->getCurConnectDevice()) {
        link->initMesh();
        link->isBleEnable();
        link->initBle();
    }

    // An opaque cover that hides the controls until there is something to drive. showStartLayer,
    // checkCreateGuide or a missing openPopup takes it away.
    auto* cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    m_coverOverlay = cover;
    addChild(cover, kPopupZ);
    if (link->getCurConnectDevice()) cover->setVisible(false);

    // Created hidden; showStartLayer reveals it, and pressing the button runs checkCreateGuide
    // before it is hidden again.
    auto* start = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    m_startOverlay = start;
    const std::string startPicture = config->fullPathForSkin("Texture/SuvCarsicon/start.png");
    auto* startButton = engine::ui::Button::create(startPicture, startPicture);
    startButton->setName("Button_start");
    startButton->setPosition(centre);
    startButton->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect("wireless_car_start.wav");
        checkCreateGuide();
        m_startOverlay->setVisible(false);
    });
    start->addChild(startButton);
    start->setVisible(false);
    addChild(start, kPopupZ);

    m_tipLayer = BlueConnectTipLayer::create();
    if (m_tipLayer) {
        m_tipLayer->setVisible(false);
        addChild(m_tipLayer, kTipZ);
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Its back key goes to its pop-ups by its own table (a message box on it keeps the key).
    backkey::screenRoutesItsPopUps(this);
}

// The listeners are attached before the firmware request and the search, so that an event raised
// by either finds them in place.
void WirelessCarControlLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    addCustomEventListener();
    NetRequest::getInstance()->checkMeshDeviceFirmware();
    showAutoConfigLayer(false);
}

void WirelessCarControlLayer::addCustomEventListener() {
    auto* dispatcher = getEventDispatcher();
    // The event object is dropped, so the handlers take what they need from the link service and
    // from the pop-ups that are open.
    auto listen = [this, dispatcher](const char* name, const std::function<void()>& act) {
        auto* listener = engine::EventListenerCustom::create(name, [act](engine::EventCustom*) { act(); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    // Entering again must not double the listeners.
    if (m_eventsAttached) return;
    m_eventsAttached = true;
    listen("CUSTOM_EVENT_CHECK_GROUP", [this]() {
        // The automatic connection pop-up runs its own group check.
        if (getChildByTag(kAutoConnectTag)) return;
        // Must be spelled exactly like kGroupTimer in the driving code, or the timeout would still
        // fire after the answer and drop the group address from the commands.
        unschedule("check_group_control");
        // From now on updateTick tests the module's groups before each send.
        isGroupListReceived = true;
    });
    listen("device_disconnect", [this]() { onDeviceDisconnect(); });
    listen(GameSceneManager::kEnterBackgroundEvent, [this]() { letGoOfLevers(); });
    listen("get_device_version", [this]() {
        // During setup the version is ignored, so no update offer covers those pop-ups. Otherwise
        // the check runs half a second later and looks the module up again, so one lost in between
        // gives no offer.
        if (getChildByTag(kAutoConfigTag) || getChildByTag(kAddDeviceTag)) return;
        scheduleOnce([this](float) { checkIsShowUpdateLayer(); }, kEventDelay, kVersionTimer);
    });
    listen("CUSTOM_EVENT_CHECK_SN_RESULT", [this]() {
        scheduleOnce(
            [this](float) {
                // Tested when the delay ends, not when the event comes, so a setup pop-up opened
                // in that half second still holds the offer back.
                if (getChildByTag(kAutoConfigTag) || getChildByTag(kAddDeviceTag)) return;
                ShowUpdateLayer();
            },
            kEventDelay, kSerialTimer);
    });
}

// Does nothing with a module connected. With Bluetooth on it opens one of two pop-ups; with it off
// it asks the user to switch it on and polls by calling itself until that happens.
void WirelessCarControlLayer::showAutoConfigLayer(bool fromButton) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (link->getCurConnectDevice()) return;
    if (link->isBlueOn()) {
        unschedule(kBlueTimer);
        removeChildByName(kBlueOffName);
        // The cover only hides the controls behind a start-up pop-up.
        if (!openPopup) {
            if (m_coverOverlay) m_coverOverlay->setVisible(false);
            return;
        }
        // Modules already in the mesh lead to the connection pop-up, an empty list to the setup
        // pop-up.
        if (!link->getInMeshDeviceVec().empty()) {
            s_AutoConnectBtnIn = fromButton;
            openPopup(this, kAutoConnectTag, false);
        } else {
            openPopup(this, kAutoConfigTag, false);
        }
        return;
    }
    // The poll enters here ten times a second while Bluetooth is off. This guard keeps it from
    // rescheduling itself, and the name test below keeps it from adding a dialog each time.
    if (!isScheduled(kBlueTimer))
        schedule([this](float) { showAutoConfigLayer(false); }, kBluePoll, kBlueTimer);
    if (getChildByName(kBlueOffName)) return;
    oneButtonDialog(
        "", CultrureService::getInstance()->getString("bluetooth_off"),
        [this]() { showAutoConfigLayer(false); }, kBlueOffName);
}

void WirelessCarControlLayer::btnCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    // Handled before the guard below, so the horn works while a lever is held.
    if (tag == kHorn) {
        AudioCache::getInstance()->playEffect("wireless_car_blow.wav", false, true);
        return;
    }
    // While the joystick reports control or a finger is on a lever, the other buttons are ignored,
    // so no dialog or scene change takes the screen from a moving car.
    if ((m_joystickIsControl && m_joystickIsControl()) || isSpeedLeverTouched || isSteerLeverTouched) return;
    AudioCache::getInstance()->playEffect(kClickSound);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    switch (tag) {
        case kBack:
            // Without a module there is nothing to stop, so the screen is left without asking.
            if (!link->getCurConnectDevice()) {
                link->meshDestroy();
                GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                                GameSceneManager::kTransitionMoveIn);
                return;
            }
            twoButtonDialog("message", "tip_out_scene", []() {
                WirelessBlueService* service = WirelessBlueService::getInstance();
                // The stop has to go out while the link is still up, so it precedes the
                // disconnect, and the mesh is destroyed last.
                service->stopAllDeviceNow();
                service->disconnect(false);
                service->meshDestroy();
                GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                                GameSceneManager::kTransitionMoveIn);
            });
            return;
        case kOtherApp:
            twoButtonDialog("prompt", "OpenZembrafoldTip", []() {
                PlatformInterface::OpenBlockApp("data=100");
                GameSceneManager::getInstance()->setCurChildModeName("Build manual");
            });
            return;
        case kBlueTooth:
            if (!link->getCurConnectDevice()) {
                showAutoConfigLayer(true);
                return;
            }
            twoButtonDialog("", "tip_disconnect_self", []() {
                // Unlike leaving by the back button, this keeps the mesh and the screen, so the
                // same button can start a new search.
                WirelessBlueService* service = WirelessBlueService::getInstance();
                service->stopAllDeviceNow();
                service->disconnect(false);
            });
            return;
        case kViewSwitch:
            switchView();
            return;
        case kSettings:
            openSettings();
            return;
        case kAdvanced:
            openAdvancedSettings();
            return;
        default:
            return;
    }
}

// However the screen is left, no lever or cruise of it keeps the car going.
void WirelessCarControlLayer::onExit() {
    engine::Layer::onExit();
    // At the end of the process the link may be gone before the screen.
    if (WirelessBlueService* link = WirelessBlueService::existingInstance()) link->stopAllDeviceNow();
}

// Offers the back key in a fixed order: an open message box keeps it, then the advanced settings
// close, then the pop-ups are asked by tag, and at the end it acts as the back button.
void WirelessCarControlLayer::onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event*) {
    if (key != engine::EventKeyboard::KeyCode::KEY_BACK) return;
    if (GlobalFunction::isHavePopLayer(this)) return;
    // The advanced settings close as a touch outside them does, before anything else is asked.
    for (engine::Node* child : getChildren()) {
        if (dynamic_cast<AdvanceSetLayer*>(child)) {
            // Removing a child changes the list being walked, so the loop must be left at once.
            child->removeFromParent();
            return;
        }
    }
    for (int tag : backKeyOrder()) {
        // A pop-up that is absent or does not implement the target interface passes the key on to
        // the next tag.
        if (auto* target = dynamic_cast<WirelessBackKeyTarget*>(getChildByTag(tag))) {
            engine::log("WirelessCarControlLayer: back key to the pop-up of tag %d", tag);
            target->keyBackPressed();
            return;
        }
    }
    // Going through btnCallback gives the key the same lever guard, click sound and confirmation
    // as the button.
    if (m_buttons[kBack]) btnCallback(m_buttons[kBack]);
}

// Sending stops first, then one explanation for the loss is chosen. The cases are tried from the
// most specific to the general one and each returns, so the user does not get a loss message on
// top of a pop-up that already deals with it.
void WirelessCarControlLayer::onDeviceDisconnect() {
    armGroupCheck();
    stopDriving();
    // The setup pop-ups follow their module's drop themselves.
    if (auto* config = dynamic_cast<NewWirelessCarAutoConfig*>(getChildByTag(kAutoConfigTag)))
        config->deviceDisConnect();
    if (auto* connect = dynamic_cast<NewWirelessCarAutoConnectLayer*>(getChildByTag(kAutoConnectTag)))
        connect->deviceDisConnect();
    // The Bluetooth message and the update offer share this name, so an offer for the lost module
    // goes as well.
    removeChildByName(kBlueOffName);
    if (m_tipLayer) m_tipLayer->setVisible(false);
    if (getChildByTag(kClearConfigTag)) return;
    if (auto* update = dynamic_cast<WirelessDeviceUpdateLayer*>(getChildByTag(kUpdateTag)))
        if (update->disConnect()) return;
    if (isUpdateFinished) {
        // The text is chosen before the flags are cleared and is copied into the delayed call.
        // Clearing them lets the next loss count as an ordinary one.
        const std::string message = CultrureService::getInstance()->getString(
            isUpdateSucceeded ? "tip_update_success" : "tip_update_fail");
        isUpdateFinished = false;
        isUpdateSucceeded = false;
        scheduleOnce(
            [this, message](float) {
                oneButtonDialog("prompt", message, [this]() {
                    if (m_tipLayer) m_tipLayer->setVisible(false);
                });
            },
            kEventDelay, kUpdateEndTimer);
        return;
    }
    // The first open pop-up found ends the handling, whether or not it is told of the loss here.
    for (int tag : {kAutoConfigTag, kAddDeviceTag, kAutoConnectTag}) {
        engine::Node* popup = getChildByTag(tag);
        if (!popup) continue;
        // A pop-up that is not a link-loss target watches the link itself.
        if (auto* target = dynamic_cast<WirelessLinkLossTarget*>(popup)) target->deviceDisConnect();
        return;
    }
    if (isWaitingRestart) {
        // Cleared before the pop-up opens, so that a second loss is not taken for the same
        // restart.
        isWaitingRestart = false;
        s_AutoConnectBtnIn = false;
        if (openPopup) openPopup(this, kAutoConnectTag, false);
        // The car is expected back by itself: the pop-up searches at once.
        if (auto* connect = dynamic_cast<NewWirelessCarAutoConnectLayer*>(getChildByTag(kAutoConnectTag)))
            connect->autoCOnnect();
        return;
    }
    scheduleOnce(
        [this](float) {
            oneButtonDialog("prompt", CultrureService::getInstance()->getString("tip_device_disconnect"),
                            nullptr);
        },
        kEventDelay, kLostTimer);
}

// Ends in one of three ways: no offer when the module is current or its version is still 0, a
// serial check first when the version is above kSerialCheckVersion, or the offer at once. After a
// serial check the offer comes through the CUSTOM_EVENT_CHECK_SN_RESULT listener.
void WirelessCarControlLayer::checkIsShowUpdateLayer() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    if (!module || module->version == 0) return;
    WirelessCarFirmwareData* entry = link->getWirelessCarFirmwareDataByType(module->getDeviceType());
    if (!entry) return;
    // An equal version counts as current: a module at 7 with firmware 7 on offer stops here, one
    // at 6 goes on.
    if (module->version >= entry->getVersion()) {
        engine::log("不需要更新");
        return;
    }
    if (module->version > kSerialCheckVersion) {
        engine::log("有校验功能,需要先进行校验");
        link->checkDeviceSN();
        return;
    }
    engine::log("低于此版本的没有校验功能,直接升级");
    ShowUpdateLayer();
}

// Repeats the module and version tests because the serial route arrives after a delay, when the
// module may have gone or changed.
void WirelessCarControlLayer::ShowUpdateLayer() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    if (!module) return;
    WirelessCarFirmwareData* entry = link->getWirelessCarFirmwareDataByType(module->getDeviceType());
    if (!entry || module->version >= entry->getVersion()) return;
    CultrureService* texts = CultrureService::getInstance();
    // The offer takes the Bluetooth message's name and place, so repeated events leave one dialog
    // and not a stack.
    removeChildByName(kBlueOffName);
    PopMenu* dialog =
        PopMenu::create(texts->getString("Firmware Update"), entry->getUpdateContent(),
                        texts->getString("OK"), "", 1, retained([this]() { openUpdateLayer(); }), nullptr);
    if (!dialog) return;
    dialog->setName(kBlueOffName);
    addChild(dialog, kDialogZ);
}

// The advanced button is left out because switchView controls it, and the horn because it moves
// with m_root. The view switch needs a joystick layer as well, or it would appear with nothing to
// switch to.
void WirelessCarControlLayer::setButtonVisible(bool visible) {
    for (int tag : {kBack, kOtherApp, kBlueTooth, kSettings, kViewSwitch})
        if (m_buttons[tag])
            m_buttons[tag]->setVisible(visible &&
                                       (kButtons[tag].built || (tag == kViewSwitch && m_joystickLayer)));
}

void WirelessCarControlLayer::showStartLayer() {
    if (m_coverOverlay) m_coverOverlay->setVisible(false);
    if (m_startOverlay) m_startOverlay->setVisible(true);
}

void WirelessCarControlLayer::checkCreateGuide() {
    if (m_coverOverlay) m_coverOverlay->setVisible(false);
    // Placed before the guide test so that the version check is started even when the guide is not
    // due.
    WirelessBlueService::getInstance()->scheCheckVersion();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey(kGuideKey, 1) != 1 || !showControlGuide()) return;
    std::vector<engine::Vec2> points;
    auto place = [&points](engine::Node* node) {
        // A missing button adds a zero point instead of being skipped. The guide thus gets seven
        // points in a fixed order, six buttons and then the cruise box, and can tell them apart by
        // index.
        points.push_back(node && node->getParent()
                             ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : engine::Vec2::ZERO);
    };
    for (int tag : {kOtherApp, kBlueTooth, kAdvanced, kSettings, kViewSwitch, kHorn}) place(m_buttons[tag]);
    place(m_cruiseBox);
    // The setting changes only if the hook reports success, so a guide that could not be shown is
    // tried again next time.
    if (showControlGuide()(points)) settings->setIntegerForKey(kGuideKey, 2);
}

// Saves the layer's normal height before moving it away; in the reverse order switchView would
// have no place to bring it back to. A null layer clears the callbacks and leaves the view switch
// as it is.
void WirelessCarControlLayer::setJoystickLayer(engine::Node* layer, std::function<bool()> isControl,
                                               std::function<void()> checkGuide) {
    m_joystickLayer = layer;
    m_joystickIsControl = std::move(isControl);
    m_joystickGuide = std::move(checkGuide);
    if (!layer) return;
    joystickLayerHomeY = layer->getPositionY();
    layer->setPositionY(kHiddenY);
    if (m_buttons[kViewSwitch]) m_buttons[kViewSwitch]->setVisible(true);
}

void WirelessCarControlLayer::switchView() {
    if (!m_joystickLayer) return;
    // Exact comparison works because both heights are assigned from stored values, not calculated.
    // The two views start in opposite states, controls shown and joystick hidden, so flipping each
    // keeps one of them on screen.
    m_root->setPositionY(m_root->getPositionY() == controlRootHomeY ? kHiddenY : controlRootHomeY);
    m_joystickLayer->setPositionY(m_joystickLayer->getPositionY() == joystickLayerHomeY ? kHiddenY
                                                                                        : joystickLayerHomeY);
    const bool joystickShown = m_joystickLayer->getPositionY() == joystickLayerHomeY;
    if (joystickShown && m_joystickGuide) m_joystickGuide();
    // The cruise box is not on the joystick view: a cruise there could not be stopped.
    if (joystickShown && isCruise) {
        // endCruise brings the speed to 0, and the send timer is then started if needed so that
        // the car is told.
        endCruise();
        sendBaoWenSchedule();
    }
    if (m_buttons[kAdvanced]) m_buttons[kAdvanced]->setVisible(!joystickShown);
}

void WirelessCarControlLayer::openUpdateLayer() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    // The module may have dropped between the offer and the press of OK, in which case the layer
    // is given a null entry.
    WirelessCarFirmwareData* entry =
        module ? link->getWirelessCarFirmwareDataByType(module->getDeviceType()) : nullptr;
    WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
    if (!update) return;
    update->setInterfaceUpDateDevice(this);
    update->setTag(kUpdateTag);
    update->setFirmwareData(entry);
    addChild(update, kUpdateZ);
}

void WirelessCarControlLayer::openSettings() {
    if (WirelessCarSetLayer* hub = WirelessCarSetLayer::create()) {
        // The tag is what lets the back key find this pop-up.
        hub->setTag(kSettingsTag);
        addChild(hub, kPopupZ);
    }
}

void WirelessCarControlLayer::openAdvancedSettings() {
    AdvanceSetLayer* advanced = AdvanceSetLayer::create();
    if (!advanced) return;
    // Added without a tag; onKeyReleased finds it by its type instead.
    addChild(advanced, kPopupZ);
    engine::ui::Button* button = m_buttons[kAdvanced];
    if (!button || !button->getParent()) return;
    // Only the height matters, so x is 0. With the button at y 600 and 100 high the point is at
    // 640, near its upper edge, which is then converted to world space for the panel.
    const engine::Vec2 point(0.0f, button->getPositionY() + 0.4f * button->getBoundingBox().size.height);
    advanced->setRootNodePostitonY(button->getParent()->convertToWorldSpace(point).y);
}

void WirelessCarControlLayer::showWaitLayer() {
    // Set even without a tip layer, so that the coming loss still leads to a new search and not to
    // a disconnect message.
    isWaitingRestart = true;
    if (!m_tipLayer) return;
    m_tipLayer->setVisible(true);
    m_tipLayer->addNormalEffect();
    m_tipLayer->setTipString(CultrureService::getInstance()->getString("wait_device_restart"));
}

void WirelessCarControlLayer::updateDeviceSuccess() { reportUpdate(true); }

void WirelessCarControlLayer::updateDeviceFail() { reportUpdate(false); }

// The result flags must be set before the last line, because onDeviceDisconnect reads them to
// choose its message. The text set here replaces the general waiting text from showWaitLayer.
void WirelessCarControlLayer::reportUpdate(bool succeeded) {
    isUpdateFinished = true;
    isUpdateSucceeded = succeeded;
    showWaitLayer();
    if (m_tipLayer)
        m_tipLayer->setTipString(CultrureService::getInstance()->getString(succeeded ? "tip_update_success_1"
                                                                                     : "tip_update_fail_1"));
    // A module that broke off the update has dropped its link already: the loss the shade
    // waits for has come, and no other would take the shade away.
    if (!WirelessBlueService::getInstance()->getCurConnectDevice()) onDeviceDisconnect();
}

// Title and text are both lookup keys, but an empty title is passed on as empty without a lookup.
// Cancel has no action of its own.
void WirelessCarControlLayer::twoButtonDialog(const char* title, const char* text,
                                              const std::function<void()>& onOk) {
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* dialog =
        PopMenu::create(*title ? texts->getString(title) : std::string(), texts->getString(text),
                        texts->getString("OK"), texts->getString("Cancel"), 2, retained(onOk), nullptr);
    if (dialog) addChild(dialog, kDialogZ);
}

// Here only the title is a lookup key; the text must already be in the user's language. An empty
// onOk gives the button no action, and a name lets removeChildByName take the dialog away later.
void WirelessCarControlLayer::oneButtonDialog(const char* title, const std::string& text,
                                              const std::function<void()>& onOk, const char* name) {
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* dialog =
        PopMenu::create(*title ? texts->getString(title) : std::string(), text, texts->getString("OK"), "", 1,
                        onOk ? retained(onOk) : nullptr, nullptr);
    if (!dialog) return;
    if (name) dialog->setName(name);
    addChild(dialog, kDialogZ);
}
