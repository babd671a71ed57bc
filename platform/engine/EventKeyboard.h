/*
 * Carries one key press or release; the key and the direction are set at construction and have no
 * setters, so a press and its later release are two separate events.
 */
#pragma once
#include "engine/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    enum class KeyCode {
        KEY_NONE,
        KEY_BACK,  // the phone's back key
        KEY_MENU,
        KEY_ESCAPE,
        KEY_ENTER,
        KEY_SPACE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD), keyCode_(keyCode), isPressed_(isPressed) {}

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return isPressed_; }

private:
    KeyCode keyCode_;
    bool isPressed_;
};

}  // namespace engine
