#pragma once
// The phone-number screen (state 24): a field for an eleven-character number; no
// sign-in is attached to it, and no menu leads here.
#include "engine/Layer.h"
#include "engine/ui/EditBox.h"

namespace engine {
class Scene;
}

class PhoneNumberLogin : public engine::Layer, public engine::ui::EditBoxDelegate {
public:
    static constexpr const char* kLayout = "load/phonelogin";
    static constexpr int kMaxDigits = 11;

    ENGINE_CREATE_FUNC(PhoneNumberLogin)
    static engine::Scene* createScene();

    bool init() override;

    void editBoxReturn(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;

    engine::ui::EditBox* getEditBox() const { return m_editBox; }

private:
    engine::ui::EditBox* m_editBox = nullptr;
};
