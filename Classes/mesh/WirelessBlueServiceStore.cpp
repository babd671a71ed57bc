// The module store ("inMeshDevice_new.json"), the response order ("devicePriorty.json"), the
// numbered groups and the car group address, unicast addresses and subscriptions.
#include <cstdlib>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/GlobalFunction.h"
#include "app/base/JsonRead.h"
#include "app/base/StoredFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "mesh/WirelessBlueService.h"
#include "mesh/WirelessBlueToothPlugin.h"

namespace {

constexpr const char* kCarGroupKey = "SAVE_KEY_MOTOR_GROUP_INDEX";
constexpr int kGroupBase = 0xC000;

std::string compact(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Reads a stored document. False when the file is missing; `broken` tells a file that exists but
// cannot be used, which is kept aside before it is first rewritten.
bool readStored(const std::string& path, rapidjson::Document& document, bool& broken) {
    broken = false;
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(path, &text)) return false;
    if (!jsonread::readJson(document, text) || !document.IsObject()) {
        broken = true;
        return false;
    }
    return true;
}

bool knownName(const std::string& name) { return ConnectDeviceInfo::deviceTypeOfName(name) != 0; }

// The drawing rule of the car group address: rand() scaled in single precision into the range.
int drawCarGroup(int avoid) {
    for (;;) {
        const float r = static_cast<float>(std::rand());
        const float v = r * (1.0f / 2147483648.0f) * 16119.0f + 49159.0f;
        const int value = static_cast<int>(v);
        if (value >= WirelessBlueService::kCarGroupFirst && value <= WirelessBlueService::kCarGroupLast &&
            value != avoid)
            return value;
    }
}

}  // namespace

std::string WirelessBlueService::storePath(const char* name) const {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

void WirelessBlueService::setUpCarGroupAddress() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    int value = settings->getIntegerForKey(kCarGroupKey, 0);
    if (value < kCarGroupFirst || value > kCarGroupLast) {
        value = drawCarGroup(-1);
        settings->setIntegerForKey(kCarGroupKey, value);
    }
    mMotorGroupAddress = value;
    mSteerGroupAddress = value;
}

int WirelessBlueService::getRandomGroupIndex(int avoid) { return drawCarGroup(avoid); }

void WirelessBlueService::loadInMeshDeviceFromJson() {
    mGroupMap.clear();
    for (int i = 1; i <= 6; ++i) mGroupMap[i] = 0;
    mInMeshDeviceVec.clear();
    rapidjson::Document document;
    bool broken = false;
    if (!readStored(storePath(kStoreFile), document, broken)) {
        mStoreUnreadable = broken;
        if (broken)
            engine::log("WirelessBlueService: %s cannot be read; it is kept aside at the next save",
                        kStoreFile);
        return;
    }
    const auto devices = document.FindMember("Devices");
    if (devices == document.MemberEnd() || !devices->value.IsArray()) return;
    if (devices->value.Size() > static_cast<rapidjson::SizeType>(kMaxStoredModules)) {
        mStoreUnreadable = true;
        engine::log(
            "WirelessBlueService: %s lists more modules than a mesh holds; it is kept aside "
            "at the next save",
            kStoreFile);
        return;
    }
    for (const rapidjson::Value& element : devices->value.GetArray()) {
        if (!element.IsObject() || !element.HasMember("deviceName")) continue;
        engine::RefPtr<ConnectDeviceInfo> record(new ConnectDeviceInfo());
        record->release();
        record->loadDataFromJson(element);
        if (!knownName(record->deviceName) || !record->isDeviceConnect()) continue;
        mInMeshDeviceVec.push_back(record);
        mScanDevicePool.push_back(record);  // a record made here is in no pool yet
        if (record->groupIndex >= 1 && record->groupIndex <= 6)
            mGroupMap[record->groupIndex] = record->getDeviceType();
    }
}

void WirelessBlueService::saveInMeshDeviceToJson() {
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    rapidjson::Value devices(rapidjson::kArrayType);
    for (const auto& record : mInMeshDeviceVec) {
        if (!knownName(record->deviceName) || !record->isDeviceConnect()) continue;
        rapidjson::Value object(rapidjson::kObjectType);
        record->saveDataToJson(object, allocator);
        devices.PushBack(object, allocator);
    }
    document.AddMember("Devices", devices, allocator);
    const std::string path = storePath(kStoreFile);
    if (mStoreUnreadable) {
        storedfile::keepAside(path);
        mStoreUnreadable = false;
    }
    if (!engine::FileUtils::getInstance()->writeStringToFile(compact(document), path))
        engine::log("WirelessBlueService: %s could not be written", kStoreFile);
}

void WirelessBlueService::addNewInMeshDevice(ConnectDeviceInfo* record) {
    if (!record || record->deviceBDAddr.empty()) return;
    bool found = false;
    for (const auto& stored : mInMeshDeviceVec) {
        if (stored->deviceBDAddr == record->deviceBDAddr) {
            stored->copy(record);
            found = true;
            break;
        }
    }
    if (!found) mInMeshDeviceVec.push_back(record);
    saveInMeshDeviceToJson();
}

