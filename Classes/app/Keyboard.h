#pragma once

#include "engine/Layer.h"

class ColorEdit;

namespace engine {
class Label;
class Node;
class Ref;
}  // namespace engine

// The on-screen number keypad of a `ColorEdit`, laid over the field's host. Keys come from
// the layout "coloredit/ColorEdit": the children of "Node_1" type their titles (tags 1, 2,
// ...); of "Node_2" the first types (tag 0), the others are function keys tagged from 10:
// 11 and 12 type, 13 closes, every other one deletes the last byte. A touch anywhere else
// closes the keypad.
class Keyboard : public engine::Layer {
public:
    static constexpr const char* kLayout = "coloredit/ColorEdit";
    static constexpr const char* kBigBackground = "coloredit/key_bigbg.png";
    static constexpr int kBigBackgroundTag = 101;
    static constexpr int kKeypadLabelTag = 102;
    static constexpr int kReturnTag = 13;
    static constexpr float kMoveTime = 0.35f;

    Keyboard() = default;
    ~Keyboard() override = default;

    bool init() override;
    void setColorEdit(ColorEdit* field) { m_field = field; }
    ColorEdit* getColorEdit() const { return m_field; }
    void initKeyboard();
    void addCallback();
    void onNumBtnCallback(engine::Ref* sender);
    void onFunBtnCallback(engine::Ref* sender);
    void updateText();
    void moveAction(bool open);

    engine::Node* getRoot() const { return m_root; }
    engine::Label* getKeypadLabel() const { return m_keypadLabel; }
    engine::Node* getPanel() const { return m_panel; }

private:
    // Flash, edit, then show and report.
    void press(engine::Node* key, bool typing);

    engine::Node* m_root = nullptr;
    engine::Label* m_keypadLabel = nullptr;
    ColorEdit* m_field = nullptr;  // not owned: the screen keeps the field while its keypad is open
    engine::Node* m_panel = nullptr;
};
