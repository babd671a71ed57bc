// The custom-joystick guides, opened by a test host in place of the custom-joystick screen.
#include <gtest/gtest.h>

#include "control/AllInstructionScene.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "screens/ScreensTestKit.h"

namespace {

// Each test walks a table of member-function pointers, one row per guide: it creates the guide,
// adds it to the running scene, calls the row's start method and lets time pass before it reads
// the highlight and its labels by name. A guide has to leave the running scene before the next row
// starts, so one test ends it with a touch and the other removes it directly.
class CustomJoystickGuideTest : public screenstest::ScreensTest {};

TEST_F(CustomJoystickGuideTest, BothStepsPointAtTheTopRightCornerAndEndOnATouch) {
    const std::pair<void (AllInstructionScene::*)(), const char*> guides[] = {
        {&AllInstructionScene::startCustomJoystickLayer, "component_edit"},
        {&AllInstructionScene::startCustomJoystickLayerTwo, "component_edit_complete"}};
    for (const auto& [start, titleKey] : guides) {
        SCOPED_TRACE(titleKey);
        AllInstructionScene* guide = engine::createAndInit<AllInstructionScene>();
        ASSERT_NE(guide, nullptr);
        director()->getRunningScene()->addChild(guide, 3);
        (guide->*start)();
        EXPECT_EQ(guide->getStepCount(), 1);
        engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
        ASSERT_NE(highlight, nullptr);
        const engine::Vec2 centre = highlight->convertToWorldSpaceAR(engine::Vec2::ZERO);
        const engine::Size visible = director()->getVisibleSize();
        const engine::Vec2 origin = director()->getVisibleOrigin();
        // The highlight's centre sits 55 in from the right and top edges: with a 960 x 540 visible
        // area at origin (0, 0) that is (905, 485).
        EXPECT_NEAR(centre.x, origin.x + visible.width - 55.0f, 0.5f);
        EXPECT_NEAR(centre.y, origin.y + visible.height - 55.0f, 0.5f);
        testsupport::advanceSeconds(1.3f);
        auto* title = dynamic_cast<engine::Label*>(highlight->getChildByName("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), text(titleKey));
        // Held by the middle of its right edge, the title runs left from its position, away from
        // the near edge of the screen.
        EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
        // The touch lands far from the highlight, so ending the step does not depend on hitting
        // the highlighted place.
        testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 4);
        step(1);
        EXPECT_EQ(childOfKind<AllInstructionScene>(director()->getRunningScene()), nullptr);
    }
}

// The edit guide's steps explain themselves: under each title its line fades in, whole on the screen.
TEST_F(CustomJoystickGuideTest, EachStepShowsItsExplanationOnTheScreen) {
    const std::pair<void (AllInstructionScene::*)(), const char*> guides[] = {
        {&AllInstructionScene::startCustomJoystickLayer,
         "Tap here to place and arrange the components of your joystick"},
        {&AllInstructionScene::startCustomJoystickLayerTwo, "Tap here when your joystick is ready"}};
    for (const auto& [start, want] : guides) {
        SCOPED_TRACE(want);
        AllInstructionScene* guide = engine::createAndInit<AllInstructionScene>();
        ASSERT_NE(guide, nullptr);
        director()->getRunningScene()->addChild(guide, 3);
        (guide->*start)();
        testsupport::advanceSeconds(2.0f);
        engine::Node* highlight = guide->getHolder()->getChildByName("highlight");
        ASSERT_NE(highlight, nullptr);
        auto* body = dynamic_cast<engine::Label*>(highlight->getChildByName("description"));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getString(), want);
        EXPECT_EQ(body->getOpacity(), 255);
        // Node space starts at the label's lower left corner, so zero and the content size give
        // two opposite corners whatever the anchor is.
        const engine::Vec2 low = body->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 high = body->convertToWorldSpace(
            engine::Vec2(body->getContentSize().width, body->getContentSize().height));
        EXPECT_GE(low.x, director()->getVisibleOrigin().x);
        EXPECT_LE(high.x, director()->getVisibleOrigin().x + director()->getVisibleSize().width);
        guide->removeFromParent();
    }
}

}  // namespace
