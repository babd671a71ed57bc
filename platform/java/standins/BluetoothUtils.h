#pragma once
// The Java part's Bluetooth class. Scans, connects and writes frames over a
// BluetoothTransport and reports to the library's natives from a Java thread
// of its own: "foundedDeviceChanged" with "name&address&rssi",
// "deviceConnected" (name, address) followed by "shakeHandle" once a link is
// up, "bytesReceived" for every delivery, "deviceDisconnected" when a link
// that was up goes down, "deviceBluetoothState" with the adapter state. It
// also unpacks zip archives, refusing any archive with an unsafe entry.
//
// A connection attempt that fails is not reported to the library (it has no
// native for it; its screens time out) and is kept in failedConnects().
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "java/standins/BluetoothTransport.h"
#include "java/standins/StandInClass.h"

namespace javapart {

class BluetoothUtils : public StandInClass {
public:
    // Adapter states reported through "deviceBluetoothState".
    static constexpr int kAdapterOff = 10;
    static constexpr int kAdapterOn = 12;

    struct UnzipFailure {
        std::string archive;
        std::string destination;
        std::string error;
    };

    BluetoothUtils(std::shared_ptr<BluetoothTransport> transport, bool adapterOn);
    ~BluetoothUtils() override;

    BluetoothTransport& transport() const { return *transport_; }

    // The user switches the adapter: off ends a scan and drops the link.
    void setAdapterEnabled(bool on);
    bool adapterEnabled() const;
    // The user's answer when the app asks to switch the adapter on (yes at first).
    void setEnableRequestGranted(bool granted);

    bool scanning() const;
    bool connected() const;
    std::string connectedAddress() const;
    // Addresses whose connection attempt failed, oldest first.
    std::vector<std::string> failedConnects() const;
    std::vector<UnzipFailure> unzipFailures() const;

    // The library's byte-received state, asked through its native
    // "getRecivedState" from the Java thread; nothing when it has none.
    std::optional<int> receivedState();

    // Waits until the transport has handed over everything so far and every
    // callback it caused has been made. False when the transport timed out.
    bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void registerMethods();

    void scanLeDevice(bool on);
    bool connect(const std::string& address);
    void disconnect();
    void close();
    bool write(const std::vector<std::uint8_t>& bytes);
    bool discoverComplete() const;
    std::string deviceInfo() const;
    void enableBluetooth();
    void unzip(const std::string& archive, const std::string& destination);

    void onFound(const std::string& name, const std::string& address, int rssi);
    void onConnected(const std::string& address, const std::string& name);
    void onConnectFailed(const std::string& address);
    void onBytes(const std::vector<std::uint8_t>& bytes);
    void onDisconnected();

    std::shared_ptr<BluetoothTransport> transport_;
    bool adapterOn_;
    bool grantEnable_ = true;
    bool scanning_ = false;
    bool scanEnded_ = false;
    bool connected_ = false;
    std::string address_;
    std::string name_;
    std::vector<std::string> failedConnects_;
    std::vector<UnzipFailure> unzipFailures_;
};

}  // namespace javapart
