// The application base: the desktop frame loop, background and foreground,
// the library-load hook, the phone's language and the clock and chance.
#include <gtest/gtest.h>

#include <jni.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/EventTouch.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "engine/RunQueue.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

// Globals, because the start-up function below is a plain C function that gets nothing but the
// environment and cannot reach a fixture. SetUp clears both before each test.
JNIEnv* gStartupEnv = nullptr;
int gStartupCalls = 0;

}  // namespace

// Stands in for the library's start-up entry point, found by name.
extern "C" void app_native_startup(JNIEnv* env) {
    // Defined outside the unnamed namespaces and with C linkage, so the symbol keeps its plain
    // name and external linkage; inside one, a lookup by name would not find it. The pointer is
    // stored and never followed.
    gStartupEnv = env;
    ++gStartupCalls;
}

namespace {

using engine::Application;
using engine::Director;

// Each test is a new run: the director from frame 0, the start-up entry point not called yet.
class ApplicationTest : public ::testing::Test {
protected:
    // The director is a singleton shared by the tests in this program, so a scene, an ended state
    // or a frame count left by one test would reach the next. Restarting on both sides of a test
    // also protects tests outside this fixture.
    void SetUp() override {
        Director::getInstance()->restart();
        gStartupCalls = 0;
        gStartupEnv = nullptr;
    }
    void TearDown() override { Director::getInstance()->restart(); }
};
using LibraryLoadHookTest = ApplicationTest;

// Records the order in which the engine calls the application's handlers and does the least each
// one needs. Tests compare the whole list, so a handler called twice, or in the wrong place, fails
// them.
class TestApp : public Application {
public:
    std::vector<std::string> calls;
    // What the launch handler reports; false makes run() return 1 without a frame.
    bool launchResult = true;

    void initGLContextAttrs() override {
        calls.push_back("attrs");
        engine::GLContextAttrs attrs;
        attrs.depthBits = 24;
        attrs.stencilBits = 8;
        attrs.multisamplingCount = 0;
        engine::GLView::setGLContextAttrs(attrs);
    }
    // The view must already exist when this is called, which is checked here because run() creates
    // it between the attributes and the launch.
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        EXPECT_NE(Director::getInstance()->getOpenGLView(), nullptr);
        // Starts a scene only if there is none, so a test can put its own scene in place before
        // run() and keep it.
        if (Director::getInstance()->getSceneCount() == 0) {
            Director::getInstance()->runWithScene(engine::Scene::create());
        }
        return launchResult;
    }
    // Stopping the animation is left to the application, as is starting it again below; the tests
    // read the effect through isAnimating().
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};

TEST_F(ApplicationTest, RunAsksForAttributesMakesAViewLaunchesAndStepsFrames) {
    TestApp app;
    // Without real-time pacing the frames follow one another with no wait, so the test does not
    // depend on the wall clock.
    app.setRealTimePacing(false);
    EXPECT_EQ(Application::getInstance(), &app);
    EXPECT_EQ(app.run(5), 0);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch"}));
    EXPECT_TRUE(app.hasLaunched());
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 5u);
    EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(engine::GLView::getGLContextAttrs().stencilBits, 8);
}

// The scene ends the director in its third update, far below the limit of 1000 frames. The result
// is still 0: ending this way is a normal finish. The bound of 10 leaves room for frames that pass
// before the first update.
TEST_F(ApplicationTest, RunStopsWhenTheDirectorEnds) {
    TestApp app;
    app.setRealTimePacing(false);
    struct Ender : public engine::Scene {
        int frames = 0;
        void update(float) override {
            if (++frames == 3) Director::getInstance()->end();
        }
    };
    // A local struct has no create() of its own, so these lines do its work: construct, init, then
    // autorelease. The scene must be handed to the director before the pool next empties, or
    // nothing would hold it.
    auto* scene = new Ender();
    scene->init();
    scene->autorelease();
    scene->scheduleUpdate();
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(app.run(1000), 0);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    EXPECT_LT(Director::getInstance()->getTotalFrames(), 10u);
}

