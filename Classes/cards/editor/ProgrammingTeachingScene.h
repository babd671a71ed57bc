#pragma once

#include <string>

#include "cards/editor/CardEditorLayer.h"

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
class ProgrammingTeachingScene : public CardEditorLayer {
public:
    ENGINE_CREATE_FUNC(ProgrammingTeachingScene)
    // The lesson layer (tag 100) under its title bar "qvbaselayer".
    static engine::Scene* createScene();

    static constexpr int kLayerTag = 100;
    static constexpr int kPanelTag = 10001;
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
    void onClickRadioButton(engine::Ref* tabButton) override;
    void playClick(engine::Ref* sender);
    void showWatchTipLayer();
    void showHelp(bool first);
    void backBtnClick(engine::Ref* sender) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // The card indices of a tab for a model (the second when `second`).
    static std::vector<int> paletteOf(int tab, bool second);
    // After level `level` is solved: the stored highest open level becomes level + 1 unless
    // it is higher already.
    static void unlockNextLevel(int level);
    // Whether a statement text solves a level.
    static bool solves(int level, const std::string& statements);

    void setGuideStep(int step) override;

    int getLevel() const { return m_level; }
    BeginnerGuide* getGuide() const { return m_guide; }
    bool getIsRunWatch() const { return m_isRunWatch; }

private:
    std::vector<int> paletteOfTab(int tab) const override;
    const char* menuSound() const override { return "wirelwss_btn_click.wav"; }
    void buildButtons();
    void startGuide();
    void closePalette();
    void closeResults(engine::Node* results);
    void nextLevel();

    int m_level = 1;
    BeginnerGuide* m_guide = nullptr;
    bool m_isRunWatch = false;
};
