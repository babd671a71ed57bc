#pragma once
// State 4: the robot information screen, not built yet; it shows an under-development
// notice and leads back to the main menu.
#include "engine/Layer.h"

namespace engine {
class Ref;
class Scene;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class RobotInfoScene : public engine::Layer {
public:
    static constexpr const char* kNotice = "coming_soon";  // text key

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(RobotInfoScene)
    bool init() override;
    void backBtnClick(engine::Ref* sender, int event);

    engine::ui::Button* getBackButton() const { return m_back; }
    std::string getDescription() const override { return "RobotInfoScene"; }

private:
    engine::ui::Button* m_back = nullptr;
};
