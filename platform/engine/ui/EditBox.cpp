/*
 * Runs editing sessions for text boxes: g_editing names the box that has the keyboard and editing_
 * marks the same fact on the box. openKeyboard starts a session after ending another box's, typing
 * and deleting work only inside one, and pressReturn and closeKeyboard both end it through
 * finishEditing. The flags are updated before the delegate is told, so a delegate that asks or
 * calls back sees the new state. As a delegate may also release the box, methods that go on after
 * a callback hold a reference.
 */
#include "engine/ui/EditBox.h"

#include "engine/Utf8.h"

namespace engine {
namespace ui {

namespace {
// The phone's one keyboard is open for this box.
EditBox* g_editing = nullptr;
}  // namespace

EditBox* EditBox::beingEdited() { return g_editing; }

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

EditBox::~EditBox() {
    // g_editing is a plain pointer that does not keep its box alive, so it must not outlast the
    // box.
    if (g_editing == this) g_editing = nullptr;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                              Scale9Sprite* disabled) {
    if (!Widget::init()) return false;
    background_ = normal ? normal : Scale9Sprite::create();
    pressedBackground_ = pressed;
    disabledBackground_ = disabled;
    // The backgrounds are stored first, so onSizeChanged can find them once the size is set.
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::setText(const std::string& text) { text_ = text; }

void EditBox::setFont(const std::string& fontName, int fontSize) {
    fontName_ = fontName;
    // A size of 0 or less keeps the previous size, though the name is still taken.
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
    // Comes after the base class has handled the tap; if a handler there disabled the box,
    // openKeyboard does nothing.
    openKeyboard();
}

void EditBox::openKeyboard() {
    // A second tap during an edit returns here, so the delegate does not hear of a new beginning.
    if (editing_ || !enabled_) return;
    RefPtr<EditBox> keep(this);
    // The keyboard moves to this box: the other one's edit ends first.
    if (g_editing) g_editing->closeKeyboard();
    // Ending the other edit runs its delegate, which may itself have opened the keyboard for this
    // box or a third one. That session stands.
    if (editing_ || g_editing) return;
    editing_ = true;
    g_editing = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::onExit() {
    // The keyboard goes with the box; its delegate, being torn down with the screen, hears nothing.
    if (g_editing == this) g_editing = nullptr;
    // With this cleared, a later closeKeyboard or pressReturn finds no edit and reports nothing.
    editing_ = false;
    Widget::onExit();
}

void EditBox::typeText(const std::string& text) {
    if (!editing_ || text.empty()) return;
    std::string updated = utf8::appendWithin(text_, text, maxLength_);
    // When the length limit leaves no room the text comes back the same, and no change is
    // reported.
    if (updated == text_) return;
    text_ = updated;
    textChanged();
}

void EditBox::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    // A character can take several bytes in UTF-8 (é takes two), so dropping only the last byte
    // could leave a broken one.
    utf8::popBack(text_);
    textChanged();
}

void EditBox::textChanged() {
    // The delegate receives a reference to text_, which lives inside the box, so the box has to
    // survive the call.
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

void EditBox::pressReturn() { finishEditing(true); }

void EditBox::closeKeyboard() { finishEditing(false); }

void EditBox::finishEditing(bool returnKey) {
    if (!editing_) return;
    // Cleared before the callbacks, so a delegate that closes the keyboard in reply returns at the
    // check above and the end is reported once.
    editing_ = false;
    if (g_editing == this) g_editing = nullptr;
    RefPtr<EditBox> keep(this);
    // A phone reports every end of an edit the same way, whatever closed the keyboard.
    if (delegate_) {
        delegate_->editBoxEditingDidEndWithAction(this, returnKey
                                                            ? EditBoxDelegate::EditBoxEndAction::RETURN
                                                            : EditBoxDelegate::EditBoxEndAction::UNKNOWN);
    }
    // delegate_ is read again before each call, because the previous callback may have cleared or
    // replaced it.
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::onSizeChanged() {
    Widget::onSizeChanged();
    for (Scale9Sprite* background :
         {background_.get(), pressedBackground_.get(), disabledBackground_.get()}) {
        // The pressed and disabled backgrounds are optional and may be null.
        if (!background) continue;
        background->setPreferredSize(contentSize_);
        background->setPosition(Vec2(contentSize_.width / 2.0f, contentSize_.height / 2.0f));
    }
}

std::string EditBox::getDescription() const { return "EditBox"; }

}  // namespace ui
}  // namespace engine
