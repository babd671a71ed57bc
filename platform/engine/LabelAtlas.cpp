/*
 * Builds a text node over a picture of glyph cells: initWithString() loads the picture through the
 * texture cache, checks it and the cell size, then hands the text to setString(), which resizes
 * the node. Until then the cell size is 0 by 0, and so is the size of a text set early.
 */
#include "engine/LabelAtlas.h"

#include "engine/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create() { return createAndInit<LabelAtlas>(); }

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    LabelAtlas* label = new LabelAtlas();
    if (label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    // Not yet handed to autorelease(), so the object is still ours to delete.
    delete label;
    return nullptr;
}

bool LabelAtlas::init() {
    anchorPoint_ = Vec2::ZERO;
    return true;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    init();
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture || itemWidth <= 0 || itemHeight <= 0) return false;
    texture_ = texture;
    charMapFile_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startCharMap_ = startCharMap;
    text_.clear();
    // Goes last: setString() measures with the cell size stored above.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    Node::setContentSize(measure(text_, itemWidth_, itemHeight_));
}

// "12345" in cells of 20 by 30 gives 100 by 30; an empty text has width 0 but keeps the height.
Size LabelAtlas::measure(const std::string& text, int itemWidth, int itemHeight) {
    // One cell per byte: character maps hold single-byte characters.
    return Size(static_cast<float>(text.size()) * static_cast<float>(itemWidth),
                static_cast<float>(itemHeight));
}

std::string LabelAtlas::getDescription() const { return "LabelAtlas"; }

}  // namespace engine
