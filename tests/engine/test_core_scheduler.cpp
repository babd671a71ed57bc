// Timers by key and target, per-frame updates, pausing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

namespace {

using engine::Scheduler;
using testsupport::EngineFixture;

// Frames are numbered from 1 and a timer's calls are kept as the list of frame numbers they came
// in, so a test states its timing as whole frames. At 60 frames a second, 0.1 s is 6 frames.
class SchedulerTest : public EngineFixture {
protected:
    // The timers write to this test's members: they end with it.
    void TearDown() override {
        scheduler()->unscheduleAllForTarget(&target_);
        EngineFixture::TearDown();
    }
    Scheduler* scheduler() const { return director()->getScheduler(); }
    // Frame number (1 = the first step after scheduling) of each call.
    std::vector<int> frames_;
    int frame_ = 0;
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the step, so that a call made during the first step records 1 and not
            // 0.
            ++frame_;
            step();
        }
    }
    // The callback writes to this fixture. TearDown drops only what is scheduled for target_, so a
    // test that hands a recorder to another target has to unschedule that one itself.
    Scheduler::Callback recorder() {
        return [this](float) { frames_.push_back(frame_); };
    }
    int target_ = 0;  // any address serves as a target
};

TEST_F(SchedulerTest, SchedulingAnExistingKeyReplacesCallbackAndIntervalWithoutADuplicate) {
    int oldCalls = 0;
    scheduler()->schedule([&oldCalls](float) { ++oldCalls; }, &target_, 0.5f, false, "blueUpdate");
    scheduler()->schedule(recorder(), &target_, 0.1f, false, "blueUpdate");
    // The count shows the replacement at once; the old timer, at 0.5 s, would not be due before
    // frame 30. The calls at 6 and 12 show that the new interval is the one in force.
    EXPECT_EQ(scheduler()->getTimerCount(), 1u);
    runFrames(12);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(frames_, (std::vector<int>{6, 12}));
}

TEST_F(SchedulerTest, OneShotFiresOnceAfterItsDelayAndIsGone) {
    scheduler()->scheduleOnce(recorder(), &target_, 1.0f, false, "updateSensorFile");
    EXPECT_TRUE(scheduler()->isScheduled("updateSensorFile", &target_));
    // One frame short of the 1 s delay; the sixtieth frame completes it.
    runFrames(59);
    EXPECT_TRUE(frames_.empty());
    runFrames(1);
    EXPECT_EQ(frames_, (std::vector<int>{60}));
    EXPECT_FALSE(scheduler()->isScheduled("updateSensorFile", &target_));
    runFrames(120);
    EXPECT_EQ(frames_.size(), 1u);
}

struct RepeatCase {
    const char* name;
    float interval;
    // Calls after the first one: 4 gives five calls, 0 gives a single one.
    unsigned int repeat;
    // Seconds before the first call, in place of the first interval. With 0 the first call waits
    // one interval: 0.25 s gives frame 15. With a delay of 0.5 s and an interval of 0.1 s the
    // calls come at 30, then 36 and 42.
    float delay;
    int frames;
    std::vector<int> expected;
};

class SchedulerRepeatTest : public SchedulerTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(SchedulerRepeatTest, CallsComeAtTheExpectedFrames) {
    const RepeatCase& c = GetParam();
    scheduler()->schedule(recorder(), &target_, c.interval, c.repeat, c.delay, false, "k");
    runFrames(c.frames);
    EXPECT_EQ(frames_, c.expected);
}

