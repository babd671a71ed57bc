/*
 * Shows a text on a tappable button and opens a keypad to edit it. The button's click leads to
 * showKeyboard, which attaches a Keyboard to the host and hands it this field; text changes made
 * through setText or updateText reach the label and then the delegate. The delegate and the host
 * are plain pointers, so both must outlive their use here or be cleared.
 */
#include "app/ColorEdit.h"

#include <algorithm>

#include "app/BackKey.h"
#include "app/ColorEditDelegate.h"
#include "app/Keyboard.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
constexpr float kFontSize = 20.0f;
constexpr int kLabelZ = 2;

}  // namespace

ColorEdit* ColorEdit::create(const engine::Size& size, const std::string& pictureFile, engine::Node* host,
                             EditLocation location, EditType editType) {
    // The returned field is autoreleased, so the caller must add it to a parent or retain it.
    auto* field = new (std::nothrow) ColorEdit();
    if (field && field->myInit(size, pictureFile, host, location, editType)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool ColorEdit::myInit(const engine::Size& size, const std::string& pictureFile, engine::Node* host,
                       EditLocation location, EditType editType) {
    if (!engine::Layer::init()) return false;
    m_host = host;
    m_location = location;
    m_editType = editType;

    m_button = engine::ui::Button::create(pictureFile, pictureFile);
    m_button->setScale9Enabled(true);
    m_button->setContentSize(size);
    // A scroll view under the field must still scroll.
    m_button->setSwallowTouches(false);
    m_button->addClickEventListener([this](engine::Ref* sender) { showKeyboard(sender); });
    addChild(m_button);

    m_label = engine::Label::createWithTTF("", kFont, kFontSize);
    m_label->setTextColor(engine::Color4B::WHITE);
    addChild(m_label, kLabelZ);
    return true;
}

// The delegate is told even when the text is the same as before. A delegate that calls setText
// unconditionally from colorEditTextChanged would recurse without end.
void ColorEdit::setText(const std::string& text) {
    m_text = text;
    updateText();
}

void ColorEdit::updateText() {
    m_label->setString(m_text);
    if (m_delegate) m_delegate->colorEditTextChanged(this);
}

void ColorEdit::setLabelPosition(const engine::Vec2& position) { m_label->setPosition(position); }

void ColorEdit::showKeyboard(engine::Ref*) {
    // Looked up at each tap, so a field without a fixed host follows whatever scene it is in by
    // then; outside a scene there is no host and nothing opens.
    engine::Node* host = m_host ? m_host : static_cast<engine::Node*>(getScene());
    if (!m_enabled || !host) return;
    // One keypad per host, whichever field opened it.
    if (host->getChildByName(kKeyboardName)) return;
    auto* keyboard = engine::createAndInit<Keyboard>();
    if (!keyboard) return;
    keyboard->setColorEdit(this);
    // This name is what the check above finds, so a second keypad is refused for as long as this
    // one stays attached to the host.
    keyboard->setName(kKeyboardName);
    // Attached first: the keypad centres itself on the screen through its host's place.
    host->addChild(keyboard, getMaxZOrder(host) + 2);
    keyboard->initKeyboard();
    keyboard->moveAction(true);
    // The back key closes the keypad as its return key does; while it turns away it keeps
    // the key, so a second press closes nothing twice.
    backkey::closeWith(keyboard, [keyboard] {
        backkey::keep(keyboard);
        keyboard->moveAction(false);
    });
}

// Children at 0 and 5 give 5, which puts the keypad at 7; a host without children gives -1 and the
// keypad goes to 1.
int ColorEdit::getMaxZOrder(engine::Node* node) {
    int highest = -1;
    if (node) {
        for (engine::Node* child : node->getChildren()) highest = std::max(highest, child->getLocalZOrder());
    }
    engine::log("children's max zorder is %d", highest);
    return highest;
}

// The flag is kept besides the button's own touch state because showKeyboard is public and can be
// called without a click. A keypad that is already open stays open.
void ColorEdit::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_button != nullptr) m_button->setTouchEnabled(enabled);
}
