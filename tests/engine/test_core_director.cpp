// The director: scene changes, transitions (order of calls and timing in
// frames), the view's resolution policies, push/pop, end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionSlideInT.h"
#include "support/EngineFixture.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::Vec2;
using testsupport::EngineFixture;

// A scene that records the life-cycle calls it gets.
class LoggingScene : public Scene {
public:
    // The log pointer is borrowed, not owned, and it is set before the scene can be handed to the
    // director, because each life-cycle override writes through it without a null check. The
    // vector has to outlive the scene.
    static LoggingScene* create(std::vector<std::string>* log, const std::string& name) {
        auto* s = engine::createAndInit<LoggingScene>();
        s->log_ = log;
        s->setName(name);
        return s;
    }
    // The log line and the position sample both come before the base call, so they show the state
    // at the moment of entering, ahead of whatever Scene::onEnter() sets off.
    void onEnter() override {
        log_->push_back(getName() + ":onEnter");
        // Where what the scene places now lands on the screen.
        worldOriginAtEnter_ = convertToWorldSpace(Vec2::ZERO);
        Scene::onEnter();
    }
    const Vec2& worldOriginAtEnter() const { return worldOriginAtEnter_; }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ":onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ":onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(getName() + ":onExit");
        Scene::onExit();
    }
    // Logged apart from onExit so that a test can tell a scene that was merely covered (onExit
    // alone) from one that was dropped for good (onExit and cleanup).
    void cleanup() override {
        log_->push_back(getName() + ":cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    // Starts off the origin, so a scene that has not entered yet cannot pass the comparison with
    // Vec2::ZERO.
    Vec2 worldOriginAtEnter_{-1.0f, -1.0f};
};

class DirectorTest : public EngineFixture {
protected:
    // The logging scenes go while the log they write to is still there.
    void TearDown() override {
        // The scenes hold a raw pointer to log_, a member of this class, and their exit calls
        // still write to it. So the restart comes first, while the fixture object is whole.
        director()->restart();
        EngineFixture::TearDown();
    }
    // Runs a logging scene "A" directly and forgets the calls that took.
    LoggingScene* runA() {
        // replaceScene() takes effect in the next frame, hence the step before the log is cleared;
        // expected lists then begin with what happens after A is up. The returned pointer is not
        // retained: a test that reads A after it has been replaced must retain it itself.
        auto* a = LoggingScene::create(&log_, "A");
        director()->replaceScene(a);
        step();
        log_.clear();
        return a;
    }
    std::vector<std::string> log_;
};

TEST_F(DirectorTest, ADirectReplaceTakesEffectAtTheNextFrame) {
    LoggingScene* a = runA();
    auto* b = LoggingScene::create(&log_, "B");
    director()->replaceScene(b);
    // The request alone changes nothing; the old scene stays the running one until a frame is
    // processed.
    EXPECT_EQ(director()->getRunningScene(), a);
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    // In a direct change A is finished completely, cleanup included, before B enters, so the two
    // scenes are not running side by side. With a transition, A's cleanup moves to the very end.
    EXPECT_EQ(log_, (std::vector<std::string>{"A:onExitTransitionDidStart", "A:onExit", "A:cleanup",
                                              "B:onEnter", "B:onEnterTransitionDidFinish"}));
}

// One kind of transition and what is expected of it. inStartY is the in scene's y just after the
// start: one design height of 540 below (-540) or above (+540) its final place.
struct TransitionCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything.
    engine::TransitionScene* (*make)(float, Scene*);
    float inStartY;
    bool inOnTop;
};

