#pragma once
// A text widget over a Label. With content adaptation ignored (the default)
// its size is the label's: the text's own size, or the text area's width with
// the wrapped height. Otherwise the text wraps inside the size it was given.
// Described as "Label", like the labels the screens look for.
#include <cstddef>
#include <string>

#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    Text();
    ~Text() override = default;
    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    // Code points.
    std::size_t getStringLength() const { return label_->getStringLength(); }

    // A ".ttf" or ".otf" file name is a TrueType font, anything else a system font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    Type getType() const { return type_; }

    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }

    // Width 0 leaves lines unwrapped, height 0 leaves the height free.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return textAreaSize_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

    Label* getRenderer() override { return label_.get(); }
    Label* getLabel() const { return label_.get(); }
    Size getNaturalSize() const override { return label_->getContentSize(); }
    void ignoreContentAdaptWithSize(bool ignore) override;

    std::string getDescription() const override;
    std::string getDebugText() const override { return getString(); }

protected:
    friend class engine::Node;
    Node* cloneSelf() const override;
    Text(const Text& from, bool& copied);
    void onSizeChanged() override;

private:
    void labelChanged();

    RefPtr<Label> label_;
    Size textAreaSize_;
    Type type_ = Type::SYSTEM;
};

}  // namespace ui
}  // namespace engine
