// Start-up and the application's life: the entry point and the delegate holder, the
// launch, going to the background and coming back, and the teardown.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "app/root/AppDelegate.h"
#include "app/base/BuildSettings.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/BackgroundWriter.h"
#include "engine/CrashReport.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/SettingsFile.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"
#include "mesh/WirelessBlueService.h"
#include "net/screens/LoginHomeScene.h"
#include "net/LoginService.h"
#include "net/NetRequest.h"
#include "screens/manuals/ManualPageLayer.h"
#include "screens/start/StartScene.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

namespace {

// Each case starts the library through the load hook, which puts a new AppDelegate into the
// holder, and then drives that delegate as the phone would: launch, background, foreground,
// release. The delegate belongs to the holder, so a pointer to it is good until the next
// startLibrary() or releaseHeldDelegate(). What the app writes lands in the fixture's temporary
// folder, and its calls into Java are recorded by java_.
class StartUpTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        // The delegate goes first, because its release still writes settings and so needs what
        // ShellTest has set up. Some cases have released it already; the call must bear an empty
        // holder.
        AppDelegate::releaseHeldDelegate();
        ShellTest::TearDown();
    }

    // Starts the library as the engine does when the Java part loads it.
    AppDelegate* startLibrary() {
        // EXPECT and not ASSERT, since the fatal macros return from the function without a value
        // and fit only functions returning void.
        EXPECT_TRUE(engine::runLibraryLoadHook(java_.env()));
        return AppDelegate::heldDelegate();
    }

    // Goes one frame further than the launch itself, because the start scene runs from the next
    // frame on. Cases that look at the state before that frame call startLibrary() and
    // applicationDidFinishLaunching() themselves.
    AppDelegate* launch() {
        AppDelegate* app = startLibrary();
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        step(1);
        return app;
    }

    testsupport::JavaRecorder java_;
};

// The start screen runs when a scene holds a StartScene layer.
bool startScreenRuns() {
    // The scene around the layer is a plain one, so its children are searched by type. Before the
    // first scene there is none running, and the answer is no.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return false;
    for (engine::Node* child : running->getChildren()) {
        if (dynamic_cast<StartScene*>(child)) return true;
    }
    return false;
}

TEST_F(StartUpTest, TheLoadHookFindsTheEntryPointWhichFillsTheHolder) {
    // The holder must be empty to begin with, or a delegate left from before could pass for the
    // one the hook makes.
    ASSERT_EQ(AppDelegate::heldDelegate(), nullptr);
    AppDelegate* app = startLibrary();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(engine::Application::getInstance(), app);
    // The entry point makes the delegate and no more; launching is a separate call.
    EXPECT_FALSE(app->hasLaunched());
}

TEST_F(StartUpTest, ASecondEntryPointCallReplacesTheDelegateAndTearsTheFirstDown) {
    // The two methods are defined on the Java side so that the calls to them are found and
    // recorded.
    java_.defineAnswer("BlueMeshUtils", "disconnect", "()V");
    java_.defineAnswer("BlueMeshUtils", "meshDestroy", "()V");
    AppDelegate* first = startLibrary();
    // Asking for the service makes it, which gives the first delegate's teardown a link to shut
    // down.
    ASSERT_NE(WirelessBlueService::getInstance(), nullptr);
    java_.clearCalls();

    AppDelegate* second = startLibrary();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(engine::Application::getInstance(), second);
    const std::vector<javapart::MethodCall> calls = java_.calls();
    // Exactly two calls, in this order: the link is cut before the mesh it runs on is destroyed.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].methodName, "disconnect");
    EXPECT_EQ(calls[1].methodName, "meshDestroy");
    // existingInstance() looks without making one; getInstance() would create the service whose
    // absence is being checked.
    EXPECT_EQ(WirelessBlueService::existingInstance(), nullptr);

    // Without a wireless-module link there is nothing to shut down.
    java_.clearCalls();
    startLibrary();
    EXPECT_EQ(java_.callCount(), 0u);
    EXPECT_EQ(WirelessBlueService::existingInstance(), nullptr);
}