void WirelessBlueService::updateNativeInMeshDevice(ConnectDeviceInfo* record) {
    if (!record) return;
    const std::string address = record->deviceBDAddr;
    bool removed = false;
    for (auto it = mInMeshDeviceVec.begin(); it != mInMeshDeviceVec.end(); ++it) {
        if ((*it)->deviceBDAddr == address) {
            mPlugin->deleteDevKey((*it)->dstAddr);
            mInMeshDeviceVec.erase(it);
            removed = true;
            break;
        }
    }
    for (auto it = mScanDevicePool.begin(); it != mScanDevicePool.end(); ++it) {
        if ((*it)->deviceBDAddr == address) {
            mScanDevicePool.erase(it);
            break;
        }
    }
    updateGroupMap();
    if (removed) saveInMeshDeviceToJson();
}

void WirelessBlueService::updateNativeMeshDeviceGroupIndex(ConnectDeviceInfo* record) {
    if (!record) return;
    for (const auto& stored : mInMeshDeviceVec) {
        if (stored->deviceBDAddr == record->deviceBDAddr) {
            stored->groupIndex = record->groupIndex;
            break;
        }
    }
    saveInMeshDeviceToJson();
}

void WirelessBlueService::updateGroupMap() {
    for (int i = 1; i <= 6; ++i) mGroupMap[i] = 0;
    for (const auto& stored : mInMeshDeviceVec)
        if (stored->groupIndex >= 1 && stored->groupIndex <= 6)
            mGroupMap[stored->groupIndex] = stored->getDeviceType();
}

int WirelessBlueService::checkGroupIndex(ConnectDeviceInfo* record) const {
    if (!record) return -2;
    for (const auto& stored : mInMeshDeviceVec)
        if (stored->deviceBDAddr == record->deviceBDAddr) return stored->groupIndex;
    return -2;
}

void WirelessBlueService::getNotAddDevice(std::vector<ConnectDeviceInfo*>& out) {
    out.clear();
    for (const auto& seen : mNormalDeviceVec)
        if (!isHaveThisDevice(seen, mInMeshDeviceVec)) out.push_back(seen.get());
}

int WirelessBlueService::getSubAddress(int index) {
    return index >= 1 && index <= 6 ? kGroupBase + index : kGroupBase + 6;
}

int WirelessBlueService::getAvaliableAddress(int first) const {
    for (int candidate = first;; ++candidate) {
        bool taken = false;
        for (const auto& stored : mInMeshDeviceVec) taken = taken || stored->dstAddr == candidate;
        if (!taken) return candidate;
    }
}

void WirelessBlueService::addDevKey(const unsigned char* key, int address) {
    mPlugin->addDevKey(key, address);
}

void WirelessBlueService::addSubscription(int node, int element, int group) {
    mPlugin->addSubscription(node, element, group);
}

void WirelessBlueService::deleteSubscription(int node, int element, int group) {
    mPlugin->deleteSubscription(node, element, group);
}

void WirelessBlueService::deleteAllSubscription(int node, int element) {
    mPlugin->deleteAllSubscription(node, element);
}

void WirelessBlueService::getVendorModelSubscription(int node) { mPlugin->getVendorModelSubscription(node); }

void WirelessBlueService::onMeshConfigSubscriptionStatusReceived(int status, int first, int second) {
    int values[3] = {status, first, second};
    raise(meshevent::kAddSubState, values);
}

void WirelessBlueService::onEventModelSububscriptionListAndroid(int status, int address,
                                                                const std::string& text) {
    if (status != 0 || !mCurConnectDevice) return;
    std::vector<int> numbers;
    for (const std::string& part : GlobalFunction::splitWithStl(text, ";"))
        numbers.push_back(std::atoi(part.c_str()));
    mCurConnectDevice->updateGroups(address, numbers.data(), static_cast<int>(numbers.size()));
    raise(meshevent::kCheckGroup);
}

void WirelessBlueService::saveDevicePriority(const std::vector<std::string>& addresses) {
    mDevicePriority = addresses;
    rapidjson::Document document;
    document.SetObject();
    auto& allocator = document.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    for (const std::string& address : addresses) {
        rapidjson::Value entry(rapidjson::kObjectType);
        ConnectDeviceInfo::safeAddDataToJson(entry, allocator, "addr", address);
        list.PushBack(entry, allocator);
    }
    document.AddMember("devicesbdAddr", list, allocator);
    const std::string path = storePath(kPriorityFile);
    std::string old;
    if (engine::FileUtils::getInstance()->getContents(path, &old)) {
        rapidjson::Document previous;
        if (!jsonread::readJson(previous, old) || !previous.IsObject()) storedfile::keepAside(path);
    }
    if (!engine::FileUtils::getInstance()->writeStringToFile(compact(document), path))
        engine::log("WirelessBlueService: %s could not be written", kPriorityFile);
}

void WirelessBlueService::loadDevicePriority() {
    mDevicePriority.clear();
    rapidjson::Document document;
    bool broken = false;
    if (!readStored(storePath(kPriorityFile), document, broken)) return;
    const auto list = document.FindMember("devicesbdAddr");
    if (list == document.MemberEnd() || !list->value.IsArray()) return;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        const auto addr = entry.FindMember("addr");
        if (addr != entry.MemberEnd() && addr->value.IsString())
            mDevicePriority.emplace_back(addr->value.GetString(), addr->value.GetStringLength());
    }
}
