#include "wireless/NewWirelessCarAutoConnectLayer.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

constexpr float kCornerMargin = 55.0f;
constexpr float kFixScale = 2.0f;
// Module mesh states: 2 in this car's network, 3 not in it.
constexpr int kInThisMesh = 2;
constexpr int kNotInThisMesh = 3;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

engine::ActionInstant* retained(std::function<void()> fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(std::move(fn));
    return action;
}

int unicastOf(const ConnectDeviceInfo* module) { return static_cast<std::uint16_t>(module->dstAddr); }

}  // namespace

NewWirelessCarAutoConnectLayer::NewWirelessCarAutoConnectLayer()
    : m_subscription(
          this, [this]() { skipModuleInWork(); },
          [this]() {
              m_subscription.cancelAttempt();
              skipModuleInWork();
          }) {}

NewWirelessCarAutoConnectLayer::~NewWirelessCarAutoConnectLayer() = default;

bool NewWirelessCarAutoConnectLayer::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = autosetup::loadRoot(this, kLayout);
    if (!m_root) return false;

    auto* back = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_back"));
    // The repair button is the back button's copy, taken before the back button gets its handler.
    auto* fix = back ? dynamic_cast<engine::ui::Button*>(back->clone()) : nullptr;
    if (back) back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    if (auto* add = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_add_new"))) {
        add->addClickEventListener([this](engine::Ref* sender) { btnAddNewCallback(sender); });
        add->setTitleText(text("auto_connect_btn_add_new"));
    }
    if (auto* start = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_connect"))) {
        start->addClickEventListener([this](engine::Ref* sender) { btnStartCallback(sender); });
        start->setTitleText(text("auto_connect_btn_connect"));
    }
    if (fix) {
        fix->loadTextures(kFixPicture, kFixPressedPicture, kFixPicture);
        fix->setScale(kFixScale);
        fix->setName(kFixName);
        fix->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        m_root->addChild(fix);
    }

    m_tipLayer = autosetup::addHiddenOverlay(this);
    addCustomEvent();
    adaptUI();
    return true;
}

void NewWirelessCarAutoConnectLayer::adaptUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    wirelessui::fitPopupRoot(m_root, {"panel_bg", "Image_bg"});
    const engine::Vec2 centre(0.5f, 0.5f);
    engine::Node* back = m_root->getChildByName("Button_back");
    wirelessui::placeInCorner(back, wirelessui::Corner::TopLeft);
    // Measured with the back button, whose copy it is.
    if (engine::Node* fix = m_root->getChildByName(kFixName); fix && back)
        fix->setPosition(adapt->getToRTInByDis(back, kCornerMargin, kCornerMargin, centre));
}

void NewWirelessCarAutoConnectLayer::addCustomEvent() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    auto add = [this, dispatcher](const char* name, std::function<void(void*)> act) {
        auto* listener = engine::EventListenerCustom::create(
            name, [act](engine::EventCustom* e) { act(e->getUserData()); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    add(meshevent::kFindInMeshDianJi, [this](void*) { onFoundSaved(1); });
    add(meshevent::kFindInMeshDuoJi, [this](void*) { onFoundSaved(2); });
    add(meshevent::kNormalConnectSuccess, [this](void*) {
        if (m_isFixing) {
            unschedule(kConnectKey);
            scheduleCheckGroup();
            return;
        }
        connectSuccess();
    });
    add(meshevent::kSendMeshState, [this](void* data) {
        unschedule(kMeshInfoKey);
        const int value = data ? *static_cast<const int*>(data) : 0;
        scheduleOnce([this, value](float) { onMeshState(value); }, kShowTipDelay, kShowTipKey);
    });
    add(meshevent::kSendIsMesh, [this](void* data) {
        const int value = data ? *static_cast<const int*>(data) : 0;
        if (value == kMeshStateAnswer)
            scheduleGetMeshInfo();
        else
            showTipPanel(MeshStateFailed);
    });
    m_subscription.listen();
    add(meshevent::kCheckGroup, [this](void*) {
        // Only the list this pop-up asked for; the control screen's own check may answer late.
        if (!isScheduled(kCheckGroupKey)) return;
        checkGroupSuccess();
    });
}

void NewWirelessCarAutoConnectLayer::onEnter() {
    PopupBaseLayer::onEnter();
    if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent())) control->setButtonVisible(false);
}

