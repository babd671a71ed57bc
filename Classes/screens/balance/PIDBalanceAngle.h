#pragma once
// The balance angle of the self-balancing robot (screen state 40): five preset angles in a
// horizontal row; the one the controller reported is shown chosen, a tap chooses and sends
// another.
#include "screens/RobotModeScreen.h"

namespace engine {
class Scene;
namespace ui {
class ScrollView;
}
}  // namespace engine

class PIDBalanceAngle : public RobotModeScreen {
public:
    static constexpr const char* kLayout = "PIDAngleLayer";

    // The item shown chosen for a balance angle in hundredths of a degree.
    static int indexForAngle(long angle);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(PIDBalanceAngle)

    bool init() override;
    void initUI();
    void initScrollViewPositon();
    void backBtnClick();
    void leave() override { backBtnClick(); }
    void onExit() override;

    engine::ui::ScrollView* getRow() const { return m_row; }

private:
    engine::ui::ScrollView* m_row = nullptr;
};
