#pragma once
// Draws text with the fonts and advances the text measurement uses, so a
// drawn label is exactly as wide as the label measured itself.
#include <string>
#include <vector>

#include "engine/FontMetrics.h"
#include "engine/Geometry.h"
#include "engine/Label.h"

typedef struct _cairo cairo_t;

namespace engine {
namespace render {

struct TextBlock {
    std::vector<FontMetrics::Line> lines;  // as the measurement wrapped them
    std::string font;
    float fontSize = 12.0f;
    Size box;  // the area the lines are aligned in (node space, y up)
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    Color4F color;
};

class TextPainter {
public:
    // Draws into `cr`, whose user space is the node's (origin lower left, y up).
    static void paint(cairo_t* cr, const TextBlock& block);
    // Drops the font faces (after the measurement's fonts change).
    static void reset();
};

}  // namespace render
}  // namespace engine
