#pragma once
// The default radio: the simulated controller on its own runner thread, as a
// phone's Bluetooth stack runs the real link.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "controller/SimControllerTransport.h"
#include "java/standins/BluetoothTransport.h"

namespace javapart {

class SimBluetoothTransport : public BluetoothTransport {
public:
    explicit SimBluetoothTransport(sim::ControllerConfig config = {}, sim::TransportOptions options = {});
    ~SimBluetoothTransport() override;

    // The simulated side: time (tick), faults and what the controller kept.
    sim::SimControllerTransport& sim() { return sim_; }

    void startScan() override { sim_.startScan(); }
    void stopScan() override { sim_.stopScan(); }
    void connect(const std::string& address) override { sim_.connect(address); }
    void disconnect() override { sim_.disconnect(); }
    void write(const std::vector<std::uint8_t>& bytes) override { sim_.write(bytes); }
    bool waitUntilIdle(std::chrono::milliseconds timeout) override { return sim_.waitUntilIdle(timeout); }

private:
    std::string name_;
    sim::SimControllerTransport sim_;
};

}  // namespace javapart
