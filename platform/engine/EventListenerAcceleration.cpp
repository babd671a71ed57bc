#include "engine/EventListenerAcceleration.h"

namespace engine {

const char* const EventListenerAcceleration::LISTENER_ID = "__engine_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(const Handler& handler) {
    return createAndInit<EventListenerAcceleration>(handler);
}

bool EventListenerAcceleration::init(const Handler& handler) {
    initListener(Type::ACCELERATION, LISTENER_ID);
    onAccelerationEvent = handler;
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone() const { return create(onAccelerationEvent); }

}  // namespace engine
