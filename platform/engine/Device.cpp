/*
 * Keeps one process-wide accelerometer switch and turns readings into events for the director's
 * dispatcher. With the switch off a reading is dropped, not queued; the event lives on the stack,
 * so it is gone after the dispatch.
 */
#include "engine/Device.h"

#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventDispatcher.h"

namespace engine {

namespace {
bool g_accelerometerOn = false;
}

void Device::setAccelerometerEnabled(bool enabled) { g_accelerometerOn = enabled; }

bool Device::isAccelerometerEnabled() { return g_accelerometerOn; }

bool Device::deliverAcceleration(const Acceleration& reading) {
    if (!g_accelerometerOn) return false;
    EventAcceleration event(reading);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return true;
}

void Device::reset() { g_accelerometerOn = false; }

}  // namespace engine
