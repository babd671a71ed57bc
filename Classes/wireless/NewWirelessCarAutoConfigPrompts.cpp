// The automatic configuration's failure handling: queries asked again after a time-out, the
// prompts with their buttons, the restart, the firmware update offer, a dropped connection and
// the back and fix buttons.
#include <utility>

#include "app/AudioCache.h"
#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"
#include "engine/EventDispatcher.h"
#include "mesh/WirelessBlueService.h"
#include "net/NetRequest.h"
#include "wireless/NewWirelessCarAutoConfig.h"
#include "wireless/NewWirelessCarDeviceUpdateLayer.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

// Shown while the version prompt opens; the module gave no version in three queries.
constexpr const char* kVersionTimeoutTip = "tip_get_version_timeout";

engine::ActionInstant* retained(std::function<void()> fn) {
    if (!fn) return nullptr;
    engine::CallFunc* action = engine::CallFunc::create(std::move(fn));
    return action;
}

}  // namespace

void NewWirelessCarAutoConfig::prompt(const char* title, const char* content, int kind, const char* first,
                                      std::function<void()> onFirst, const char* second,
                                      std::function<void()> onSecond, const char* name) {
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* dialog =
        PopMenu::create(texts->getString(title), texts->getString(content), texts->getString(first),
                        second ? texts->getString(second) : std::string(), kind, retained(std::move(onFirst)),
                        retained(std::move(onSecond)));
    if (!dialog) return;
    if (name) dialog->setName(name);
    addChild(dialog, kPromptZ);
}

bool NewWirelessCarAutoConfig::hasUpdateList() const { return getChildByName(kUpdateListName) != nullptr; }

bool NewWirelessCarAutoConfig::retryAfterTimeout(int limit) { return m_stepAttempts++ < limit; }

void NewWirelessCarAutoConfig::removeTipLayer() {
    unscheduleAllCallbacks();
    if (m_tipLayer) {
        m_tipLayer->setVisible(false);
        m_tipLayer->setPercentage(0.0f);
    }
    dropCurrentModule();
    scheduleScanNotInMeshDevice();
}

void NewWirelessCarAutoConfig::versionTimedOut() {
    if (retryAfterTimeout(kQueryRetries)) {
        scheduleCheckVersion();
        return;
    }
    if (m_tipLayer) {
        m_tipLayer->setVisible(true);
        m_tipLayer->setTipString(CultrureService::getInstance()->getString(kVersionTimeoutTip));
    }
    prompt(
        "prompt", "get_version_fail", 2, "re_get",
        [this]() {
            m_stepAttempts = 0;
            scheduleCheckVersion();
        },
        "tip_re_config", [this]() { removeTipLayer(); });
}

void NewWirelessCarAutoConfig::meshStateTimedOut() {
    if (retryAfterTimeout(kQueryRetries)) {
        scheduleCheckMeshState();
        return;
    }
    prompt(
        "prompt", "get_meshinfo_fail", 2, "tip_re_config",
        [this]() {
            m_stepAttempts = 0;
            scheduleCheckMeshState();
        },
        "CancelBtnTitle", [this]() { removeTipLayer(); });
}

void NewWirelessCarAutoConfig::servoSearchTimedOut() {
    if (retryAfterTimeout(kServoSearchRetries)) {
        WirelessBlueService::getInstance()->stopScan();
        scheduleScanSteerDevice();
        return;
    }
    prompt(
        "prompt", "scan_steer_fail", 2, "search again",
        [this]() {
            m_stepAttempts = 0;
            scheduleScanSteerDevice();
        },
        "tip_re_config", [this]() { removeTipLayer(); });
}

void NewWirelessCarAutoConfig::reconnect() { scheduleConfigDevice(); }

void NewWirelessCarAutoConfig::searchAgainAfterDrop() {
    dropCurrentModule();
    scheduleScanNotInMeshDevice();
}

void NewWirelessCarAutoConfig::retryModifyAddress() { scheduleModifyAddress(m_newAddress); }

void NewWirelessCarAutoConfig::showUpdateLayer() {
    unscheduleAllCallbacks();
    WirelessBlueService* link = WirelessBlueService::getInstance();
    WirelessCarFirmwareData* motor = link->getWirelessCarFirmwareDataByType(1);
    WirelessCarFirmwareData* servo = link->getWirelessCarFirmwareDataByType(2);
    if (motor && servo && motor->getVersion() > kOldestUsableVersion &&
        servo->getVersion() > kOldestUsableVersion) {
        prompt("ner_car_tip_update", "ner_car_tip_need_update", 1, "OK", [this]() { openUpdateList(); });
        return;
    }
    prompt("prompt", "tip_not_find_update_data", 1, "OK", [this]() {
        NetRequest::getInstance()->checkMeshDeviceFirmware();
        dropCurrentModule();
        scheduleScanNotInMeshDevice();
    });
}

void NewWirelessCarAutoConfig::openUpdateList() {
    removeChildByName(kUpdateListName);
    if (NewWirelessCarDeviceUpdateLayer* list = NewWirelessCarDeviceUpdateLayer::create())
        addChild(list, kPromptZ);
}

void NewWirelessCarAutoConfig::onUpdateListClosed(void*) {
    dropCurrentModule();
    scheduleScanNotInMeshDevice();
}

void NewWirelessCarAutoConfig::deviceDisConnect() {
    if (m_isModifyAddress) {
        m_isModifyAddress = false;
        m_stepAttempts = 0;
        scheduleScanSteerDevice();
        return;
    }
    if (auto* list = dynamic_cast<NewWirelessCarDeviceUpdateLayer*>(getChildByName(kUpdateListName))) {
        list->deviceDisConnect();
        return;
    }
    prompt("prompt", "tip_device_disconnect", 1, "OK", [this]() { removeTipLayer(); });
}

void NewWirelessCarAutoConfig::btnBackCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    keyBackPressed();
}

void NewWirelessCarAutoConfig::keyBackPressed() {
    // The update list lies over the configuration: the key is the list's.
    if (auto* list = dynamic_cast<NewWirelessCarDeviceUpdateLayer*>(getChildByName(kUpdateListName))) {
        list->keyBackPressed();
        return;
    }
    if (autosetup::backKeyHeld(this, m_tipLayer)) return;
    autosetup::leaveCar(this);
}

void NewWirelessCarAutoConfig::btnFixCallback(engine::Ref*) {
    AudioCache::getInstance()->playEffect(kClickSound);
    autosetup::openClearConfig(this);
}
