// The add-module pop-up's steps with the picked module: connecting, the three queries and the
// version decision, the update offer, the address check, the group step and saving.
#include "wireless/NewWirelessCarAddNewDevice.h"

#include "app/BlueConnectTipLayer.h"
#include "app/base/CultrureService.h"
#include "mesh/WirelessBlueService.h"
#include "net/NetRequest.h"
#include "wireless/WirelessDeviceUpdateLayer.h"
#include "wireless/WirelessDialog.h"

namespace {

constexpr int kDialogZ = 900;
constexpr int kUpdateZ = 99999;
constexpr int kVersionNoSerial = 200;
constexpr int kVersionSerialOnly = 300;
constexpr const char* kModifyTimeoutText = "tip_modify_address_timeout";

struct QueryRow {
    const char* timer;
    const char* tip;
    void (WirelessBlueService::*request)();
    const char* dialog;
    const char* retry;
    const char* cancel;
};
// By NewWirelessCarAddNewDevice::Query.
const QueryRow kQueries[] = {
    {NewWirelessCarAddNewDevice::kVersionTimer, "tip_check_version", &WirelessBlueService::checkVersion,
     "tip_add_new_checkVersonFail", "re_get", "Cancel"},
    {NewWirelessCarAddNewDevice::kSnTimer, "tip_check_sn", &WirelessBlueService::checkDeviceSN,
     "tip_check_sn_timeout", "re_check", "CancelBtnTitle"},
    {NewWirelessCarAddNewDevice::kMeshTimer, "tip_add_new_getMeshInfo",
     &WirelessBlueService::commandsgGetMeshInfo, "tip_add_new_checkMeshInfoFail", "re_get", "CancelBtnTitle"},
};

WirelessBlueService* link() { return WirelessBlueService::getInstance(); }

}  // namespace

void NewWirelessCarAddNewDevice::scheduleConfigDevice(ConnectDeviceInfo* module) {
    if (!module || isScheduled(kConnectTimer)) return;
    engine::RefPtr<ConnectDeviceInfo> picked(module);
    showTip("Connecting device");
    float wait = 0.0f;
    if (link()->getCurConnectDevice()) {
        // Forgotten first, so the link reports no loss for the drop.
        link()->disconnect(true);
        wait = kDropWait;
    }
    scheduleOnce(
        [this, picked](float) {
            link()->connectNormal(picked.get());
            scheduleOnce(
                [this, picked](float) {
                    m_tipLayer->setVisible(false);
                    WirelessDialog::show(
                        this, {"prompt", "tip_add_new_connect_fail", "Re-connect", "CancelBtnTitle"},
                        [this, picked]() { scheduleConfigDevice(picked.get()); }, nullptr, kNormalTipName,
                        kDialogZ);
                },
                kConnectSeconds, kConnectTimer);
        },
        wait, kWaitConnectTimer);
}

void NewWirelessCarAddNewDevice::runQuery(Query which) {
    const QueryRow& row = kQueries[which];
    unschedule(row.timer);
    showTip(row.tip);
    (link()->*row.request)();
    scheduleOnce(
        [this, which](float) {
            const QueryRow& r = kQueries[which];
            if (m_stepAttempts++ < kQueryAttempts - 1) {
                runQuery(which);
                return;
            }
            m_tipLayer->setVisible(false);
            WirelessDialog::show(
                this, {"prompt", r.dialog, r.retry, r.cancel},
                [this, which]() {
                    m_stepAttempts = 0;
                    runQuery(which);
                },
                [this]() { dropAndRescan(); }, kNormalTipName, kDialogZ);
        },
        kQuerySeconds, row.timer);
}

void NewWirelessCarAddNewDevice::scheduleCheckVersion() { runQuery(kVersionQuery); }
void NewWirelessCarAddNewDevice::scheduleCheckSN() { runQuery(kSerialQuery); }
void NewWirelessCarAddNewDevice::scheduleCheckMeshState() { runQuery(kMeshQuery); }

void NewWirelessCarAddNewDevice::checkCreateUpdateLayer() {
    ConnectDeviceInfo* module = link()->getCurConnectDevice();
    if (!module) return;
    const int version = module->version;
    if (version <= kVersionNoSerial) {
        showUpdateLayer();
        return;
    }
    m_stepAttempts = 0;
    if (version < kVersionSerialOnly || link()->checkIsWirelessNeedUpdate(module)) {
        scheduleCheckSN();
        return;
    }
    scheduleCheckMeshState();
}

