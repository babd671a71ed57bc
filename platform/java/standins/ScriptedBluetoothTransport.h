#pragma once
// A radio that tests script: the devices in range, whether they accept a
// link, and any byte stream the connected device sends. Every callback is
// made at once, on the thread whose call caused it.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "java/standins/BluetoothTransport.h"

namespace javapart {

class ScriptedBluetoothTransport : public BluetoothTransport {
public:
    struct Device {
        std::string name;
        std::string address;
        int rssi = -50;
    };

    // A device in range: reported at every scan start, and at once when a
    // scan is running.
    void addDevice(Device device);
    void setAcceptConnections(bool accept);

    // The connected device sends these bytes as one delivery; false (nothing
    // sent) while no link is up.
    bool deliver(const std::vector<std::uint8_t>& bytes);
    // The device ends the link; false when there is none.
    bool dropLink();

    // What the app wrote, one entry per write, in order.
    std::vector<std::vector<std::uint8_t>> writes() const;
    void clearWrites();

    bool isConnected() const;
    std::string connectedAddress() const;
    bool isScanning() const;

    void startScan() override;
    void stopScan() override;
    void connect(const std::string& address) override;
    void disconnect() override;
    void write(const std::vector<std::uint8_t>& bytes) override;
    bool waitUntilIdle(std::chrono::milliseconds) override { return true; }

private:
    const Device* findLocked(const std::string& address) const;

    mutable std::mutex mutex_;
    std::vector<Device> devices_;
    bool accept_ = true;
    bool scanning_ = false;
    bool connected_ = false;
    std::string address_;
    std::vector<std::vector<std::uint8_t>> writes_;
};

}  // namespace javapart
