#pragma once

#include <string>

#include "control/records/JoystickData.h"
#include "engine/Layer.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

// The key-binding editor over the classic remote control: one button per action code of the
// robot mode's binding list; a tap opens the choice box; closing stores the list.
class JoystickEditLayer : public engine::Layer {
public:
    static constexpr int kBalanceButtons = 4;
    static constexpr int kMotorButtons = 8;

    static JoystickEditLayer* create(int controlType);
    JoystickEditLayer() = default;

    bool init() override { return engine::Layer::init(); }
    virtual bool init(int controlType);
    void onExit() override;
    std::string getDescription() const override { return "JoystickEditLayer"; }

    virtual int getControlType() const { return m_controlType; }
    virtual void setControlType(int type) { m_controlType = type; }

    void saveData();
    void resetData();
    // The lists the button tags make up now.
    JoystickData::ControlList listsFromButtons() const;

    static std::string getBtnStringA(int code);
    static std::string getBtnStringB(int code);
    static std::string getTxString(int direction);
    // The settings key of the first-use guide of a control type (with its final byte 0x10);
    // empty for a type without a guide.
    static std::string guideKey(int controlType);

    engine::Node* getRootNode() const { return m_rootNode; }
    engine::ui::Button* bindingButton(int number) const;

private:
    int buttonCount() const { return m_controlType == 0 ? kBalanceButtons : kMotorButtons; }
    void showCode(engine::ui::Button* button, int code);
    void chooseFor(engine::ui::Button* button, int number);
    void applyOrientation();

    engine::Node* m_rootNode = nullptr;
    int m_controlType = 0;
};
