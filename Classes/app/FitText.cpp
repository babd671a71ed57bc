/*
 * Makes a text fit a width by shrinking its font first and cutting its end second. fit does the
 * calculation on plain values, and fitLabel and fitText apply its result to the two kinds of text
 * node.
 */
#include "app/FitText.h"

#include <algorithm>

#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/Utf8.h"
#include "engine/ui/Text.h"

namespace fittext {

namespace {
const char* const kEllipsis = "...";

float widthOf(const std::string& text, const std::string& fontFile, float fontSize) {
    return engine::FontMetrics::measure(text, fontFile, fontSize).width;
}
}  // namespace

Fitted fit(const std::string& text, const std::string& fontFile, float fontSize, float width,
           float floorSize) {
    Fitted result{text, fontSize};
    if (width <= 0.0f || text.empty()) return result;
    const float natural = widthOf(text, fontFile, fontSize);
    if (natural <= width) return result;
    // Capped at the starting size so a text is never enlarged: a size 10 font with floor 12 skips
    // the loop and is cut at 10.
    const float floor = std::min(floorSize, fontSize);
    // Widths scale with the font, so a step or two finds the size (the steps
    // after the first only take up rounding).
    float measured = natural;
    for (int step = 0; step < 4 && result.fontSize > floor; ++step) {
        // Size 20 measuring 300 for a width of 200 becomes 13.33. For a width of 100 it would be
        // 6.67, is raised to the floor of 12, and if still too wide gets cut.
        result.fontSize = std::max(floor, result.fontSize * width / measured * (step == 0 ? 1.0f : 0.99f));
        measured = widthOf(text, fontFile, result.fontSize);
        if (measured <= width) return result;
    }
    result.fontSize = floor;
    std::string cut = text;
    while (!cut.empty() && widthOf(cut + kEllipsis, fontFile, floor) > width) engine::utf8::popBack(cut);
    // Spaces left before the dots read as a gap.
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    // If not even one character fits beside the dots, the dots stand alone, whatever their width.
    result.text = cut + kEllipsis;
    return result;
}

// Starts from the label's current font, so a shorter string set later does not bring the earlier
// size back.
void fitLabel(engine::Label* label, float width, float floorSize) {
    if (!label) return;
    const Fitted fitted =
        fit(label->getString(), label->getFontName(), label->getFontSize(), width, floorSize);
    if (fitted.fontSize != label->getFontSize()) label->setFontSize(fitted.fontSize);
    if (fitted.text != label->getString()) label->setString(fitted.text);
}

void fitText(engine::ui::Text* text, float width, float floorSize) {
    if (!text) return;
    const Fitted fitted = fit(text->getString(), text->getFontName(), text->getFontSize(), width, floorSize);
    if (fitted.fontSize != text->getFontSize()) text->setFontSize(fitted.fontSize);
    if (fitted.text != text->getString()) text->setString(fitted.text);
}

}  // namespace fittext
