#pragma once
// Names from the server have any length: a label given a box width shrinks its font
// to fit, down to a floor, and what is still too wide is cut with "...".
// A name that fits keeps its font and text.
#include <string>

namespace engine {
class Label;
namespace ui {
class Text;
}
}  // namespace engine

namespace fittext {

// Smallest font a shrunk name gets: below it a name is cut instead.
constexpr float kFloorFontSize = 12.0f;

struct Fitted {
    std::string text;
    float fontSize = 0.0f;
};

// The font size and text that keep `text` within `width` (width <= 0 leaves it as it is).
Fitted fit(const std::string& text, const std::string& fontFile, float fontSize, float width,
           float floorSize = kFloorFontSize);

void fitLabel(engine::Label* label, float width, float floorSize = kFloorFontSize);
void fitText(engine::ui::Text* text, float width, float floorSize = kFloorFontSize);

}  // namespace fittext
