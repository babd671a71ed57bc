// The connection screen's work: the scan phases, picking a module, the join and connection
// countdowns, the link's answers, leaving the mesh and the automatic connection.
#include <cstdio>

#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInterval.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "mesh/WirelessBlueService.h"
#include "app/AudioCache.h"
#include "wireless/WirelessBlueConnectLayer.h"

namespace {

// Keys of the repeating timers. A step is cancelled or restarted by its key, so two steps must not
// share one.
constexpr const char* kBlueTimer = "update_blue_state";
constexpr const char* kScanTimer = "Addtime";
constexpr const char* kInviteTimer = "invute_time_down";
constexpr const char* kConnectTimer = "connect_time_down";

std::string textOf(const char* key) { return CultrureService::getInstance()->getString(key); }

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }

// Puts the number and an "S" after the text: 6 gives the text followed by "6S". snprintf cuts a
// result longer than 255 bytes and still ends it with a zero.
std::string counted(const char* key, int n) {
    char text[256];
    std::snprintf(text, sizeof text, "%s%d%s", textOf(key).c_str(), n, "S");
    return text;
}

}  // namespace

// Scanning waits for the end of the scene transition, then begins with the modules in no mesh.
void WirelessBlueConnectLayer::onEnterTransitionDidFinish() {
    engine::log("Layer::onEnterTransitionDidFinish()");
    engine::Layer::onEnterTransitionDidFinish();
    link()->setIsAutoFalse();
    startScanSchedule(true, kScanPhase);
}

