/*
 * Shows text through a LabelAtlas that setProperty builds anew and setString updates in place. The
 * text and cell size are kept here as well, so the natural size is measured from them and needs no
 * renderer.
 */
#include "engine/ui/TextAtlas.h"

#include <algorithm>

namespace engine {
namespace ui {

TextAtlas* TextAtlas::create() { return createAndInit<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

TextAtlas::TextAtlas() { ignoreSize_ = true; }

bool TextAtlas::init() { return Widget::init(); }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    text_ = text;
    charMapFile_ = charMapFile;
    // Negative cell sizes become 0.
    itemWidth_ = std::max(0, itemWidth);
    itemHeight_ = std::max(0, itemHeight);
    // The first byte alone counts: "0" gives 48, and an empty string gives 0. The cast keeps bytes
    // above 127 from turning negative.
    startCharMap_ = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap[0]);
    renderer_ = LabelAtlas::create(text, charMapFile, itemWidth_, itemHeight_, startCharMap_);
    updateContentSizeWithRendererSize();
}

void TextAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // Without a renderer the text is still stored and measured.
    if (renderer_) renderer_->setString(text);
    updateContentSizeWithRendererSize();
}

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    if (renderer_) renderer_->setPosition(Vec2::ZERO);
}

std::string TextAtlas::getDescription() const { return "LabelAtlas"; }

}  // namespace ui
}  // namespace engine
