// Path mode: sampling a finger's route, the send gate and the values the simulated
// controller records, one per idle frame.
#include "RobotModesTestKit.h"

#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "screens/path/TrajectPromptLayer.h"
#include "link/titlebar/QVBaseLayer.h"
#include "screens/path/TrajectoryGameScene.h"

namespace {

using engine::Vec2;
using robotmodestest::RobotModesTest;

class PathTest : public RobotModesTest {
protected:
    void SetUp() override {
        RobotModesTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(TrajectoryGameScene::kPromptShownKey, true);
    }
    TrajectoryGameScene* openPath() {
        openScreen(StateTrajectoryGameScene);
        return runningOf<TrajectoryGameScene>();
    }
    // A finger drag through the points, one move event each.
    void drag(const std::vector<Vec2>& points) {
        testsupport::touchBegan(points.front());
        for (std::size_t i = 1; i < points.size(); ++i) testsupport::touchMoved(points[i]);
        testsupport::touchEnded(points.back());
        step(1);
    }
    std::vector<sim::RobotModes::PathValue> recorded() {
        return robot([](sim::RobotModes& r) { return r.pathValues(); });
    }
};

TEST_F(PathTest, FingerMovesBecomeRoutePointsBySpacing) {
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    path->touchDown(Vec2(100, 100));
    EXPECT_EQ(path->getDotCount(), 1);
    path->touchMove(Vec2(107.4f, 100));  // below 7.5: nothing
    EXPECT_TRUE(path->getSegments().empty());
    path->touchMove(Vec2(107.5f, 100));  // 7.5: the point itself
    ASSERT_EQ(path->getSegments().size(), 1u);
    EXPECT_EQ(path->getSegments()[0].second, Vec2(107.5f, 100));
    path->touchMove(Vec2(116.5f, 100));  // 9: still the point itself
    ASSERT_EQ(path->getSegments().size(), 2u);
    path->touchMove(Vec2(128.5f, 100));  // 12: n = 1, nothing
    EXPECT_EQ(path->getSegments().size(), 2u);
    path->touchMove(Vec2(131.5f, 100));  // 15: one point halfway
    ASSERT_EQ(path->getSegments().size(), 3u);
    EXPECT_EQ(path->getSegments()[2].second, Vec2(124.0f, 100));
    path->touchMove(Vec2(124.0f, 130));  // 30 from the last point: three points
    ASSERT_EQ(path->getSegments().size(), 6u);
    EXPECT_EQ(path->getSegments()[3].second, Vec2(124.0f, 107.5f));
    EXPECT_EQ(path->getSegments()[4].second, Vec2(124.0f, 115.0f));
    EXPECT_EQ(path->getSegments()[5].second, Vec2(124.0f, 122.5f));
    EXPECT_EQ(path->getDotCount(), 7);
    // Outside the drawing area (the top band) nothing is added.
    const engine::Rect area = path->drawingArea();
    path->touchMove(Vec2(124.0f, area.size.height + 5.0f));
    EXPECT_EQ(path->getSegments().size(), 6u);
}

TEST_F(PathTest, ShortRoutesAreDiscardedAndATapStartsTheNextMove) {
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    drag({{100, 100}, {109, 100}, {118, 100}});
    EXPECT_TRUE(path->getSegments().empty());
    EXPECT_EQ(path->getDotCount(), 0);
    EXPECT_FALSE(path->getItemsVisible());
    // A tap starts a route; the next touch's movement continues it from the tapped point.
    testsupport::tapAt(Vec2(200, 200));
    step(1);
    EXPECT_EQ(path->getDotCount(), 1);
    drag({{300, 300}, {209, 200}, {218, 200}, {227, 200}});
    ASSERT_EQ(path->getSegments().size(), 4u);  // three drawn and the end
    EXPECT_EQ(path->getSegments()[0].first, Vec2(200, 200));
    ASSERT_NE(path->getMarker(), nullptr);
    EXPECT_EQ(path->getMarker()->getPosition(), Vec2(200, 200));
    EXPECT_TRUE(path->getItemsVisible());
    EXPECT_EQ(path->getValues(), (std::vector<int>{180, 180, 180, 180}));
}

// An L: three steps of 9 to the right, then a left turn of 90 and three steps up.
const std::vector<Vec2> kLRoute = {{100, 100}, {109, 100}, {118, 100}, {127, 100},
                                   {136, 100}, {136, 109}, {136, 118}, {136, 127}};

TEST_F(PathTest, ADraggedRouteReachesTheControllerOneValuePerIdleFrame) {
    ASSERT_TRUE(connectSim());
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    run(0.3);
    EXPECT_EQ(link()->getSwitchNum(), 8);
    drag(kLRoute);
    ASSERT_EQ(path->getValues().size(), 11u);
    ASSERT_TRUE(tap(path->getToggle()));
    EXPECT_TRUE(path->getIsendedState());
    run(2.0);
    const auto values = recorded();
    ASSERT_EQ(values.size(), 11u);
    std::vector<int> sent;
    for (const auto& v : values) sent.push_back(v.value);
    // Straight on is 180, sent once; the left turn of 90 is 270 (271 when the angle truncates
    // low), sent four times.
    for (int i : {0, 1, 6, 7, 8, 9, 10}) EXPECT_EQ(sent[i], 180) << i;
    for (int i = 2; i < 6; ++i) {
        EXPECT_TRUE(sent[i] == 270 || sent[i] == 271) << sent[i];
        EXPECT_EQ(sent[i], sent[2]);
    }
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i].idleFrame, values[i - 1].idleFrame) << i;
    EXPECT_EQ(received(0x02, 0x02, 0x00)[2].substr(0, 20),
              sent[2] == 270 ? "55 02 02 00 C8 01 0E" : "55 02 02 00 C8 01 0F");
    EXPECT_EQ(received(0x02, 0x02, 0x00)[0], "55 02 02 00 C8 00 B4");
    EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return c.pacingOverruns(); }), 0u);
    // Done: the stop from the last send and the stop of the reset; the screen is empty again.
    EXPECT_GE(robot([](sim::RobotModes& r) { return r.stops(); }), 2u);
    EXPECT_EQ(path->getMarker(), nullptr);
    EXPECT_TRUE(path->getValues().empty());
}

}  // namespace

