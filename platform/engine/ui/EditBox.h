#pragma once
// A text box edited with the phone's keyboard: size, nine-slice background,
// font, colours, placeholder, maximum length (characters), return key type
// and input mode as the screens set them. A tap opens the keyboard; while it
// is open the box shows its field with a caret after the text. The phone has
// one keyboard: opening it for one box ends the edit of another, and a box
// that leaves the screen closes it. The stand-in has no keyboard, so its
// users play its part (tests, the desktop's window and scripts): typeText and
// deleteBackward while editing, pressReturn or closeKeyboard to finish. The
// delegate hears what a phone tells it, in this order: began when the keyboard
// opens, changed after each edit, and when the edit ends (by the return key or
// by the keyboard closing) ended with its action, ended, then returned.
#include <string>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class EditBox;

class EditBoxDelegate {
public:
    enum class EditBoxEndAction { UNKNOWN, TAB_TO_NEXT, TAB_TO_PREVIOUS, RETURN };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox* editBox) = 0;
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction) {}
};

class EditBox : public Widget {
public:
    enum class KeyboardReturnType { DEFAULT = 0, DONE = 1, SEND = 2, SEARCH = 3, GO = 4, NEXT = 5 };
    enum class InputMode {
        ANY = 0,
        EMAIL_ADDRESS = 1,
        NUMERIC = 2,
        PHONE_NUMBER = 3,
        URL = 4,
        DECIMAL = 5,
        SINGLE_LINE = 6,
    };
    enum class InputFlag {
        PASSWORD = 0,
        SENSITIVE = 1,
        INITIAL_CAPS_WORD = 2,
        INITIAL_CAPS_SENTENCE = 3,
        INITIAL_CAPS_ALL_CHARACTERS = 4,
        LOWERCASE_ALL_CHARACTERS = 5,
    };

    // The background may be null (no picture); the box takes it over.
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground,
                           Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    static EditBox* create(const Size& size, const std::string& normalImage,
                           TextureResType texType = TextureResType::LOCAL);

    EditBox();
    ~EditBox() override;
    bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                         Scale9Sprite* disabled);

    // Shown as given (the maximum length limits typing only).
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }

    void setFont(const std::string& fontName, int fontSize);
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    void setFontSize(int fontSize);
    int getFontSize() const { return fontSize_; }
    void setFontColor(const Color3B& color) { fontColor_ = Color4B(color); }
    void setFontColor(const Color4B& color) { fontColor_ = color; }
    const Color4B& getFontColor() const { return fontColor_; }

    void setPlaceholder(const std::string& text);
    const std::string& getPlaceholder() const { return placeholder_; }
    void setPlaceholderFont(const std::string& fontName, int fontSize);
    void setPlaceholderFontName(const std::string& fontName) { placeholderFontName_ = fontName; }
    const std::string& getPlaceholderFontName() const { return placeholderFontName_; }
    void setPlaceholderFontSize(int fontSize) { placeholderFontSize_ = fontSize; }
    int getPlaceholderFontSize() const { return placeholderFontSize_; }
    void setPlaceholderFontColor(const Color3B& color) { placeholderColor_ = Color4B(color); }
    void setPlaceholderFontColor(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& getPlaceholderFontColor() const { return placeholderColor_; }

    // Characters; 0 or less means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { alignment_ = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }

    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }

    Scale9Sprite* getBackgroundSprite() const { return background_.get(); }

    // The keyboard.
    // The box the keyboard is open for; null when it is closed.
    static EditBox* beingEdited();
    void openKeyboard();
    bool isEditing() const { return editing_; }
    void typeText(const std::string& text);
    void deleteBackward();
    void pressReturn();
    void closeKeyboard();

    std::string getDescription() const override;
    std::string getDebugText() const override { return text_; }

    void onExit() override;

protected:
    void notifyEnded() override;
    void onSizeChanged() override;

private:
    using Widget::init;
    void finishEditing(bool returnKey);
    void textChanged();

    RefPtr<Scale9Sprite> background_;
    RefPtr<Scale9Sprite> pressedBackground_;
    RefPtr<Scale9Sprite> disabledBackground_;
    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    std::string placeholderFontName_;
    int fontSize_ = 20;
    int placeholderFontSize_ = 20;
    Color4B fontColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B::GRAY;
    int maxLength_ = -1;
    InputMode inputMode_ = InputMode::ANY;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    EditBoxDelegate* delegate_ = nullptr;  // not owned
    bool editing_ = false;
};

}  // namespace ui
}  // namespace engine