TEST_F(StartUpTest, LaunchSetsTheDisplayUpAndRunsTheStartScreen) {
    engine::Director* d = director();
    // Each display value is first set to something other than what the launch must leave: 480 by
    // 320 against 960 by 540, scale 1 against 2, 30 frames a second against 60, statistics on
    // against off. A launch that skipped one would be noticed.
    d->getOpenGLView()->setDesignResolutionSize(480.0f, 320.0f, engine::ResolutionPolicy::SHOW_ALL);
    d->setContentScaleFactor(1.0f);
    d->setAnimationInterval(1.0 / 30.0);
    d->setDisplayStats(true);
    // The record outlives a case, so it is emptied here; the check for exactly one start below
    // depends on it.
    engine::CrashReport::resetRecord();

    AppDelegate* app = startLibrary();
    app->initGLContextAttrs();
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);

    // Called directly, so that the view, the scale and the crash report are checked before any
    // frame has run.
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    engine::GLView* view = d->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(960.0f, 540.0f));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(d->isDisplayStats());
    ASSERT_EQ(engine::CrashReport::starts().size(), 1u);
    EXPECT_EQ(engine::CrashReport::starts()[0].appId, kCrashReportAppId);
    EXPECT_TRUE(engine::CrashReport::starts()[0].debug);
    EXPECT_TRUE(engine::Log::recentContains("CrashReport load finish"));
    EXPECT_FALSE(isShowSetting);
    EXPECT_EQ(VersionDivision, 1);

    // One frame puts the start scene in place.
    step(1);
    EXPECT_TRUE(startScreenRuns());
    // The screen table is in place: the connection panels can be laid over the screen.
    EXPECT_TRUE(GameSceneManager::getInstance()->hasScreen(StateBluetoothlistScene));
    EXPECT_TRUE(GameSceneManager::getInstance()->hasScreen(StateBlueAutoConnectLayer));
}

TEST_F(StartUpTest, ALaunchSettlesPackageInstallsAKillCutShort) {
    // A voice library swapped halfway: the new folder ready, the old one moved aside.
    tempDir_.write(".sound.ready/v1.bin", "NEW");
    // Both folders are there, which means the new one was complete when the swap broke off. The
    // launch finishes the swap: NEW ends up in sound, and OLD goes.
    tempDir_.write(".sound.old/v1.bin", "OLD");
    // A skin unpack killed while staging.
    tempDir_.write("image/.skin003.unzip-Ab12Cd/ui.png", "HALF");
    // The half-filled staging folder beside it is thrown away, while the skin already in place
    // keeps its own file.
    tempDir_.write("image/skin003/ui.png", "MINE");
    launch();
    EXPECT_EQ(tempDir_.read("sound/v1.bin"), "NEW");
    EXPECT_FALSE(tempDir_.exists(".sound.ready"));
    EXPECT_FALSE(tempDir_.exists(".sound.old"));
    EXPECT_FALSE(tempDir_.exists("image/.skin003.unzip-Ab12Cd"));
    EXPECT_EQ(tempDir_.read("image/skin003/ui.png"), "MINE");
}

TEST_F(StartUpTest, LaunchWithoutAViewMakesOne) {
    engine::Director* d = director();
    // This reference keeps the first view alive after the director has let go of it on the next
    // line.
    engine::RefPtr<engine::GLView> old(d->getOpenGLView());
    // With no view set, the launch has to make one itself, recognised below by its name and by the
    // design size it was given.
    d->setOpenGLView(nullptr);
    AppDelegate* app = startLibrary();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    ASSERT_NE(d->getOpenGLView(), nullptr);
    EXPECT_EQ(d->getOpenGLView()->getViewName(), "My Game");
    EXPECT_EQ(d->getOpenGLView()->getDesignResolutionSize(), engine::Size(960.0f, 540.0f));
}