void NewWirelessCarAutoConnectLayer::onExit() {
    if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent())) control->setButtonVisible(true);
    PopupBaseLayer::onExit();
}

void NewWirelessCarAutoConnectLayer::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    if (!m_fixOnEnter) return;
    m_isFixing = true;
    scheduleScanDevice();
}

void NewWirelessCarAutoConnectLayer::autoCOnnect() {
    if (scheduleCheckBlueTooth()) scheduleScanNotInMeshDevice();
}

void NewWirelessCarAutoConnectLayer::deviceDisConnect() {
    if (m_isFixing) fixDevice(true);
}

void NewWirelessCarAutoConnectLayer::tipText(const char* key) {
    if (m_tipLayer) m_tipLayer->setTipString(text(key));
}

std::vector<ConnectDeviceInfo*> NewWirelessCarAutoConnectLayer::getFoundList() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_found) out.push_back(module.get());
    return out;
}

std::vector<ConnectDeviceInfo*> NewWirelessCarAutoConnectLayer::getFixQueue() const {
    std::vector<ConnectDeviceInfo*> out;
    for (const auto& module : m_fixQueue) out.push_back(module.get());
    return out;
}

// ----- Bluetooth and the discovery

bool NewWirelessCarAutoConnectLayer::scheduleCheckBlueTooth() { return autosetup::checkBluetooth(this); }

void NewWirelessCarAutoConnectLayer::scheduleScanNotInMeshDevice() {
    unschedule(kFirstScanKey);
    m_found.clear();
    autosetup::showSearchOverlay(m_tipLayer);
    tipText("tip_scan_device");
    WirelessBlueService::getInstance()->startScan("", true);
    scheduleOnce([this](float) { scheduleScanDevice(); }, kFirstScanSeconds, kFirstScanKey);
}

void NewWirelessCarAutoConnectLayer::scheduleScanDevice() {
    unschedule(kScanKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    float seconds = kScanSeconds;
    if (link->getCurConnectDevice()) {
        link->disconnect(true);
        seconds = kScanAfterDropSeconds;
    }
    link->stopScan();
    link->startScan("", false);
    if (m_tipLayer) m_tipLayer->setVisible(true);
    tipText("tip_scan_device");
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->stopScan();
            if (m_isFixing) {
                statrFixDevcie();
                return;
            }
            if (m_found.empty()) {
                showTipPanel(DeviceNotFound);
                tipText("tip_auto_not_find_device");
                return;
            }
            connectDevice(m_found.front().get());
        },
        seconds, kScanKey);
}

void NewWirelessCarAutoConnectLayer::stopscheduleScanDevice() {
    unschedule(kFirstScanKey);
    unschedule(kScanKey);
    WirelessBlueService::getInstance()->stopScan();
}

void NewWirelessCarAutoConnectLayer::onFoundSaved(int kind) {
    if (m_isFixing) return;
    ConnectDeviceInfo* module = autosetup::lastSeenSaved(kind);
    if (!module) return;
    if (autosetup::connectsAtOnce(module, kind)) {
        connectDevice(module);
        return;
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    // A module reported by both scans counts twice toward the saved count.
    m_found.emplace_back(module);
    if (m_found.size() == link->getInMeshDeviceVec().size()) connectDevice(module);
}

// ----- connecting and confirming

void NewWirelessCarAutoConnectLayer::connectDevice(ConnectDeviceInfo* module) {
    if (isScheduled(kConnectKey)) return;
    stopscheduleScanDevice();
    m_connecting = module;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    float wait = 0.0f;
    if (link->getCurConnectDevice()) {
        link->disconnect(true);
        wait = kReconnectWait;
    }
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->connectNormal(m_connecting.get());
            scheduleOnce([this](float) { connectTimedOut(); }, kConnectSeconds, kConnectKey);
        },
        wait, kConnectWaitKey);
}

