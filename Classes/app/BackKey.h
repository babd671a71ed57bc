#pragma once
// The back key goes to the topmost pop-up open on the running scene before any screen sees
// it: the pop-up closes as its Cancel (or its only button) would, or keeps the key and stays
// open when only its buttons may close it. So a screen is left by the back key only when no
// pop-up is open over it. A pop-up says which it does once, where it is built; the screens'
// own back handling stays as it is and simply gets no key while a pop-up is open.
#include <functional>

namespace engine {
class Node;
}  // namespace engine

namespace backkey {

// While `popUp` is on the running scene and shown, the back key runs `close` and reaches
// nothing under it. A second call replaces the first.
void closeWith(engine::Node* popUp, std::function<void()> close);
// While `popUp` is on the running scene and shown, the back key stops at it and does nothing.
void keep(engine::Node* popUp);
// `screen` hands the back key to its own pop-ups by a table of its own: while the topmost
// pop-up is one of its children, the key goes on to the screen's handler. A pop-up opened
// inside one of those children is closed by the key like any other.
void screenRoutesItsPopUps(engine::Node* screen);

// The pop-up the back key goes to now, or null when it would reach the screens.
engine::Node* topmost();

}  // namespace backkey