// DirectorTest already brings the googletest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add that base a second time.
class TransitionTest : public DirectorTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionTest, CallsEnterAndExitInOrderAndTakesItsFrames) {
    const TransitionCase& c = GetParam();
    LoggingScene* a = runA();
    // A gets its cleanup when the transition ends, yet isRunning() is asked of it afterwards; the
    // retain keeps the object alive until the release at the end.
    a->retain();
    auto* b = LoggingScene::create(&log_, "B");
    // No out scene is passed: the transition takes the scene that is running when it is created,
    // so A has to be up by now. 0.15 s at 60 frames a second makes 9 frames.
    engine::TransitionScene* transition = c.make(0.15f, b);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getInScene(), b);
    EXPECT_EQ(transition->getOutScene(), a);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.15f);
    EXPECT_EQ(transition->isInSceneOnTop(), c.inOnTop);
    director()->replaceScene(transition);

    step();  // the transition starts
    EXPECT_EQ(director()->getRunningScene(), transition);
    // Both scenes are now half way through their change: A has not had onExit and B has not had
    // onEnterTransitionDidFinish. Those calls wait for the last frame.
    EXPECT_EQ(log_, (std::vector<std::string>{"A:onExitTransitionDidStart", "B:onEnter"}));
    // The in scene enters where it will end and only then moves to its start.
    EXPECT_EQ(b->worldOriginAtEnter(), Vec2::ZERO);
    // The in scene still stands exactly at its start, so the frame that starts the transition does
    // not count towards the nine frames of movement.
    EXPECT_FLOAT_EQ(b->getPositionY(), c.inStartY);
    EXPECT_TRUE(director()->getEventDispatcher()->areTouchesBlocked());

    // Four of the nine frames have passed, so the scene must be strictly between its start and its
    // final place, whichever side it comes from; hence the absolute value.
    step(4);
    EXPECT_GT(std::abs(b->getPositionY()), 0.0f);
    EXPECT_LT(std::abs(b->getPositionY()), 540.0f);

    log_.clear();
    step(4);  // 8 of the 9 frames of 0.15 s
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_TRUE(log_.empty());
    // The ninth frame: 9 / 60 = 0.15 s. In this one step the movement ends and B replaces the
    // transition as the running scene.
    step();
    EXPECT_EQ(director()->getRunningScene(), b);
    // A leaves the stage before B is told that the transition is over, and A's cleanup comes last,
    // after B's call.
    EXPECT_EQ(log_, (std::vector<std::string>{"A:onExit", "B:onEnterTransitionDidFinish", "A:cleanup"}));
    EXPECT_EQ(b->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(director()->getEventDispatcher()->areTouchesBlocked());

    log_.clear();
    // B entered as part of the transition and then became the running scene itself. That handover
    // must not send it a second onEnter, and a few more frames would bring a late call to light.
    step(3);
    EXPECT_TRUE(log_.empty());  // nothing enters twice
    a->release();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionTest,
                         ::testing::Values(TransitionCase{"MoveInFromTheBottom",
                                                          [](float d, Scene* s) -> engine::TransitionScene* {
                                                              // The written return type is needed for the
                                                              // conversion to the make pointer: a lambda that
                                                              // deduced a more derived pointer type from create()
                                                              // would not convert.
                                                              return engine::TransitionMoveInB::create(d, s);
                                                          },
                                                          -540.0f, true},
                                           TransitionCase{"SlideInFromTheTop",
                                                          [](float d, Scene* s) -> engine::TransitionScene* {
                                                              return engine::TransitionSlideInT::create(d, s);
                                                          },
                                                          540.0f, false}),
                         [](const ::testing::TestParamInfo<TransitionCase>& info) {
                             // The name becomes the last part of the test's name, where googletest
                             // accepts letters, digits and underscores; it must also be unique
                             // within the suite.
                             return std::string(info.param.name);
                         });

TEST_F(DirectorTest, SlideInPushesTheOutgoingSceneDown) {
    LoggingScene* a = runA();
    director()->replaceScene(engine::TransitionSlideInT::create(0.15f, LoggingScene::create(&log_, "B")));
    // One frame to start and four of movement, so the old scene is caught part of the way down.
    // The transition is unfinished, so A has not been cleaned up and can be read without a retain.
    step(5);
    EXPECT_LT(a->getPositionY(), 0.0f);
    EXPECT_GT(a->getPositionY(), -540.0f);
}

