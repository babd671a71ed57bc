#pragma once
// The hub's language panel (also the layer of state 12): Chinese or English. A change
// stores the language, reloads the text table and hands over to the switch screen,
// which opens the main menu again so that every screen is rebuilt in the new language.
#include <string>
#include <vector>

#include "screens/settings/SettingsPanel.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class LanguageConfigScene : public SettingsPanel {
public:
    static constexpr float kSwitchDelay = 0.1f;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LanguageConfigScene)

    bool init() override;
    void initUI();
    void onEnter() override;
    void onExit() override;

    void englishcallback(engine::Ref* sender);
    void chinesecallback(engine::Ref* sender);
    // The list form of the choice; nothing shows it.
    void listInit();
    void listViewCallback(engine::Ref*, int) {}

    engine::ui::Button* getEnglishButton() const { return m_englishBtn; }
    engine::ui::Button* getChineseButton() const { return m_chineseBtn; }
    engine::Sprite* getEnglishMarker() const { return m_englishHook; }
    engine::Sprite* getChineseMarker() const { return m_chineseHook; }
    std::string getDescription() const override { return "LanguageConfigScene"; }

private:
    void markLanguage(bool english);
    // Stores the language and reloads the text table; false when it already was the language.
    bool changeLanguage(int language);
    // The switch screen after `delays` one-shot waits of kSwitchDelay, each started by the last.
    void switchAfter(int delays);
    static void replaceAfter(engine::Node* owner, int delays);

    engine::ui::Button* m_englishBtn = nullptr;
    engine::ui::Button* m_chineseBtn = nullptr;
    engine::Sprite* m_englishHook = nullptr;
    engine::Sprite* m_chineseHook = nullptr;
    engine::ui::ListView* m_listView = nullptr;
    std::vector<std::string> m_names;
};

// The black switch screen: "Switch" and a spinning picture for 1 to 2 seconds, then the
// main menu (the wireless car's control screen for that product line).
class LanguagePopMenu : public engine::Layer {
public:
    static constexpr float kDegreesPerSecond = 180.0f;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LanguagePopMenu)
    bool init() override;
    // d = (r mod 100) / 100 + 1 seconds for a pseudo-random r.
    static float spinSeconds(int r);

    engine::Sprite* getSpinner() const { return m_spinner; }
    float getSpinDuration() const { return m_duration; }
    std::string getDescription() const override { return "LanguagePopMenu"; }

private:
    engine::Sprite* m_spinner = nullptr;
    float m_duration = 0.0f;
};
