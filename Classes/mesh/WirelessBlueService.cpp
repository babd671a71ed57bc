#include "mesh/WirelessBlueService.h"

#include "engine/Log.h"
#include "mesh/WirelessBlueToothPlugin.h"

namespace {
WirelessBlueService* s_instance = nullptr;
}

WirelessBlueService* WirelessBlueService::getInstance() {
    if (!s_instance) {
        auto* service = new WirelessBlueService();
        if (!service->init()) {
            delete service;
            return nullptr;
        }
        // One reference for the pool, one kept until finalize.
        service->autorelease();
        service->retain();
        s_instance = service;
    }
    return s_instance;
}

WirelessBlueService* WirelessBlueService::existingInstance() { return s_instance; }

void WirelessBlueService::finalize() {
    WirelessBlueService* service = s_instance;
    s_instance = nullptr;
    if (service) service->release();
}

WirelessBlueService::WirelessBlueService() {
    mPlugin = WirelessBlueToothPlugin::create();
    if (mPlugin) mPlugin->retain();
}

WirelessBlueService::~WirelessBlueService() {
    if (mPlugin) mPlugin->release();
    if (s_instance == this) s_instance = nullptr;
}

bool WirelessBlueService::init() { return engine::Node::init() && mPlugin != nullptr; }

void WirelessBlueService::disconnect(bool forget) {
    engine::log("WirelessBlueService::disconnect(%d)", forget ? 1 : 0);
    if (forget) mCurConnectDevice = nullptr;
    mPlugin->disconnect();
}

void WirelessBlueService::meshDestroy() { mPlugin->meshDestroy(); }

void WirelessBlueService::updateFirmwareMap(const rapidjson::Value& array) {
    mFirmwareMap.clear();
    if (!array.IsArray()) return;
    for (const rapidjson::Value& element : array.GetArray()) {
        WirelessCarFirmwareData* entry = WirelessCarFirmwareData::create();
        entry->loadDataFromJson(element);
        mFirmwareMap[entry->getType()] = entry;
    }
}

WirelessCarFirmwareData* WirelessBlueService::getWirelessCarFirmwareDataByType(int kind) const {
    const auto found = mFirmwareMap.find(kind);
    return found == mFirmwareMap.end() ? nullptr : found->second.get();
}