namespace {

// Idle frames can come in a burst when frames are slow: the send after the last value must not
// put the closing stop in place of that value while it still waits in the link.
TEST_F(PathTest, TheLastValueStillWaitingInTheLinkIsSentBeforeTheStop) {
    ASSERT_TRUE(connectSim());
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    run(0.3);
    drag(kLRoute);
    ASSERT_EQ(path->getValues().size(), 11u);
    ASSERT_TRUE(tap(path->getToggle()));
    for (int i = 0; i < 400 && path->getSendIndex() < 10; ++i) run(0.01);
    ASSERT_EQ(path->getSendIndex(), 10);
    // Wait until the link has nothing waiting, then two sends in a row, as a burst gives them.
    for (int i = 0; i < 100 && link()->getCommandQueueSize() > 0; ++i) run(0.01);
    path->DelayCustomfun();
    ASSERT_EQ(link()->getCommandQueueSize(), 1u);
    path->DelayCustomfun();
    run(2.0);
    EXPECT_EQ(recorded().size(), 11u);
    EXPECT_GE(robot([](sim::RobotModes& r) { return r.stops(); }), 1u);
    EXPECT_TRUE(path->getValues().empty());
}

TEST_F(PathTest, PauseSendsOneStopAndPlayResumesAtTheNextValue) {
    ASSERT_TRUE(connectSim());
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    run(0.3);
    drag(kLRoute);
    ASSERT_TRUE(tap(path->getToggle()));
    run(0.2);
    const std::size_t stopsBefore = robot([](sim::RobotModes& r) { return r.stops(); });
    ASSERT_TRUE(tap(path->getToggle()));  // pause
    const int index = path->getSendIndex();
    const int marker = path->getMarkerIndex();
    ASSERT_GT(index, 0);
    ASSERT_LT(index, 11);
    run(0.5);
    // Nothing after the pause, not even a value whose send was already due.
    EXPECT_EQ(recorded().size(), static_cast<std::size_t>(index));
    EXPECT_EQ(path->getSendIndex(), index);
    EXPECT_EQ(path->getMarkerIndex(), marker);
    EXPECT_EQ(robot([](sim::RobotModes& r) { return r.stops(); }), stopsBefore + 1);
    ASSERT_TRUE(tap(path->getToggle()));  // play again
    run(2.0);
    EXPECT_EQ(recorded().size(), 11u);
}

TEST_F(PathTest, ALinkLostMidRouteLeavesNothingToSendLater) {
    ASSERT_TRUE(connectSim());
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    run(0.3);
    drag(kLRoute);
    ASSERT_TRUE(tap(path->getToggle()));
    run(0.15);
    // Counted and dropped in one go: a drive value still on its way to the controller would
    // otherwise land between the count and the drop.
    const std::size_t before = sim_->controller([](sim::SimulatedController& c) {
        const std::size_t n = c.receivedOf(0x02, 0x02, 0x00).size();
        c.dropLink();
        return n;
    });
    run(0.3);
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_TRUE(link()->getCommandQueueFrames().empty());
    // The route is kept, paused: the robot does not drive on by itself after reconnecting.
    EXPECT_FALSE(path->getIsendedState());
    EXPECT_EQ(path->getToggle()->getSelectedIndex(), 0u);
    const int index = path->getSendIndex();
    const std::size_t kept = recorded().size();
    ASSERT_TRUE(connectSim());
    run(1.5);
    const std::vector<std::string> after = received(0x02, 0x02, 0x00);
    for (std::size_t i = before; i < after.size(); ++i) EXPECT_EQ(after[i], "55 02 02 00 80 80 80") << i;
    // Path mode is asked for again, and play goes on from where the route stopped.
    EXPECT_EQ(link()->getSwitchNum(), 8);
    // The title bar's disconnection dialog lies over the screen: the user closes it by its
    // cancel button and presses play.
    auto* dialog = dynamic_cast<PopMenu*>(director()->getRunningScene()->getChildByTag(1111));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(findTagged(dialog, PopMenu::kFirstButtonTag)));
    step(2);
    EXPECT_EQ(director()->getRunningScene()->getChildByTag(1111), nullptr);
    ASSERT_TRUE(tap(path->getToggle()));
    run(2.0);
    EXPECT_EQ(path->getSendIndex(), 0);  // done and reset
    EXPECT_EQ(recorded().size(), kept + static_cast<std::size_t>(11 - index));
}

