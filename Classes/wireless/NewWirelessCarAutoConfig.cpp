#include "wireless/NewWirelessCarAutoConfig.h"

#include <cstdint>

#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/PopupRootFit.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// A module this screen can configure is one the scan reported as a node of a mesh: it links
// plainly and answers the mesh-information query. A module fresh from the factory is only
// ever joined by the first generation's screens, and the link keeps it off these lists.
ConnectDeviceInfo* firstOf(const std::vector<ConnectDeviceInfo*>& found) {
    return found.empty() ? nullptr : found.front();
}

}  // namespace

NewWirelessCarAutoConfig::NewWirelessCarAutoConfig()
    : m_subscription(
          this, [this]() { nextConfig(); }, [this]() { showConfigAddressFail(); }) {}

NewWirelessCarAutoConfig::~NewWirelessCarAutoConfig() = default;

bool NewWirelessCarAutoConfig::init() {
    if (!PopupBaseLayer::init()) return false;
    m_root = autosetup::loadRoot(this, kLayout);
    if (!m_root) return false;

    if (auto* back = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_back")))
        back->addClickEventListener([this](engine::Ref* sender) { btnBackCallback(sender); });
    m_fixButton = dynamic_cast<engine::ui::Button*>(m_root->getChildByName("Button_fix"));
    if (m_fixButton) {
        m_fixButton->addClickEventListener([this](engine::Ref* sender) { btnFixCallback(sender); });
        m_fixButton->setVisible(false);
    }

    m_tipLayer = autosetup::addHiddenOverlay(this);

    autosetup::findScanPictures(m_root, &m_scanImage, &m_motorImage, &m_steerImage);

    adaptUI();
    addCustomEvent();
    return true;
}

void NewWirelessCarAutoConfig::adaptUI() {
    wirelessui::fitPopupRoot(m_root, {"panel_bg", "Image_7"});
    wirelessui::placeInCorner(m_root->getChildByName("Button_back"), wirelessui::Corner::TopLeft);
    wirelessui::placeInCorner(m_fixButton, wirelessui::Corner::TopRight);
}

void NewWirelessCarAutoConfig::listen(const char* event, void (NewWirelessCarAutoConfig::*handler)(void*)) {
    auto* listener = engine::EventListenerCustom::create(
        event, [this, handler](engine::EventCustom* e) { (this->*handler)(e->getUserData()); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void NewWirelessCarAutoConfig::addCustomEvent() {
    auto* motor = engine::EventListenerCustom::create(
        meshevent::kFindDianJi, [this](engine::EventCustom*) { onFindEvent(kFindMotorKey); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(motor, this);
    auto* servo = engine::EventListenerCustom::create(
        meshevent::kFindDuoJi, [this](engine::EventCustom*) { onFindEvent(kFindServoKey); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(servo, this);
    listen(meshevent::kNormalConnectSuccess, &NewWirelessCarAutoConfig::onConnected);
    listen(meshevent::kGetDeviceVersion, &NewWirelessCarAutoConfig::onVersion);
    listen(meshevent::kSendMeshState, &NewWirelessCarAutoConfig::onMeshState);
    listen(kUpdateListClosed, &NewWirelessCarAutoConfig::onUpdateListClosed);
    m_subscription.listen();
    listen(meshevent::kModifyAddressSuccess, &NewWirelessCarAutoConfig::onAddressChanged);
}

void NewWirelessCarAutoConfig::onEnter() {
    PopupBaseLayer::onEnter();
    if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent())) control->setButtonVisible(false);
}

void NewWirelessCarAutoConfig::onExit() {
    if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent())) control->setButtonVisible(true);
    PopupBaseLayer::onExit();
}

void NewWirelessCarAutoConfig::onEnterTransitionDidFinish() {
    PopupBaseLayer::onEnterTransitionDidFinish();
    scheduleScanNotInMeshDevice();
}

// ----- searching

void NewWirelessCarAutoConfig::resetImages() {
    m_motorDevice = nullptr;
    m_steerDevice = nullptr;
    autosetup::restartScanPictures(m_scanImage, m_motorImage, m_steerImage);
}

void NewWirelessCarAutoConfig::scheduleScanNotInMeshDevice() {
    unschedule(kSearchKey);
    resetImages();
    if (m_tipLayer) m_tipLayer->setVisible(false);
    WirelessBlueService::getInstance()->startScan("", false);
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->stopScan();
            showTipPanel(m_motorDevice.get() || m_steerDevice.get() ? AutoConfigOneKindFound
                                                                    : AutoConfigNothingFound);
        },
        kSearchSeconds, kSearchKey);
}

void NewWirelessCarAutoConfig::onFindEvent(const char* key) {
    // A burst of reports within the debounce runs one check.
    scheduleOnce([this](float) { checkFindState(); }, kFindDebounce, key);
}

void NewWirelessCarAutoConfig::checkFindState() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    const bool hadMotor = m_motorDevice.get() != nullptr;
    const bool hadServo = m_steerDevice.get() != nullptr;
    m_motorDevice = firstOf(link->getInMeshDeviceDianJiVec());
    m_steerDevice = firstOf(link->getInMeshDeviceDuoJiVec());
    if (!hadMotor && m_motorDevice) autosetup::popInPicture(m_motorImage);
    if (!hadServo && m_steerDevice) autosetup::popInPicture(m_steerImage);

    if (isScheduled(kScanServoKey)) {
        if (!m_steerDevice.get()) return;
        unschedule(kScanServoKey);
        link->stopScan();
        m_configDevice = m_steerDevice;
        scheduleConfigDevice();
        return;
    }
    if (m_motorDevice.get() && m_steerDevice.get() && isScheduled(kSearchKey)) {
        unschedule(kSearchKey);
        scheduleOnce(
            [this](float) {
                WirelessBlueService::getInstance()->stopScan();
                showTipPanel(AutoConfigBothFound);
            },
            kFoundTipSeconds, kFoundTipKey);
    }
}

void NewWirelessCarAutoConfig::showTipPanel(AutoConfigType type) {
    switch (type) {
        case AutoConfigBothFound: {
            unschedule(kSearchKey);
            if (getChildByName(kFoundPanelName)) return;
            prompt(
                "auto_config_findsuccess_title", "auto_config_findsuccess_content", 1, "OK",
                [this]() {
                    if (m_tipLayer) {
                        m_tipLayer->setVisible(true);
                        m_tipLayer->addConfigEffect();
                        m_tipLayer->setTipString(text("auto_config_tip_1"));
                    }
                    // The panel closes itself once this action has run.
                    scheduleOnce(
                        [this](float) {
                            if (m_tipLayer) {
                                m_tipLayer->setVisible(true);
                                m_tipLayer->setTipString(text("auto_config_tip_2"));
                                m_tipLayer->setPercentage(0.0f);
                            }
                            scheduleAddPercentage();
                            m_configDevice = m_motorDevice;
                            scheduleConfigDevice();
                        },
                        kDelayConfigSeconds, kDelayConfigKey);
                },
                nullptr, nullptr, kFoundPanelName);
            return;
        }
        case AutoConfigOneKindFound:
            prompt("auto_config_onlyfindone_title", "new_auto_config_notfindDevice_content", 1,
                   "search again", [this]() { scheduleScanNotInMeshDevice(); });
            return;
        case AutoConfigNothingFound:
            prompt("auto_config_notfindDevice_title", "new_auto_config_notfindDevice_content", 1,
                   "search again", [this]() { scheduleScanNotInMeshDevice(); });
            return;
    }
}

// ----- configuring a module

void NewWirelessCarAutoConfig::scheduleAddPercentage() {
    autosetup::startProgressTicker(this, m_tipLayer, &m_progressCeiling);
}

void NewWirelessCarAutoConfig::dropCurrentModule() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (!link->getCurConnectDevice()) return;
    // Forgetting first: the link then reports no loss for a drop of our own.
    link->disconnect(true);
}

