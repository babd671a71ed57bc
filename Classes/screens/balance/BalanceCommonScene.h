#pragma once
// The four steps of the balance calibration, one after another in one scene: in each the
// user turns the main controller into a resting position and asks it to measure; its
// result ("correctionSix") fails the step, moves on, completes or measures step 4 again.
#include <cstdint>

#include "screens/RobotModeScreen.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

class BalanceCommonScene : public RobotModeScreen {
public:
    static constexpr float kWaitTipTime = 5.0f;
    static constexpr int kRequestByte = 202;
    enum Result : std::int32_t { ResultFailed = 1, ResultDone = 2, ResultAgain = 0 };

    struct StepLayout {
        const char* layout;
        const char* instruction;
        const char* textKey;
        const char* following[2];
    };
    // Steps 1 to 4.
    static const StepLayout& stepLayout(int step);

    static engine::Scene* createScene(int step);
    static BalanceCommonScene* create(int step);

    // Builds the step (the frame only for step 1); called again to show the next step.
    virtual bool initWithStep(int step);
    void initUI(int step);
    void clickCalibration(int step);
    void popWaitTip();
    // The 5-s wait-tip timer.
    void myupdate(float dt);
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    // The result as the link delivers it: bytes 4 to 7 of the frame, little-endian.
    void takeResult(std::int32_t result);
    void backBtnClick();
    void leave() override { backBtnClick(); }

    void onEnter() override;
    void onExit() override;

    int getStep() const { return m_step; }
    engine::ui::Button* getCalibrateButton() const { return m_calibrateButton; }
    PopMenu* getWaitTip() const { return m_waitTip; }

private:
    void removeWaitTip();
    void showResultDialog(const char* key, std::function<void()> onConfirm);

    int m_step = 0;
    engine::EventListenerCustom* m_listener = nullptr;
    PopMenu* m_waitTip = nullptr;
    engine::Node* m_stepContainer = nullptr;
    engine::ui::Button* m_calibrateButton = nullptr;
};
