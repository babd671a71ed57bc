/*
 * Builds keyboard listeners that share one id and start without handlers; the caller sets these
 * before registering.
 */
#include "engine/EventListenerKeyboard.h"

namespace engine {

const char* const EventListenerKeyboard::LISTENER_ID = "__engine_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() { return createAndInit<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() {
    // Never destroyed: a listener may outlive the statics at exit.
    static const ListenerID* id = new ListenerID(LISTENER_ID);
    initListener(Type::KEYBOARD, id);
    return true;
}

// Only the two handlers are carried over; the copy starts unregistered and enabled, even if this
// listener is disabled.
EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace engine
