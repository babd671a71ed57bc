// Scanning, linking to a module and joining a factory-fresh module to the mesh.
#include <string>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "mesh/WirelessBlueService.h"
#include "mesh/WirelessBlueToothPlugin.h"

namespace {

constexpr const char* kDelayKey = "delay_time";
constexpr const char* kWatchdogKey = "invite_mesh";
constexpr const char* kLedKey = "LED_CONTROL";
constexpr const char* kServiceIndexKey = "MeshSeviceIndex";
constexpr const char* kMotorIdKey = "key_save_motor_id";
constexpr const char* kSteerIdKey = "key_save_steer_id";
constexpr float kWatchdogInterval = 0.5f;
constexpr float kTryLength = 10.0f;
constexpr int kTries = 3;
constexpr float kLedDelay = 2.0f;

constexpr int kStateUnprovisioned = 1;
constexpr int kStateStored = 2;
constexpr int kStateForeign = 3;

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// A record keeps an address up to its first NUL byte (every copy of a record cuts it there), so
// a reported address is looked up and kept by that part: a record found by the whole address
// and then copied would no longer match it, and each report would add one more.
std::string keptAddress(const std::string& reported) {
    std::string address;
    ConnectDeviceInfo::checkSet(address, reported);
    return address;
}

}  // namespace

void WirelessBlueService::startScan(const std::string& filter, bool clear) {
    if (clear) {
        mDeviceDianJiVec.clear();
        mDeviceDuoJiVec.clear();
    }
    mInMeshDeviceDianJiVec.clear();
    mInMeshDeviceDuoJiVec.clear();
    mNativeDianJiVec.clear();
    mNativeDuoJiVec.clear();
    mNormalDeviceVec.clear();
    if (!clear && mCurConnectDevice) {
        if (isHaveThisDevice(mCurConnectDevice, mInMeshDeviceVec))
            mCurConnectDevice->deviceState = kStateStored;
        const int kind = mCurConnectDevice->getDeviceType();
        if (kind == 1) {
            mInMeshDeviceDianJiVec.push_back(mCurConnectDevice);
            raise(meshevent::kFindDianJi);
        } else if (kind == 2) {
            mInMeshDeviceDuoJiVec.push_back(mCurConnectDevice);
            raise(meshevent::kFindDuoJi);
        }
    }
    mPlugin->startScan(filter, clear);
}

void WirelessBlueService::stopScan() { mPlugin->stopScan(); }

ConnectDeviceInfo* WirelessBlueService::getScanConnectData(ConnectDeviceInfo* record) {
    if (!record || record->deviceBDAddr.empty()) return nullptr;
    for (const auto& entry : mScanDevicePool)
        if (entry->deviceBDAddr == record->deviceBDAddr) return entry.get();
    engine::RefPtr<ConnectDeviceInfo> fresh(new ConnectDeviceInfo());
    fresh->release();  // the RefPtr holds the only reference
    fresh->copy(record);
    mScanDevicePool.push_back(fresh);
    return fresh.get();
}

bool WirelessBlueService::isHaveThisDevice(ConnectDeviceInfo* record, const DeviceList& list) const {
    if (!record || record->deviceBDAddr.empty()) return false;
    for (const auto& entry : list) {
        if (entry->deviceBDAddr == record->deviceBDAddr) {
            record->copy(entry.get());
            return true;
        }
    }
    return false;
}

void WirelessBlueService::giveDisplayNumber(ConnectDeviceInfo* record) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getIntegerForKey(record->deviceBDAddr, 0) != 0) return;
    if (record->getDeviceType() == 1) {
        settings->setIntegerForKey(record->deviceBDAddr, mMotorId++);
        settings->setIntegerForKey(kMotorIdKey, mMotorId);
    } else {
        settings->setIntegerForKey(record->deviceBDAddr, mSteerId++);
        settings->setIntegerForKey(kSteerIdKey, mSteerId);
    }
}

void WirelessBlueService::onLeScan(const std::string& name, const std::string& reported, int rssi,
                                   const unsigned char* uuid, int length, std::int16_t oobInfo,
                                   const std::string& uriHash) {
    const std::string address = keptAddress(reported);
    const int kind = ConnectDeviceInfo::deviceTypeOfName(name);
    if (kind == 0 || address.empty()) return;
    if (!uuid || length < static_cast<int>(ConnectDeviceInfo::kKeyBytes)) return;
    {
        // A module that advertises as unprovisioned is no longer this phone's.
        engine::RefPtr<ConnectDeviceInfo> gone(new ConnectDeviceInfo());
        gone->release();
        gone->deviceBDAddr = address;
        updateNativeInMeshDevice(gone);
    }
    engine::RefPtr<ConnectDeviceInfo> probe(new ConnectDeviceInfo());
    probe->release();
    probe->deviceBDAddr = address;
    ConnectDeviceInfo* record = getScanConnectData(probe);
    record->deviceName = name;
    record->deviceBDAddr = address;
    record->rssi = rssi;
    record->setUUID(uuid);
    record->oob_info = oobInfo;
    ConnectDeviceInfo::checkSet(record->uri_hash, uriHash);
    record->deviceState = kStateUnprovisioned;
    giveDisplayNumber(record);
    DeviceList& found = kind == 2 ? mDeviceDuoJiVec : mDeviceDianJiVec;
    if (!isHaveThisDevice(record, found)) {
        found.push_back(record);
        raise(kind == 2 ? meshevent::kFindDuoJi : meshevent::kFindDianJi);
    }
}