// An interval shorter than a frame gives one call a frame, with no catching up: 0.001 s with two
// repeats ends after frames 1, 2 and 3, though many such intervals fit into one frame.
INSTANTIATE_TEST_SUITE_P(
    Counts, SchedulerRepeatTest,
    ::testing::Values(
        RepeatCase{"EveryFrameFiveTimes", 0.0f, 4, 0.0f, 10, {1, 2, 3, 4, 5}},
        RepeatCase{"DelayThenTwoRepeats", 0.1f, 2, 0.5f, 90, {30, 36, 42}},
        RepeatCase{"SingleAfterInterval", 0.25f, 0, 0.0f, 60, {15}},
        RepeatCase{"ForeverTenthOfASecond", 0.1f, Scheduler::REPEAT_FOREVER, 0.0f, 30, {6, 12, 18, 24, 30}},
        RepeatCase{"IntervalBelowFrameFiresEachFrame", 0.001f, 2, 0.0f, 5, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, CallbackGetsTheTimeSinceItsLastCall) {
    std::vector<float> args;
    scheduler()->schedule([&args](float dt) { args.push_back(dt); }, &target_, 0.2f, 1, 0.5f, false, "t");
    runFrames(60);
    ASSERT_EQ(args.size(), 2u);
    // The first call gets the whole delay and the second the interval. They come at about frames
    // 30 and 42, so 60 frames cover both.
    EXPECT_NEAR(args[0], 0.5f, 1e-4f);
    EXPECT_NEAR(args[1], 0.2f, 1e-4f);
}

TEST_F(SchedulerTest, AOneShotCanScheduleItsOwnKeyAgainFromItsCall) {
    int calls = 0;
    // The lambda names itself through this variable, which it holds by reference, so the variable
    // must outlive the last call. Each call schedules the key while its own timer is finishing,
    // and the new timer must not be removed along with the old one. Three delays of 0.5 s take
    // about 90 of the 200 frames.
    std::function<void(float)> again = [&](float) {
        ++calls;
        if (calls < 3) scheduler()->scheduleOnce(again, &target_, 0.5f, false, "updateFile");
    };
    scheduler()->scheduleOnce(again, &target_, 0.5f, false, "updateFile");
    runFrames(200);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(scheduler()->isScheduled("updateFile", &target_));
}

TEST_F(SchedulerTest, UnschedulingInsideACallbackStopsItAndSparesOthers) {
    int selfCalls = 0;
    int otherCalls = 0;
    scheduler()->schedule(
        [&](float) {
            ++selfCalls;
            // Removes the timer whose callback is running. The scheduler must still finish that
            // call and go on to the other timer in the same frame, hence five calls of it in five
            // frames.
            scheduler()->unschedule("self", &target_);
        },
        &target_, 0.0f, false, "self");
    scheduler()->schedule([&](float) { ++otherCalls; }, &target_, 0.0f, false, "other");
    runFrames(5);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 5);
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorAdvanceUnlessNeverPaused) {
    int service = 0;
    scheduler()->schedule(recorder(), &target_, 0.1f, false, "p");
    // Scheduled as paused; the never-paused mark on the next line is what lets it run.
    scheduler()->schedule([&service](float) { ++service; }, &service, 0.0f, true, "svc");
    scheduler()->setTargetNeverPaused(&service, true);
    scheduler()->pauseTarget(&target_);
    runFrames(30);
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(service, 30);
    scheduler()->resumeTarget(&target_);
    runFrames(6);
    // The 30 paused frames count for nothing: the 0.1 s interval starts to fill at the resume, so
    // the call comes at 30 + 6 = 36 and not at 31.
    EXPECT_EQ(frames_, (std::vector<int>{36}));
    // The callback writes to a local, and TearDown clears only target_, so this timer has to go
    // before the test returns.
    scheduler()->unscheduleAllForTarget(&service);
}

TEST_F(SchedulerTest, AServiceNodeThatNeverEntersASceneRunsWhenMarkedNeverPaused) {
    engine::Node* service = engine::Node::create();
    // No parent holds this node, so the retain is what keeps it alive when the frames drain the
    // pool.
    service->retain();
    scheduler()->setTargetNeverPaused(service, true);
    int calls = 0;
    service->schedule([&calls](float) { ++calls; }, 1.0f, "blueUpdate");
    advance(3.0f);
    EXPECT_EQ(calls, 3);
    // The mark is set by address, so it is taken back while the node still owns that address; a
    // later object could be given the same one.
    scheduler()->setTargetNeverPaused(service, false);
    service->release();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderAndCanBeRemoved) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    // Lower priorities run first, so b with -1 leads although it was scheduled second. Those with
    // equal priority, a and c at 5, keep the order they were scheduled in.
    scheduler()->scheduleUpdate([&](float) { order.push_back("a"); }, &a, 5, false);
    scheduler()->scheduleUpdate([&](float) { order.push_back("b"); }, &b, -1, false);
    scheduler()->scheduleUpdate([&](float) { order.push_back("c"); }, &c, 5, false);
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
    scheduler()->unscheduleUpdate(&b);
    order.clear();
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&b));
    scheduler()->unscheduleUpdate(&a);
    scheduler()->unscheduleUpdate(&c);
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargets) {
    int other = 0;
    scheduler()->schedule(recorder(), &target_, 0.0f, false, "a");
    scheduler()->schedule(recorder(), &target_, 0.0f, false, "b");
    // The same key as the first timer but another target: a key names a timer only within its
    // target, so dropping target_ must leave this one.
    scheduler()->schedule([&other](float) { ++other; }, &other, 0.0f, false, "a");
    scheduler()->unscheduleAllForTarget(&target_);
    runFrames(3);
    EXPECT_TRUE(frames_.empty());
    EXPECT_EQ(other, 3);
    EXPECT_TRUE(scheduler()->isScheduled("a", &other));
    scheduler()->unscheduleAllForTarget(&other);
}

