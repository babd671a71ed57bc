/*
 * Simulates a Bluetooth link in memory: scans and connects look only at the devices added here,
 * deliver() feeds bytes to the app's side and writes() shows what was sent. Methods that raise an
 * event settle the state under mutex_, release it and then call notify(), because a callback that
 * came back into this class with the lock held would deadlock.
 */
#include "java/standins/ScriptedBluetoothTransport.h"

#include <cctype>

namespace javapart {

namespace {

// Bluetooth addresses compare without regard to letter case.
bool sameAddress(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Call with mutex_ held, and use the pointer only until it is released, since adding a device can
// move the list. With duplicate addresses the first added wins.
const ScriptedBluetoothTransport::Device* ScriptedBluetoothTransport::findLocked(
    const std::string& address) const {
    for (const Device& d : devices_) {
        if (sameAddress(d.address, address)) return &d;
    }
    return nullptr;
}

void ScriptedBluetoothTransport::addDevice(Device device) {
    bool report = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        devices_.push_back(device);
        // Read together with the append, so a device added as a scan begins is either in
        // startScan()'s copy or reported here, not lost between them.
        report = scanning_;
    }
    if (report) {
        notify([&](const Callbacks& c) {
            if (c.found) c.found(device.name, device.address, device.rssi);
        });
    }
}

void ScriptedBluetoothTransport::setAcceptConnections(bool accept) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Affects later connects only; an open link stays up.
    accept_ = accept;
}

bool ScriptedBluetoothTransport::deliver(const std::vector<std::uint8_t>& bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!connected_) return false;
    }
    notify([&](const Callbacks& c) {
        if (c.bytes) c.bytes(bytes);
    });
    return true;
}

bool ScriptedBluetoothTransport::dropLink() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!connected_) return false;
        // Cleared before the callback runs, so a second drop finds no link and one link reports
        // one disconnect.
        connected_ = false;
        address_.clear();
    }
    notify([](const Callbacks& c) {
        if (c.disconnected) c.disconnected();
    });
    return true;
}

std::vector<std::vector<std::uint8_t>> ScriptedBluetoothTransport::writes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Writes outlast the link they were made on; only clearWrites() empties the list.
    return writes_;
}

void ScriptedBluetoothTransport::clearWrites() {
    std::lock_guard<std::mutex> lock(mutex_);
    writes_.clear();
}

bool ScriptedBluetoothTransport::isConnected() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connected_;
}

std::string ScriptedBluetoothTransport::connectedAddress() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

bool ScriptedBluetoothTransport::isScanning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return scanning_;
}

void ScriptedBluetoothTransport::startScan() {
    std::vector<Device> inRange;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scanning_ = true;
        // A copy, so the loop below can run unlocked while devices are added.
        inRange = devices_;
    }
    for (const Device& d : inRange) {
        notify([&](const Callbacks& c) {
            if (c.found) c.found(d.name, d.address, d.rssi);
        });
    }
}

void ScriptedBluetoothTransport::stopScan() {
    std::lock_guard<std::mutex> lock(mutex_);
    scanning_ = false;
}

void ScriptedBluetoothTransport::connect(const std::string& address) {
    bool ok = false;
    std::string name;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Device* device = findLocked(address);
        // Connecting again to the linked device succeeds, while another address fails and leaves
        // the current link alone.
        if (device && accept_ && (!connected_ || sameAddress(address_, address))) {
            ok = true;
            name = device->name;
            connected_ = true;
            // Keeps the device's own spelling, while the callback gets the caller's: connecting to
            // "aa:01" for a device "AA:01" stores "AA:01" and reports "aa:01".
            address_ = device->address;
        }
    }
    notify([&](const Callbacks& c) {
        if (ok && c.connected) c.connected(address, name);
        if (!ok && c.connectFailed) c.connectFailed(address);
    });
}

void ScriptedBluetoothTransport::disconnect() { dropLink(); }

void ScriptedBluetoothTransport::write(const std::vector<std::uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A write on a closed link goes nowhere.
    if (connected_) writes_.push_back(bytes);
}

}  // namespace javapart
