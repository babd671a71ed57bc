/*
 * Keeps the plugged sensors and their live values as lists searched by register, where a new entry
 * replaces one with the same register. Unplugging drops the sensor, its live value and a firmware
 * transfer addressed to it before the removal is reported. Moving is an unplug followed by a plug,
 * so it has all of those effects too.
 */
#include "controller/SimulatedController.h"

#include <algorithm>

namespace sim {

namespace {

template <typename List>
auto onRegister(List& list, std::uint8_t reg) {
    return std::find_if(list.begin(), list.end(), [reg](const auto& entry) { return entry.reg == reg; });
}

}  // namespace

void SimulatedController::plugSensor(const SensorReport& report) {
    auto it = onRegister(sensors_, report.reg);
    if (it != sensors_.end()) {
        *it = report;
        return;
    }
    sensors_.push_back(report);
}

bool SimulatedController::unplugSensor(std::uint8_t reg) {
    auto it = onRegister(sensors_, reg);
    if (it == sensors_.end()) return false;
    sensors_.erase(it);
    auto live = onRegister(config_.liveValues, reg);
    if (live != config_.liveValues.end()) config_.liveValues.erase(live);
    // A firmware file on its way to the sensor has nowhere to go; that is said first.
    if (transfer_.open && transfer_.group == 1 && transfer_.device == reg) {
        transfer_ = FileTransfer{};
        longFrame_.clear();
        if (connected_) emitError(kSensorGoneCode, reg, 0, kAboutNothing);
    }
    sendSensorRemoved(reg);
    return true;
}

bool SimulatedController::moveSensor(std::uint8_t from, std::uint8_t to) {
    auto it = onRegister(sensors_, from);
    if (it == sensors_.end()) return false;
    // Copied first because unplugSensor erases the element it points to. The live value at the old
    // register is not carried over, and a sensor already at the new one is overwritten.
    SensorReport moved = *it;
    moved.reg = to;
    unplugSensor(from);
    plugSensor(moved);
    return true;
}

void SimulatedController::setLiveValue(const LiveValue& value) {
    auto it = onRegister(config_.liveValues, value.reg);
    if (it != config_.liveValues.end()) {
        *it = value;
        return;
    }
    config_.liveValues.push_back(value);
}

}  // namespace sim
