#pragma once
// The wireless car's device manager: made empty when the library loads and kept for the run.
// It holds module records but takes none: addDevice leaves the list as it is.
#include <vector>

#include "engine/Ref.h"

class ConnectDeviceInfo;

class WirelessCarDevicesManager {
public:
    static WirelessCarDevicesManager* getInstance();

    ~WirelessCarDevicesManager();
    WirelessCarDevicesManager(const WirelessCarDevicesManager&) = delete;
    WirelessCarDevicesManager& operator=(const WirelessCarDevicesManager&) = delete;

    void addDevice(ConnectDeviceInfo* record);
    const std::vector<engine::RefPtr<ConnectDeviceInfo>>& getDevices() const { return m_devices; }

private:
    WirelessCarDevicesManager() = default;
    friend struct WirelessCarDevicesManagerHolder;

    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_devices;
};
