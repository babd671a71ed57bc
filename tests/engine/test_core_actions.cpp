// Actions: end states, timing in frames, composition, eases, tags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::Node;
using engine::Vec2;
using testsupport::EngineFixture;

// Runs actions on nodes under the fixture's running scene and moves time on only through step(),
// so each duration turns into an exact frame count. A step is a sixtieth of a second: 0.5 s is 30
// steps, 0.1 s is 6. Tests put the action on a node with runAction, step to just before, at or
// past its end, then read the node and its count of running actions.
class ActionTest : public EngineFixture {
protected:
    // Adds the node to the scene at once because an action's time does not pass while its node is
    // off screen. The pointer is borrowed: the scene holds the child, so a test must not use it
    // after the node is removed.
    Node* addNode() {
        Node* node = Node::create();
        scene()->addChild(node);
        return node;
    }
};

// One row of the end-state table. Rows are built when gtest registers the tests, before any
// fixture exists, so a row carries functions that make the action later, inside the test body,
// rather than a ready-made action.
struct EndStateCase {
    // Becomes the tail of the test's name, so it must be unique in the table and hold only
    // characters gtest accepts in a name: letters, digits and underscores.
    const char* name;
    // May be nullptr, which gives an empty std::function; the test checks for that before the
    // call, and the node then keeps its fresh state.
    std::function<void(Node*)> setUp;
    std::function<engine::FiniteTimeAction*()> make;
    // Duration times 60, so 0.25 s gives 15 and 0.2 s gives 12. Instant actions have no duration
    // but still need 1 step to run.
    int frames;
    std::function<void(Node*)> check;
};

class ActionEndStateTest : public ActionTest, public ::testing::WithParamInterface<EndStateCase> {};

