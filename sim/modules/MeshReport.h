#pragma once
// One report of the phone's mesh stack to the app, as the stack makes it: a scan result, a link
// change, a provisioning or configuration step, a module's message, a subscription report,
// update progress or the Bluetooth state.
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct MeshReport {
    enum class Kind {
        LeScan,      // name, address, rssi, bytes = uuid, value = oob, extra = uri hash
        NormalScan,  // name, address, rssi
        GattConnected,
        GattDisconnected,
        ProvisionServiceFound,
        ProxyServiceFound,
        ProvisionCapabilities,  // the module's provisioning capabilities
        ProvisionState,         // ok, bytes = device key, value = unicast
        CompositionReceived,
        AppKeyStatus,
        BindModelFinish,
        InitDone,
        ReadData,            // address = sender, bytes = the message
        SubscriptionStatus,  // value = status, value2 = unicast, value3 = group
        SubscriptionList,    // value = status, value2 = unicast, text = "a;b"
        Progress,            // progress
        FinalResult,         // value = 1 done, 0 broken off
        BlueState,           // value = 1 on, 0 off
    };

    Kind kind = Kind::GattConnected;
    std::string name;
    std::string address;
    std::string text;
    int rssi = 0;
    int value = 0;
    int value2 = 0;
    int value3 = 0;
    bool ok = true;
    float progress = 0.0f;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> extra;
};

}  // namespace sim