void NewWirelessCarAutoConnectLayer::connectTimedOut() {
    if (m_isFixing) {
        if (!m_fixQueue.empty()) m_fixQueue.erase(m_fixQueue.begin());
        fixDevice(true);
        return;
    }
    showTipPanel(ConnectFailed);
    tipText("tip_connect_fail");
    autosetup::afterOverlayDelay(m_tipLayer, [this]() {
        if (m_tipLayer) m_tipLayer->setVisible(false);
    });
}

void NewWirelessCarAutoConnectLayer::connectSuccess() {
    unschedule(kConnectKey);
    tipText("tip_connect_success");
    scheduleGetMeshInfo();
}

void NewWirelessCarAutoConnectLayer::scheduleGetMeshInfo() {
    unschedule(kMeshInfoKey);
    WirelessBlueService::getInstance()->commandsgGetMeshInfo();
    tipText("check_mesh_state");
    // An unanswered query ends the pop-up as a confirmed one does.
    scheduleOnce([this](float) { removeSelf(); }, kMeshInfoSeconds, kMeshInfoKey);
}

void NewWirelessCarAutoConnectLayer::onMeshState(int value) {
    ConnectDeviceInfo* current = WirelessBlueService::getInstance()->getCurConnectDevice();
    if (!current) return;
    if (value == 1) {
        current->deviceState = kInThisMesh;
        removeSelf();
        return;
    }
    current->deviceState = kNotInThisMesh;
    showTipPanel(MeshInfoFailed);
}

void NewWirelessCarAutoConnectLayer::removeSelf() {
    unschedule(kMeshInfoKey);
    tipText("check_mesh_state_end");
    autosetup::afterOverlayDelay(m_tipLayer, [this]() { autosetup::finishConnection(this); });
}

// ----- the group repair

void NewWirelessCarAutoConnectLayer::statrFixDevcie() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    link->disconnect(true);
    m_fixQueue.clear();
    for (ConnectDeviceInfo* module : link->getNativeDuoJiVec()) m_fixQueue.emplace_back(module);
    for (ConnectDeviceInfo* module : link->getNativeDianJiVec()) m_fixQueue.emplace_back(module);
    if (m_fixQueue.empty()) {
        if (m_tipLayer) m_tipLayer->setVisible(false);
        showTipPanel(DeviceNotFound);
        return;
    }
    tipText("new_car_fixing");
    fixDevice(true);
}

void NewWirelessCarAutoConnectLayer::fixDevice(bool repair) {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) {
        if (!m_fixQueue.empty()) {
            connectDevice(m_fixQueue.front().get());
            return;
        }
        tipText("new_car_fixing_end");
        m_isFixing = false;
        auto restart = engine::CallFunc::create([this]() {
            if (scheduleCheckBlueTooth()) scheduleScanNotInMeshDevice();
        });
        if (m_tipLayer)
            m_tipLayer->runAction(engine::Sequence::create({engine::DelayTime::create(kEndDelay), restart}));
        return;
    }
    if (!repair) {
        if (!m_fixQueue.empty()) m_fixQueue.erase(m_fixQueue.begin());
        // The module stays current, so the link reports the drop and the next one follows.
        link->disconnect(false);
        return;
    }
    current->groupIndex = -1;
    link->updateNativeMeshDeviceGroupIndex(current);
    link->updateGroupMap();
    link->deleteAllSubscription(unicastOf(current), unicastOf(current));
    m_subscription.startAfter(kRepairPause);
}

