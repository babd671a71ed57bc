#pragma once
// The radio under the stand-in's Bluetooth class: scanning, one link to a
// controller, and bytes both ways. Calls may come from any thread; callbacks
// may come from any thread too, in the order things happened on the link.
//
// Once setCallbacks() returns, the callbacks it replaced are not running on
// any other thread and are never called again, so an owner can clear them
// and go away safely.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace javapart {

class BluetoothTransport {
public:
    struct Callbacks {
        std::function<void(const std::string& name, const std::string& address, int rssi)> found;
        std::function<void(const std::string& address, const std::string& name)> connected;
        std::function<void(const std::string& address)> connectFailed;
        std::function<void(const std::vector<std::uint8_t>& bytes)> bytes;
        std::function<void()> disconnected;
    };

    BluetoothTransport() = default;
    virtual ~BluetoothTransport() = default;
    BluetoothTransport(const BluetoothTransport&) = delete;
    BluetoothTransport& operator=(const BluetoothTransport&) = delete;

    void setCallbacks(Callbacks callbacks);

    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    // The outcome comes back as connected or connectFailed.
    virtual void connect(const std::string& address) = 0;
    // A link that was up comes back as disconnected.
    virtual void disconnect() = 0;
    // One write on the link, exactly these bytes.
    virtual void write(const std::vector<std::uint8_t>& bytes) = 0;
    // Returns once everything handed over so far was handled and its
    // callbacks have returned; false on time-out.
    virtual bool waitUntilIdle(std::chrono::milliseconds timeout) = 0;

protected:
    // Runs fn with the current callbacks; setCallbacks waits for it.
    void notify(const std::function<void(const Callbacks&)>& fn);

private:
    std::mutex gateMutex_;
    std::condition_variable gateIdle_;
    Callbacks callbacks_;
    std::map<std::thread::id, int> inFlight_;  // threads inside a callback
};

}  // namespace javapart
