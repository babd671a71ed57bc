#include "mesh/WirelessBlueToothPlugin.h"

#include "engine/Log.h"
#include "mesh/BlueMeshManagerJNI.h"

namespace {
constexpr int kDirectSendType = 3;
constexpr int kAllNodes = 0xFFFF;
}  // namespace

void WirelessBlueToothPlugin::stopScan() { BlueMeshManagerJNI_stopScan(); }

bool WirelessBlueToothPlugin::initBle() { return BlueMeshManagerJNI_initBle(); }

void WirelessBlueToothPlugin::startScan(const std::string& filter, bool flag) {
    BlueMeshManagerJNI_startScan(filter.c_str(), flag);
}

void WirelessBlueToothPlugin::connect(const std::string& address) {
    BlueMeshManagerJNI_connect(address.c_str());
}

void WirelessBlueToothPlugin::disconnect() { BlueMeshManagerJNI_disconnect(); }

int WirelessBlueToothPlugin::addConfigurationClient() { return BlueMeshManagerJNI_addConfigurationClient(); }

void WirelessBlueToothPlugin::inviteStartProvision(const std::string& address, const unsigned char* uuid,
                                                   int unicast) {
    BlueMeshManagerJNI_inviteStartProvision(address.c_str(), uuid, unicast);
}

int WirelessBlueToothPlugin::getCompositionData(const std::string& address, int unicast) {
    return BlueMeshManagerJNI_getCompositionData(address.c_str(), unicast);
}

int WirelessBlueToothPlugin::addDevKey(const unsigned char* key, int unicast) {
    return BlueMeshManagerJNI_addDevKey(key, unicast);
}

int WirelessBlueToothPlugin::deleteDevKey(int unicast) { return BlueMeshManagerJNI_deleteDevKey(unicast); }

int WirelessBlueToothPlugin::addAppKey(const std::string& address, int unicast) {
    return BlueMeshManagerJNI_addAppKey(address.c_str(), unicast);
}

void WirelessBlueToothPlugin::bindModel(const std::string& address, int unicast) {
    BlueMeshManagerJNI_bindModel(address.c_str(), unicast);
}

void WirelessBlueToothPlugin::provData(int type, int destination, const unsigned char* bytes, int length) {
    BlueMeshManagerJNI_provData(type, destination, bytes, length);
}

void WirelessBlueToothPlugin::sendData(int destination, const unsigned char* bytes, int length) {
    BlueMeshManagerJNI_sendData(destination, bytes, length);
}

int WirelessBlueToothPlugin::bindOrloModel() { return BlueMeshManagerJNI_bindOrloModel(); }

void WirelessBlueToothPlugin::meshDestroy() { BlueMeshManagerJNI_meshDestroy(); }

void WirelessBlueToothPlugin::sendBleCommands(const unsigned char* bytes, int length, int flag) {
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "WirelessBlueToothPlugin", "sendBleCommands flag %d", flag);
    BlueMeshManagerJNI_provData(kDirectSendType, kAllNodes, bytes, length);
}

void WirelessBlueToothPlugin::addSubscription(int unicast, int element, int group) {
    BlueMeshManagerJNI_addSubscription(unicast, element, group);
}

void WirelessBlueToothPlugin::deleteSubscription(int unicast, int element, int group) {
    BlueMeshManagerJNI_deleteSubscription(unicast, element, group);
}

void WirelessBlueToothPlugin::deleteAllSubscription(int unicast, int element) {
    BlueMeshManagerJNI_deleteAllSubscription(unicast, element);
}

void WirelessBlueToothPlugin::readStatus() { BlueMeshManagerJNI_readStatus(); }

void WirelessBlueToothPlugin::setBinFilePath(const std::string& path) {
    BlueMeshManagerJNI_setBinFilePath(path.c_str());
}

void WirelessBlueToothPlugin::setOtaBinFileRaw(const unsigned char* bytes, int length) {
    BlueMeshManagerJNI_setOtaBinFileRaw(bytes, length);
}

bool WirelessBlueToothPlugin::StartOTAUpdate() {
    BlueMeshManagerJNI_StartOTAUpdate();
    return true;
}

void WirelessBlueToothPlugin::doApply() { BlueMeshManagerJNI_doApply(); }

bool WirelessBlueToothPlugin::checkPermission() { return BlueMeshManagerJNI_checkPermission(); }

void WirelessBlueToothPlugin::playVibrate(int milliseconds) { BlueMeshManagerJNI_vibrate(milliseconds); }

void WirelessBlueToothPlugin::getVendorModelSubscription(int unicast) {
    BlueMeshManagerJNI_getVendorModelSubscription(unicast);
}