TEST_F(StartUpTest, SearchPathsEndWithTheImageFolderTheSkinItsHelpAndRes) {
    launch();
    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Guards the iterator arithmetic below: with fewer than four paths, end() - 4 would lie before
    // the beginning.
    ASSERT_GE(paths.size(), 4u);
    const std::string root = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    // Only the last four paths are compared, so entries put in front of them do not matter here.
    const std::vector<std::string> tail(paths.end() - 4, paths.end());
    EXPECT_EQ(tail, (std::vector<std::string>{tempDir_.path() + "image/", root + "skin001/",
                                              root + "skin001/helpInterface/", root + "res/"}));
}

TEST_F(StartUpTest, AFirstRunWritesAFreshConfigurationAndTheNextRunReadsIt) {
    // The case is about a first run, so no configuration may be lying in the folder.
    ASSERT_FALSE(tempDir_.exists("config.json"));
    launch();
    ASSERT_TRUE(tempDir_.exists("config.json"));
    const std::string written = tempDir_.read("config.json");
    // The file must hold the very text the manager would build now, so nothing changed in memory
    // after the write.
    EXPECT_EQ(written, ConfigDataManager::getInstance()->buildConfigJson());
    // The phone speaks English: the first run takes its language, and its texts.
    EXPECT_EQ(ConfigDataManager::getInstance()->getLanguageType(), LanguageEnglish);
    EXPECT_EQ(text("OK"), "OK");
}

// A file's identity on disk: replacing it, even atomically, gives its name a new inode.
struct Stamp {
    ino_t inode;
    long long modified;
    bool operator==(const Stamp& o) const { return inode == o.inode && modified == o.modified; }
};