// Unpaced, the app's clock reads the frames' time from the start of the run, not the wall's,
// and the hook moves the peers on by each frame's dt before the frame: what it posts runs in
// that very frame. After the run the clock is what it was before. Half-minute frames keep the
// frames' hour far from the wall's few milliseconds.
TEST_F(ApplicationTest, UnpacedFramesCarryTheClockAndLetTheHookRunBeforeEachFrame) {
    // 120 frames of 30 s make an hour of frame time, while the real run is over almost at once.
    constexpr double kInterval = 30.0;
    constexpr unsigned kFrames = 120;
    TestApp app;
    app.setRealTimePacing(false);
    struct Frame {
        unsigned frame;
        double seconds;
        std::int64_t millis;
    };
    struct Recorder : public engine::Scene {
        std::vector<Frame> frames;
        void update(float) override {
            // Reads the clock from inside a frame, together with the frame's number, so the two
            // can be compared after the run.
            frames.push_back({static_cast<unsigned>(Director::getInstance()->getTotalFrames()),
                              engine::Clock::secondsSinceStart(), engine::Clock::wallClockMillis()});
        }
    };
    auto* scene = new Recorder();
    scene->init();
    scene->autorelease();
    scene->scheduleUpdate();
    Director* director = Director::getInstance();
    director->runWithScene(scene);
    // Kept so the director's interval can be put back right after run(), ahead of the ASSERT,
    // which would leave the test early.
    const double interval = director->getAnimationInterval();
    director->setAnimationInterval(kInterval);
    std::vector<double> hookDt;
    std::vector<unsigned> postedSeenAtFrame;
    app.setBeforeUnpacedFrame([&](double dt) {
        hookDt.push_back(dt);
        // The task is only queued here and runs later, when the frame drains the queue. It
        // captures locals by reference, which is sound because run() returns while they are still
        // alive.
        engine::engineRunQueue().post(
            [&] { postedSeenAtFrame.push_back(static_cast<unsigned>(director->getTotalFrames())); });
    });
    const int result = app.run(kFrames);
    director->setAnimationInterval(interval);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(hookDt, std::vector<double>(kFrames, kInterval));
    // Posted before frame k + 1, it runs as that frame starts, after k frames.
    std::vector<unsigned> expectedFrames;
    for (unsigned k = 0; k < kFrames; ++k) expectedFrames.push_back(k);
    EXPECT_EQ(postedSeenAtFrame, expectedFrames);
    // Up to two frames may pass before the scene's first update. This has to be an ASSERT, since
    // front() below needs a list that is not empty.
    ASSERT_GE(scene->frames.size(), kFrames - 2);
    const Frame& first = scene->frames.front();
    for (const Frame& f : scene->frames) {
        // Compares with the first recorded frame, so the clock's starting value does not matter.
        // Two frames on, for instance, seconds must have grown by 60 and millis by 60000.
        EXPECT_DOUBLE_EQ(f.seconds - first.seconds, (f.frame - first.frame) * kInterval) << f.frame;
        EXPECT_EQ(f.millis - first.millis, std::int64_t(f.frame - first.frame) * 30000) << f.frame;
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Ten minutes of slack is far more than a slow machine needs, yet a clock still holding the
    // hour of frame time, 3600000 ms ahead, would fail.
    EXPECT_LT(std::llabs(engine::Clock::wallClockMillis() - now), 600000);
}

// A clock set before an unpaced run (a test's, say) is the clock again after it, whether the
// run ends by its frames or by a failed launch.
TEST_F(ApplicationTest, AnUnpacedRunPutsBackTheClockItFound) {
    // The two ways out of run() differ: with a good launch it returns 0 after three frames, with a
    // failed one it returns 1 before the first. The fixed 7 s and 7000 ms must be read back after
    // both.
    for (const bool launches : {true, false}) {
        SCOPED_TRACE(launches);
        engine::Clock::setSecondsSource([] { return 7.0; });
        engine::Clock::setMillisSource([] { return std::int64_t{7000}; });
        TestApp app;
        app.launchResult = launches;
        app.setRealTimePacing(false);
        EXPECT_EQ(app.run(3), launches ? 0 : 1);
        EXPECT_DOUBLE_EQ(engine::Clock::secondsSinceStart(), 7.0);
        EXPECT_EQ(engine::Clock::wallClockMillis(), 7000);
        // The sources are static and outlive the test, so they are removed here; later tests would
        // otherwise see a clock that stands still.
        engine::Clock::useSystemClock();
    }
}

// In the background no frame runs, and an unpaced run waits out its passes at the wall's pace
// rather than spinning through them: only a lower bound on the wall time is looked at, which
// a busy machine cannot break.
TEST_F(ApplicationTest, AnUnpacedRunInTheBackgroundKeepsTheWallsPace) {
    constexpr unsigned kPasses = 12;
    TestApp app;
    app.setRealTimePacing(false);
    Director* director = Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // Goes to the background before run(), so each pass finds the app there; the total of 0 frames
    // below confirms that none was drawn.
    app.enterBackground();
    const double interval = director->getAnimationInterval();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(kPasses), 0);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(director->getTotalFrames(), 0u);
    // Twelve passes have eleven gaps between them, so only those are counted. With an interval of
    // a sixtieth of a second the run must take at least about 0.18 s.
    EXPECT_GE(wall, (kPasses - 1) * interval);
    app.enterForeground();
}

