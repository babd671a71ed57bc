#pragma once

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Ref;
class Scene;
}  // namespace engine

// The lesson level selection (scene state 20): eight level buttons in two rows; levels
// above the stored "lockLevel" are disabled under a lock, the others show their number
// and open the lesson at that level.
class ProgrammingChooseScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ProgrammingChooseScene)
    // The level layer under a title bar.
    static engine::Scene* createScene();

    static constexpr int kBackTag = 2;

    bool init() override;
    void createUIScene();
    void createLevel(int count);
    void menuButtonCallback(engine::Ref* sender);
    void levelButtonCallback(engine::Ref* sender, int level);
    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    virtual int getGameLevelnum() const { return m_gameLevelnum; }
    virtual void setGameLevelnum(int count) { m_gameLevelnum = count; }
    engine::Node* getLevelContainer() const { return m_levelContainer; }

private:
    engine::Node* m_levelContainer = nullptr;
    int m_gameLevelnum = 8;
};