// The set-up comes before runAction because relative actions build on the state the node has when
// they start. Stepping exactly the row's frames and then asking for zero running actions pins down
// the finish: an action that needs one more frame fails even if the node already looks right.
TEST_P(ActionEndStateTest, ReachesItsEndStateAndStops) {
    const EndStateCase& c = GetParam();
    Node* node = addNode();
    if (c.setUp) c.setUp(node);
    node->runAction(c.make());
    step(c.frames);
    c.check(node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Allows a small error because positions come from float arithmetic on summed frame times.
void expectAt(Node* n, float x, float y) {
    EXPECT_NEAR(n->getPositionX(), x, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), y, 1e-3f);
}

// Relative rows end at start plus or times the argument: MoveBy goes from (10, 10) by (-20, 30) to
// (-10, 40), and ScaleBy takes 3.0 times 0.5 to 1.5. RotateTo's check folds whole turns with fmod,
// so 370 counts as 10, while RotateBy's does not: 30 plus two turns must read 750.
INSTANTIATE_TEST_SUITE_P(
    EndStates, ActionEndStateTest,
    ::testing::Values(
        EndStateCase{"MoveTo", [](Node* n) { n->setPosition(10, 10); },
                     [] { return engine::MoveTo::create(0.5f, Vec2(100, 50)); }, 30,
                     [](Node* n) { expectAt(n, 100, 50); }},
        EndStateCase{"MoveBy", [](Node* n) { n->setPosition(10, 10); },
                     [] { return engine::MoveBy::create(0.5f, Vec2(-20, 30)); }, 30,
                     [](Node* n) { expectAt(n, -10, 40); }},
        EndStateCase{"ScaleTo", nullptr, [] { return engine::ScaleTo::create(0.25f, 2.0f, 0.5f); }, 15,
                     [](Node* n) {
                         // The two axes get different factors, so a mix-up of x and y would show.
                         EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
                         EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
                     }},
        EndStateCase{"ScaleBy", [](Node* n) { n->setScale(3.0f); },
                     [] { return engine::ScaleBy::create(0.25f, 0.5f); }, 15,
                     [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.5f); }},
        EndStateCase{"RotateToShortWay", [](Node* n) { n->setRotation(350.0f); },
                     [] { return engine::RotateTo::create(0.25f, 10.0f); }, 15,
                     [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation(), 360.0f), 10.0f, 1e-3f); }},
        EndStateCase{"RotateBy", [](Node* n) { n->setRotation(30.0f); },
                     [] { return engine::RotateBy::create(0.25f, 720.0f); }, 15,
                     [](Node* n) { EXPECT_NEAR(n->getRotation(), 750.0f, 1e-3f); }},
        EndStateCase{"FadeOut", nullptr, [] { return engine::FadeOut::create(0.2f); }, 12,
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        EndStateCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return engine::FadeIn::create(0.2f); },
                     12, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        EndStateCase{"FadeTo", nullptr, [] { return engine::FadeTo::create(0.2f, 100); }, 12,
                     [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        EndStateCase{"TintTo", nullptr, [] { return engine::TintTo::create(0.2f, 10, 20, 30); }, 12,
                     [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(10, 20, 30)); }},
        EndStateCase{"JumpByLandsOnTheGround", [](Node* n) { n->setPosition(0, 0); },
                     [] { return engine::JumpBy::create(0.5f, Vec2(100, 0), 50.0f, 3); }, 30,
                     [](Node* n) { expectAt(n, 100, 0); }},
        EndStateCase{"JumpTo", [](Node* n) { n->setPosition(5, 5); },
                     [] { return engine::JumpTo::create(0.5f, Vec2(40, 80), 20.0f, 2); }, 30,
                     [](Node* n) { expectAt(n, 40, 80); }},
        EndStateCase{"BlinkRestoresVisibility", nullptr, [] { return engine::Blink::create(0.5f, 5); }, 30,
                     [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        EndStateCase{"Place", nullptr, [] { return engine::Place::create(Vec2(7, 8)); }, 1,
                     [](Node* n) { expectAt(n, 7, 8); }},
        EndStateCase{"Hide", nullptr, [] { return engine::Hide::create(); }, 1,
                     [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        EndStateCase{"Show", [](Node* n) { n->setVisible(false); }, [] { return engine::Show::create(); }, 1,
                     [](Node* n) { EXPECT_TRUE(n->isVisible()); }}),
    [](const ::testing::TestParamInfo<EndStateCase>& info) { return std::string(info.param.name); });

// Checks the middle and both sides of the end. 15 of 30 frames puts the node halfway, at (50, 25);
// after 29 the action must still be running, and the 30th both finishes it and lands on the
// target.
TEST_F(ActionTest, IntervalActionsTakeTheirDurationInFrames) {
    Node* node = addNode();
    node->runAction(engine::MoveTo::create(0.5f, Vec2(100, 50)));
    step(15);
    expectAt(node, 50, 25);
    step(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    expectAt(node, 100, 50);
}

// Two blinks in one second make two cycles of 30 frames, each hidden for about half, so about 30
// hidden frames in total. The tolerance of 2 absorbs rounding where the node switches.
TEST_F(ActionTest, BlinkHidesPartOfTheTime) {
    Node* node = addNode();
    node->runAction(engine::Blink::create(1.0f, 2));
    int hiddenFrames = 0;
    // Stops one frame short of the 60 that end the action, since the end makes the node visible
    // again.
    for (int i = 0; i < 59; ++i) {
        step();
        if (!node->isVisible()) ++hiddenFrames;
    }
    EXPECT_NEAR(hiddenFrames, 30, 2);
}

// The callbacks capture the frame counter by reference, so each records the number of the frame it
// runs in. The move ends on frame 15 and the delay 15 frames later, which gives 15 and 30: a
// callback runs in the same frame as the end of the step before it.
TEST_F(ActionTest, SequenceRunsStepsInOrderAtTheirTimes) {
    Node* node = addNode();
    std::vector<int> calls;
    int frame = 0;
    node->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.25f, Vec2(10, 0)), engine::CallFunc::create([&] { calls.push_back(frame); }),
        engine::DelayTime::create(0.25f), engine::CallFunc::create([&] { calls.push_back(frame); }),
        nullptr));
    // Uses the captured variable itself as the loop counter; a new one declared here would leave
    // the callbacks reading 0. Running on to 40 shows that nothing fires again after frame 30.
    for (frame = 1; frame <= 40; ++frame) step();
    EXPECT_EQ(calls, (std::vector<int>{15, 30}));
    expectAt(node, 10, 0);
}

// Steps without duration must not cost a frame each: one step runs both callbacks and the hide,
// and also retires the sequence. This uses the braced-list form of create, which needs no closing
// nullptr.
TEST_F(ActionTest, ASequenceOfInstantActionsRunsAllOnTheFirstFrame) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(
        engine::Sequence::create({engine::CallFunc::create([&] { ++calls; }), engine::Hide::create(),
                                  engine::CallFunc::create([&] { ++calls; })}));
    step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The spawn's duration is the longer of its two parts, 0.5 s. At frame 15 the 0.25 s fade is
// complete while the move is halfway, 30 of 60; the spawn then lives on until the move ends at
// frame 30.
TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    Node* node = addNode();
    auto* spawn =
        engine::Spawn::create(engine::MoveBy::create(0.5f, Vec2(60, 0)), engine::FadeTo::create(0.25f, 0));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    step(15);
    EXPECT_EQ(node->getOpacity(), 0);
    expectAt(node, 30, 0);
    step(15);
    expectAt(node, 60, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A pass takes 6 frames, and the next starts with no frame lost between them, hence 6, 12 and 18.
// The loop goes on to 40, where a fourth pass would have shown up at 24.
TEST_F(ActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* node = addNode();
    std::vector<int> calls;
    int frame = 0;
    node->runAction(engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(0.1f),
                                 engine::CallFunc::create([&] { calls.push_back(frame); })),
        3));
    for (frame = 1; frame <= 40; ++frame) step();
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// In 90 frames the 6-frame loop fires 15 times and the spin covers 1.5 turns, 540 degrees. The
// rotation gets a wider tolerance because float error adds up from turn to turn. The ten steps
// after stopAllActions would reach frame 96, the next call, if the loop were still alive.
TEST_F(ActionTest, RepeatForeverKeepsGoingUntilStopped) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([&] { ++calls; }))));
    auto* spin = engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360.0f));
    node->runAction(spin);
    step(90);
    EXPECT_EQ(calls, 15);
    EXPECT_NEAR(node->getRotation(), 540.0f, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopAllActions();
    step(10);
    EXPECT_EQ(calls, 15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Takes no step at all: runAction, the tag lookup and both ways of stopping show in the running
// count at once. Stopping by tag removes only the matching action, after which the lookup gives
// nullptr; the fade is then stopped by its pointer.
TEST_F(ActionTest, TagsFindAndStopActions) {
    Node* node = addNode();
    auto* move = engine::MoveBy::create(1.0f, Vec2(10, 0));
    move->setTag(5);
    node->runAction(move);
    auto* fade = engine::FadeOut::create(1.0f);
    fade->setTag(6);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(5), move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(fade);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An action on a node outside the scene counts as running, but its time stands still, so the 20
// steps use up none of it. It takes its starting point when it first runs: halfway from 50 to 100
// is 75, where a start taken at runAction would give 50.
TEST_F(ActionTest, AnActionOnANodeNotYetOnScreenStartsWhenItEnters) {
    Node* node = Node::create();
    node->runAction(engine::MoveTo::create(0.5f, Vec2(100, 0)));
    step(20);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Placed after runAction, before entering: the move starts from here.
    node->setPosition(50, 0);
    scene()->addChild(node);
    step(15);
    expectAt(node, 75, 0);
    step(15);
    expectAt(node, 100, 0);
}

// 0.15 s is 9 frames, so the node is still a child after 8 and gone after the 9th, in the frame
// that ends the move. The last check asks the scene and not the node, since removal may have freed
// it.
TEST_F(ActionTest, RemoveSelfTakesTheNodeOutAfterTheMove) {
    Node* node = addNode();
    node->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.15f, Vec2(0, 0)), engine::RemoveSelf::create()));
    step(8);
    EXPECT_EQ(node->getParent(), scene());
    step(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

// The first callback stops the sequence that is calling it, while that sequence is in the middle
// of its update. The second callback is instant and would otherwise follow in the same frame, so a
// count of 0 shows that the rest is dropped.
TEST_F(ActionTest, ACallbackThatStopsItsOwnSequenceEndsItCleanly) {
    Node* node = addNode();
    int after = 0;
    node->runAction(engine::Sequence::create(engine::CallFunc::create([node] { node->stopAllActions(); }),
                                             engine::CallFunc::create([&after] { ++after; })));
    step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ARetainedCallbackActionCanRunAgainInANewSequence) {
    Node* node = addNode();
    int calls = 0;
    auto* callback = engine::CallFunc::create([&calls] { ++calls; });
    // The test's own reference keeps the callback alive after the first sequence lets go of it;
    // the release at the end balances it. Each delay lasts 3 frames, so 5 steps finish one
    // sequence before the next takes the same callback.
    callback->retain();
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), callback));
    step(5);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), callback));
    step(5);
    EXPECT_EQ(calls, 2);
    callback->release();
}