void NewWirelessCarAddNewDevice::showUpdateLayer() {
    ConnectDeviceInfo* module = link()->getCurConnectDevice();
    if (!module) return;
    WirelessCarFirmwareData* motor = link()->getWirelessCarFirmwareDataByType(1);
    WirelessCarFirmwareData* servo = link()->getWirelessCarFirmwareDataByType(2);
    if (motor && servo && motor->getVersion() >= kVersionSerialOnly &&
        servo->getVersion() >= kVersionSerialOnly) {
        showUpdateLayer(module->getDeviceType() == 1 ? motor : servo);
        return;
    }
    cancelAllTimers();
    WirelessDialog::show(
        this, {"prompt", "tip_not_find_update_data2", "OK", ""},
        [this]() {
            NetRequest::getInstance()->checkMeshDeviceFirmware();
            link()->disconnect(true);
            cancelAllTimers();
            scheduleCheckBlueTooth();
        },
        nullptr, nullptr, kDialogZ);
}

void NewWirelessCarAddNewDevice::showUpdateLayer(WirelessCarFirmwareData* entry) {
    if (!entry) return;
    engine::RefPtr<WirelessCarFirmwareData> kept(entry);
    WirelessDialog::show(
        this, {"Firmware Update", entry->getUpdateContent(), "OK", "", true},
        [this, kept]() {
            WirelessDeviceUpdateLayer* update = WirelessDeviceUpdateLayer::create();
            if (!update) return;
            update->setName(WirelessDeviceUpdateLayer::kSmallName);
            update->setInterfaceUpDateDevice(this);
            update->setFirmwareData(kept.get());
            addChild(update, kUpdateZ);
        },
        nullptr, kUpdateOfferName, kDialogZ);
}

void NewWirelessCarAddNewDevice::updateDeviceSuccess() {
    m_updateFinished = true;
    m_updateSucceeded = true;
    showTip("tip_update_success_1");
}

void NewWirelessCarAddNewDevice::updateDeviceFail() {
    m_updateFinished = true;
    m_updateSucceeded = false;
    showTip("tip_update_fail_1");
}

void NewWirelessCarAddNewDevice::removeUpdateLayer() { dropAndRescan(); }

// ----- address check, group step and saving

void NewWirelessCarAddNewDevice::checkMeshState(int state) {
    ConnectDeviceInfo* module = link()->getCurConnectDevice();
    if (state != 1 || !module) return;
    const int address = module->dstAddr;
    const int free = link()->getAvaliableAddress(address);
    if (address != free) {
        scheduleModifyAddress(free);
        return;
    }
    const auto key = module->getDeviceKey();
    link()->addDevKey(key.data(), address);
    link()->deleteAllSubscription(address, address);
    scheduleOnce([this](float) { scheduleAddSubAddress(); }, kSubscriptionDelay, kSubscriptionTimer);
}

void NewWirelessCarAddNewDevice::scheduleModifyAddress(int address) {
    unschedule(kModifyTimer);
    m_modifyAddress = address;
    link()->modifyaAddress(address);
    m_modifyPending = true;
    scheduleOnce(
        [this](float) {
            m_modifyPending = false;
            m_tipLayer->setTipString(CultrureService::getInstance()->getString(kModifyTimeoutText));
            WirelessDialog::show(
                this, {"prompt", "tip_add_new_modify_address_fail", "re_modify", "CancelBtnTitle"},
                [this]() { scheduleModifyAddress(m_modifyAddress); }, [this]() { dropAndRescan(); },
                kNormalTipName, kDialogZ);
        },
        kModifySeconds, kModifyTimer);
}

void NewWirelessCarAddNewDevice::scheduleAddSubAddress() {
    unschedule(kGroupTimer);
    if (!link()->getCurConnectDevice()) return;
    link()->setGroup(link()->getMotorGroupAddress());
    scheduleOnce([this](float) { setSubFail(); }, kGroupSeconds, kGroupTimer);
}

void NewWirelessCarAddNewDevice::nextOperation(const AddSubState& state) {
    ConnectDeviceInfo* module = link()->getCurConnectDevice();
    if (!module) {
        reScan();
        return;
    }
    const int group = link()->getMotorGroupAddress();
    if (state.status == 0 && state.subaddress == group && state.address == module->dstAddr) {
        setSubSuccess();
    } else if (state.status != 0 && state.subaddress == group) {
        setSubFail();
    }
}

void NewWirelessCarAddNewDevice::saveCurrent() {
    showTip("tip_add_new_add_success");
    hideTipLater();
    ConnectDeviceInfo* current = link()->getCurConnectDevice();
    if (!current) return;
    auto* copy = new ConnectDeviceInfo();
    copy->autorelease();
    copy->copy(current);
    copy->version = current->version;
    link()->addNewInMeshDevice(copy);
}

void NewWirelessCarAddNewDevice::setSubSuccess() {
    // A later duplicate answer saves nothing twice.
    if (!isScheduled(kGroupTimer)) return;
    unschedule(kGroupTimer);
    saveCurrent();
}

void NewWirelessCarAddNewDevice::setSubFail() {
    if (m_setGroupFailures++ > kSavedAnywayAfter - 1) {
        showConfigAddressFail();
        return;
    }
    scheduleAddSubAddress();
}

void NewWirelessCarAddNewDevice::showConfigAddressFail() {
    unschedule(kGroupTimer);
    saveCurrent();
}