void WirelessBlueConnectLayer::addCustomEvenet() {
    auto* dispatcher = getEventDispatcher();
    auto listen = [this, dispatcher](const char* name, const std::function<void(void*)>& act) {
        auto* listener = engine::EventListenerCustom::create(
            name, [act](engine::EventCustom* e) { act(e->getUserData()); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen(meshevent::kFindDianJi, [this](void*) { updateDianjiListView(); });
    listen(meshevent::kFindDuoJi, [this](void*) { updateDuojiListView(); });
    listen(meshevent::kInviteMeshSuccess, [this](void*) { inviteMeshSuccess(); });
    // inviteTick clears the flag when it goes back to the module that was connected before a
    // failed join. That success is swallowed here, so the user doesn't read "connected" right
    // after "join failed".
    listen(meshevent::kNormalConnectSuccess, [this](void*) {
        if (mAcceptConnectSuccess) {
            connectDeviceSuccess();
        } else {
            mAcceptConnectSuccess = true;
        }
    });
    listen(meshevent::kDeviceDisconnect, [this](void*) { deviceDisconnected(); });
    listen("update_rssi", [this](void*) { updateRSSI(); });
    // The work runs one second after the event, so autoConnectEnded judges the link's state at
    // that later moment, not at the time of the event.
    listen("auto_connect_end",
           [this](void*) { scheduleOnce([this](float) { autoConnectEnded(); }, 1.0f, "test1"); });
    listen("no_device_find",
           [this](void*) { scheduleOnce([this](float) { findDeviceFail(); }, 1.0f, "test2"); });
    listen(meshevent::kSendMeshState, [this](void* data) {
        // The value is read now: the data lives only while the event is dispatched.
        const int value = data ? *static_cast<const int*>(data) : 0;
        // An event without data counts as 0, which meshStateAnswered handles like every value
        // other than 1. The number is captured by value because the timer runs after the dispatch
        // is over.
        scheduleOnce([this, value](float) { meshStateAnswered(value); }, 0.2f, "test2");
    });
}

// Stops the running scan and arms a poll that tries to start the new one every half second. Since
// nothing is scanned until the poll succeeds, the phase's seconds count from the real start and
// not from this call.
void WirelessBlueConnectLayer::startScanSchedule(bool meshMode, float seconds) {
    mIsMeshMode = meshMode;
    mScanElapsed = 0.0f;
    mScanDuration = seconds;
    link()->stopScan();
    unschedule(kBlueTimer);
    showTipPanel(textOf("tip_scan_visible_device"));
    schedule(
        [this](float) {
            // Returning without unscheduling keeps the poll alive, so scanning begins by itself
            // within about half a second of the dialog closing. The same holds for the Bluetooth
            // check below.
            if (getChildByTag(kDialogTag)) return;
            if (!link()->initBle()) return;
            link()->startScan("", mIsMeshMode);
            addBlueEffect();
            showTipPanel(textOf("tip_scan_visible_device"));
            // A scan timer left from an interrupted phase may have gone on adding to mScanElapsed
            // while the poll waited. Both are reset here, or the new phase would end early.
            if (isScheduled(kScanTimer)) {
                mScanElapsed = 0.0f;
                unschedule(kScanTimer);
            }
            schedule([this](float dt) { scanTick(dt); }, kPoll, kScanTimer);
            // Comes last because it removes the timer whose callback is running; nothing after it
            // uses the captured state.
            unschedule(kBlueTimer);
        },
        kPoll, kBlueTimer);
}

// Adds up the real time between ticks and shows the whole seconds left. With 7 seconds and ticks
// of 0.5, the first tick shows 6 (6.5 cut down), and the fourteenth shows 0 and ends the phase.
// The first phase then leads to the second; the second stops the scan and closes the panel.
void WirelessBlueConnectLayer::scanTick(float dt) {
    mScanElapsed += dt;
    const int n = static_cast<int>(mScanDuration - mScanElapsed);
    showTipPanel(counted(mIsMeshMode ? "tip_scan_out_mesh_device" : "tip_scan_in_mesh_device", n));
    if (mScanElapsed < mScanDuration) return;
    if (mIsMeshMode) {
        showTipPanel(textOf("tip_scan_visible_device"));
        startScanSchedule(false, kScanPhase);
    } else {
        link()->stopScan();
        hideTipPanel();
    }
    hideBlueEffect();
    // Stops the finished phase's timer. This can't hit the second phase: startScanSchedule has
    // armed just the poll so far, and the poll creates a new scan timer on a later tick.
    unschedule(kScanTimer);
}

// Handles a pick in either list. No selection, a missing item or an item that carries no module
// record ends it quietly, as does picking the module that is already connected.
void WirelessBlueConnectLayer::listSelected(engine::ui::ListView* list) {
    const long index = list->getCurSelectedIndex();
    engine::ui::Widget* item = index >= 0 ? list->getItem(static_cast<std::size_t>(index)) : nullptr;
    auto* module = dynamic_cast<ConnectDeviceInfo*>(item ? item->getUserObject() : nullptr);
    if (!module) return;
    const ConnectDeviceInfo* current = link()->getCurConnectDevice();
    // Mesh addresses are compared by their low 16 bits, and just for a picked module whose address
    // is above zero. Modules without one could otherwise look equal; they are told apart by the
    // Bluetooth address below.
    if (current &&
        static_cast<std::uint16_t>(current->dstAddr) == static_cast<std::uint16_t>(module->dstAddr) &&
        module->dstAddr > 0)
        return;
    if (current && current->deviceBDAddr == module->deviceBDAddr) return;
    AudioCache::getInstance()->playEffect(kClickSound);
    isCanConnect(module);
    // State 1 means the module still has to join the mesh, which gets the 30-second countdown;
    // other states get the 15-second connection countdown. The timer is armed before connect(), so
    // an answer that came during that call would find a timer to cancel.
    if (module->deviceState == 1) {
        inviteTimedown();
    } else {
        connectDeviceTimwDown();
    }
    addBlueEffect();
    link()->connect(module);
}

// Chooses the tip for the attempt: joining for state 1, none for state 3, connecting for the rest.
bool WirelessBlueConnectLayer::isCanConnect(ConnectDeviceInfo* module) {
    if (module->deviceState == 3) return true;
    showTipPanel(textOf(module->deviceState == 1 ? "tip_is_meshing" : "tip_is_connect"));
    return true;
}

// Removes a countdown still running from an earlier pick, so the new one gets its full time.
void WirelessBlueConnectLayer::inviteTimedown() {
    link()->resetInviteData();
    unschedule(kInviteTimer);
    mInviteElapsed = 0.0f;
    schedule([this](float dt) { inviteTick(dt); }, kPoll, kInviteTimer);
}

// The cast cuts toward zero, so 30.5 seconds still gives 0 and counts as running. The failure text
// appears at 31 seconds (-1) and stays until 33 (-3), when the attempt is wound up.
void WirelessBlueConnectLayer::inviteTick(float dt) {
    mInviteElapsed += dt;
    const int n = static_cast<int>(kInviteSeconds - mInviteElapsed);
    if (n >= 0) {
        showTipPanel(counted("tip_is_meshing", n));
        return;
    }
    showTipPanel(textOf("tip_invite_fail"));
    if (n > -3) return;
    unschedule(kInviteTimer);
    hideTipPanel();
    hideBlueEffect();
    WirelessBlueService* service = link();
    service->setIsInviteing(false);
    // A failed join falls back to the module that was connected before. The flag must be cleared
    // before connect(), or the success of this reconnection could be announced as a new one. With
    // no such module the link is simply dropped.
    if (ConnectDeviceInfo* current = service->getCurConnectDevice()) {
        mAcceptConnectSuccess = false;
        service->stopScan();
        service->connect(current);
    } else {
        service->disconnect(false);
    }
}

void WirelessBlueConnectLayer::connectDeviceTimwDown() {
    unschedule(kConnectTimer);
    mConnectElapsed = 0.0f;
    schedule([this](float dt) { connectTick(dt); }, kPoll, kConnectTimer);
}

// Counts like inviteTick but from 15: the failure text comes at 16 seconds and the end at 18. A
// success normally stops the timer first, through connectDeviceSuccess.
void WirelessBlueConnectLayer::connectTick(float dt) {
    mConnectElapsed += dt;
    const int c = static_cast<int>(kConnectSeconds - mConnectElapsed);
    if (c >= 0) {
        showTipPanel(textOf("tip_is_connect"));
        return;
    }
    // With the automatic panel open, the failure is written there and the link is left alone; the
    // code further down, which disconnects, belongs to the manual way.
    if (mAutoConnectPanel && mAutoConnectPanel->isVisible()) {
        setAutoTip(textOf("tip_auto_not_find_device"));
        if (c <= -3) {
            unschedule(kConnectTimer);
            hideTipPanel();
        }
        return;
    }
    showTipPanel(textOf("tip_connect_fail"));
    if (c > -3) return;
    unschedule(kConnectTimer);
    hideTipPanel();
    hideBlueEffect();
    link()->disconnect(false);
    updateRSSI();
}

// Stops the join countdown at once, so that it can't write over the result. The success text
// follows after 0.5 seconds and the panel closes at 1.5, both counted from the event.
void WirelessBlueConnectLayer::inviteMeshSuccess() {
    unschedule(kInviteTimer);
    scheduleOnce(
        [this](float) {
            showTipPanel(textOf("tip_mesh_success"));
            updateRSSI();
        },
        0.5f, "showmeshSuccess");
    scheduleOnce(
        [this](float) {
            hideTipPanel();
            hideBlueEffect();
            WirelessBlueService* service = link();
            ConnectDeviceInfo* invited = service->getCurInviteMeshDevice();
            // A connection that already exists is kept, and the joined module is then reached
            // through the mesh or picked later. Without one, the new module becomes the connected
            // one, under its own 15-second countdown.
            if (!service->getCurConnectDevice() && invited) {
                connectDeviceTimwDown();
                service->stopScan();
                service->connect(invited);
            }
        },
        1.5f, "INVITE_MESH_SUCCESS");
}

void WirelessBlueConnectLayer::connectDeviceSuccess() {
    if (mAutoConnectPanel && mAutoConnectPanel->isVisible()) {
        setAutoTip(textOf("tip_connect_success"));
        scheduleOnce([this](float) { removeFromParent(); }, 1.5f, "NORMAL_CONNECT_DEVICE_SUCCESS");
        return;
    }
    unschedule(kConnectTimer);
    showTipPanel(textOf("tip_connect_success"));
    scheduleOnce(
        [this](float) {
            hideTipPanel();
            hideBlueEffect();
            // Checked again because the module may have dropped out during the 1.5 seconds.
            if (link()->getCurConnectDevice()) link()->commandsgGetMeshInfo();
        },
        1.5f, "NORMAL_CONNECT_DEVICE_SUCCESS");
    scheduleOnce([this](float) { updateRSSI(); }, 0.5f, "connectDeviceSuccess");
}

// Records the module's answer in its deviceState: 1 gives state 2, anything else gives state 3 and
// a dialog. Both lists are refreshed even if the module has gone in the meantime.
void WirelessBlueConnectLayer::meshStateAnswered(int value) {
    if (ConnectDeviceInfo* current = link()->getCurConnectDevice()) {
        if (value == 1) {
            current->deviceState = 2;
        } else {
            current->deviceState = 3;
            showDialog(7);
        }
    }
    updateDianjiListView();
    updateDuojiListView();
}

void WirelessBlueConnectLayer::deviceOutOfMesh() {
    // Set before the command is sent: deviceDisconnected uses it to tell the requested leave from
    // a lost connection.
    mIsLeavingMesh = true;
    showTipPanel(textOf("tip_device_out_mesh_tip"));
    scheduleOnce(
        [this](float) {
            link()->disconnect(false);
            hideTipPanel();
        },
        10.0f, "device_out_mesh");
    link()->commandDeviceOutMesh(true);
}

// After a requested leave the message stands for two seconds, then scanning restarts with the
// modules in no mesh, where the released module now belongs. An unexpected loss just refreshes the
// lists.
void WirelessBlueConnectLayer::deviceDisconnected() {
    if (mIsLeavingMesh) {
        showTipPanel(textOf("tip_device_out_mesh_complete"));
        mIsLeavingMesh = false;
        scheduleOnce(
            [this](float) {
                hideTipPanel();
                startScanSchedule(true, kScanPhase);
            },
            2.0f, "show_out_mesh_success");
    }
    updateDuojiListView();
    updateDianjiListView();
}

void WirelessBlueConnectLayer::startAutoConnect() {
    addBlueEffect();
    // An empty list of modules in the mesh selects the text for a first search.
    setAutoTip(textOf(link()->getInMeshDeviceVec().empty() ? "tip_is_auto_scan_first" : "tip_is_auto_scan"));
    link()->startAutoConnect();
}

// Does nothing unless the Bluetooth state is 1. The pending timer doubles as a guard: a second
// call within five seconds is ignored, so one search leads to one invitation round.
void WirelessBlueConnectLayer::startAutoScan() {
    if (link()->getBlueState() != 1 || isScheduled("schedule_auto_search")) return;
    link()->startAutoConnect();
    scheduleOnce([](float) { link()->startInviteMesh(); }, 5.0f, "schedule_auto_search");
}

// A further step is needed just when a module was invited and nothing is connected; it is then
// connected under the usual countdown. The other cases go straight to the success handling.
void WirelessBlueConnectLayer::autoConnectEnded() {
    WirelessBlueService* service = link();
    if (service->getCurConnectDevice() || !service->getCurInviteMeshDevice()) {
        connectDeviceSuccess();
        return;
    }
    connectDeviceTimwDown();
    service->connect(service->getCurInviteMeshDevice());
}

// Bringing the buttons back lets the user try again and also hides the Bluetooth effect.
void WirelessBlueConnectLayer::findDeviceFail() {
    showDialog(8);
    setAutoTip(textOf("tip_no_device_find"));
    setAutoBtnVisible(true);
}

// Looks the label up on every call; without the panel or the label the text is dropped.
void WirelessBlueConnectLayer::setAutoTip(const std::string& text) {
    if (auto* tip = mAutoConnectPanel
                        ? dynamic_cast<engine::ui::Text*>(mAutoConnectPanel->getChildByName("Text_tip"))
                        : nullptr)
        tip->setString(text);
}

// Also makes the panel visible, and the countdown ticks call it every half second. A timer must
// therefore be unscheduled when the panel is hidden, or its next tick opens the panel again.
void WirelessBlueConnectLayer::showTipPanel(const std::string& text) {
    if (!mTipPanel) return;
    mTipPanel->setVisible(true);
    if (mTipText) mTipText->setString(text);
}

void WirelessBlueConnectLayer::hideTipPanel() {
    if (mTipPanel) mTipPanel->setVisible(false);
}

// Buttons and effect exclude each other: the effect shows while the search runs, the buttons when
// the user may act.
void WirelessBlueConnectLayer::setAutoBtnVisible(bool visible) {
    for (const char* name : {"Button_scan", "Button_add_new_device"})
        if (engine::Node* button = mAutoConnectPanel ? mAutoConnectPanel->getChildByName(name) : nullptr)
            button->setVisible(visible);
    if (visible) {
        hideBlueEffect();
    } else {
        addBlueEffect();
    }
}

// Builds the sprites on first use and afterwards just shows them. They sit in the middle of the
// tip panel, so nothing is built before that panel exists.
void WirelessBlueConnectLayer::addBlueEffect() {
    if (mBlueEffectIcon && mBlueEffectRing) {
        mBlueEffectIcon->setVisible(true);
        mBlueEffectRing->setVisible(true);
        return;
    }
    if (!mTipPanel) return;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const engine::Size size = mTipPanel->getContentSize();
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    mBlueEffectIcon = engine::Sprite::create(config->fullPathForSkin("icon_bluetooth_bluelist.png"));
    if (mBlueEffectIcon) {
        mBlueEffectIcon->setPosition(centre);
        mBlueEffectIcon->setScale(1.5f);
        mTipPanel->addChild(mBlueEffectIcon, 0);
    }
    mBlueEffectRing = engine::Sprite::create(config->fullPathForSkin("ui_lang_white.png"));
    if (mBlueEffectRing) {
        mBlueEffectRing->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mBlueEffectRing->setScale(1.5f);
        mTipPanel->addChild(mBlueEffectRing);
        mBlueEffectRing->setPosition(centre);
        // 180 degrees per second makes one turn every two seconds. It repeats without end, so
        // showing the ring again needs no new action.
        mBlueEffectRing->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 180.0f)));
    }
}

// The sprites stay attached for the next addBlueEffect.
void WirelessBlueConnectLayer::hideBlueEffect() {
    if (mBlueEffectIcon) mBlueEffectIcon->setVisible(false);
    if (mBlueEffectRing) mBlueEffectRing->setVisible(false);
}
