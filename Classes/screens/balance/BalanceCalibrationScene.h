#pragma once
// The start of the balance calibration (screen state 35): the user lays the main
// controller on the table and asks for calibration mode; half a second later the
// controller's mode reply decides whether the four steps open.
#include "screens/RobotModeScreen.h"

namespace engine {
class Scene;
}

class BalanceCalibrationScene : public RobotModeScreen {
public:
    static constexpr const char* kLayout = "balance_1";
    static constexpr float kModeCheckDelay = 0.5f;
    static constexpr float kStepsTransition = 0.15f;
    static constexpr int kCalibrationMode = 3;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(BalanceCalibrationScene)

    bool init() override;
    void initUI();
    // The start button: calibration mode, then the check.
    void startCalibration();
    void backBtnClick();
    // The mode check, once, 0.5 s after the start button.
    void myupdate(float dt);
    void leave() override { backBtnClick(); }

private:
    engine::Node* m_root = nullptr;
};
