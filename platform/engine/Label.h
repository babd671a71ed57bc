#pragma once
// A text on screen, in a TrueType font file or a system font. Its content
// size is measured from the text (FontMetrics): with a dimension width, or a
// maximum line width, lines wrap; a dimension height fixes the height.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/FontMetrics.h"
#include "engine/Node.h"
#include "engine/SharedString.h"

namespace engine {

// A byte each: a label's state is copied with every face.
enum class TextHAlignment : std::uint8_t { LEFT, CENTER, RIGHT };
enum class TextVAlignment : std::uint8_t { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;

    TTFConfig() = default;
    TTFConfig(const std::string& file, float size) : fontFilePath(file), fontSize(size) {}
};

class Label : public Node {
public:
    enum class LabelType : std::uint8_t { TTF, SYSTEM_FONT };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.0f);
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    // Provided, not defaulted: `new Label()` would zero the whole object
    // before its initialisers run, and faces copy their labels by the thousand.
    Label() {}
    ~Label() override = default;
    bool init() override;
    bool initWithFont(LabelType type, const std::string& text, const std::string& font, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Code points.
    std::size_t getStringLength() const;
    std::size_t getStringNumLines() const;
    // The lines as wrapped now.
    std::vector<FontMetrics::Line> getLines() const;
    // The widest of those lines by their total height, as last measured, and the
    // fonts' generation it was measured with (the content size may be set apart).
    const Size& getTextSize() const { return measured_; }
    unsigned long getTextSizeFontGeneration() const { return measuredFonts_; }

    LabelType getLabelType() const { return type_; }
    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const { return TTFConfig(fontName_, fontSize_); }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // The font file or system font, whichever the label uses, and its size.
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);
    void setFontName(const std::string& font);

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    float getWidth() const { return dimensions_.width; }
    float getHeight() const { return dimensions_.height; }
    // Wraps at this width without fixing the label's width.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    void setAlignment(TextHAlignment hAlignment) { hAlignment_ = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
        hAlignment_ = hAlignment;
        vAlignment_ = vAlignment;
    }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // Height of one line in this font and size.
    float getLineHeight() const;

    std::string getDescription() const override;
    std::string getDebugText() const override { return text_; }

protected:
    friend class Node;
    Node* cloneSelf() const override;
    // The measured size comes along: the copy is not measured again.
    Label(const Label& from, bool& copied);

private:
    float wrapWidth() const;
    void updateContent();

    std::string text_;
    SharedString fontName_;
    float fontSize_ = 12.0f;
    Color4B textColor_ = Color4B::WHITE;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    LabelType type_ = LabelType::SYSTEM_FONT;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size measured_;
    unsigned long measuredFonts_ = ~0UL;  // not measured yet
};

}  // namespace engine
