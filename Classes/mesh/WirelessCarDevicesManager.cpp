#include "mesh/WirelessCarDevicesManager.h"

#include "mesh/ConnectDeviceInfo.h"

struct WirelessCarDevicesManagerHolder {
    WirelessCarDevicesManager manager;
};

namespace {
// Built while the library loads, before any screen exists.
WirelessCarDevicesManagerHolder s_holder;
}  // namespace

WirelessCarDevicesManager* WirelessCarDevicesManager::getInstance() { return &s_holder.manager; }

WirelessCarDevicesManager::~WirelessCarDevicesManager() = default;

void WirelessCarDevicesManager::addDevice(ConnectDeviceInfo*) {}