// run() reports the failure as 1, the app does not count as launched, and none of the five frames
// is run.
TEST_F(ApplicationTest, AFailedLaunchEndsRun) {
    TestApp app;
    app.launchResult = false;
    EXPECT_EQ(app.run(5), 1);
    EXPECT_FALSE(app.hasLaunched());
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

// The handlers answer to a change of state and not to each call: the second enterBackground() and
// the second enterForeground() find the state already set and add nothing to the list.
TEST_F(ApplicationTest, BackgroundAndForegroundCallTheHandlersOncePerChange) {
    TestApp app;
    app.enterBackground();
    app.enterBackground();
    EXPECT_TRUE(app.isInBackground());
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app.enterForeground();
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(Director::getInstance()->isAnimating());
}

// As on a phone, the window losing the screen cancels a finger that is still down, before the
// app hears of the background; the same finger starts nothing more until it comes down again.
TEST_F(ApplicationTest, GoingToTheBackgroundCancelsTheTouchesStillDown) {
    TestApp app;
    Director* director = Director::getInstance();
    director->runWithScene(engine::Scene::create());
    // One frame makes the new scene the running one, which the listener is attached to below.
    director->step(1.0f / 60.0f);
    // The listener writes to the same list as the application's handlers, so a single comparison
    // shows touch events and handlers in their true order.
    std::vector<std::string>& calls = app.calls;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&calls](engine::Touch*, engine::Event*) {
        // Returning true claims the touch; without it the listener would get no move, end or
        // cancel for this finger.
        calls.push_back("began");
        return true;
    };
    listener->onTouchMoved = [&calls](engine::Touch*, engine::Event*) { calls.push_back("moved"); };
    listener->onTouchEnded = [&calls](engine::Touch*, engine::Event*) { calls.push_back("ended"); };
    listener->onTouchCancelled = [&calls](engine::Touch* touch, engine::Event*) {
        // Adds the height to the entry to show where the cancelled touch stood: 140, the last
        // move, and not 100, where it began.
        calls.push_back("cancelled at " + std::to_string(static_cast<int>(touch->getLocation().y)));
    };
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, director->getRunningScene());
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::BEGAN, {4}, {{100.0f, 100.0f}});
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::MOVED, {4}, {{100.0f, 140.0f}});
    app.enterBackground();
    EXPECT_EQ(dispatcher->getActiveTouchCount(), 0u);
    // Finger 4 was cancelled, so its later move and end must reach no one; the expected list has
    // no entry between "background" and "foreground".
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::MOVED, {4}, {{100.0f, 150.0f}});
    dispatcher->dispatchTouches(engine::EventTouch::EventCode::ENDED, {4}, {{100.0f, 150.0f}});
    app.enterForeground();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"began", "moved", "cancelled at 140", "background", "foreground"}));
    // Nothing down: nothing to cancel.
    calls.clear();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground"}));
}

// The scopes end the applications newest first. Once the second is gone the headless one is
// current, even though the first is still alive. The same headless object comes back each time, so
// its pointer can be compared.
TEST_F(ApplicationTest, TheNewestApplicationIsCurrentAndAHeadlessOneStandsInOtherwise) {
    Application* headless = Application::getInstance();
    ASSERT_NE(headless, nullptr);
    {
        TestApp first;
        {
            TestApp second;
            EXPECT_EQ(Application::getInstance(), &second);
        }
        // The older one is not brought back by the newer one's end.
        EXPECT_EQ(Application::getInstance(), headless);
    }
    EXPECT_EQ(Application::getInstance(), headless);
}

