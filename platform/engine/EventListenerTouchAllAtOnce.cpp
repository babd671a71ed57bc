#include "engine/EventListenerTouchAllAtOnce.h"

namespace engine {

const char* const EventListenerTouchAllAtOnce::LISTENER_ID = "__engine_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createAndInit<EventListenerTouchAllAtOnce>();
}

bool EventListenerTouchAllAtOnce::init() {
    initListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID);
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    EventListenerTouchAllAtOnce* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    return copy;
}

}  // namespace engine