void NewWirelessCarAutoConnectLayer::skipModuleInWork() {
    if (!m_fixQueue.empty()) m_fixQueue.erase(m_fixQueue.begin());
    WirelessBlueService::getInstance()->disconnect(false);
}

void NewWirelessCarAutoConnectLayer::scheduleCheckGroup() {
    unschedule(kCheckGroupKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) return;
    link->getVendorModelSubscription(unicastOf(current));
    scheduleOnce([this](float) { checkGroupFail(); }, kCheckGroupSeconds, kCheckGroupKey);
}

void NewWirelessCarAutoConnectLayer::checkGroupSuccess() {
    unschedule(kCheckGroupKey);
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    fixDevice(!current || !current->checkGroup(link->getMotorGroupAddress()));
}

void NewWirelessCarAutoConnectLayer::checkGroupFail() { fixDevice(true); }

// ----- prompts, buttons and leaving

void NewWirelessCarAutoConnectLayer::prompt(const char* content, const char* confirm,
                                            std::function<void()> onConfirm, const char* cancel,
                                            std::function<void()> onCancel) {
    PopMenu* dialog = PopMenu::create("", text(content), text(confirm), text(cancel), 2,
                                      retained(std::move(onConfirm)), retained(std::move(onCancel)));
    if (dialog) addChild(dialog, kPromptZ);
}

void NewWirelessCarAutoConnectLayer::showTipPanel(AutoConnectErrorCode code) {
    auto hideTip = [this]() {
        if (m_tipLayer) m_tipLayer->setVisible(false);
    };
    auto dropModule = [hideTip]() {
        hideTip();
        WirelessBlueService::getInstance()->disconnect(true);
    };
    switch (code) {
        case DeviceNotFound:
            prompt(
                "new_auto_config_notfindDevice_content", "search again",
                [this]() {
                    if (m_isFixing)
                        scheduleScanDevice();
                    else
                        scheduleScanNotInMeshDevice();
                },
                "Cancel",
                [this, hideTip]() {
                    hideTip();
                    m_isFixing = false;
                });
            return;
        case ConnectFailed:
            prompt(
                "tip_connect_fail", "search again", [this]() { scheduleScanNotInMeshDevice(); }, "Cancel",
                hideTip);
            return;
        case MeshInfoFailed:
            prompt(
                "tip_need_jiebang_2", "OK",
                [this, hideTip]() {
                    hideTip();
                    toClearConfigLayer();
                },
                "Cancel", dropModule);
            return;
        case MeshStateFailed:
            prompt("tip_need_jiebang_3", "OK", hideTip, "Cancel", dropModule);
            return;
    }
}

void NewWirelessCarAutoConnectLayer::btnBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    keyBackPressed();
}

void NewWirelessCarAutoConnectLayer::btnStartCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    if (scheduleCheckBlueTooth()) scheduleScanNotInMeshDevice();
}

void NewWirelessCarAutoConnectLayer::btnAddNewCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    // The add-device screen belongs to the control screen, which opens it.
    WirelessCarControlLayer* control = WirelessCarControlLayer::s_pWirelessCarControlLayer;
    if (control && control->openPopup)
        control->openPopup(control, WirelessCarControlLayer::kAddDeviceTag, false);
    retain();
    removeFromParent();
    autorelease();
}

void NewWirelessCarAutoConnectLayer::btnFixCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    prompt(
        "new_car_fix", "OK",
        [this]() {
            m_isFixing = true;
            scheduleScanDevice();
        },
        "Cancel", nullptr);
}

void NewWirelessCarAutoConnectLayer::keyBackPressed() {
    if (autosetup::backKeyHeld(this, m_tipLayer)) return;
    autosetup::closeAutoConnect(this);
}

void NewWirelessCarAutoConnectLayer::toClearConfigLayer() { autosetup::openClearConfig(this); }
