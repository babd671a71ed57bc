#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

class ColorEditDelegate;

namespace engine {
class Label;
class Node;
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// A text field typed with the app's own number keypad instead of the phone's keyboard: a
// button showing the text that opens a `Keyboard` over the host node when tapped.
class ColorEdit : public engine::Layer {
public:
    // How the keypad comes on screen: 1 pushes the running scene up, 2 turns and fades the
    // keys in, 3 also drops a big background showing the text from the top edge.
    enum EditLocation : int { LocationPushScene = 1, LocationKeysOnly = 2, LocationWithBackground = 3 };
    // Kept as given; nothing reads it.
    enum EditType : int { EditNumber = 1 };

    static constexpr const char* kKeyboardName = "MyColorEdit";
    static constexpr int kDefaultMaxLength = 10;

    // A null host: the keypad opens on the scene the field is shown in (a field on a moving,
    // zoomed card must not carry its keypad along).
    static ColorEdit* create(const engine::Size& size, const std::string& pictureFile, engine::Node* host,
                             EditLocation location, EditType editType);

    ColorEdit() = default;
    ~ColorEdit() override = default;

    bool myInit(const engine::Size& size, const std::string& pictureFile, engine::Node* host,
                EditLocation location, EditType editType);

    // Shows the text and reports it to the delegate.
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void updateText();
    void setLabelPosition(const engine::Vec2& position);

    virtual bool getEnabled() const { return m_enabled; }
    // A disabled field's button takes no touches either.
    virtual void setEnabled(bool enabled);
    // In bytes of the UTF-8 text.
    virtual int getMaxLength() const { return m_maxLength; }
    virtual void setMaxLength(int length) { m_maxLength = length; }
    virtual ColorEditDelegate* getDelegate() const { return m_delegate; }
    virtual void setDelegate(ColorEditDelegate* delegate) { m_delegate = delegate; }

    // The button's click: opens the keypad unless the field is disabled or the host already
    // shows a keypad.
    void showKeyboard(engine::Ref* sender);
    // Highest local z-order of the node's children, -1 without children.
    static int getMaxZOrder(engine::Node* node);

    EditLocation getLocation() const { return m_location; }
    EditType getEditType() const { return m_editType; }
    engine::Node* getHost() const { return m_host; }
    engine::Label* getLabel() const { return m_label; }
    engine::ui::Button* getButton() const { return m_button; }

    // The keypad's edits.
    std::string& text() { return m_text; }

private:
    bool m_enabled = true;
    int m_maxLength = kDefaultMaxLength;
    ColorEditDelegate* m_delegate = nullptr;  // not owned
    EditType m_editType = EditNumber;
    EditLocation m_location = LocationWithBackground;
    std::string m_text;
    engine::Node* m_host = nullptr;  // not owned
    engine::Label* m_label = nullptr;
    engine::ui::Button* m_button = nullptr;
};
