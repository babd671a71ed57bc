#pragma once

#include <string>

#include "cards/CardScene.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

class BeginnerGuide;

namespace engine {
class Event;
class LayerColor;
class MenuItemToggle;
class Ref;
class Scene;
class Touch;
namespace ui {
class ListView;
}  // namespace ui
}  // namespace engine

// The expected statement text of lesson levels 1-8 (entry level - 1).
extern const char* const valueSentence[8];

// A lesson (scene state 21): the card editor in lesson form. The user builds a card
// program under the start card; the play button compares its lesson-mode statement text
// with the level's expected text byte for byte. A match unlocks the next level, runs the
// program on the robot and offers the next level; anything else shows the failure panel.
class ProgrammingTeachingScene : public engine::Layer, public CardScene {
public:
    ENGINE_CREATE_FUNC(ProgrammingTeachingScene)
    // The lesson layer (tag 100) under its title bar "qvbaselayer".
    static engine::Scene* createScene();

    static constexpr int kLayerTag = 100;
    static constexpr int kPanelTag = 10001;
    static constexpr int kRecycleTag = 1001;
    static constexpr int kWatchActionTag = 1001;
    static constexpr int kGuideLevel = -1000;
    static constexpr int kLastLevel = 8;
    static constexpr float kWatchSeconds = 5.0f;

    ~ProgrammingTeachingScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Starts level n (1-8, or the guide level).
    void initByLevel(int level);
    void initTextLang();
    void listInit() override;
    void onClickRadioButton(engine::Ref* tabButton);
    void showMenuList(engine::Ref* sender);
    void playClick(engine::Ref* sender);
    void showWatchTipLayer();
    void showHelp(bool first);
    void backBtnClick(engine::Ref* sender);
    void onKeyPressed(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // The card indices of a tab for a model (the second when `second`).
    static std::vector<int> paletteOf(int tab, bool second);
    // After level `level` is solved: the stored highest open level becomes level + 1 unless
    // it is higher already.
    static void unlockNextLevel(int level);
    // Whether a statement text solves a level.
    static bool solves(int level, const std::string& statements);

    // What the card controller asks of the current card screen.
    engine::Node* getCardCanvas() const override { return m_canvas; }
    engine::Node* getRootLayout() const override { return m_rootNode; }
    engine::Rect getDeleteZoneBox() const override;
    bool isDeleteZoneShown() const override { return m_isDeleteZoneShown; }
    void showLayerColor(bool show) override;
    void unlockPlayToggle() override;
    void setGuideStep(int step) override;

    int getLevel() const { return m_level; }
    BeginnerGuide* getGuide() const { return m_guide; }
    engine::MenuItemToggle* getPlayToggle() const { return m_playToggle; }
    engine::ui::ListView* getCategoryList() const { return m_categoryList; }
    int getCurTab() const { return m_curTab; }
    bool getIsRunWatch() const { return m_isRunWatch; }

private:
    void buildDeleteZone();
    void buildButtons();
    void startGuide();
    void closePalette();
    void closeResults(engine::Node* results);
    void nextLevel();

    int m_level = 1;
    engine::Node* m_canvas = nullptr;
    engine::Node* m_rootNode = nullptr;
    BeginnerGuide* m_guide = nullptr;
    engine::ui::ListView* m_categoryList = nullptr;
    bool m_isMenuShown = true;
    engine::LayerColor* m_deleteZone = nullptr;
    bool m_isDeleteZoneShown = false;
    engine::MenuItemToggle* m_playToggle = nullptr;
    int m_curTab = -1;
    bool m_isRunWatch = false;
};