// A game-pad stick takes the controller to joystick mode; the screen asks for path mode again,
// and a route drawn and played afterwards reaches the controller whole.
TEST_F(PathTest, AfterAGamePadTookTheControllerARoutePlaysWhole) {
    ASSERT_TRUE(connectSim());
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    run(0.5);
    ASSERT_EQ(link()->getSwitchNum(), 8);
    for (int nudge = 0; nudge < 2; ++nudge) {
        SCOPED_TRACE(nudge);
        sim_->standIns().appActivity().gamePadStick(128, 128);
        run(1.0);
        EXPECT_EQ(sim_->controller([](sim::SimulatedController& c) { return static_cast<int>(c.mode()); }),
                  8);
    }
    const std::size_t requests = received(0x01, 0x05, 0x00, 5).size();
    drag(kLRoute);
    ASSERT_EQ(path->getValues().size(), 11u);
    ASSERT_TRUE(tap(path->getToggle()));
    run(3.0);
    EXPECT_EQ(recorded().size(), 11u);
    EXPECT_TRUE(path->getValues().empty());  // done and reset
    // Confirmed, path mode is not asked for again.
    EXPECT_EQ(received(0x01, 0x05, 0x00, 5).size(), requests);
}

TEST_F(PathTest, ModeRequestedAtMostFourTimesAndLeavingStopsTheRobot) {
    connect();  // hands shaken, nobody answers
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    EXPECT_GE(path->getEntryTime(), 0);
    advance(0.5f);
    std::size_t modeRequests = 0;
    for (const std::string& frame : queued(5)) modeRequests += frame == "55 01 05 00 08";
    EXPECT_EQ(modeRequests, 4u);
    link()->clearCommandVector();
    testsupport::sendBackKey();
    testsupport::settleScenes();
    step(2);
    EXPECT_EQ(runningName(), "mainMenu");
    EXPECT_EQ(queued(7), (std::vector<std::string>{"55 02 02 00 80 80 80"}));
}

