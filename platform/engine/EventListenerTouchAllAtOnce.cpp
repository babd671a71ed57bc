/*
 * Builds listeners for whole groups of touches, which share one id and start with all four phase
 * handlers empty.
 */
#include "engine/EventListenerTouchAllAtOnce.h"

namespace engine {

const char* const EventListenerTouchAllAtOnce::LISTENER_ID = "__engine_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAndInit<EventListenerTouchAllAtOnce>();
}

bool EventListenerTouchAllAtOnce::init() {
    // Never destroyed: a listener may outlive the statics at exit.
    static const ListenerID* id = new ListenerID(LISTENER_ID);
    initListener(Type::TOUCH_ALL_AT_ONCE, id);
    return true;
}

// Copies the handlers, along with whatever their closures captured by value, but not the node,
// priority or paused state, so the copy must be registered on its own.
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    EventListenerTouchAllAtOnce* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

}  // namespace engine
