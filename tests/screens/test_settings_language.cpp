// The language panel and the switch screen: the text table is reloaded, the switch
// screen shows after 0.1 s (English) or 0.2 s (Chinese), spins 1 to 2 s and opens the
// main menu again; config.json keeps the new language.
#include "SettingsTestKit.h"

#include "engine/ActionManager.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "screens/root/ScreenTable.h"
#include "screens/settings/ConfigScene.h"
#include "screens/settings/LanguageConfigScene.h"

namespace {

using settingstest::SettingsTest;

// Names both screens on which a language switch can end: "main" normally and "car" for the
// wireless car.
class LanguagePanelTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        registerNamedScreen(StateMainScene, "main");
        registerNamedScreen(StateWirelessCarControlLayer, "car");
    }
    // Starts from the Chinese table, as a phone set to Chinese would.
    LanguageConfigScene* showChinese() {
        // The stored language and the loaded texts are separate, and both must be Chinese before
        // the panel is created, or its marking and its texts would disagree.
        config()->setLanguageType(LanguageChinese);
        CultrureService::getInstance()->init("skin001/ch/data.xml");
        return show(LanguageConfigScene::create());
    }
};

TEST_F(LanguagePanelTest, EnteringMarksTheCurrentLanguage) {
    config()->setLanguageType(LanguageEnglish);
    // Created but not yet shown, so that the marking can be read before the panel is entered;
    // show() then triggers the correction.
    LanguageConfigScene* panel = LanguageConfigScene::create();
    // Built with the Chinese marking; entering corrects it.
    EXPECT_TRUE(panel->getChineseMarker()->isVisible());
    show(panel);
    EXPECT_TRUE(panel->getEnglishMarker()->isVisible());
    EXPECT_FALSE(panel->getChineseMarker()->isVisible());
    // Red marks the current language and white the one that can be chosen.
    EXPECT_EQ(panel->getEnglishButton()->getColor(), engine::Color3B(220, 38, 38));
    EXPECT_EQ(panel->getChineseButton()->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(LanguagePanelTest, SwitchToEnglishReloadsTheTableAndRebuildsTheScreens) {
    LanguageConfigScene* panel = showChinese();
    // Makes sure the Chinese table is really loaded; otherwise the English text below would prove
    // no reload.
    ASSERT_EQ(text("Cancel"), "取消");
    panel->englishcallback(panel->getEnglishButton());
    EXPECT_EQ(config()->getLanguageType(), LanguageEnglish);
    EXPECT_EQ(text("Cancel"), "Cancel");
    EXPECT_TRUE(panel->getEnglishMarker()->isVisible());

    // Brackets the 0.1 s delay: nothing yet at 0.05 s, the switch screen present at 0.05 + 0.07 =
    // 0.12 s.
    advance(0.05f);
    EXPECT_EQ(runningLayer<LanguagePopMenu>(), nullptr);
    advance(0.07f);
    LanguagePopMenu* spin = runningLayer<LanguagePopMenu>();
    ASSERT_NE(spin, nullptr);
    auto* label = dynamic_cast<engine::Label*>(spin->getChildByName("Switch"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text("Switch"));

    // The hub's panel left with the old scene and wrote the new language.
    ConfigDataManager::destroyInstance();
    config()->LoadingJson("config.json");
    EXPECT_EQ(config()->getLanguageType(), LanguageEnglish);

    const float d = spin->getSpinDuration();
    EXPECT_GE(d, 1.0f);
    EXPECT_LT(d, 2.0f);
    // The spin began up to about 0.02 s before this point. Waiting d - 0.05 therefore stops just
    // short of its end, and 0.1 s more passes it. For d = 1.5 that is 1.45 s and then 1.55 s.
    advance(d - 0.05f);
    EXPECT_NE(runningName(), "main");
    advance(0.1f);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

TEST_F(LanguagePanelTest, SwitchToChineseWaitsTwoDelays) {
    config()->setLanguageType(LanguageEnglish);
    LanguageConfigScene* panel = show(LanguageConfigScene::create());
    panel->chinesecallback(panel->getChineseButton());
    EXPECT_EQ(config()->getLanguageType(), LanguageChinese);
    EXPECT_EQ(text("Cancel"), "取消");
    // Brackets the doubled delay of 0.2 s: 0.15 s is too early, 0.15 + 0.07 = 0.22 s is past it.
    advance(0.15f);
    EXPECT_EQ(runningLayer<LanguagePopMenu>(), nullptr);
    advance(0.07f);
    EXPECT_NE(runningLayer<LanguagePopMenu>(), nullptr);
}

TEST_F(LanguagePanelTest, ChoosingTheCurrentLanguageChangesNothing) {
    LanguageConfigScene* panel = showChinese();
    panel->chinesecallback(panel->getChineseButton());
    // Longer than either delay, so a switch screen on its way would have appeared by now.
    advance(0.5f);
    EXPECT_EQ(runningLayer<LanguagePopMenu>(), nullptr);
    EXPECT_EQ(config()->getLanguageType(), LanguageChinese);
}

TEST_F(LanguagePanelTest, TheWirelessCarEndsOnItsControlScreen) {
    config()->setCarMode(CarModeWirelessCar);
    LanguageConfigScene* panel = showChinese();
    panel->englishcallback(panel->getEnglishButton());
    // Past the 0.1 s delay for English. The 2.1 s that follow outlast any spin, since each stays
    // below 2 s.
    advance(0.15f);
    ASSERT_NE(runningLayer<LanguagePopMenu>(), nullptr);
    advance(2.1f);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "car");
}

// A finger on another row of the hub right after the language takes the panel away; the
// switch screen must come all the same, or the hub stays in the old language.
TEST_F(LanguagePanelTest, AnotherRowChosenWithinTheDelayStillSwitches) {
    struct Case {
        eLanguageType from;
        bool english;  // the button pressed
        int otherRow;
        float delay;
        const char* switchText;
    };
    // Both directions are covered with row 1, and row 2 is added for one of them, so the switch
    // does not hang on which panel takes over. The delay belongs to the target language, not to
    // the starting one.
    const Case cases[] = {
        {LanguageChinese, true, 1, 0.1f, "Switching language..."},
        {LanguageEnglish, false, 1, 0.2f, "正在切换语言…"},
        {LanguageChinese, true, 2, 0.1f, "Switching language..."},
    };
    ScreenTable::install();
    // The real table is needed to open the hub. "main" is registered again after it, so that the
    // run still ends on a screen that runningName() can report.
    registerNamedScreen(StateMainScene, "main");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " row " << c.otherRow);
        config()->setLanguageType(c.from);
        CultrureService::getInstance()->init(c.from == LanguageChinese ? "skin001/ch/data.xml"
                                                                       : "skin001/en/data.xml");
        // Opens the hub on row 0, which makes the tap on row 3, the language row, a real change.
        config()->setPercentscene(0);
        ASSERT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateConfigScene, 0));
        ASSERT_TRUE(testsupport::settleScenes());
        ConfigScene* hub = runningLayer<ConfigScene>();
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(tap(hub->getListView()->getItem(3)->getChildren().front()));
        step(2);
        auto* panel = dynamic_cast<LanguageConfigScene*>(hub->getShownPanel());
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(tap(c.english ? panel->getEnglishButton() : panel->getChineseButton()));
        // A single step keeps the second tap well inside the delay. That tap removes the panel
        // whose button started the switch, so the pending switch must not depend on the panel
        // staying alive.
        step(1);
        ASSERT_TRUE(tap(hub->getListView()->getItem(c.otherRow)->getChildren().front()));
        ASSERT_EQ(hub->getCurIndex(), c.otherRow);

        // For 0.1 s this waits 0.05 s and then reaches 0.12 s; for 0.2 s it waits 0.15 s and then
        // reaches 0.22 s.
        advance(c.delay - 0.05f);
        EXPECT_EQ(runningLayer<LanguagePopMenu>(), nullptr);
        advance(0.07f);
        LanguagePopMenu* spin = runningLayer<LanguagePopMenu>();
        ASSERT_NE(spin, nullptr);
        auto* label = dynamic_cast<engine::Label*>(spin->getChildByName("Switch"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.switchText);
        // Leaves 2.8 s after the short delay and 2.7 s after the long one, both more than the
        // longest spin.
        advance(2.9f - c.delay);
        ASSERT_TRUE(testsupport::settleScenes());
        EXPECT_EQ(runningName(), "main");

        const eLanguageType to = c.english ? LanguageEnglish : LanguageChinese;
        ConfigDataManager::destroyInstance();
        config()->LoadingJson("config.json");
        EXPECT_EQ(config()->getLanguageType(), to);
    }
}

TEST(LanguageSpin, LastsOneToTwoSecondsAtHalfATurnPerSecond) {
    EXPECT_FLOAT_EQ(LanguagePopMenu::spinSeconds(0), 1.0f);
    EXPECT_FLOAT_EQ(LanguagePopMenu::spinSeconds(199), 1.99f);
    EXPECT_FLOAT_EQ(LanguagePopMenu::spinSeconds(1234), 1.34f);
    EXPECT_NEAR(LanguagePopMenu::kDegreesPerSecond * LanguagePopMenu::spinSeconds(99), 358.2f, 1e-3f);
}

}  // namespace