TEST_F(PathTest, WithoutTheRobotDrawingWorksAndNothingIsSent) {
    TrajectoryGameScene* path = openPath();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getEntryTime(), -1);
    drag(kLRoute);
    ASSERT_TRUE(tap(path->getToggle()));
    advance(0.5f);
    EXPECT_EQ(path->getSendIndex(), 0);
    EXPECT_EQ(path->getMarker()->getPosition(), kLRoute.front());
    // The title bar's not-connected prompt covers the screen: the user cancels it and resets.
    engine::Node* bar = GameSceneManager::getInstance()->getCurBaseLayer();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(lastDialogIn(bar), nullptr);
    ASSERT_TRUE(tap(findTagged(lastDialogIn(bar), PopMenu::kFirstButtonTag)));
    step(2);
    EXPECT_EQ(lastDialogIn(bar), nullptr);
    ASSERT_TRUE(tap(path->getResetButton()));
    step(1);
    EXPECT_EQ(path->getMarker(), nullptr);
    EXPECT_EQ(path->getToggle()->getSelectedIndex(), 0u);
    EXPECT_FALSE(path->getItemsVisible());
}

// ---- Tutorial ----

class PathTutorialTest : public RobotModesTest {
protected:
    TrajectPromptLayer* openWithTutorial() {
        openScreen(StateTrajectoryGameScene);
        TrajectoryGameScene* path = runningOf<TrajectoryGameScene>();
        if (!path) return nullptr;
        for (engine::Node* child : path->getChildren())
            if (auto* prompt = dynamic_cast<TrajectPromptLayer*>(child)) return prompt;
        return nullptr;
    }
};

TEST_F(PathTutorialTest, ShownOnceAndClosedByTaps) {
    TrajectPromptLayer* prompt = openWithTutorial();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(TrajectoryGameScene::kPromptShownKey));
    ASSERT_EQ(prompt->getRoute().size(), 97u);
    EXPECT_EQ(prompt->getRoute().front().first, prompt->getRoute().front().second);
    advance(0.5f);
    EXPECT_GT(prompt->getProgress(), 0);
    EXPECT_EQ(prompt->getStep(), TrajectPromptLayer::StepDrawing);
    // A tap in the top band does not advance it.
    const engine::Rect area = prompt->getTouchArea();
    testsupport::tapAt(Vec2(200, area.size.height + 20.0f));
    step(1);
    EXPECT_EQ(prompt->getStep(), TrajectPromptLayer::StepDrawing);
    advance(0.25f);
    testsupport::tapAt(Vec2(200, 200));
    step(1);
    EXPECT_EQ(prompt->getStep(), TrajectPromptLayer::StepRobot);
    // A second tap within 0.2 s is ignored.
    testsupport::tapAt(Vec2(200, 200));
    step(1);
    TrajectoryGameScene* path = runningOf<TrajectoryGameScene>();
    bool stillThere = false;
    for (engine::Node* child : path->getChildren()) stillThere |= child == prompt;
    EXPECT_TRUE(stillThere);
    // The hand presses play: the path screen's toggle shows state 1, nothing is sent.
    advance(3.5f);
    EXPECT_EQ(path->getToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(prompt->isPlaying());
    advance(7.0f);
    for (engine::Node* child : path->getChildren())
        EXPECT_EQ(dynamic_cast<TrajectPromptLayer*>(child), nullptr);
    EXPECT_EQ(path->getToggle()->getSelectedIndex(), 0u);
    // The next visit has no tutorial.
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
    testsupport::settleScenes();
    EXPECT_EQ(openWithTutorial(), nullptr);
}

TEST_F(PathTutorialTest, SkipClosesAfterAThirdOfASecond) {
    TrajectPromptLayer* prompt = openWithTutorial();
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(tap(prompt->getSkipButton()));
    TrajectoryGameScene* path = runningOf<TrajectoryGameScene>();
    advance(0.2f);
    bool there = false;
    for (engine::Node* child : path->getChildren())
        there |= dynamic_cast<TrajectPromptLayer*>(child) != nullptr;
    EXPECT_TRUE(there);
    advance(0.2f);
    for (engine::Node* child : path->getChildren())
        EXPECT_EQ(dynamic_cast<TrajectPromptLayer*>(child), nullptr);
    EXPECT_FALSE(path->getItemsVisible());
}

}  // namespace
