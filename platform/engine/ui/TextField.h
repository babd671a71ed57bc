#pragma once
// A one-line text input widget with a placeholder shown while it is empty.
// A tap attaches it to the keyboard (ATTACH_WITH_IME); the stand-in has no
// keyboard, so typing comes through insertText and deleteBackward, as the
// phone's keyboard would deliver it. The maximum length counts characters.
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class TextField : public Widget {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using TextFieldCallback = std::function<void(Ref*, EventType)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, int fontSize);

    TextField();
    ~TextField() override = default;
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    std::size_t getStringLength() const;
    void setPlaceholder(const std::string& placeholder);
    const std::string& getPlaceholder() const { return placeholder_; }
    void setPlaceholderColor(const Color4B& color) {
        placeholderColor_ = color;
        updateLabel();
    }
    const Color4B& getPlaceholderColor() const { return placeholderColor_; }
    void setTextColor(const Color4B& color) {
        textColor_ = color;
        updateLabel();
    }
    const Color4B& getTextColor() const { return textColor_; }
    void setFontSize(int size);
    int getFontSize() const { return static_cast<int>(label_->getFontSize()); }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return label_->getFontName(); }

    void setMaxLengthEnabled(bool enabled) { maxLengthEnabled_ = enabled; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }
    void setPasswordEnabled(bool enabled) {
        passwordEnabled_ = enabled;
        updateLabel();
    }
    bool isPasswordEnabled() const { return passwordEnabled_; }
    void setPasswordStyleText(const std::string& style) {
        passwordStyle_ = style;
        updateLabel();
    }

    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return attached_; }
    // What the keyboard delivers while attached; ignored otherwise.
    void insertText(const std::string& text);
    void deleteBackward();

    void addEventListener(const TextFieldCallback& callback) { fieldCallback_ = callback; }

    // The text shown: the text (masked for passwords) or the placeholder.
    Label* getRenderer() override { return label_.get(); }
    Size getNaturalSize() const override { return label_->getContentSize(); }

    std::string getDescription() const override;
    std::string getDebugText() const override { return text_; }

protected:
    void notifyEnded() override;
    void onSizeChanged() override;

private:
    void updateLabel();
    void raise(EventType type);

    RefPtr<Label> label_;
    std::string text_;
    std::string placeholder_;
    std::string passwordStyle_ = "*";
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B::GRAY;
    int maxLength_ = 10;
    bool maxLengthEnabled_ = false;
    bool passwordEnabled_ = false;
    bool attached_ = false;
    TextFieldCallback fieldCallback_;
};

}  // namespace ui
}  // namespace engine
