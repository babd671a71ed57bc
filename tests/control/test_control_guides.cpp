// The first-use guides of the classic remote control and its key-binding editor.
#include <gtest/gtest.h>

#include <string>

#include "control/AllInstructionScene.h"
#include "control/JoystickEditLayer.h"
#include "control/JoystickLayer.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "screens/ScreensTestKit.h"

namespace {

// Checks which guide steps appear over the remote control and its editor, and that a shown guide
// does not come back. The mode is set first and the screen opened after it, because the number of
// steps depends on both the mode and the "seen" flags in UserDefault. Those flags are the state
// that links one opening to the next within a test. A touch moves a guide one step on, and the
// touch on the last step takes it off the scene.
class RemoteGuideTest : public screenstest::ScreensTest {
protected:
    AllInstructionScene* openRemote(int mode) {
        ConfigDataManager::getInstance()->setModeType(mode);
        // A null result is an expected answer here: the screen opened without a guide.
        return childOfKind<AllInstructionScene>(open(StateJoystickLayer));
    }
    bool seen(const std::string& key) {
        // The default of false makes a key that was never written read as not seen.
        return engine::UserDefault::getInstance()->getBoolForKey(key, false);
    }
    void touchGuide() {
        testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 5);
        step(1);
    }
};

TEST_F(RemoteGuideTest, TheRockerGuideShowsOnceWithAThirdStepInFreeControl) {
    AllInstructionScene* guide = openRemote(ModeSelfBalancing);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStepCount(), 2);
    EXPECT_EQ(guide->getLocalZOrder(), 3);
    EXPECT_TRUE(seen("InsRockerOperator"));
    // Self-balancing marks only the steps it showed, which leaves the speed-limit step to come up
    // on a later free-control visit.
    EXPECT_FALSE(seen("InsRockerFreeSpeed"));
    EXPECT_EQ(openRemote(ModeSelfBalancing), nullptr);

    // Free control after the rocker guide was seen: the speed-limit guide alone.
    guide = openRemote(ModeFreeControl);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStepCount(), 1);
    EXPECT_NE(guide->getHolder()->getChildByName("highlight"), nullptr);
    EXPECT_EQ(openRemote(ModeFreeControl), nullptr);
    // With both flags set by now, a mode not opened before in this test brings up no guide either.
    EXPECT_EQ(openRemote(ModeGoAnywhere), nullptr);
}

TEST_F(RemoteGuideTest, AFirstFreeControlVisitShowsAllThreeRockerSteps) {
    AllInstructionScene* guide = openRemote(ModeFreeControl);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStepCount(), 3);
    EXPECT_TRUE(seen("InsRockerOperator"));
    EXPECT_TRUE(seen("InsRockerFreeSpeed"));
}

TEST_F(RemoteGuideTest, TheToggleStepTurnsTheDrawingAQuarterTurnEachTap) {
    AllInstructionScene* guide = openRemote(ModeSelfBalancing);
    ASSERT_NE(guide, nullptr);
    testsupport::advanceSeconds(1.8f);
    auto* title = dynamic_cast<engine::Label*>(
        guide->getHolder()->getChildByName("highlight")->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("Edit Remote Sensing"));
    touchGuide();
    engine::Node* rocker = guide->getHolder()->getChildByName("rocker");
    engine::Node* toggle = guide->getHolder()->getChildByName("toggle");
    ASSERT_NE(rocker, nullptr);
    ASSERT_NE(toggle, nullptr);
    testsupport::advanceSeconds(0.55f);  // the hand reaches the toggle
    // The toggle already stands at its full quarter turn here, while the drawing is given another
    // half second to arrive.
    EXPECT_EQ(toggle->getRotation(), -90.0f);
    testsupport::advanceSeconds(0.5f);
    EXPECT_FLOAT_EQ(rocker->getRotation(), -90.0f);
    testsupport::advanceSeconds(1.1f);  // the next tap turns both back
    EXPECT_EQ(toggle->getRotation(), 0.0f);
    touchGuide();
    EXPECT_EQ(childOfKind<AllInstructionScene>(director()->getRunningScene()), nullptr);
}

TEST_F(RemoteGuideTest, TheEditorGuidePointsAtTheBindingButtonAndShowsTheDialogCopy) {
    // With both rocker flags set the remote opens without a guide of its own, so the one found
    // after the edit button is pressed belongs to the editor.
    engine::UserDefault::getInstance()->setBoolForKey("InsRockerOperator", true);
    engine::UserDefault::getInstance()->setBoolForKey("InsRockerFreeSpeed", true);
    BlueService::getInstance()->setIsConnected(true);
    BlueService::getInstance()->setIsShakeHands(true);
    ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    JoystickLayer* remote = layerOf<JoystickLayer>(open(StateJoystickLayer));
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(tap(remote->getEditButton()));
    step(1);
    AllInstructionScene* guide = childOfKind<AllInstructionScene>(director()->getRunningScene());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStepCount(), 2);
    EXPECT_TRUE(seen(JoystickEditLayer::guideKey(1)));
    // The rectangle is static and gives the second step's highlight its width. Were it empty, the
    // comparison of widths below would hold for a highlight of no size.
    EXPECT_GT(AllInstructionScene::s_editBtnRect.size.width, 0.0f);
    touchGuide();
    engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getContentSize().width, AllInstructionScene::s_editBtnRect.size.width);
    engine::Node* dialog = guide->getHolder()->getChildByName("dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // A node's own visible flag says nothing about its parent's: "a" is already switched on inside
    // a dialog that is still hidden.
    EXPECT_TRUE(dialog->getChildByName("a")->isVisible());
    testsupport::advanceSeconds(2.1f);  // the hand has tapped the binding: the dialog copy shows
    EXPECT_TRUE(dialog->isVisible());
    // The copy stands where the editor's dialog does: its panel whole, at the screen's middle.
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    const engine::Rect panel = engine::TouchTarget::worldRect(dialog->getChildByName("bg"));
    EXPECT_NEAR(panel.getMidX(), screen.getMidX(), 2.0f);
    EXPECT_NEAR(panel.getMidY(), screen.getMidY(), 2.0f);
    // Both rectangles are upright, so if two opposite corners of the panel lie on the screen, the
    // whole panel does.
    EXPECT_TRUE(screen.containsPoint(panel.origin) &&
                screen.containsPoint(panel.origin + engine::Vec2(panel.size.width, panel.size.height)));
}

// The function is static and works on text alone, so this test needs no screen fixture.
TEST(GuideTexts, OnlyTheFirstHashBecomesALineBreak) {
    EXPECT_EQ(AllInstructionScene::withFirstBreak("one#two#three"), "one\ntwo#three");
    EXPECT_EQ(AllInstructionScene::withFirstBreak("plain"), "plain");
}

}  // namespace