std::map<std::string, Stamp> stampsOf(const std::string& folder) {
    engine::BackgroundWriter::waitForAll();  // the disk as the app left it
    std::map<std::string, Stamp> stamps;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives an empty map, so a caller has to check for the names it
    // expects.
    if (!dir) return stamps;
    while (dirent* entry = readdir(dir)) {
        struct stat st {};
        const std::string path = folder + "/" + entry->d_name;
        // Leaves out folders, the entries . and .. among them, and whatever cannot be examined.
        // Folders are not entered, so just the files lying directly in this one count.
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Two writes
        // within the same second can then still differ.
        stamps[entry->d_name] = Stamp{st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    }
    closedir(dir);
    return stamps;
}

TEST_F(StartUpTest, ASecondLaunchOnUnchangedDataWritesNothing) {
    launch();
    const std::map<std::string, Stamp> first = stampsOf(tempDir_.path());
    // These two files must exist after the first launch, or the comparison could pass with nothing
    // to compare.
    ASSERT_EQ(first.count("config.json"), 1u);
    ASSERT_EQ(first.count("UserDefault.kv"), 1u);
    // The next run of the app on the same folder: a new delegate and fresh singletons.
    AppDelegate::releaseHeldDelegate();
    shelltest::resetShellState();
    engine::UserDefault::destroyInstance();
    launch();
    const std::map<std::string, Stamp> second = stampsOf(tempDir_.path());
    // With equal counts and every earlier name found again below, the second run can have added no
    // file either.
    EXPECT_EQ(second.size(), first.size());
    for (const auto& [name, stamp] : first) {
        auto found = second.find(name);
        ASSERT_NE(found, second.end()) << name;
        EXPECT_TRUE(found->second == stamp) << name << " was written again";
    }
}

TEST_F(StartUpTest, AFirstLaunchWritesEachFileAtMostOnce) {
    // Recording is switched on here and off by the destructor, so it also ends when an ASSERT
    // leaves the test early.
    struct Recording {
        Recording() { engine::AtomicFile::setRecordCommits(true); }
        ~Recording() { engine::AtomicFile::setRecordCommits(false); }
    } recording;
    AppDelegate* app = startLibrary();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // The frames of the start screen, until it hands over to the next one.
    advance(0.9f);
    ASSERT_TRUE(startScreenRuns());
    // Writes still queued would be missing from the count, so they are waited for first.
    engine::BackgroundWriter::waitForAll();
    const std::map<std::string, int> writes = engine::AtomicFile::recordedCommits();
    // count() on a map says whether the path is there, not how often it was written: these two
    // lines make sure both files were written at all. The loop below then checks the number for
    // every path.
    EXPECT_EQ(writes.count(tempDir_.file("config.json")), 1u);
    EXPECT_EQ(writes.count(tempDir_.file(engine::UserDefault::kFileName)), 1u);
    for (const auto& [path, times] : writes)
        EXPECT_EQ(times, 1) << path << " was written " << times << " times";
}

// What a run started now would read from the settings file.
engine::SettingsFile::Entries settingsOnDisk(const testsupport::TempDir& dir) {
    // Goes through the file and not through UserDefault, which would answer from memory and hide a
    // write that had not happened. A file that does not parse fails the test but still returns
    // what there is.
    engine::SettingsFile::Entries entries;
    EXPECT_TRUE(engine::SettingsFile::parse(dir.read(engine::UserDefault::kFileName), &entries));
    return entries;
}

TEST_F(StartUpTest, GoingToTheBackgroundAndEndingWriteTheSettingsAtOnce) {
    AppDelegate* app = launch();
    engine::UserDefault::getInstance()->setStringForKey("QvUserNick", "Kim");
    // Setting a value changes memory alone. No frame has ended since, so the file does not have it
    // yet.
    EXPECT_EQ(settingsOnDisk(tempDir_).count("QvUserNick"), 0u);
    // The phone puts the app away before another frame ends: it may be killed there.
    app->enterBackground();
    EXPECT_EQ(settingsOnDisk(tempDir_)["QvUserNick"], "Kim");
    app->enterForeground();
    engine::UserDefault::getInstance()->setStringForKey("QvUserNick", "Ann");
    // Again no frame in between: ending the app has to write the settings by itself.
    AppDelegate::releaseHeldDelegate();
    EXPECT_EQ(settingsOnDisk(tempDir_)["QvUserNick"], "Ann");
}

TEST_F(StartUpTest, GoingToTheBackgroundAndEndingWaitForTheWritesAskedSoFar) {
    // Holds the writer back for the whole test, the launch included, and lets it go in the
    // destructor even when an ASSERT returns early.
    struct HeldWriter {
        HeldWriter() { engine::BackgroundWriter::setHeld(true); }
        ~HeldWriter() { engine::BackgroundWriter::setHeld(false); }
    } held;
    const std::string settings = tempDir_.file(engine::UserDefault::kFileName);
    AppDelegate* app = launch();
    engine::UserDefault::getInstance()->setStringForKey("QvUserNick", "Kim");
    step(1);
    // The frame handed the settings on; with the writer held they are not on disk yet.
    ASSERT_TRUE(engine::BackgroundWriter::isPending(settings));
    EXPECT_EQ(testsupport::fileNow(settings).find("Kim"), std::string::npos);
    app->enterBackground();
    // The queued write has been carried out although the writer is held, so going to the
    // background must not leave it to the writer's own time.
    EXPECT_FALSE(engine::BackgroundWriter::isPending(settings));
    EXPECT_NE(testsupport::fileNow(settings).find("Kim"), std::string::npos);
    app->enterForeground();
    engine::UserDefault::getInstance()->setStringForKey("QvUserNick", "Ann");
    step(1);
    ASSERT_TRUE(engine::BackgroundWriter::isPending(settings));
    // The same for the end of the app: the release may not return while the settings are still
    // waiting.
    AppDelegate::releaseHeldDelegate();
    EXPECT_FALSE(engine::BackgroundWriter::isPending(settings));
    EXPECT_NE(testsupport::fileNow(settings).find("Ann"), std::string::npos);
}

// Root reads a file whatever its mode says; without these two capabilities of its thread it
// reads as the mode says, as an app on a phone does.
class ReadingAsTheModeSays {
public:
    ReadingAsTheModeSays() {
        // If the capabilities cannot be read, nothing is changed, and lowered_ stays false, so the
        // destructor changes nothing either.
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        // Works on a copy; saved_ keeps the first state for the destructor. Version 3 of the
        // header spreads the capabilities over two elements of 32 bits each.
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so their bits are in the first element. They
        // leave the effective set only; staying in the permitted set is what lets the destructor
        // raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadingAsTheModeSays() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    // The 0 stands for the calling thread, so the rest of the program's threads keep their rights.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool lowered_ = false;
};

TEST_F(StartUpTest, AFirstRunNeverEmptiesAConfigurationItCannotReadButKeepsItAside) {
    struct Case {
        const char* name;
        mode_t mode;
    };
    // The outer brace is never closed, so the text does not parse, though it holds settings a user
    // would miss.
    const std::string mine = "{\"languageType\":1,\"robotVolume\":37,\"sensor\":[{\"sensor0\":{}}]";
    // Mode 0200 lets the owner write but not read. A program that took the failed read for a
    // missing file could still overwrite it, which is the loss this row looks for.
    for (const Case& c : {Case{"one that does not parse", 0644}, Case{"one it may not read", 0200}}) {
        SCOPED_TRACE(c.name);
        // A folder for each round, so the second does not meet the files the first one set aside.
        testsupport::TempDir dir;
        ASSERT_TRUE(dir.write("config.json", mine));
        ASSERT_EQ(::chmod(dir.file("config.json").c_str(), c.mode), 0);
        {
            // Lives for the launch alone. The rights must be back before the checks, which read
            // files that may still carry mode 0200.
            ReadingAsTheModeSays reading;
            if (c.mode == 0200) {
                // Proves that the mode really keeps this thread out; otherwise the row would pass
                // without testing an unreadable file.
                const int fd = ::open(dir.file("config.json").c_str(), O_RDONLY);
                ASSERT_LT(fd, 0) << "the file can be read";
            }
            launch();
        }
        // The whole text is there, even in the row where the app could not read it: the file is
        // moved aside, not copied.
        EXPECT_EQ(dir.read("config.json.bad"), mine);
        EXPECT_EQ(dir.read("config.json"), ConfigDataManager::getInstance()->buildConfigJson());
        // Ends the round like a run of the app, while dir still exists, because the release writes
        // into the folder.
        AppDelegate::releaseHeldDelegate();
        shelltest::resetShellState();
        engine::UserDefault::destroyInstance();
    }
}

TEST_F(StartUpTest, ALaunchOnAChineseConfigurationLoadsTheChineseTexts) {
    // Flag and file are both in place before the launch. The 0 in the file comes out as Chinese,
    // and the phone's English does not replace it.
    engine::UserDefault::getInstance()->setBoolForKey(ConfigDataManager::kPhoneLanguageKey, true);
    tempDir_.write("config.json", "{\"languageType\":0,\"appEffect\":0}");
    launch();
    EXPECT_EQ(ConfigDataManager::getInstance()->getLanguageType(), LanguageChinese);
    EXPECT_EQ(ConfigDataManager::getInstance()->getAppEffect(), 0);
    EXPECT_EQ(text("OK"), "确定");
}

// ---- Background and foreground ----

struct ModeCase {
    // The number handed to setSwitchNum() before the app goes to the background.
    int mode;
    // How many frames must join the command queue, beyond those already in it.
    std::size_t stops;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode << ", " << c.stops << " stops"; }

class BackgroundModeTest : public StartUpTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(BackgroundModeTest, DrivingModesQueueExactlyTwoAllStops) {
    AppDelegate* app = startLibrary();
    BlueService* link = BlueService::getInstance();
    // Set the same way in every row, so the mode is the one thing that differs.
    link->setIsShakeHands(true);
    link->setSwitchNum(GetParam().mode);
    // The queue may hold frames already; the test counts from here and looks only at what was
    // added.
    const std::size_t before = link->getCommandQueueSize();
    app->enterBackground();
    const std::vector<BlueService::Frame> queued = link->getCommandQueueFrames();
    ASSERT_EQ(queued.size(), before + GetParam().stops);
    for (std::size_t i = before; i < queued.size(); ++i) {
        // Seven bytes are compared and the rest of the frame is left open. Each added frame must
        // be at least that long.
        const std::vector<unsigned char> head(queued[i].begin(), queued[i].begin() + 7);
        EXPECT_EQ(head, (std::vector<unsigned char>{0x55, 0x02, 0x02, 0x00, 0x80, 0x80, 0x80}));
    }
}

// 7, 8 and 9 queue two stops and the others none. The 10 stands right behind that range, so a
// limit moved by one would show.
INSTANTIATE_TEST_SUITE_P(Modes, BackgroundModeTest,
                         ::testing::Values(ModeCase{7, 2}, ModeCase{8, 2}, ModeCase{9, 2}, ModeCase{0, 0},
                                           ModeCase{1, 0}, ModeCase{3, 0}, ModeCase{10, 0}, ModeCase{12, 0}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return "mode" + std::to_string(info.param.mode);
                         });

TEST_F(StartUpTest, BackgroundStopsTheFrameLoopAndSavesTheConfiguration) {
    AppDelegate* app = launch();
    ConfigDataManager::getInstance()->setAppEffect(0);
    // The new value is in memory alone; the file from the launch must not have it yet, or the
    // check after going to the background would prove nothing.
    ASSERT_EQ(tempDir_.read("config.json").find("\"appEffect\":0"), std::string::npos);
    app->enterBackground();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_NE(tempDir_.read("config.json").find("\"appEffect\":0"), std::string::npos);
    // With the count at N, five steps in the background leave it at N, and the first step after
    // coming back makes it N + 1: the missed frames are not made up.
    const unsigned long frames = director()->getTotalFrames();
    step(5);
    EXPECT_EQ(director()->getTotalFrames(), frames);

    app->enterForeground();
    EXPECT_TRUE(director()->isAnimating());
    step(1);
    EXPECT_EQ(director()->getTotalFrames(), frames + 1);
}

TEST_F(StartUpTest, BackgroundHasTheOpenManualPageRememberItsPage) {
    AppDelegate* app = startLibrary();
    // The manual's type is the key under which its page number is saved.
    NetRequest::getInstance()->setManualtype("manual_12");
    engine::RefPtr<ManualPageLayer> page(new ManualPageLayer());
    // new gives the page one reference and the RefPtr adds another. Dropping the first leaves the
    // RefPtr as the owner, and the page goes when the test ends.
    page->release();
    page->setCurtagCount(7);
    LoginService::getInstance()->setCurmanualPageLayer(page.get());
    app->enterBackground();
    // The default of -1 cannot be mistaken for the page, so a 7 must have been written.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_12", -1), 7);
    // The service forgets the page before the second half, which is about having none open, and
    // before the page itself is gone.
    LoginService::getInstance()->setCurmanualPageLayer(nullptr);

    // Without an open page only the configuration is saved.
    app->enterForeground();
    // Removes the 7 from the first half, so that finding -1 afterwards means nothing was saved
    // again.
    engine::UserDefault::getInstance()->deleteValueForKey("manual_12");
    app->enterBackground();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("manual_12", -1), -1);
    EXPECT_TRUE(tempDir_.exists("config.json"));
}

// A login screen whose Dornil-account button exists, as its own build would make it.
class LoginScreenWithButton : public LoginHomeScene {
public:
    LoginScreenWithButton() {
        // create() returns a button nobody owns for long. button_ holds a reference to it, which
        // keeps the base class's m_dornilButton pointing at a living button.
        button_ = engine::ui::Button::create();
        m_dornilButton = button_.get();
    }
    engine::ui::Button* button() const { return button_.get(); }

private:
    engine::RefPtr<engine::ui::Button> button_;
};

TEST_F(StartUpTest, ForegroundReenablesTheRegisteredLoginScreensButton) {
    AppDelegate* app = startLibrary();
    engine::RefPtr<LoginScreenWithButton> login(new LoginScreenWithButton());
    login->release();
    // Disabled by hand, so that finding it enabled afterwards can only come from the way back to
    // the foreground.
    login->button()->setEnabled(false);
    LoginService::getInstance()->setCurloginHomeScene(login.get());
    app->enterBackground();
    app->enterForeground();
    EXPECT_TRUE(login->button()->isEnabled());
    EXPECT_TRUE(director()->isAnimating());
    // The login screen goes with this test, so the service must not keep pointing at it.
    LoginService::getInstance()->setCurloginHomeScene(nullptr);

    // Without a login screen the foreground only restarts the frame loop.
    app->enterBackground();
    app->enterForeground();
    EXPECT_TRUE(director()->isAnimating());
}

// Needs no launch and no fixture: the rule lies in setMenuIsEnable() itself and can be seen on a
// screen that is merely constructed.
TEST(LoginScreenMenuTest, OnlyADisabledButtonTakesTheNewState) {
    engine::RefPtr<LoginScreenWithButton> login(new LoginScreenWithButton());
    login->release();
    login->button()->setEnabled(false);
    // Disabled and told false, it stays disabled; told true, it becomes enabled; told false after
    // that, it remains enabled. The call can wake the button but not put it out.
    login->setMenuIsEnable(false);
    EXPECT_FALSE(login->button()->isEnabled());
    login->setMenuIsEnable(true);
    EXPECT_TRUE(login->button()->isEnabled());
    login->setMenuIsEnable(false);  // enabled already: left alone
    EXPECT_TRUE(login->button()->isEnabled());

    // The base class as constructed, without the button the derived one adds, so the call has to
    // cope with a null pointer.
    engine::RefPtr<LoginHomeScene> bare(new LoginHomeScene());
    bare->release();
    bare->setMenuIsEnable(true);  // no button yet: nothing to do
}

TEST_F(StartUpTest, TheWirelessLinkAsksTheMeshStackAndLivesUntilFinalize) {
    // Both methods exist on the Java side for the first half, so that each call is found there and
    // leaves a record.
    java_.defineAnswer("BlueMeshUtils", "disconnect", "()V");
    java_.defineAnswer("BlueMeshUtils", "meshDestroy", "()V");
    WirelessBlueService* wireless = WirelessBlueService::getInstance();
    ASSERT_NE(wireless, nullptr);
    EXPECT_EQ(WirelessBlueService::getInstance(), wireless);
    EXPECT_EQ(WirelessBlueService::existingInstance(), wireless);
    wireless->disconnect(true);
    EXPECT_EQ(wireless->getCurConnectDevice(), nullptr);
    wireless->meshDestroy();
    // One Java call for each of the two above, without arguments; the true given to disconnect()
    // is not passed on.
    ASSERT_EQ(java_.calls().size(), 2u);
    EXPECT_EQ(java_.calls()[0].describe(), "BlueMeshUtils.disconnect()V()");
    EXPECT_EQ(java_.calls()[1].describe(), "BlueMeshUtils.meshDestroy()V()");
    step(1);  // the pool gives up its reference; the service stays for its own
    EXPECT_EQ(wireless->getReferenceCount(), 1u);
    WirelessBlueService::finalize();
    EXPECT_EQ(WirelessBlueService::existingInstance(), nullptr);

    // A Java part without the mesh stack: the calls do nothing.
    java_.removeClass("BlueMeshUtils");
    java_.clearCalls();
    // The service was finalized above, so this makes a new one, which the last line ends again.
    WirelessBlueService::getInstance()->disconnect(false);
    WirelessBlueService::getInstance()->meshDestroy();
    EXPECT_EQ(java_.callCount(), 0u);
    WirelessBlueService::finalize();
}

TEST_F(StartUpTest, BecomingActiveHandsCodeTenToTheSignInService) {
    AppDelegate* app = startLibrary();
    // The log keeps earlier lines; without clearing them the text could come from something that
    // ran before this call.
    engine::Log::clearRecent();
    // Works on a delegate that has been started but not launched, so the service behind it may not
    // count on a running screen.
    app->applicationDidBecomeActive();
    EXPECT_TRUE(engine::Log::recentContains("====10"));
}

}  // namespace