// ProgressTo starts from the timer's current percentage, 0, and so passes 50 halfway.
// ProgressFromTo brings its own start: it runs from 80 to 20 although the timer stands at 100.
TEST_F(ActionTest, ProgressToDrivesAProgressTimer) {
    auto* timer = engine::ProgressTimer::create(Node::create());
    timer->setType(engine::ProgressTimer::Type::BAR);
    scene()->addChild(timer);
    timer->runAction(engine::ProgressTo::create(0.5f, 100.0f));
    step(15);
    EXPECT_NEAR(timer->getPercentage(), 50.0f, 1e-3f);
    step(15);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.0f);
    timer->runAction(engine::ProgressFromTo::create(0.25f, 80.0f, 20.0f));
    step(15);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20.0f);
}

// ----- eases

struct EaseCase {
    const char* name;
    // Takes only the time; curves with a second argument are wrapped in a lambda that fixes it,
    // such as a period of 0.3 or a rate of 2.
    std::function<float(float)> curve;
    // Share of the duration that has passed, from 0 to 1. The result may leave that range, as the
    // back and elastic rows show.
    float t;
    float expected;
};

// The curves are plain functions of a number, so this suite needs neither the engine fixture nor a
// scene.
class EaseCurveTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurveTest, MatchesAtKeyPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(c.curve(c.t), c.expected, 1e-4f);
}

