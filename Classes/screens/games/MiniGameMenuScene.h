#pragma once
// The mini-game menu (screen state 48): a strip of game entries dragged sideways that
// snaps to the nearest one, whose icon then plays a small looping animation. The centred
// bomb entry opens the bomb game over the menu; the bottle and the dice open nothing.
#include "engine/Scene.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
namespace ui {
class Widget;
}
}  // namespace engine

class MiniGameMenuScene : public engine::Scene {
public:
    static constexpr const char* kLayout = "miniGame/miniGameMenuLayer";
    static constexpr float kSnapSpeed = 1000.0f;
    enum Game { GameBottle = 1, GameDice = 2, GameBomb = 3 };

    static MiniGameMenuScene* createScene();
    ENGINE_CREATE_FUNC(MiniGameMenuScene)
    ~MiniGameMenuScene() override;

    bool init() override;
    void initResources();
    void onMenuTouchEvent(engine::Ref* sender, int type);
    void moveToFix();
    void setAllBtnInitial();
    void playMenuAction();
    void stopMenuAction();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* getStrip() const { return m_strip; }
    engine::ui::Widget* getSelected() const { return m_selected; }
    float getMaxX() const { return m_maxX; }
    float getMinX() const { return m_minX; }
    float getEntryWidth() const { return m_entryWidth; }
    bool isBusy() const { return m_busy; }
    // The entry index a strip position snaps to.
    static int snapIndex(float maxX, float x, float entryWidth);

private:
    bool m_built = false;
    engine::Node* m_panel = nullptr;
    engine::Node* m_strip = nullptr;
    float m_maxX = 0.0f;
    float m_entryWidth = 0.0f;
    int m_count = 0;
    float m_minX = 0.0f;
    engine::ui::Widget* m_selected = nullptr;
    bool m_busy = false;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
};
