#pragma once
// The first-use tutorial over the path screen: a hand draws a wave; a tap shows the whole
// route with the robot, the hand presses play, pause and reset, then the tutorial closes.
// It sends nothing to the robot and is shown once ("TrajectPromptLayerAlready").
#include <utility>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Sprite;
class Touch;
namespace ui {
class Layout;
}
}  // namespace engine

class TrajectoryGameScene;

class TrajectPromptLayer : public engine::Layer {
public:
    using Segment = std::pair<engine::Vec2, engine::Vec2>;
    enum STEPS { StepDrawing = 0, StepRobot = 1 };

    static constexpr int kSegments = 97;
    static constexpr float kDrawTick = 0.025f;
    static constexpr float kRunTick = 0.05f;
    static constexpr float kTapPause = 0.2f;
    static constexpr float kTopBand = 104.0f;

    ENGINE_CREATE_FUNC(TrajectPromptLayer)

    bool init() override;
    void initHand();
    void initRoute();
    void InitRobot();
    void stepOne();
    void stepTwo();
    void setStep(STEPS step);
    float getRobotRotation(const engine::Vec2& from, const engine::Vec2& to) const;
    float getAngleCosRotation(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3) const;
    void updateOnce(float dt);
    // The animation tick.
    void tick(float dt);
    // A finger lifted at the point (world space).
    void tapUp(const engine::Vec2& point);
    // Closes the tutorial: the path screen's buttons hide, the layer goes.
    void close();
    // What the skip button (and the back key) does: close() 0.3 s later, once.
    void skipSoon();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    int getStep() const { return m_step; }
    int getProgress() const { return m_progress; }
    bool isPlaying() const { return m_playing; }
    const std::vector<Segment>& getRoute() const { return m_route; }
    engine::Node* getContainer() const { return m_container; }
    engine::Node* getSkipButton() const { return m_skip; }
    engine::Rect getTouchArea() const { return m_touchArea; }

private:
    TrajectoryGameScene* pathScreen() const;
    void addToContainer(engine::Node* node, const engine::Vec2& at, int zOrder, int tag);
    void runHand();

    int m_step = StepDrawing;
    engine::Node* m_container = nullptr;
    engine::Sprite* m_hand = nullptr;
    engine::Sprite* m_robot = nullptr;
    std::vector<Segment> m_route;
    bool m_playing = false;
    engine::Rect m_touchArea;
    engine::Node* m_label = nullptr;
    engine::Node* m_pauseImage = nullptr;
    engine::Node* m_resetImage = nullptr;
    engine::Node* m_skip = nullptr;
    int m_progress = 0;
    bool m_touchEnabled = true;
    engine::Vec2 m_pauseWorld;
    engine::Vec2 m_resetWorld;
};
