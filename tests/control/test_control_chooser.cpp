// The remote-control chooser: which kind opens which screen, and the link before the mode.
#include <gtest/gtest.h>

#include "control/RockerChooseScene.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "screens/ScreensTestKit.h"

namespace {

class ChooserTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        for (auto state : {StateJoystickLayer, StateSuvsCarLayer, StateCustomJoystickLayer})
            manager()->registerScreen(state, shelltest::screen("remote"));
    }
    RockerChooseScene* openChooser(int modeType, bool linked) {
        ConfigDataManager::getInstance()->setModeType(modeType);
        BlueService::getInstance()->setIsConnected(linked);
        BlueService::getInstance()->setIsShakeHands(linked);
        RockerChooseScene* chooser = layerOf<RockerChooseScene>(open(StateRockerChooseScene));
        EXPECT_NE(chooser, nullptr);
        if (chooser != nullptr) {
            EXPECT_EQ(chooser->getCards().size(), 3u);
        }
        return chooser;
    }
    bool press(RockerChooseScene* chooser, int index) {
        const bool tapped = tap(chooser->getCards()[static_cast<size_t>(index)]);
        testsupport::advanceSeconds(0.12f);
        testsupport::settleScenes();
        return tapped;
    }
};

TEST_F(ChooserTest, EachKindOpensItsScreenForTheModesItAccepts) {
    struct Case {
        int mode;
        int kind;
        eGameState opens;  // StateNone: "mode_not_support"
    };
    const Case cases[] = {
        {ModeSelfBalancing, 0, StateJoystickLayer}, {ModeFreeControl, 0, StateJoystickLayer},
        {ModeGoAnywhere, 0, StateNone},             {ModeGoAnywhere, 1, StateSuvsCarLayer},
        {ModeSelfBalancing, 1, StateNone},          {ModeFreeControl, 2, StateCustomJoystickLayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " kind " + std::to_string(c.kind));
        RockerChooseScene* chooser = openChooser(c.mode, true);
        ASSERT_NE(chooser, nullptr);
        ASSERT_TRUE(press(chooser, c.kind));
        if (c.opens == StateNone) {
            EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
            PopMenu* box = childOfKind<PopMenu>(chooser);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getLocalZOrder(), 100);
        } else {
            EXPECT_EQ(manager()->getGameState(), c.opens);
        }
    }
}

TEST_F(ChooserTest, WithoutALinkTheConnectBoxComesBeforeTheModeCheck) {
    RockerChooseScene* chooser = openChooser(ModeGoAnywhere, false);
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(tap(chooser->getCards()[0]));
    EXPECT_EQ(childOfKind<PopMenu>(chooser), nullptr);  // after 0.1 s
    testsupport::advanceSeconds(0.12f);
    PopMenu* box = childOfKind<PopMenu>(chooser);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(cancel(box));
    EXPECT_EQ(childOfKind<PopMenu>(chooser), nullptr);
    EXPECT_FALSE(panelShown());

    ASSERT_TRUE(tap(chooser->getCards()[1]));
    testsupport::advanceSeconds(0.12f);
    box = childOfKind<PopMenu>(chooser);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(confirm(box));
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);

    // The custom joystick needs no link.
    RockerChooseScene* again = openChooser(ModeGoAnywhere, false);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(press(again, 2));
    EXPECT_EQ(manager()->getGameState(), StateCustomJoystickLayer);
}

TEST_F(ChooserTest, ACardNameIsTintedWhileHeld) {
    RockerChooseScene* chooser = openChooser(ModeSelfBalancing, true);
    ASSERT_NE(chooser, nullptr);
    engine::ui::Button* card = chooser->getCards()[2];
    engine::Node* name = card->getChildByTag(RockerChooseScene::kNameTag);
    ASSERT_NE(name, nullptr);
    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(card, &point));
    testsupport::touchBegan(point, 3);
    step(1);
    EXPECT_EQ(name->getColor(), engine::Color3B(192, 72, 64));
    testsupport::touchCancelled(point, 3);
    step(1);
    EXPECT_EQ(name->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(ChooserTest, BackAndKeysGoToTheMainMenu) {
    RockerChooseScene* chooser = openChooser(ModeSelfBalancing, true);
    ASSERT_NE(chooser, nullptr);
    engine::AudioEngine::getInstance()->clearCalls();
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    for (const auto& call : engine::AudioEngine::getInstance()->calls()) EXPECT_NE(call.operation, "playEffect");
}

}  // namespace
