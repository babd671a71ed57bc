#pragma once
// The car's full-screen pop-ups are laid out at twice the design size: their root is fitted
// to the screen, halved and centred, and the named backgrounds fill the screen; their back and
// repair buttons sit at the top corners.
#include <initializer_list>

namespace engine {
class Node;
}

namespace wirelessui {

void fitPopupRoot(engine::Node* root, std::initializer_list<const char*> backgrounds);

enum class Corner { TopLeft, TopRight };
// A pop-up's corner button, 55 points in from a top corner of the visible screen; with
// `centreAnchor` it is first given the anchor (0.5, 0.5). Nothing for a missing button.
void placeInCorner(engine::Node* button, Corner corner, bool centreAnchor = false);

// A text link of the module pop-ups ("Text_fix"): its arrow "Image_arrow" just after the text
// and its underline "Image_18" under it, fitted to the text's width; `hideMarks` hides both.
void fitTextLink(engine::Node* link, bool hideMarks);

}  // namespace wirelessui
