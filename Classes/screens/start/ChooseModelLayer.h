#pragma once
// A modal overlay asking which model was built, the robot or the rover; the choice sets
// the robot mode, goes to the controller and opens the main menu.
#include "engine/Layer.h"

namespace engine {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class ChooseModelLayer : public engine::Layer {
public:
    static constexpr int kNormalLook = 1;
    static constexpr int kPressedLook = 2;

    ENGINE_CREATE_FUNC(ChooseModelLayer)
    bool init() override;
    void initUI();
    void btnTouchEvent(engine::Ref* sender, int event);
    void changeModel(int mode);

    // Tile 1 the robot, tile 2 the rover.
    engine::ui::Button* getTile(int tag) const;
    std::string getDescription() const override { return "ChooseModelLayer"; }

private:
    engine::Node* m_panel = nullptr;
};
