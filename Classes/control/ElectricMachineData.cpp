#include "control/ElectricMachineData.h"

#include <algorithm>

#include "config/ConfigDataManager.h"

namespace {

int carMode() { return ConfigDataManager::getInstance()->getCarMode(); }

int fullSpeed() { return carMode() == CarModeWirelessCar ? 100 : 127; }

}  // namespace

ElectricMachineData::ElectricMachineData(int id) : ID(id), turnSpeed(fullSpeed()), curSpeed(turnSpeed) {
    init();
}

int ElectricMachineData::getSpeed() const {
    const int s = turnType == 2 ? curSpeed : turnSpeed;
    // The car: 101..199 forward and 1..99 reverse, the larger the faster; the controller:
    // 128 is stop and the distance from it the speed.
    if (carMode() == CarModeWirelessCar) {
        if (dirType == 0) return std::min(s + 101, 199);
        if (dirType == 1) return std::min(s + 1, 99);
        return 0;
    }
    if (dirType == -1) return 0;
    if (dirType == 0) return 128 + s;
    if (dirType == 1) return 128 - s;
    return 128;
}

void ElectricMachineData::resetData() {
    if (turnType == 2) curSpeed = 0;
}

void ElectricMachineData::addSpeed(int step) {
    if (turnType != 2) return;
    curSpeed = std::min(curSpeed + step, fullSpeed());
}
