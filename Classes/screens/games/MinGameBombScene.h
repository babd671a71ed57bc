#pragma once
// The bomb mini-game: the user drags a burning match to the start of the bomb's fuse;
// then a flame runs along the fuse one point every 0.2 s while the unburnt part stays
// drawn. It sends nothing to the robot.
#include <vector>

#include "engine/Scene.h"

namespace engine {
class DrawNode;
class EventListenerTouchOneByOne;
class Event;
class ParticleSystem;
class Touch;
}  // namespace engine

class MinGameBombScene : public engine::Scene {
public:
    static constexpr const char* kLayout = "miniGame/miniGameBombLayer";
    static constexpr float kBurnTick = 0.2f;
    static constexpr float kFuseRadius = 5.0f;

    static MinGameBombScene* createScene();
    ENGINE_CREATE_FUNC(MinGameBombScene)

    bool init() override;
    void initResources();
    bool isFire();
    void startPlay();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* getMatch() const { return m_match; }
    const std::vector<engine::Vec2>& getFusePoints() const { return m_points; }
    int getBurnIndex() const { return m_burnIndex; }
    engine::DrawNode* getDrawNode() const { return m_draw; }
    engine::ParticleSystem* getFlame() const { return m_flame; }
    bool isBurning() const { return m_burning; }

private:
    void drawFuseFrom(int first);
    void burnTick(float dt);

    bool m_built = false;
    engine::Node* m_match = nullptr;
    engine::Vec2 m_home;
    std::vector<engine::Vec2> m_points;
    int m_burnIndex = 0;
    engine::DrawNode* m_draw = nullptr;
    engine::ParticleSystem* m_flame = nullptr;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
    bool m_burning = false;
    bool m_leaving = false;
};
