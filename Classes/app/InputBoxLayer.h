#pragma once

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Ref;
namespace ui {
class EditBox;
class Text;
}  // namespace ui
}  // namespace engine

// The modal one-line text dialog: a title, an edit box typed with the phone's keyboard, and
// Cancel and OK over a mask that swallows the screen below. Both buttons close the dialog
// until the screen gives them handlers of its own.
class InputBoxLayer : public engine::Layer {
public:
    using ButtonCallback = std::function<void(engine::Ref*, engine::ui::Widget::TouchEventType)>;

    static constexpr const char* kLayout = "Scene/PublicUI/inputBoxLayer";
    static constexpr int kMaxLength = 20;

    ENGINE_CREATE_FUNC(InputBoxLayer)

    InputBoxLayer() = default;
    ~InputBoxLayer() override = default;

    bool init() override;
    void initUI();

    void setTitleString(const std::string& text);
    void setInputString(const std::string& text);
    void setInputMaxLength(int length);
    std::string getInputString() const;
    // Called for every touch event of the button; an empty function is never called.
    void setCancelCallback(ButtonCallback callback);
    void setOKCallback(ButtonCallback callback);

    engine::ui::Text* getTitleText() const { return m_titleText; }
    engine::ui::EditBox* getEditBox() const { return m_editBox; }

private:
    void wireButton(const std::string& name, ButtonCallback InputBoxLayer::*callback);

    engine::ui::Text* m_titleText = nullptr;
    engine::ui::EditBox* m_editBox = nullptr;
    ButtonCallback m_cancelCallback;
    ButtonCallback m_okCallback;
};
