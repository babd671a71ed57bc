#pragma once
// A text drawn from a character map: a picture of equal glyph cells, the
// first cell showing `startCharMap`. Its size is one cell per character.
#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class LabelAtlas : public Node {
public:
    static LabelAtlas* create();
    // Null, with a log line, when the character map is missing.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

    LabelAtlas() = default;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                        int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    const std::string& getCharMapFile() const { return charMapFile_; }
    Texture2D* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartCharMap() const { return startCharMap_; }

    // The content size of `text` in cells of the given size.
    static Size measure(const std::string& text, int itemWidth, int itemHeight);

    std::string getDescription() const override;
    std::string getDebugText() const override { return text_; }

private:
    std::string text_;
    std::string charMapFile_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startCharMap_ = 0;
};

}  // namespace engine