TEST_F(ApplicationTest, LanguageIsSettable) {
    // The language is shared by the whole program, so the value found is kept and put back at the
    // end.
    const Application::LanguageType phone = Application::getCurrentLanguage();
    Application::setCurrentLanguage(Application::LanguageType::ENGLISH);
    EXPECT_EQ(Application::getCurrentLanguageCode(), "en");
    Application::setCurrentLanguage(Application::LanguageType::CHINESE);
    EXPECT_EQ(Application::getInstance()->getCurrentLanguage(), Application::LanguageType::CHINESE);
    EXPECT_EQ(Application::getCurrentLanguageCode(), "zh");
    Application::setCurrentLanguage(phone);
}

// Only the part before the first "_", "." or "@" decides, and it must match as a whole: "zh_TW" is
// Chinese, while "zhx_CN" is an unknown language and falls back to English, as "C" and "POSIX" do.
TEST_F(ApplicationTest, ThePhoneLanguageIsReadFromTheLocaleName) {
    using Lang = Application::LanguageType;
    const struct {
        const char* locale;
        Lang language;
    } cases[] = {
        {"zh_CN.UTF-8", Lang::CHINESE},
        {"zh_TW", Lang::CHINESE},
        {"zh", Lang::CHINESE},
        {"en_US.UTF-8", Lang::ENGLISH},
        {"C.UTF-8", Lang::ENGLISH},
        {"POSIX", Lang::ENGLISH},
        {"", Lang::ENGLISH},
        {"de_DE@euro", Lang::GERMAN},
        {"ja_JP", Lang::JAPANESE},
        {"zhx_CN", Lang::ENGLISH},
    };
    for (const auto& c : cases) EXPECT_EQ(Application::languageOfLocale(c.locale), c.language) << c.locale;
}

TEST_F(LibraryLoadHookTest, CallsTheStartUpEntryPointWithTheJavaEnvironment) {
    JNIEnv* env = reinterpret_cast<JNIEnv*>(0x1234);
    EXPECT_TRUE(engine::runLibraryLoadHook(env));
    EXPECT_EQ(gStartupCalls, 1);
    EXPECT_EQ(gStartupEnv, env);
}

TEST_F(LibraryLoadHookTest, AMissingEntryPointDoesNothing) {
    EXPECT_FALSE(engine::runLibraryLoadHook(nullptr, "no_such_startup_symbol"));
    EXPECT_EQ(gStartupCalls, 0);
}

TEST(ClockTest, SourcesReplaceTheSystemClockUntilReset) {
    engine::Clock::setSecondsSource([] { return 12.5; });
    engine::Clock::setMillisSource([] { return std::int64_t{1000}; });
    EXPECT_DOUBLE_EQ(engine::Clock::secondsSinceStart(), 12.5);
    EXPECT_EQ(engine::Clock::wallClockMillis(), 1000);
    engine::Clock::useSystemClock();
    // The two clocks count from different points, seconds from a start close by and millis from
    // the system's epoch, so one gets an upper bound and the other a lower one.
    EXPECT_LT(engine::Clock::secondsSinceStart(), 3600.0);
    EXPECT_GT(engine::Clock::wallClockMillis(), 1500000000000LL);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    engine::Random::setSeed(7);
    std::vector<double> first;
    for (int i = 0; i < 20; ++i) first.push_back(engine::Random::uniform01());
    engine::Random::setSeed(7);
    // Exact comparison is right here: the same seed must give the same doubles, bit for bit.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::uniform01(), first[i]);
    for (double v : first) {
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
    for (int i = 0; i < 200; ++i) {
        // The bounds are passed high first on purpose: they may come in either order, and both
        // ends can be drawn.
        int n = engine::Random::integer(10, 1);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 10);
    }
}

// A source may return 1.0 itself, which would turn 0 to 9 into 10 if scaled by ten values.
// Clamping just below one keeps the largest result at 9; a source of 0.0 gives the low bound, -3.
TEST(RandomTest, ASourceDrivesBothFormsAndIsClampedBelowOne) {
    engine::Random::setSource([] { return 1.0; });
    EXPECT_LT(engine::Random::uniform01(), 1.0);
    EXPECT_EQ(engine::Random::integer(0, 9), 9);
    engine::Random::setSource([] { return 0.0; });
    EXPECT_EQ(engine::Random::integer(-3, 3), -3);
    // Null takes the source away; left in place, it would feed a constant 0 to whatever test runs
    // next.
    engine::Random::setSource(nullptr);
}

}  // namespace
