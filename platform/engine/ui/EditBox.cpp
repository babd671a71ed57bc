#include "engine/ui/EditBox.h"

#include "engine/Utf8.h"

namespace engine {
namespace ui {

EditBox* EditBox::create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground,
                         Scale9Sprite* disabledBackground) {
    EditBox* box = new EditBox();
    if (box->initWithSizeAndBackgroundSprite(size, normalBackground, pressedBackground, disabledBackground)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& normalImage, TextureResType texType) {
    Scale9Sprite* background = Scale9Sprite::create();
    loadRenderer(background, normalImage, texType);
    return create(size, background);
}

EditBox::EditBox() { ignoreSize_ = false; }

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                              Scale9Sprite* disabled) {
    if (!Widget::init()) return false;
    background_ = normal ? normal : Scale9Sprite::create();
    pressedBackground_ = pressed;
    disabledBackground_ = disabled;
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::setText(const std::string& text) { text_ = text; }

void EditBox::setFont(const std::string& fontName, int fontSize) {
    fontName_ = fontName;
    if (fontSize > 0) fontSize_ = fontSize;
}

void EditBox::setFontName(const std::string& fontName) { fontName_ = fontName; }

void EditBox::setFontSize(int fontSize) {
    if (fontSize > 0) fontSize_ = fontSize;
}

void EditBox::setPlaceholder(const std::string& text) { placeholder_ = text; }

void EditBox::setPlaceholderFont(const std::string& fontName, int fontSize) {
    placeholderFontName_ = fontName;
    if (fontSize > 0) placeholderFontSize_ = fontSize;
}

void EditBox::notifyEnded() {
    RefPtr<EditBox> keep(this);
    Widget::notifyEnded();
    openKeyboard();
}

void EditBox::openKeyboard() {
    if (editing_ || !enabled_) return;
    editing_ = true;
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text) {
    if (!editing_ || text.empty()) return;
    std::string updated = utf8::appendWithin(text_, text, maxLength_);
    if (updated == text_) return;
    text_ = updated;
    textChanged();
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    utf8::popBack(text_);
    textChanged();
}

void EditBox::textChanged() {
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::pressReturn() { finishEditing(true); }

void EditBox::closeKeyboard() { finishEditing(false); }

void EditBox::finishEditing(bool returnKey) {
    if (!editing_) return;
    editing_ = false;
    RefPtr<EditBox> keep(this);
    if (!delegate_) return;
    if (returnKey) delegate_->editBoxReturn(this);
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) {
        delegate_->editBoxEditingDidEndWithAction(this, returnKey
                                                            ? EditBoxDelegate::EditBoxEndAction::RETURN
                                                            : EditBoxDelegate::EditBoxEndAction::UNKNOWN);
    }
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* background :
         {background_.get(), pressedBackground_.get(), disabledBackground_.get()}) {
        if (!background) continue;
        background->setPreferredSize(contentSize_);
        background->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
}

std::string EditBox::getDescription() const { return "EditBox"; }

}  // namespace ui
}  // namespace engine
