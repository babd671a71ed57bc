/*
 * Passes each event of the simulated controller on to the callbacks held by the base class. Every
 * relay goes through notify and skips a callback that is not set.
 */
#include "java/standins/SimBluetoothTransport.h"

namespace javapart {

// name_ is copied before config is moved from. This relies on name_ being declared ahead of sim_,
// since members are initialised in declaration order.
SimBluetoothTransport::SimBluetoothTransport(sim::ControllerConfig config, sim::TransportOptions options)
    : name_(config.name), sim_(std::move(config), options) {
    sim::SimControllerTransport::Callbacks cb;
    cb.found = [this](const sim::FoundDevice& d) {
        notify([&](const Callbacks& c) {
            if (c.found) c.found(d.name, d.address, d.rssi);
        });
    };
    cb.connected = [this](const std::string& address) {
        notify([&](const Callbacks& c) {
            // The simulator's event carries only the address, so the name comes from the copy kept
            // at construction.
            if (c.connected) c.connected(address, name_);
        });
    };
    cb.connectFailed = [this](const std::string& address) {
        notify([&](const Callbacks& c) {
            if (c.connectFailed) c.connectFailed(address);
        });
    };
    cb.bytes = [this](const std::vector<std::uint8_t>& bytes) {
        notify([&](const Callbacks& c) {
            if (c.bytes) c.bytes(bytes);
        });
    };
    cb.disconnected = [this] {
        notify([&](const Callbacks& c) {
            if (c.disconnected) c.disconnected();
        });
    };
    sim_.setCallbacks(std::move(cb));
}

SimBluetoothTransport::~SimBluetoothTransport() {
    // The runner must be gone before the members its callbacks use.
    sim_.setCallbacks({});
    sim_.stop();
}

}  // namespace javapart
