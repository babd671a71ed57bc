/*
 * Wraps an inner label and keeps the widget's size and the label's in step. Setters for text, font
 * and text area change the label, then call labelChanged to measure it again. In the other
 * direction, onSizeChanged centres the label and, when the widget's size is fixed, hands that size
 * to the label as its wrapping box.
 */
#include "engine/ui/Text.h"

namespace engine {
namespace ui {

namespace {
// Compares the last four characters without regard to case, so "Title.TTF" counts, and ".ttc" does
// as well.
bool isFontFile(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return tail == ".ttf" || tail == ".otf" || tail == ".ttc";
}
}  // namespace

Text* Text::create() { return createAndInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createAndInit<Text>(text, fontName, fontSize);
}

Text::Text() { ignoreSize_ = true; }

bool Text::init() { return init("", "", 10.0f); }

bool Text::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    // The label starts with an unnamed system font because setFontName needs it to exist; that
    // call then settles the font and type_.
    label_ = Label::createWithSystemFont(text, "", fontSize);
    setFontName(fontName);
    labelChanged();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == label_->getString()) return;
    label_->setString(text);
    labelChanged();
}

void Text::setFontName(const std::string& name) {
    if (isFontFile(name)) {
        type_ = Type::TTF;
        // The new configuration carries the label's current size over.
        label_->setTTFConfig(TTFConfig(name, label_->getFontSize()));
    } else {
        type_ = Type::SYSTEM;
        label_->setSystemFontName(name);
    }
    labelChanged();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    labelChanged();
}

void Text::setTextAreaSize(const Size& size) {
    textAreaSize_ = size;
    label_->setDimensions(size.width, size.height);
    labelChanged();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == ignoreSize_) return;
    // Back to the text area's own wrapping when the size follows the text.
    if (ignore) label_->setDimensions(textAreaSize_.width, textAreaSize_.height);
    Widget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    Widget::onSizeChanged();
    if (!label_) return;
    // When the size follows the text this is skipped, or the label would be wrapped to a size
    // measured from itself.
    if (!ignoreSize_) label_->setDimensions(contentSize_.width, contentSize_.height);
    label_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

void Text::labelChanged() { updateContentSizeWithRendererSize(); }

Node* Text::cloneSelf() const { return copyExact(*this); }

Text::Text(const Text& from, bool& copied)
    : Widget(from, copied), textAreaSize_(from.textAreaSize_), type_(from.type_) {
    // The label is copied if the base part succeeded, and the flag then carries the result back.
    if (copied) copied = copyPart(label_, *from.label_);
}

std::string Text::getDescription() const { return "Label"; }

}  // namespace ui
}  // namespace engine
