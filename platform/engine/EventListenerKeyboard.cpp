#include "engine/EventListenerKeyboard.h"

namespace engine {

const char* const EventListenerKeyboard::LISTENER_ID = "__engine_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create() { return createAndInit<EventListenerKeyboard>(); }

bool EventListenerKeyboard::init() {
    initListener(Type::KEYBOARD, LISTENER_ID);
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    EventListenerKeyboard* copy = create();
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace engine
