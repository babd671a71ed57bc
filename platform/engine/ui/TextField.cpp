/*
 * Keeps the stored text apart from the label that shows it: the text, colour and font setters
 * change their value, then updateLabel picks text, mask or placeholder and refits the widget.
 * Typing passes through insertText and deleteBackward, which act only between attachWithIME and
 * detachWithIME. Events are raised after the state and the label are up to date. The label is made
 * in init, so the font setters need init to have run.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace engine {
namespace ui {

TextField* TextField::create() { return createAndInit<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, int fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    field->setPlaceholder(placeholder);
    return field;
}

TextField::TextField() { ignoreSize_ = true; }

bool TextField::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont("", "", 20.0f);
    setTouchEnabled(true);
    updateLabel();
    return true;
}

void TextField::setString(const std::string& text) {
    // The limit cuts text only here and in insertText; changing the limit later leaves the stored
    // text alone. A negative limit counts as 0 and keeps nothing.
    text_ = maxLengthEnabled_ ? utf8::prefix(text, static_cast<std::size_t>(std::max(0, maxLength_))) : text;
    updateLabel();
}

std::size_t TextField::getStringLength() const { return utf8::length(text_); }

void TextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    updateLabel();
}

void TextField::setFontSize(int size) {
    label_->setFontSize(static_cast<float>(size));
    updateLabel();
}

void TextField::setFontName(const std::string& name) {
    label_->setFontName(name);
    updateLabel();
}

void TextField::attachWithIME() {
    if (attached_) return;
    attached_ = true;
    raise(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    attached_ = false;
    raise(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    if (!attached_ || text.empty()) return;
    // 0 is what is passed when the limit is off, so a limit that is on is raised to at least 1 to
    // stay distinct from it.
    std::string updated = utf8::appendWithin(text_, text, maxLengthEnabled_ ? std::max(1, maxLength_) : 0);
    if (updated == text_) return;
    text_ = updated;
    updateLabel();
    raise(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (!attached_ || text_.empty()) return;
    utf8::popBack(text_);
    updateLabel();
    raise(EventType::DELETE_BACKWARD);
}

void TextField::notifyEnded() {
    // The ENDED and click handlers run before the attachment and may drop the last other reference
    // to the field.
    RefPtr<TextField> keep(this);
    Widget::notifyEnded();
    attachWithIME();
}

void TextField::updateLabel() {
    if (!label_) return;
    if (text_.empty()) {
        label_->setString(placeholder_);
        label_->setTextColor(placeholderColor_);
    } else if (passwordEnabled_) {
        std::string masked;
        // One mask text per character, not per byte: three characters with the style "*" show as
        // "***".
        for (std::size_t i = utf8::length(text_); i > 0; --i) masked += passwordStyle_;
        label_->setString(masked);
        label_->setTextColor(textColor_);
    } else {
        label_->setString(text_);
        label_->setTextColor(textColor_);
    }
    updateContentSizeWithRendererSize();
}

void TextField::onSizeChanged() {
    Widget::onSizeChanged();
    if (label_) label_->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
}

void TextField::raise(EventType type) {
    if (!fieldCallback_) return;
    TextFieldCallback callback = fieldCallback_;
    callback(this, type);
}

std::string TextField::getDescription() const { return "TextField"; }

}  // namespace ui
}  // namespace engine
