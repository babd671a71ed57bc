#pragma once
// The guide overlay: dims the screen, takes every touch and walks the user through a
// screen's controls one coach mark at a time. Any touch shows the next step; a touch
// after the last step, or on the skip text, ends the guide. The guides built so far:
// the book guide of product selection. Engine thread only.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Action;
class Event;
class LayerColor;
class Touch;
}  // namespace engine

class AllInstructionScene : public engine::Layer {
public:
    using Step = void (AllInstructionScene::*)();

    static constexpr std::uint8_t kDimOpacity = 216;
    // Screen rectangle of the binding button the key-binding guides point at; the editor
    // fills it when it lays out its buttons.
    static engine::Rect s_editBtnRect;

    ~AllInstructionScene() override;
    bool init() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    std::string getDescription() const override { return "AllInstructionScene"; }

    // ---- Guides ----
    void selectModeBookGuide(std::vector<engine::Vec2> points);
    // ---- Steps ----
    void selectModeBookGuideAni1();

    void SkipBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType eventType);

    // Run when the guide ends; the opener takes one reference for the overlay.
    engine::Action* closingAction = nullptr;

    engine::Node* getHolder() const { return m_holder; }
    int getStepCounter() const { return m_stepCounter; }

private:
    void startGuide(std::vector<Step> steps);
    void endGuide();
    // The standard coach mark with the pointer to the left of the highlight.
    void leftPointerStep(const std::string& image, int point, const char* titleKey,
                         const char* descriptionKey);

    bool m_rotationToggle = true;
    engine::LayerColor* m_shade = nullptr;
    engine::Layer* m_holder = nullptr;
    int m_stepCounter = 0;
    std::vector<Step> m_steps;
    std::vector<engine::Vec2> m_points;
};