TEST_F(DirectorTest, TouchesDoNotBeginDuringATransition) {
    runA();
    auto* b = LoggingScene::create(&log_, "B");
    b->setContentSize(engine::Size(960, 540));
    int began = 0;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&began](engine::Touch*, engine::Event*) {
        // Counts every begin that reaches B. The listener is bound to B itself, which has already
        // entered at the time of the first tap, so a count of 0 comes from the block on touches
        // and not from a missing scene.
        ++began;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, b);
    director()->replaceScene(engine::TransitionMoveInB::create(0.15f, b));
    step(3);
    testsupport::tapAt(Vec2(100, 100));
    EXPECT_EQ(began, 0);
    // The same tap is sent again once the scene change is over. Its arrival proves that the
    // listener works and that the block has been lifted.
    ASSERT_TRUE(testsupport::settleScenes());
    testsupport::tapAt(Vec2(100, 100));
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, ASceneChangeDuringATransitionCutsItShort) {
    LoggingScene* a = runA();
    // A and B are both cleaned up when C takes over and both are read afterwards, so each needs a
    // retain of its own.
    a->retain();
    auto* b = LoggingScene::create(&log_, "B");
    b->retain();
    director()->replaceScene(engine::TransitionMoveInB::create(0.15f, b));
    step(3);
    log_.clear();
    auto* c = LoggingScene::create(&log_, "C");
    director()->replaceScene(c);
    step();
    EXPECT_EQ(director()->getRunningScene(), c);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(c->isRunning());
    // The cut has to finish what the transition left open. A had its onExitTransitionDidStart at
    // the beginning and now gets just onExit; B entered without being told of the end and gets
    // both exit calls. The two cleanups follow, and C enters after them.
    EXPECT_EQ(log_,
              (std::vector<std::string>{"A:onExit", "B:onExitTransitionDidStart", "B:onExit", "A:cleanup",
                                        "B:cleanup", "C:onEnter", "C:onEnterTransitionDidFinish"}));
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    // Twenty frames are more than the nine the transition would have taken, so a finish left over
    // from it would by now have put B in C's place.
    step(20);
    EXPECT_EQ(director()->getRunningScene(), c);
    a->release();
    b->release();
}

TEST_F(DirectorTest, ATransitionToTheRunningSceneIsRefused) {
    // The fixture's scene is the running one and would be both the in and the out scene. The
    // answer is null, as for a missing scene, so callers have to check the result before they pass
    // it on.
    EXPECT_EQ(engine::TransitionMoveInB::create(0.15f, scene()), nullptr);
    EXPECT_EQ(engine::TransitionSlideInT::create(0.15f, nullptr), nullptr);
}

TEST_F(DirectorTest, PushAndPopKeepTheSceneBelowAlive) {
    LoggingScene* a = runA();
    int ticks = 0;
    // The tick counter shows whether the schedule of a covered scene is paused, and later whether
    // it survived.
    a->schedule([&ticks](float) { ++ticks; }, "t");
    auto* b = LoggingScene::create(&log_, "B");
    director()->pushScene(b);
    step();
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // A gets no cleanup here, unlike in a replacement. That is what lets its schedule live on
    // while B covers it.
    EXPECT_EQ(log_, (std::vector<std::string>{"A:onExitTransitionDidStart", "A:onExit", "B:onEnter",
                                              "B:onEnterTransitionDidFinish"}));
    // Read after the push took effect, so a tick from before the switch does not disturb the
    // comparison.
    const int ticksWhileCovered = ticks;
    step(3);
    EXPECT_EQ(ticks, ticksWhileCovered);

    log_.clear();
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log_, (std::vector<std::string>{"B:onExitTransitionDidStart", "B:onExit", "B:cleanup",
                                              "A:onEnter", "A:onEnterTransitionDidFinish"}));
    step(2);
    // The frame that performs the pop gives A no tick; the two frames after it give one each. A
    // continues with its old schedule, without scheduling again.
    EXPECT_EQ(ticks, ticksWhileCovered + 2);
}

TEST_F(DirectorTest, EndExitsTheScenesAndStopsTheLoop) {
    LoggingScene* a = runA();
    a->retain();
    // Like a scene change, the end is carried out by the next frame. A is retained because the
    // director lets go of its scenes there.
    director()->end();
    step();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(director()->getOpenGLView()->isEnded());
    a->release();
}

TEST_F(DirectorTest, FramesAndTimeCountOnlyWhileAnimating) {
    // Frames may have run before this test body, so the checks compare differences: 6 frames at
    // 1/60 s add 0.1 s.
    const unsigned long frames = director()->getTotalFrames();
    const double time = director()->getTotalTime();
    step(6);
    EXPECT_EQ(director()->getTotalFrames(), frames + 6);
    EXPECT_NEAR(director()->getTotalTime() - time, 0.1, 1e-6);
    EXPECT_NEAR(director()->getDeltaTime(), 1.0f / 60.0f, 1e-7f);
}

TEST_F(DirectorTest, SettingsTheAppUsesAreKept) {
    director()->setDisplayStats(false);
    director()->setAnimationInterval(1.0 / 60.0);
    director()->setContentScaleFactor(2.0f);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 2.0f);
    // The size in pixels is the design size times the content scale factor: 960 x 540 times 2.
    EXPECT_EQ(director()->getWinSizeInPixels(), engine::Size(1920, 1080));
}

// The frame is in pixels; win, visible and origin are in design units, after the policy has scaled
// a 960 x 540 design.
struct PolicyCase {
    const char* name;
    engine::Size frame;
    engine::ResolutionPolicy policy;
    engine::Size win;
    engine::Size visible;
    Vec2 origin;
};