namespace tw = engine::tween;

// The values can be worked out by hand: sine-in at half is 1 - cos(pi/4) = 0.2928932, and ease-out
// with rate 2 is the square root of 0.5. In and out curves mirror each other: bounce-out gives
// 0.765625 at half, so bounce-in gives 1 - 0.765625 = 0.234375, and the in-out form halves that to
// 0.1171875 at a quarter.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseCurveTest,
    ::testing::Values(
        EaseCase{"SineInHalf", tw::sineIn, 0.5f, 0.2928932f},
        EaseCase{"SineOutHalf", tw::sineOut, 0.5f, 0.7071068f},
        EaseCase{"SineInOutQuarter", tw::sineInOut, 0.25f, 0.1464466f},
        EaseCase{"SineInOutHalf", tw::sineInOut, 0.5f, 0.5f},
        EaseCase{"BackInDipsBelowZero", tw::backIn, 0.5f, -0.0876975f},
        EaseCase{"BackOutOvershoots", tw::backOut, 0.5f, 1.0876975f},
        EaseCase{"BackInEnd", tw::backIn, 1.0f, 1.0f},
        EaseCase{"ElasticOutHalf", [](float t) { return tw::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
        EaseCase{"ElasticInHalf", [](float t) { return tw::elasticIn(t, 0.3f); }, 0.5f, -0.015625f},
        EaseCase{"ElasticOutEnds", [](float t) { return tw::elasticOut(t, 0.3f); }, 1.0f, 1.0f},
        EaseCase{"ElasticInStarts", [](float t) { return tw::elasticIn(t, 0.3f); }, 0.0f, 0.0f},
        EaseCase{"BounceOutHalf", tw::bounceOut, 0.5f, 0.765625f},
        EaseCase{"BounceOutEnd", tw::bounceOut, 1.0f, 1.0f},
        EaseCase{"BounceInHalf", tw::bounceIn, 0.5f, 0.234375f},
        EaseCase{"BounceInOutQuarter", tw::bounceInOut, 0.25f, 0.1171875f},
        EaseCase{"BounceInOutThreeQuarters", tw::bounceInOut, 0.75f, 0.8828125f},
        EaseCase{"EaseInRate2", [](float t) { return tw::easeIn(t, 2.0f); }, 0.5f, 0.25f},
        EaseCase{"EaseOutRate2", [](float t) { return tw::easeOut(t, 2.0f); }, 0.5f, 0.7071068f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// Ties the curves to real movement. At 30 of 60 frames elastic-out gives 1.015625, so a move to
// 100 stands at 101.5625, past its target, yet must end on exactly 100. The second node starts
// fresh at 0, and half of ease-out with rate 2 takes it to 70.71.
TEST_F(ActionTest, EasesBendTheInnerActionAndEndWhereItEnds) {
    Node* node = addNode();
    auto* elastic = engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, Vec2(100, 0)));
    EXPECT_FLOAT_EQ(elastic->getParameter(), 0.3f);
    node->runAction(elastic);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 101.5625f, 1e-2f);
    step(30);
    expectAt(node, 100, 0);

    Node* other = addNode();
    other->runAction(engine::EaseOut::create(engine::MoveBy::create(0.5f, Vec2(100, 0)), 2.0f));
    step(15);
    EXPECT_NEAR(other->getPositionX(), 70.71068f, 1e-2f);
}

// The value 0.45 differs from the 0.3 that the elastic ease above gets by default, so a clone that
// dropped the parameter could not pass on that value. The clone must have an inner action of its
// own, or two runs would share one action's progress. It arrives as a base pointer, hence the
// dynamic_cast to check its real type.
TEST_F(ActionTest, ClonedEasesKeepTheirParameter) {
    auto* ease = engine::EaseElasticIn::create(engine::MoveBy::create(1.0f, Vec2(1, 0)), 0.45f);
    engine::ActionEase* copy = ease->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getParameter(), 0.45f);
    EXPECT_NE(copy->getInnerAction(), ease->getInnerAction());
    EXPECT_NE(dynamic_cast<engine::EaseElasticIn*>(copy), nullptr);
}

}  // namespace