void NewWirelessCarAutoConfig::scheduleConfigDevice() {
    if (isScheduled(kConnectKey)) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    const float wait = link->getCurConnectDevice() ? kReconnectWait : 0.0f;
    dropCurrentModule();
    scheduleOnce(
        [this](float) {
            WirelessBlueService::getInstance()->connectNormal(m_configDevice.get());
            scheduleOnce(
                [this](float) {
                    prompt(
                        "auto_config_onlyfindone_title", "tip_connect_fail", 2, "Re-connect",
                        [this]() { reconnect(); }, "search again", [this]() { searchAgainAfterDrop(); });
                },
                kConnectSeconds, kConnectKey);
        },
        wait, kConnectWaitKey);
}

void NewWirelessCarAutoConfig::onConnected(void*) {
    if (hasUpdateList()) return;
    unschedule(kConnectKey);
    m_stepAttempts = 0;
    scheduleCheckVersion();
}

void NewWirelessCarAutoConfig::scheduleCheckVersion() {
    unschedule(kVersionKey);
    WirelessBlueService::getInstance()->checkVersion();
    scheduleOnce([this](float) { versionTimedOut(); }, kVersionSeconds, kVersionKey);
}

void NewWirelessCarAutoConfig::onVersion(void* data) {
    if (!isScheduled(kVersionKey)) return;
    unschedule(kVersionKey);
    // The link's own periodic check raises it without data: version 0.
    const int version = data ? *static_cast<const int*>(data) : 0;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) return;
    if (!link->checkIsWirelessNeedUpdate(current) && version > kOldestUsableVersion) {
        m_stepAttempts = 0;
        scheduleCheckMeshState();
        return;
    }
    showUpdateLayer();
}

