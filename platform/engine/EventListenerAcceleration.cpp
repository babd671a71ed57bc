/*
 * Builds acceleration listeners around one handler, all of them under the same listener id.
 */
#include "engine/EventListenerAcceleration.h"

namespace engine {

const char* const EventListenerAcceleration::LISTENER_ID = "__engine_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(const Handler& handler) {
    return createAndInit<EventListenerAcceleration>(handler);
}

bool EventListenerAcceleration::init(const Handler& handler) {
    // Never destroyed: a listener may outlive the statics at exit.
    static const ListenerID* id = new ListenerID(LISTENER_ID);
    // Passing a pointer picks the overload that shares one string; the dispatcher can then
    // recognise the kind by the address of its id.
    initListener(Type::ACCELERATION, id);
    onAccelerationEvent = handler;
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone() const { return create(onAccelerationEvent); }

}  // namespace engine