void WirelessBlueService::onNormalScan(const std::string& name, const std::string& reported, int rssi) {
    const std::string address = keptAddress(reported);
    const int kind = ConnectDeviceInfo::deviceTypeOfName(name);
    if (kind == 0 || address.empty()) return;
    engine::RefPtr<ConnectDeviceInfo> probe(new ConnectDeviceInfo());
    probe->release();
    probe->deviceBDAddr = address;
    ConnectDeviceInfo* record = getScanConnectData(probe);
    record->deviceName = name;
    record->deviceBDAddr = address;
    record->rssi = rssi;
    if (!isHaveThisDevice(record, mNormalDeviceVec)) {
        mNormalDeviceVec.push_back(record);
        raise(meshevent::kFindNormalDevice);
    }
    giveDisplayNumber(record);
    const bool servo = kind == 2;
    DeviceList& online = servo ? mInMeshAndOnineDuoJiVec : mInMeshAndOnineDianJiVec;
    DeviceList& native = servo ? mNativeDuoJiVec : mNativeDianJiVec;
    DeviceList& inMesh = servo ? mInMeshDeviceDuoJiVec : mInMeshDeviceDianJiVec;
    DeviceList& fresh = servo ? mDeviceDuoJiVec : mDeviceDianJiVec;
    if (isHaveThisDevice(record, mInMeshDeviceVec) && !isHaveThisDevice(record, online))
        online.push_back(record);
    if (isHaveThisDevice(record, mInMeshDeviceVec) && !isHaveThisDevice(record, native)) {
        native.push_back(record);
        raise(meshevent::kFindNewDevice);
        raise(servo ? meshevent::kFindInMeshDuoJi : meshevent::kFindInMeshDianJi);
    }
    if (!isHaveThisDevice(record, inMesh) && !isHaveThisDevice(record, fresh)) {
        record->deviceState = isHaveThisDevice(record, mInMeshDeviceVec) ? kStateStored : kStateForeign;
        inMesh.push_back(record);
        raise(servo ? meshevent::kFindDuoJi : meshevent::kFindDianJi);
    }
}

void WirelessBlueService::setIsMesh(bool flag) { mPlugin->setIsMesh(flag); }

void WirelessBlueService::connectNormal(ConnectDeviceInfo* record) {
    if (!record) return;
    mPlugin->setIsMesh(false);
    mPendingDevice = record;
    mPlugin->connect(record->deviceBDAddr);
}

void WirelessBlueService::connect(ConnectDeviceInfo* record) {
    if (!record) return;
    engine::RefPtr<ConnectDeviceInfo> keep(record);  // the lists cleared below may hold its last reference
    mProvisionServiceFound = false;
    mProxyServiceFound = false;
    mCurInviteMeshDevice = nullptr;
    mPendingDevice = nullptr;
    if (record->deviceState == kStateUnprovisioned) {
        mPlugin->setIsMesh(true);
        mCurInviteMeshDevice = record;
        mPendingDevice = record;
        if (mInviteTimes == -1) {
            mIsInviteing = true;
            if (mCurConnectDevice) dropLink();
            mInviteTimes = kTries;
            mInviteTime = 0.0f;
            scheduler()->schedule([this](float) { connectPending(); }, this, 0.0f, false, kDelayKey);
            return;
        }
    } else {
        mPlugin->setIsMesh(false);
        mPendingDevice = record;
    }
    mPlugin->connect(mPendingDevice->deviceBDAddr);
}

void WirelessBlueService::connectPending() {
    scheduler()->unschedule(kDelayKey, this);
    if (mPendingDevice) mPlugin->connect(mPendingDevice->deviceBDAddr);
    scheduler()->schedule([this](float dt) { inviteWatchdog(dt); }, this, kWatchdogInterval, false,
                          kWatchdogKey);
}

void WirelessBlueService::inviteWatchdog(float dt) {
    mInviteTime += dt;
    if (mInviteTime < kTryLength) return;
    --mInviteTimes;
    if (mInviteTimes > 0) {
        mInviteTime = 0.0f;
        dropLink();
        if (mCurInviteMeshDevice)
            connect(mCurInviteMeshDevice);
        else
            scheduler()->unschedule(kWatchdogKey, this);
    } else {
        mIsInviteing = false;
        scheduler()->unschedule(kWatchdogKey, this);
    }
}