// These tests need no running scene. They hand the shared director a view of their own, which
// stays set after the test.
class ResolutionPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(ResolutionPolicyTest, GivesTheWindowAndVisibleArea) {
    const PolicyCase& c = GetParam();
    engine::GLView* view = engine::GLView::createWithRect("policy", engine::Rect(Vec2::ZERO, c.frame));
    view->setDesignResolutionSize(960, 540, c.policy);
    Director::getInstance()->setOpenGLView(view);
    EXPECT_TRUE(Director::getInstance()->getWinSize().equals(c.win));
    EXPECT_TRUE(Director::getInstance()->getVisibleSize().equals(c.visible));
    EXPECT_TRUE(Director::getInstance()->getVisibleOrigin().fuzzyEquals(c.origin, 1e-3f));
}

using RP = engine::ResolutionPolicy;
// With a fixed height the scale is 1080 / 540 = 2, so a 2340 px wide frame shows 1170 units. With
// a fixed width it is 1440 / 960 = 1.5, giving a height of 720. NO_BORDER takes the larger scale,
// 2: 1440 px show 720 of the 960 units, and the 240 cut off are split into 120 on each side, hence
// the origin. SHOW_ALL takes the smaller scale and EXACT_FIT scales each axis by itself, so both
// keep the whole design visible.
INSTANTIATE_TEST_SUITE_P(
    Policies, ResolutionPolicyTest,
    ::testing::Values(
        PolicyCase{"FixedHeightReference", {1920, 1080}, RP::FIXED_HEIGHT, {960, 540}, {960, 540}, {0, 0}},
        PolicyCase{"FixedHeightWidePhone", {2340, 1080}, RP::FIXED_HEIGHT, {1170, 540}, {1170, 540}, {0, 0}},
        PolicyCase{"FixedHeightTablet", {1440, 1080}, RP::FIXED_HEIGHT, {720, 540}, {720, 540}, {0, 0}},
        PolicyCase{"FixedWidthTablet", {1440, 1080}, RP::FIXED_WIDTH, {960, 720}, {960, 720}, {0, 0}},
        PolicyCase{"ShowAllTablet", {1440, 1080}, RP::SHOW_ALL, {960, 540}, {960, 540}, {0, 0}},
        PolicyCase{"ExactFitTablet", {1440, 1080}, RP::EXACT_FIT, {960, 540}, {960, 540}, {0, 0}},
        PolicyCase{"NoBorderTablet", {1440, 1080}, RP::NO_BORDER, {960, 540}, {720, 540}, {120, 0}}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

TEST(GLViewTest, FramePointsMapToGLPointsThroughTheViewport) {
    // The scale is the smaller of 1440 / 960 = 1.5 and 1080 / 540 = 2. The design is then 810 px
    // high, which leaves 270 px for the two bars.
    engine::GLView* view = engine::GLView::createWithRect("map", engine::Rect(0, 0, 1440, 1080));
    view->setDesignResolutionSize(960, 540, engine::ResolutionPolicy::SHOW_ALL);
    // Letterbox bars of 135 px above and below; top-left origin in frame pixels.
    EXPECT_TRUE(view->convertFramePointToGL(Vec2(0, 945)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    // The y axis is flipped and the lower bar taken off before scaling: (1080 - 540 - 135) / 1.5 =
    // 270, and 720 / 1.5 = 480 for x. In the same way y = 945 gives 1080 - 945 - 135 = 0.
    EXPECT_TRUE(view->convertFramePointToGL(Vec2(720, 540)).fuzzyEquals(Vec2(480, 270), 1e-3f));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
}

TEST(DirectorDefaultsTest, AFreshDirectorHasNoViewAndTheDefaultFrame) {
    // The director is one object for the whole process, so the state of a new run has to be
    // restored by hand before the defaults can be checked.
    Director* director = Director::getInstance();
    // Earlier tests of the program gave it a view and scenes; a new run has neither.
    director->setOpenGLView(nullptr);
    director->restart();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director->isAnimating());
    // With no view to ask, the window size falls back to the same 1920 x 1080 that a view created
    // by name alone gets as its frame.
    EXPECT_EQ(director->getWinSize(), engine::Size(1920, 1080));
    engine::GLView* view = engine::GLView::create("My Game");
    EXPECT_EQ(view->getFrameSize(), engine::Size(1920, 1080));
    EXPECT_EQ(view->getViewName(), "My Game");
}

}  // namespace