void NewWirelessCarAutoConfig::scheduleCheckMeshState() {
    unschedule(kMeshStateKey);
    WirelessBlueService::getInstance()->commandsgGetMeshInfo();
    scheduleOnce([this](float) { meshStateTimedOut(); }, kMeshStateSeconds, kMeshStateKey);
}

void NewWirelessCarAutoConfig::onMeshState(void* data) {
    if (!isScheduled(kMeshStateKey)) return;
    unschedule(kMeshStateKey);
    checkMeshState(data ? *static_cast<const int*>(data) : 0);
}

void NewWirelessCarAutoConfig::checkMeshState(int state) {
    if (state != 1) {
        prompt("prompt", "tip_device_meshstate_error", 1, "OK", [this]() { removeTipLayer(); });
        return;
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) return;
    if (m_configDevice.get() == m_motorDevice.get()) {
        startSubscription();
    } else if (m_configDevice.get() == m_steerDevice.get()) {
        // Only the servo is compared: the motor is already saved by now.
        const int own = current->dstAddr;
        const int free = link->getAvaliableAddress(own);
        if (free != own)
            scheduleModifyAddress(free);
        else
            startSubscription();
    }
}

void NewWirelessCarAutoConfig::startSubscription() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    if (!current) return;
    const int unicast = static_cast<std::uint16_t>(current->dstAddr);
    const auto key = current->getDeviceKey();
    link->addDevKey(key.data(), unicast);
    link->deleteAllSubscription(unicast, unicast);
    m_subscription.startAfter(kSubscribePause);
}

void NewWirelessCarAutoConfig::showConfigAddressFail() {
    m_subscription.cancelAttempt();
    nextConfig();
}

void NewWirelessCarAutoConfig::scheduleModifyAddress(int address) {
    unschedule(kModifyAddressKey);
    m_isModifyAddress = true;
    m_newAddress = address;
    WirelessBlueService::getInstance()->modifyaAddress(address);
    scheduleOnce(
        [this](float) {
            m_isModifyAddress = false;
            prompt(
                "prompt", "modify_address_fail", 2, "re_modify", [this]() { retryModifyAddress(); },
                "tip_re_config", [this]() { removeTipLayer(); });
        },
        kModifyAddressSeconds, kModifyAddressKey);
}

void NewWirelessCarAutoConfig::onAddressChanged(void*) {
    // The servo restarts under its new address; its drop moves the sequence on.
    if (isScheduled(kModifyAddressKey)) unschedule(kModifyAddressKey);
}

void NewWirelessCarAutoConfig::scheduleScanSteerDevice() {
    unschedule(kScanServoKey);
    resetImages();
    scheduleOnce([this](float) { servoSearchTimedOut(); }, kScanServoSeconds, kScanServoKey);
    WirelessBlueService::getInstance()->startScan("", false);
}

void NewWirelessCarAutoConfig::nextConfig() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* current = link->getCurConnectDevice();
    const bool motor = m_configDevice.get() && m_configDevice.get() == m_motorDevice.get();
    const bool servo = m_configDevice.get() && m_configDevice.get() == m_steerDevice.get();
    if (!motor && !servo) return;
    if (current) {
        auto* saved = new ConnectDeviceInfo();
        saved->autorelease();
        saved->copy(current);
        saved->version = current->version;
        link->addNewInMeshDevice(saved);
    }
    if (motor) {
        scheduleOnce([](float) { dropCurrentModule(); }, kDropMotorSeconds, kDropMotorKey);
        scheduleOnce(
            [this](float) {
                if (m_tipLayer) {
                    m_tipLayer->setVisible(true);
                    m_tipLayer->setTipString(text("auto_config_tip_4"));
                    m_tipLayer->setPercentage(kServoStart);
                }
                m_configDevice = m_steerDevice;
                m_progressCeiling = kServoCeiling;
                scheduleConfigDevice();
            },
            kConfigServoSeconds, kConfigServoKey);
        return;
    }
    scheduleOnce(
        [this](float) {
            if (auto* control = dynamic_cast<WirelessCarControlLayer*>(getParent()))
                control->checkCreateGuide();
            retain();
            removeFromParent();
            autorelease();
        },
        kCloseSeconds, kCloseKey);
}
