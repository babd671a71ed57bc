#pragma once
// The car's full-screen pop-ups are laid out at twice the design size: their root is fitted
// to the screen, halved and centred, and the named backgrounds fill the screen.
#include <initializer_list>

namespace engine {
class Node;
}

namespace wirelessui {

void fitPopupRoot(engine::Node* root, std::initializer_list<const char*> backgrounds);

}  // namespace wirelessui
