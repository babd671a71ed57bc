#pragma once
// The main controller's custom joystick (state 46): controls placed on two grids drive the
// robot's motors and servos; the edit button lets the user arrange them and the complete
// button saves the arrangement to customJoystick.json.
#include "control/CustomJoystickEditor.h"

namespace engine {
class Scene;
}

class CustomJoystickLayer : public CustomJoystickEditor {
public:
    static constexpr const char* kFileName = "customJoystick.json";
    static constexpr const char* kLayout = "Scene/CustomPonentScene/CustomeJoystickLayer";
    static constexpr const char* kGuideKey = "customJoystick_guide";
    static constexpr const char* kLockKey = "updateui";

    static engine::Scene* createScene();
    static CustomJoystickLayer* create();
    CustomJoystickLayer();
    bool init() override;
    void onExit() override;

    void resetUIPos();
    void showGuideLayer();
    void resetCpmponent() {}

    engine::ui::Button* getReturnButton() const { return mReturnButton; }
    engine::ui::Button* getHelpButton() const { return mHelpButton; }

private:
    void editPressed();
    void completePressed();
    void returnPressed();
    // Leaving, editing and the guide wait while a motor or servo is held.
    void lockButtons();

    engine::ui::Button* mReturnButton = nullptr;
    engine::ui::Button* mHelpButton = nullptr;
};