// Targets that never scheduled anything are passed over on that call: these
// did, by each other way.
TEST_F(SchedulerTest, UnscheduleAllForTargetDropsUpdatesAndTimersOfEveryKindOfTarget) {
    int updated = 0;
    int service = 0;
    scheduler()->scheduleUpdate([&updated](float) { ++updated; }, &updated, 0, false);
    scheduler()->setTargetNeverPaused(&service, true);
    scheduler()->schedule(recorder(), &service, 0.0f, true, "a");
    // Cleared once and scheduled again, so the second clearing below has to find a target that was
    // already emptied before.
    scheduler()->unscheduleAllForTarget(&service);
    scheduler()->schedule(recorder(), &service, 0.0f, true, "b");
    scheduler()->scheduleOnce(recorder(), &target_, 0.0f, false, "once");
    runFrames(2);
    // Timer "b" gives frames 1 and 2, and the one-shot with no delay gives the other 1.
    ASSERT_EQ(frames_, (std::vector<int>{1, 1, 2}));
    scheduler()->schedule(recorder(), &target_, 0.0f, false, "again");
    for (void* target :
         {static_cast<void*>(&updated), static_cast<void*>(&service), static_cast<void*>(&target_)})
        scheduler()->unscheduleAllForTarget(target);
    // Two more frames must add nothing: the update stays at its two calls from before the
    // clearing, and "again" never gets to run.
    runFrames(2);
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(frames_, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
    scheduler()->setTargetNeverPaused(&service, false);
}

TEST_F(SchedulerTest, NodeUpdateRunsEveryFrameWhileInTheScene) {
    struct Ticker : public engine::Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* ticker = new Ticker();
    ticker->autorelease();
    // Asked for before the node is in the scene. The first of the four steps comes after addChild
    // and already counts, which makes four ticks.
    ticker->scheduleUpdate();
    scene()->addChild(ticker);
    step(4);
    EXPECT_EQ(ticker->ticks, 4);
    // The node stays a child of the scene, so it is the unscheduling alone that stops the ticks.
    // That parent also keeps the pointer valid after the pool has let go.
    ticker->unscheduleUpdate();
    step(2);
    EXPECT_EQ(ticker->ticks, 4);
}

}  // namespace
