/*
 * Declares a listener with separate handlers for key presses and releases.
 */
#pragma once
#include <functional>

#include "engine/EventKeyboard.h"
#include "engine/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    static const char* const LISTENER_ID;
    using Handler = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();
    bool init();

    Handler onKeyPressed;
    Handler onKeyReleased;

    // One handler is enough, so the other may be empty and must be tested before a call: calling
    // an empty std::function throws.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    EventListenerKeyboard* clone() const override;
};

}  // namespace engine
