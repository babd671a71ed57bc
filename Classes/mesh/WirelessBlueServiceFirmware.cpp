// The module firmware catalogue, the serial-number check before an update, and the update
// itself, which the phone's mesh stack carries out.
#include "engine/Log.h"
#include "mesh/WirelessBlueService.h"
#include "mesh/WirelessBlueToothPlugin.h"

void WirelessBlueService::updateFirmwareMap(const rapidjson::Value& array) {
    mFirmwareMap.clear();
    if (!array.IsArray()) return;
    for (const rapidjson::Value& element : array.GetArray()) {
        WirelessCarFirmwareData* entry = WirelessCarFirmwareData::create();
        entry->loadDataFromJson(element);
        // The version names the downloaded file; one that would name a folder is not offered.
        if (!entry->hasSafeSaveName()) {
            engine::log("WirelessBlueService: firmware entry of type %d refused: version %s",
                        entry->getType(), entry->getSensorVersion().c_str());
            continue;
        }
        mFirmwareMap[entry->getType()] = entry;
    }
}

WirelessCarFirmwareData* WirelessBlueService::getWirelessCarFirmwareDataByType(int kind) const {
    const auto found = mFirmwareMap.find(kind);
    return found == mFirmwareMap.end() ? nullptr : found->second.get();
}

bool WirelessBlueService::checkIsWirelessNeedUpdate(ConnectDeviceInfo* record) const {
    if (!record) return false;
    WirelessCarFirmwareData* entry = getWirelessCarFirmwareDataByType(record->getDeviceType());
    return entry && record->version < entry->getVersion();
}

void WirelessBlueService::checkUpdatefirmware() {
    if (!mCurConnectDevice || !mCurConnectDevice->hasSN()) return;
    const int check = mCurConnectDevice->getCheckNum();
    queueDirect([check](MeshCommandsBase& m) { m.commandCheckUpdateFirmware(check); });
}

void WirelessBlueService::readStatus() { mPlugin->readStatus(); }

void WirelessBlueService::setBinFilePath(const std::string& path) { mPlugin->setBinFilePath(path); }

void WirelessBlueService::setOtaBinFileRaw(const unsigned char* bytes, int length) {
    if (!bytes || length <= 0) {
        engine::log("WirelessBlueService: an empty firmware file is not handed over");
        return;
    }
    mPlugin->setOtaBinFileRaw(bytes, length);
}

bool WirelessBlueService::StartOTAUpdate() { return mPlugin->StartOTAUpdate(); }

void WirelessBlueService::doApply() { mPlugin->doApply(); }

void WirelessBlueService::updateProgress(float progress) { raise(meshevent::kUpdateProgress, &progress); }

void WirelessBlueService::updateResult(int result) { raise(meshevent::kSendUpdateState, &result); }
