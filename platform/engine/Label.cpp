/*
 * Implements a text node whose content size follows its text, font and size limits. The factories
 * build a label and initialise it, and the setters store their value and then call updateContent,
 * which measures the text through FontMetrics and hands the result to Node. Lines are not stored:
 * getLines lays the text out anew with the same wrap width that the measuring uses.
 */
#include "engine/Label.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
Label* makeLabel(Label::LabelType type, const std::string& text, const std::string& font, float fontSize,
                 const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new Label();
    if (label->initWithFont(type, text, font, fontSize, dimensions, hAlignment, vAlignment)) {
        // Autoreleased only once initialised; a label whose init fails was never handed out and is
        // deleted directly.
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}
}  // namespace

Label* Label::create() { return createAndInit<Label>(); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel(LabelType::TTF, text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    // Size::ZERO leaves the width free, so a maxLineWidth set afterwards becomes the wrap width.
    // Zero or less sets no limit.
    Label* label = createWithTTF(text, config.fontFilePath, config.fontSize, Size::ZERO, hAlignment);
    if (label && maxLineWidth > 0.0f) label->setMaxLineWidth(maxLineWidth);
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return makeLabel(LabelType::SYSTEM_FONT, text, font, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    updateContent();
    return true;
}

bool Label::initWithFont(LabelType type, const std::string& text, const std::string& font, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (fontSize <= 0.0f) {
        log("Label: font size %g is not positive, using 12", static_cast<double>(fontSize));
        fontSize = 12.0f;
    }
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    type_ = type;
    text_ = text;
    fontName_ = font;
    fontSize_ = fontSize;
    // Negative sides become 0, which updateContent reads as "take the measured size" for that
    // side.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    updateContent();
    return true;
}

void Label::setString(const std::string& text) {
    // Equal text returns early and saves a new measurement.
    if (text == text_) return;
    text_ = text;
    updateContent();
}

std::size_t Label::getStringLength() const { return utf8::length(text_); }

// Empty text counts as 0 lines whatever the layout would answer for it.
std::size_t Label::getStringNumLines() const { return text_.empty() ? 0 : getLines().size(); }

std::vector<FontMetrics::Line> Label::getLines() const {
    return FontMetrics::layoutLines(text_, fontName_, fontSize_, wrapWidth());
}

void Label::setTTFConfig(const TTFConfig& config) {
    type_ = LabelType::TTF;
    fontName_ = config.fontFilePath;
    // A size of zero or less keeps the present one, while the font file and type still change.
    if (config.fontSize > 0.0f) fontSize_ = config.fontSize;
    updateContent();
}

void Label::setSystemFontName(const std::string& font) {
    type_ = LabelType::SYSTEM_FONT;
    fontName_ = font;
    updateContent();
}

void Label::setSystemFontSize(float size) {
    // The type switches even when setFontSize then ignores a size that is not positive; in that
    // case nothing is measured again.
    type_ = LabelType::SYSTEM_FONT;
    setFontSize(size);
}

void Label::setFontSize(float size) {
    if (size <= 0.0f) return;
    fontSize_ = size;
    updateContent();
}

void Label::setFontName(const std::string& font) {
    fontName_ = font;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // The width given here takes precedence over maxLineWidth_, which is kept and applies again
    // once the width is back to 0.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    updateContent();
}

float Label::getLineHeight() const { return FontMetrics::lineHeight(fontName_, fontSize_); }

// A fixed width wins over the line limit: width 200 with limit 300 wraps at 200, and width 0 with
// limit 300 wraps at 300. With both 0 the answer is 0.
float Label::wrapWidth() const { return dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_; }

// Has to run after a change to the text, font, size or wrap limits, or the content size goes
// stale. Each side is decided on its own: dimensions 200 x 0 with text measured at 180 x 48 give a
// content size of 200 x 48.
void Label::updateContent() {
    Size measured = FontMetrics::measure(text_, fontName_, fontSize_, wrapWidth());
    measured_ = measured;
    // Records the font generation that goes with measured_, so the two belong together and are
    // copied together when cloning.
    measuredFonts_ = FontMetrics::fontGeneration();
    Size size(dimensions_.width > 0.0f ? dimensions_.width : measured.width,
              dimensions_.height > 0.0f ? dimensions_.height : measured.height);
    // The qualified call runs Node's own version, bypassing any override of setContentSize.
    Node::setContentSize(size);
}

Node* Label::cloneSelf() const { return copyExact(*this); }

// Copies the measurement along with the text and font, so a clone is not measured again; the
// copied flag is handed on to Node's constructor.
Label::Label(const Label& from, bool& copied)
    : Node(from, copied),
      text_(from.text_),
      fontName_(from.fontName_),
      fontSize_(from.fontSize_),
      textColor_(from.textColor_),
      dimensions_(from.dimensions_),
      maxLineWidth_(from.maxLineWidth_),
      type_(from.type_),
      hAlignment_(from.hAlignment_),
      vAlignment_(from.vAlignment_),
      measured_(from.measured_),
      measuredFonts_(from.measuredFonts_) {}

std::string Label::getDescription() const { return "Label"; }

}  // namespace engine
