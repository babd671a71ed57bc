// The wireless car guides and the setup guides, opened by a test host in place of the wireless
// car's screens: each step on its given point, the side its texts stand on, and the show-once
// opener with the closing action that holds back the module scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "control/AllInstructionScene.h"
#include "engine/ActionInstant.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "screens/ScreensTestKit.h"

namespace {

// Each guide hangs directly on the running scene and leaves it once its last step is passed. A
// pointer from host() is therefore good only while steps remain; after that, a test asks the scene
// through running() instead.
class WirelessGuideTest : public screenstest::ScreensTest {
protected:
    AllInstructionScene* host() {
        AllInstructionScene* guide = engine::createAndInit<AllInstructionScene>();
        director()->getRunningScene()->addChild(guide, 600);
        return guide;
    }
    // Asked for again at each step instead of being kept, so a check reads the highlight the guide
    // holds at that moment.
    static engine::Node* highlightOf(AllInstructionScene* guide) {
        return guide->getHolder()->getChildByName("highlight");
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    // The place expected of a step that was given no point: 55 in from the right and top edges of
    // the visible area. A 960 by 540 view with its origin at zero gives (905, 485).
    engine::Vec2 cornerRule() const {
        const engine::Size visible = director()->getVisibleSize();
        return director()->getVisibleOrigin() + engine::Vec2(visible.width - 55.0f, visible.height - 55.0f);
    }
    // Moves the guide on by one step, or closes it when the last step is showing. The frame after
    // the tap lets the change take hold before anything is checked.
    void next() {
        testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 6);
        step(1);
    }
    // Null once no guide is left on the scene, which is how the tests see that one has ended.
    AllInstructionScene* running() { return childOfKind<AllInstructionScene>(director()->getRunningScene()); }
};

TEST_F(WirelessGuideTest, TheControlScreenGuideWalksItsSevenPointsWithTextsOnTheirSides) {
    std::vector<engine::Vec2> points;
    // Runs from (100, 120) to (640, 360) with both coordinates changing each time, so a step
    // standing on another step's point fails in x and in y.
    for (int i = 0; i < 7; ++i) points.emplace_back(100.0f + 90.0f * i, 120.0f + 40.0f * i);
    AllInstructionScene* guide = host();
    guide->startWirelessCarControlGuide(points);
    ASSERT_EQ(guide->getStepCount(), 7);
    // Indexed by step like the titles below: the first two and last two steps have their texts on
    // the right, the middle three on the left.
    const bool rightward[] = {true, true, false, false, false, true, true};
    const char* titles[] = {"wireless_car_zembrafold_title", "wireless_car_lanya_title",
                            "wireless_car_advance_title",    "wireless_car_set_title",
                            "wireless_car_joy_title",        "Off-road vehicle guidance7",
                            "Off-road vehicle guidance5"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        engine::Node* highlight = highlightOf(guide);
        ASSERT_NE(highlight, nullptr);
        EXPECT_NEAR(centreOf(highlight).x, points[i].x, 0.5f);
        EXPECT_NEAR(centreOf(highlight).y, points[i].y, 0.5f);
        // The highlight's place is checked as soon as the step opens, its labels only after this
        // time has run.
        advance(1.3f);
        auto* title = dynamic_cast<engine::Label*>(highlight->getChildByName("title"));
        auto* description = dynamic_cast<engine::Label*>(highlight->getChildByName("description"));
        ASSERT_NE(title, nullptr);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(title->getString(), text(titles[i]));
        // Anchor x 0 makes the text start at its position and run right; 1 makes it end there, so
        // it grows away from the highlight on either side.
        EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(rightward[i] ? 0.0f : 1.0f, 0.5f));
        // Right: the description centred 20 below the title's line; left: hanging from there.
        EXPECT_EQ(description->getAnchorPoint(),
                  rightward[i] ? engine::Vec2(0.0f, 0.5f) : engine::Vec2(1.0f, 1.0f));
        EXPECT_FLOAT_EQ(description->getPositionY(), title->getPositionY() - 20.0f);
        // Half the content size is the highlight's middle in the same space as its children's
        // positions, so the title's side is found without converting to world coordinates.
        const engine::Vec2 ring(highlight->getContentSize().width / 2.0f,
                                highlight->getContentSize().height / 2.0f);
        EXPECT_EQ(title->getPositionX() > ring.x, rightward[i]);
        next();
    }
    EXPECT_EQ(running(), nullptr);
}

// The control-screen guide shows its texts as the table has them, where the steering car's
// guide turns a "#" into a line break: the texts the two share carry none, in either language.
TEST_F(WirelessGuideTest, NoStepShowsALineBreakMarkInEitherLanguage) {
    for (const char* table : {"skin001/ch/data.xml", "skin001/en/data.xml"}) {
        SCOPED_TRACE(table);
        // The table is loaded before the guide is made, so every text it shows comes from the
        // language under test.
        CultrureService::getInstance()->init(table);
        std::vector<engine::Vec2> points;
        for (int i = 0; i < 7; ++i) points.emplace_back(100.0f + 90.0f * i, 120.0f + 40.0f * i);
        AllInstructionScene* guide = host();
        guide->startWirelessCarControlGuide(points);
        for (int i = 0; i < 7; ++i) {
            advance(1.3f);
            engine::Node* highlight = highlightOf(guide);
            ASSERT_NE(highlight, nullptr);
            auto* description = dynamic_cast<engine::Label*>(highlight->getChildByName("description"));
            ASSERT_NE(description, nullptr);
            // Without this, a blank description would pass the search for the mark below.
            EXPECT_FALSE(description->getString().empty()) << i;
            EXPECT_EQ(description->getString().find('#'), std::string::npos) << description->getString();
            next();
        }
        // The first language's guide must be gone before the next pass hosts another on the same
        // scene.
        EXPECT_EQ(running(), nullptr);
    }
}

