// The programming hub and its sensor hint: where each button goes, the checks before the
// sensor screen, the hint shown once per installation.
#include <gtest/gtest.h>

#include "ScreensTestKit.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "screens/mainmenu/StartProgrammingScene.h"

namespace {

// Fixture for the hub screen. show() stores the scene and the hub layer, and item(), button() and
// hint() search only through those stored pointers, so a test calls show() first and again after
// leaving the screen.
class HubTest : public screenstest::ScreensTest {
protected:
    StartProgrammingScene* show() {
        scene_ = open(StateStartProgrammingScene);
        hub_ = layerOf<StartProgrammingScene>(scene_);
        return hub_;
    }
    // Gives null when the hub has no menu, or when the tagged child is missing or not a menu item;
    // hub_ itself is not checked, so show() must have succeeded.
    engine::MenuItem* item(int tag) const {
        engine::Node* menu = hub_->getChildByName("menu");
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    engine::Node* button(int tag) const { return hub_->getChildByTag(tag); }
    startSensorLayer* hint() const { return layerOf<startSensorLayer>(scene_); }
    // Sets the same flag the first visit leaves behind, so it has to run before show() for the
    // hint to stay away.
    void skipHint() { engine::UserDefault::getInstance()->setBoolForKey("starSensor", true); }

    engine::Scene* scene_ = nullptr;
    StartProgrammingScene* hub_ = nullptr;
};

TEST_F(HubTest, TheFirstVisitShowsTheSensorHintWhichLeavesOnATouchAfterItsAnimation) {
    ASSERT_NE(show(), nullptr);
    auto* bar = layerOf<QVBaseLayer>(scene_);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTitleLabel()->getString(), text("programmodel"));
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->getLocalZOrder(), 10);
    EXPECT_EQ(hint()->getShade()->getOpacity(), 216);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("starSensor", false));
    // Not during the 0.6 s animation; the hub's buttons take nothing meanwhile.
    advance(0.3f);
    // The tap is delivered even though the hint covers the button; the unchanged game state below
    // is what proves that the button did not act.
    ASSERT_TRUE(tap(item(StartProgrammingScene::kStartTag)));
    step(1);
    EXPECT_NE(hint(), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateStartProgrammingScene);
    // Together with the 0.3 s above this makes 0.7 s, past the end of the animation, so the hint
    // is ready for a touch.
    advance(0.4f);
    EXPECT_TRUE(hint()->getIsReady());
    testsupport::tapAt(engine::Vec2(100, 100));
    step(1);
    EXPECT_EQ(hint(), nullptr);
    // The flag set on the first visit is still stored, so a second entry comes up without the
    // hint.
    show();
    EXPECT_EQ(hint(), nullptr);
}

TEST_F(HubTest, StartOpensTheBlockEditorAndSavedProgramsTheList) {
    skipHint();
    show();
    auto* label =
        dynamic_cast<engine::Label*>(item(StartProgrammingScene::kStartTag)->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text("Start"));
    ASSERT_TRUE(tap(item(StartProgrammingScene::kStartTag)));
    step(1);
    EXPECT_EQ(manager()->getGameState(), StateProgrammingScene);
    show();
    ASSERT_TRUE(tap(item(StartProgrammingScene::kSavedTag)));
    // Read before the step, while the hub is still the current screen: the tap itself disables the
    // item, which keeps a second tap from opening the list twice.
    EXPECT_FALSE(item(StartProgrammingScene::kSavedTag)->isEnabled());
    step(1);
    EXPECT_EQ(manager()->getGameState(), StateProgrammingArchiveScene);
}

TEST_F(HubTest, BackAndTheBackKeyGoHome) {
    skipHint();
    show();
    ASSERT_TRUE(tap(button(StartProgrammingScene::kBackTag)));
    step(1);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    show();
    // With this flag set, the next back key only clears it and the hub stays; the key after that
    // goes home.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    EXPECT_EQ(manager()->getGameState(), StateStartProgrammingScene);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    testsupport::sendBackKey();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
}

TEST_F(HubTest, TheFirmwareGateReadsTheControllersVersion) {
    struct Case {
        const char* version;
        bool update;
        bool stop;
    };
    // A version from 1.0.9 to 1.4.0 asks for an update and 1.5.0 passes. 0.9.9 sets only the stop
    // flag and returns false, so callers must look at both results. An incomplete "1.4" and an
    // empty string trigger neither.
    for (const Case& c : {Case{"1.4.0", true, false}, Case{"1.0.9", true, false}, Case{"1.5.0", false, false},
                          Case{"2.0.0", false, false}, Case{"0.9.9", false, true}, Case{"1.4", false, false},
                          Case{"", false, false}}) {
        // Reset for each case, so a stop reported for one version cannot carry over to the next.
        bool tooOld = false;
        EXPECT_EQ(StartProgrammingScene::firmwareNeedsUpdate(c.version, &tooOld), c.update) << c.version;
        EXPECT_EQ(tooOld, c.stop) << c.version;
    }
}

TEST_F(HubTest, TheSensorButtonChecksTheLinkTheFirmwareAndARunningProgram) {
    skipHint();
    show();
    // No robot: the offer to connect.
    ASSERT_TRUE(tap(button(StartProgrammingScene::kSensorTag)));
    advance(0.15f);
    PopMenu* dialog = childOfKind<PopMenu>(hub_);
    ASSERT_NE(dialog, nullptr);
    confirm(dialog);
    EXPECT_TRUE(panelShown());

    BlueService* link = BlueService::getInstance();
    // Connected and shaken hands together get past the offer to connect, so the remaining taps
    // reach the version check.
    link->setIsConnected(true);
    link->setIsShakeHands(true);
    link->setVersionFirmStrCC("1.4.0");
    show();
    ASSERT_TRUE(tap(button(StartProgrammingScene::kSensorTag)));
    dialog = childOfKind<PopMenu>(hub_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), 1);
    EXPECT_EQ(manager()->getGameState(), StateStartProgrammingScene);

    // A version that is too old gets no dialog, unlike 1.4.0, and the sensor screen stays closed
    // too.
    link->setVersionFirmStrCC("0.9.9");
    show();
    ASSERT_TRUE(tap(button(StartProgrammingScene::kSensorTag)));
    advance(0.2f);
    EXPECT_EQ(childOfKind<PopMenu>(hub_), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateStartProgrammingScene);

    link->setVersionFirmStrCC("1.5.0");
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // Offline mode with a toggle of 1 counts as a running program: the button asks first, and
    // confirming resets the toggle to 0 before the sensor screen opens.
    config->setOffline(true);
    config->setItemToggle(1);
    show();
    ASSERT_TRUE(tap(button(StartProgrammingScene::kSensorTag)));
    advance(0.15f);
    dialog = childOfKind<PopMenu>(hub_);
    ASSERT_NE(dialog, nullptr);
    confirm(dialog);
    EXPECT_EQ(config->getItemToggle(), 0);
    EXPECT_EQ(manager()->getGameState(), StateNewSensorConfigScene);

    // The same toggle without offline mode is no obstacle, so the screen opens with no question.
    config->setOffline(false);
    config->setItemToggle(1);
    show();
    ASSERT_TRUE(tap(button(StartProgrammingScene::kSensorTag)));
    step(1);
    EXPECT_EQ(manager()->getGameState(), StateNewSensorConfigScene);
    // The link is a shared instance that outlives the test, so its connection and version are put
    // back for the tests that follow.
    link->resetVariable();
}

}  // namespace
