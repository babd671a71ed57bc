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
class ActionInstant;
class Event;
class LayerColor;
class Sprite;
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
    void startInstructionRocker();
    void startInsRockerFreeSpeed();
    void startInstructionRockerEdit();
    void startInsRockerBalanceEdit();
    void startCustomJoystickLayer();
    void startCustomJoystickLayerTwo();
    void startInsSuvsCarEdit(std::vector<engine::Vec2> points);
    void startWirelessCarCustomJoystickLayer(std::vector<engine::Vec2> points);
    void startWirelessCarCustomJoystickLayerWTwo(std::vector<engine::Vec2> points);
    void startWirelessCarCustomJoystickLayerWThree(std::vector<engine::Vec2> points);
    void startWirelessCarControlGuide(std::vector<engine::Vec2> points);
    void startWirelessAutoCOnfigGuide(std::vector<engine::Vec2> points);

    using Start = void (AllInstructionScene::*)(std::vector<engine::Vec2>);
    // Shows a guide of the wireless car's screens once: when the integer setting `key` (1 when
    // absent) is 1, a new overlay runs `start` with the points, gets `closing` (may be null;
    // one reference is taken) and goes onto `parent` at `z`, and the setting becomes `next`.
    // Returns the overlay, or null when the guide was shown before; `closing` is then run
    // at once on `parent`, as the guide would have run it at its end.
    static AllInstructionScene* openOnce(const char* key, int next, Start start,
                                         std::vector<engine::Vec2> points, engine::Node* parent, int z,
                                         engine::ActionInstant* closing = nullptr);
    // ---- Steps ----
    void selectModeBookGuideAni1();
    void instructionRockerAni1();
    void instructionRockerAni2();
    void instructionRockerAni3();
    void instructionRockerEditAni1();
    void instructionRockerEditAni2();
    void insRockerEditBalanceAni2();
    void insCustomJoystickLayerAni1();
    void insCustomJoystickLayerAni2();
    void instructionSuvsCarEditAni1();
    void instructionSuvsCarEditAni2();
    void instructionSuvsCarEditAni3();
    void instructionSuvsCarEditAni4();
    void WirelessCarsCustomJoystickLayerAni1();
    void WirelessCarsCustomJoystickLayerAni2();
    void WirelessCarsCustomJoystickLayerAni3();
    void WirelessCarsCustomJoystickLayerAni4();
    void startWirelessCarControlGuideAni1();
    void startWirelessCarControlGuideAni2();
    void startWirelessCarControlGuideAni3();
    void startWirelessCarControlGuideAni4();
    void startWirelessCarControlGuideAni5();
    void startWirelessCarControlGuideAni6();
    void startWirelessCarControlGuideAni7();
    void startWirelessAutoCOnfigGuideAni1();

    // The first "#" of a text becomes a line break.
    static std::string withFirstBreak(std::string text);
    int getStepCount() const { return static_cast<int>(m_steps.size()); }
    bool getRotationToggle() const { return m_rotationToggle; }

    void SkipBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType eventType);

    // Run when the guide ends; the opener takes one reference for the overlay.
    engine::Action* closingAction = nullptr;

    engine::Node* getHolder() const { return m_holder; }
    int getStepCounter() const { return m_stepCounter; }

private:
    // Where a coach mark's pointer line runs from the ring and where its texts stand.
    struct Pointer {
        engine::Vec2 lineAnchor;
        engine::Vec2 midpoint;
        float rotation = 0.0f;
        engine::Vec2 direction;  // unit step from the ring to the end mark
        engine::Vec2 titleShift;
        engine::Vec2 titleAnchor;
        engine::Vec2 descriptionAnchor;
        engine::Vec2 descriptionShift;
        // A further shift by this share of the description's own width.
        float descriptionWidthShare = 0.0f;
    };
    // A wireless car step: the given point of the step counter, else 55 in from the
    // right-top corner; the texts left or right of the pointer.
    void wirelessStep(const char* image, bool rightward, const char* titleKey, const char* descriptionKey,
                      float descriptionWidthShare = 0.0f);
    void pointerMark(engine::Sprite* highlight, const Pointer& pointer, const std::string& title,
                     const std::string& description);
    // One step of the steering-wheel car guide.
    void suvsCarStep(const char* image, int point, const engine::Vec2& fallback, bool scaled,
                     const Pointer& pointer, const char* titleKey, const char* descriptionKey,
                     bool breakDescription);
    void startGuide(std::vector<Step> steps);
    void endGuide();
    // The standard coach mark on a placed highlight: ring, pointer line, end mark, title and
    // description, the pointer to the right of the highlight or (leftward) to its left.
    void coachMark(engine::Sprite* highlight, bool leftward, const std::string& title,
                   const std::string& description);
    static Pointer sidePointer(bool leftward);
    static engine::Sprite* guideSprite(const std::string& name);
    // A one-step coach mark 55 in from the top-right corner, pointer to the left.
    void cornerStep(const std::string& image, const char* titleKey, const char* descriptionKey);
    // The dialog demonstration of the editor guides: the free-motor form or the balance form.
    void editDialogDemo(bool freeForm);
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
