#pragma once
// A text widget drawn from a character map (see LabelAtlas): one cell per
// character. A missing character map leaves the widget without a renderer
// but it keeps its text and size.
#include <string>

#include "engine/LabelAtlas.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);

    TextAtlas();
    ~TextAtlas() override = default;
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const { return text_.size(); }
    const std::string& getCharMapFile() const { return charMapFile_; }

    Node* getRenderer() override { return renderer_.get(); }
    Size getNaturalSize() const override { return LabelAtlas::measure(text_, itemWidth_, itemHeight_); }

    std::string getDescription() const override;
    std::string getDebugText() const override { return text_; }

protected:
    void onSizeChanged() override;

private:
    RefPtr<LabelAtlas> renderer_;
    std::string text_;
    std::string charMapFile_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startCharMap_ = 0;
};

}  // namespace ui
}  // namespace engine
