#pragma once
// The first-run tutorial: a dimming layer over the main menu that walks a new user
// through it in four stages, one per tap (three pointers at the top corners, then a
// hand that shows the pages swipe). Leaving the scene by any road stores "instruction"
// = true, so it shows once. On the first run it also starts the app-update check.
// Engine thread only.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class LayerColor;
class Scene;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

class NoviceInstructionScene : public engine::Layer {
public:
    static constexpr std::uint8_t kDimOpacity = 216;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(NoviceInstructionScene)

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "NoviceInstructionScene"; }

    engine::Node* createNode(int step, std::string layoutFile);
    engine::Node* createCenter(std::string layoutFile);
    void SkipBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType touchEventType);

    engine::LayerColor* getShade() const { return m_shade; }
    bool stepShown(int step) const { return step == 1 ? m_step1 : step == 2 ? m_step2 : m_step3; }
    bool centreStarted() const { return m_centreStarted; }
    engine::Node* getCentre() const { return m_centre; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void addStep(int step, const char* layoutFile);
    void markShown(int step);
    void close();

    engine::LayerColor* m_shade = nullptr;
    engine::ui::Button* m_whiteCircle = nullptr;
    engine::Node* m_centre = nullptr;
    bool m_step1 = false;
    bool m_step2 = false;
    bool m_step3 = false;
    bool m_centreStarted = false;
    bool m_circleMade = false;
};