TEST_F(WirelessGuideTest, StepsBeyondTheGivenPointsKeepTheCornerRule) {
    AllInstructionScene* guide = host();
    // Two steps but one point: step 0 takes the point, step 1 has none and falls back to the
    // corner.
    guide->startWirelessCarCustomJoystickLayerWTwo({engine::Vec2(200.0f, 150.0f)});
    ASSERT_EQ(guide->getStepCount(), 2);
    EXPECT_NEAR(centreOf(highlightOf(guide)).x, 200.0f, 0.5f);
    next();
    EXPECT_NEAR(centreOf(highlightOf(guide)).x, cornerRule().x, 0.5f);
    EXPECT_NEAR(centreOf(highlightOf(guide)).y, cornerRule().y, 0.5f);
    // A second guide on the same overlay replaces points and steps and starts again.
    guide->startWirelessCarCustomJoystickLayer({engine::Vec2(400.0f, 250.0f), engine::Vec2(1.0f, 1.0f)});
    // Two points were given to a one-step guide: the spare (1, 1) adds no step.
    EXPECT_EQ(guide->getStepCount(), 1);
    // The guide stood on its second step before the restart, so zero shows that the counter went
    // back.
    EXPECT_EQ(guide->getStepCounter(), 0);
    EXPECT_NEAR(centreOf(highlightOf(guide)).x, 400.0f, 0.5f);
}

TEST_F(WirelessGuideTest, ThePlacedControlsDescriptionStandsFurtherRight) {
    // Both guides get the same point, so a difference in how their texts stand comes from the
    // start method alone.
    AllInstructionScene* plain = host();
    plain->startWirelessCarCustomJoystickLayer({engine::Vec2(600.0f, 300.0f)});
    AllInstructionScene* placed = host();
    placed->startWirelessCarCustomJoystickLayerWThree({engine::Vec2(600.0f, 300.0f)});
    advance(1.3f);
    auto* head = dynamic_cast<engine::Label*>(highlightOf(placed)->getChildByName("title"));
    auto* body = dynamic_cast<engine::Label*>(highlightOf(placed)->getChildByName("description"));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(body, nullptr);
    // The shift grows with the text: a description 200 wide stands 80 to the right of its title's
    // position.
    EXPECT_NEAR(body->getPositionX(), head->getPositionX() + 0.4f * body->getContentSize().width, 0.01f);
    auto* plainBody = dynamic_cast<engine::Label*>(highlightOf(plain)->getChildByName("description"));
    ASSERT_NE(plainBody, nullptr);
    auto* plainHead = dynamic_cast<engine::Label*>(highlightOf(plain)->getChildByName("title"));
    EXPECT_FLOAT_EQ(plainBody->getPositionX(), plainHead->getPositionX());
}

TEST_F(WirelessGuideTest, TheAutoConfigGuideHoldsTheScanBackUntilItEndsAndShowsOnce) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Any value other than the 2 passed to openOnce would do for "not yet shown"; the opener then
    // stores 2.
    store->setIntegerForKey("KEY_AUTO_CONFIG_GUIDE", 1);
    int scans = 0;
    // Builds a new action on each call, one per opening. The count rises when the action runs, not
    // when it is made.
    const auto scan = [&scans] { return engine::CallFunc::create([&scans] { ++scans; }); };
    engine::Node* parent = director()->getRunningScene();
    AllInstructionScene* guide = AllInstructionScene::openOnce(
        "KEY_AUTO_CONFIG_GUIDE", 2, &AllInstructionScene::startWirelessAutoCOnfigGuide,
        {engine::Vec2(480.0f, 200.0f)}, parent, 600, scan());
    ASSERT_NE(guide, nullptr);
    // The key is already written while the guide is still open. The default of 1 keeps a missing
    // key from passing as 2.
    EXPECT_EQ(store->getIntegerForKey("KEY_AUTO_CONFIG_GUIDE", 1), 2);
    EXPECT_NEAR(centreOf(highlightOf(guide)).x, 480.0f, 0.5f);
    // Time alone must not set off the closing action; the tap that ends this guide does.
    advance(2.0f);
    EXPECT_EQ(scans, 0);
    next();
    step(2);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(running(), nullptr);

    // Later openings start the scan at once.
    EXPECT_EQ(AllInstructionScene::openOnce("KEY_AUTO_CONFIG_GUIDE", 2,
                                            &AllInstructionScene::startWirelessAutoCOnfigGuide,
                                            {engine::Vec2(480.0f, 200.0f)}, parent, 600, scan()),
              nullptr);
    // With the key at 2 no guide is made, but the action still needs a frame to run; the count
    // goes from 1 to 2.
    step(1);
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(running(), nullptr);
}

TEST_F(WirelessGuideTest, AnEmptyPointListPutsTheSetupStepAtTheCornerRule) {
    AllInstructionScene* guide = host();
    // With an empty list even the first step lacks a point, so the corner applies from step 0, and
    // the title must still appear.
    guide->startWirelessAutoCOnfigGuide({});
    EXPECT_NEAR(centreOf(highlightOf(guide)).x, cornerRule().x, 0.5f);
    EXPECT_NEAR(centreOf(highlightOf(guide)).y, cornerRule().y, 0.5f);
    advance(1.3f);
    auto* title = dynamic_cast<engine::Label*>(highlightOf(guide)->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), text("wireless_auto_config_title1"));
}

}  // namespace