void WirelessBlueService::disconnect(bool forget) {
    if (forget) mCurConnectDevice = nullptr;
    dropLink();
}

void WirelessBlueService::resetInviteData() {
    mInviteTimes = -1;
    mInviteTime = 0.0f;
    mIsInviteing = false;
}

void WirelessBlueService::inviteDevice() {
    if (!mPendingDevice || !(mProvisionServiceFound || mProxyServiceFound)) return;
    mPlugin->bindOrloModel();
    mCurConnectDevice = mPendingDevice;
    mDropping = false;
    mPendingDevice = nullptr;
    raise(meshevent::kNormalConnectSuccess);
}

void WirelessBlueService::onMeshProvisionServiceFound() {
    mProvisionServiceFound = true;
    inviteDevice();
}

void WirelessBlueService::onMeshProxyServiceFound() {
    mProxyServiceFound = true;
    inviteDevice();
}

void WirelessBlueService::onMeshProvStateChanged(bool ok, const unsigned char* deviceKey, int address) {
    ConnectDeviceInfo* target = mCurInviteMeshDevice;
    if (!target || !deviceKey) return;
    if (!ok) {
        // A failed provisioning gives no identity; the watchdog tries the module again.
        engine::log("WirelessBlueService: provisioning failed");
        return;
    }
    target->setDeviceKey(deviceKey);
    target->dstAddr = static_cast<std::int16_t>(address);
    target->netkeyIndex = 0;
    target->inviteState = 1;
    if (mPlugin->addConfigurationClient() > 0)
        mPlugin->getCompositionData(target->deviceBDAddr, target->dstAddr);
}

void WirelessBlueService::onMeshConfigCompositionReceived() {
    if (mCurInviteMeshDevice)
        mPlugin->addAppKey(mCurInviteMeshDevice->deviceBDAddr, mCurInviteMeshDevice->dstAddr);
}

void WirelessBlueService::onMeshConfigAppKeyStatusReceived() {
    if (mCurInviteMeshDevice)
        mPlugin->bindModel(mCurInviteMeshDevice->deviceBDAddr, mCurInviteMeshDevice->dstAddr);
}

void WirelessBlueService::bindModelFinish() {
    // The module just joined is the one that becomes current, whether or not its service report
    // already took it off the pending place.
    engine::RefPtr<ConnectDeviceInfo> joined = mCurInviteMeshDevice ? mCurInviteMeshDevice : mPendingDevice;
    if (!joined) return;
    joined->inviteState = 1;
    joined->deviceState = kStateStored;
    engine::RefPtr<ConnectDeviceInfo> stored(new ConnectDeviceInfo());
    stored->release();
    stored->copy(joined);
    addNewInMeshDevice(stored);
    ++mMeshServiceIndex;
    engine::UserDefault::getInstance()->setIntegerForKey(kServiceIndexKey, mMeshServiceIndex);
    mPlugin->bindOrloModel();
    mIsInviteing = false;
    // The join is over: left running, the watchdog would drop the new link at its next boundary.
    scheduler()->unschedule(kWatchdogKey, this);
    mCurConnectDevice = joined;
    mDropping = false;
    mPendingDevice = nullptr;
    const int kind = joined->getDeviceType();
    if (kind == 1) mPlugin->addSubscription(joined->dstAddr, joined->dstAddr, mMotorGroupAddress);
    if (kind == 2) mPlugin->addSubscription(joined->dstAddr, joined->dstAddr, mSteerGroupAddress);
    raise(meshevent::kInviteMeshSuccess);
    if (!scheduler()->isScheduled(kLedKey, this)) {
        scheduler()->schedule(
            [this](float) {
                scheduler()->unschedule(kLedKey, this);
                commandLedControl(0);
            },
            this, kLedDelay, false, kLedKey);
    }
}

void WirelessBlueService::onMeshInitDone() {
    mPlugin->addConfigurationClient();
    mPlugin->bindOrloModel();
    for (const auto& stored : mInMeshDeviceVec) {
        if (stored->deviceBDAddr.size() > 5) {
            const auto key = stored->getDeviceKey();
            mPlugin->addDevKey(key.data(), stored->dstAddr);
        }
    }
}

void WirelessBlueService::onGattConnected() {
    if (mIsInviteing) mInviteTime = 0.0f;
}

void WirelessBlueService::onGattDisconnected() {
    if (!mCurConnectDevice) return;
    forgetQueued();
    mDropping = false;
    mMotorAddress = kNoAddress;
    mSteerAddress = kNoAddress;
    mCurConnectDevice = nullptr;
    if (!mIsInviteing) raise(meshevent::kDeviceDisconnect);
}
