// The desktop app's screenshots, scripted walk and window, run as a user would run
// the program. The window test needs a display (or Xvfb) and is skipped without one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/render/Image.h"
#include "DesktopRun.h"
#include "KitPaths.h"
#include "support/TempDir.h"

namespace {

using desktoprun::AppRun;
using desktoprun::runApp;

std::vector<std::string> pngsIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : engine::FileUtils::getInstance()->listFiles(folder)) {
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) names.push_back(name);
    }
    return names;
}

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

using DesktopScreenTest = desktoprun::DesktopTest;

TEST_F(DesktopScreenTest, SnapshotsCarryFrameAndStateAndShowTheScreen) {
    const std::string shots = dir_.file("shots");
    const AppRun run =
        runApp("", args("--frames 12 --screen 42 --snapshot-every 5 --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> files = pngsIn(shots);
    const std::regex pattern("frame-[0-9]{6}-state[0-9]{2}(-[a-z]+)?\\.png");
    bool exitShot = false, everyFive = false, screenShot = false;
    for (const std::string& file : files) {
        const std::string name = baseName(file);
        EXPECT_TRUE(std::regex_match(name, pattern)) << name;
        if (name == "frame-000012-state42-exit.png") exitShot = true;
        if (name == "frame-000010-state42.png") everyFive = true;
        if (name.find("state42") != std::string::npos) screenShot = true;
        const engine::render::Image image = engine::render::Image::readPng(file);
        ASSERT_FALSE(image.empty()) << name;
        EXPECT_EQ(image.width(), 960) << name;
        EXPECT_EQ(image.height(), 540) << name;
    }
    EXPECT_TRUE(exitShot) << run.output;
    EXPECT_TRUE(everyFive) << run.output;
    EXPECT_TRUE(screenShot) << run.output;
    const engine::render::Image last =
        engine::render::Image::readPng(shots + "/frame-000012-state42-exit.png");
    EXPECT_FALSE(last.isUniform());
}

TEST_F(DesktopScreenTest, AScriptWalksTheAppAndSavesItsPictures) {
    const std::string shots = dir_.file("walk");
    const std::string script = dir_.file("walk.txt");
    dir_.write("walk.txt",
               "# open, look, touch around, go back\n"
               "wait 3\n"
               "snapshot first\n"
               "touch 480 270\n"
               "drag 100,100 300,120\n"
               "back\n"
               "wait 0.1s\n"
               "snapshot second\n");
    const AppRun run = runApp("", args("--screen 42 --script '" + script + "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== script finished"), std::string::npos) << run.output;
    bool first = false, second = false, exitShot = false;
    for (const std::string& file : pngsIn(shots)) {
        const std::string name = baseName(file);
        first |= name.find("-first.png") != std::string::npos;
        second |= name.find("-second.png") != std::string::npos;
        exitShot |= name.find("-exit.png") != std::string::npos;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(exitShot);
}

// The frame of the exit snapshot in `folder`, or -1 when there is none.
long exitFrame(const std::string& folder) {
    const std::regex exitShot("frame-([0-9]{6})-state[0-9]{2}-exit\\.png");
    for (const std::string& file : pngsIn(folder)) {
        std::smatch found;
        const std::string name = baseName(file);
        if (std::regex_match(name, found, exitShot)) return std::stol(found[1]);
    }
    return -1;
}

// A script's last command takes its time too: the app ends once its wait is over, not
// when the wait begins. A script starts at the second frame.
TEST_F(DesktopScreenTest, AScriptEndsOnlyOnceItsLastWaitIsOver) {
    struct Case {
        const char* script;
        long endsNoSooner;
    };
    const Case cases[] = {{"wait 60\n", 62}, {"wait 1s\n", 62}, {"wait 5\nsnapshot now\nwait 30\n", 37}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(++n);
        dir_.write(name + ".txt", c.script);
        const std::string shots = dir_.file(name);
        const AppRun run = runApp("", "--data '" + dir_.file(name + "-data") + "' --screen 42 --script '" +
                                          dir_.file(name + ".txt") + "' --snapshot '" + shots + "'");
        ASSERT_EQ(run.status, 0) << c.script << run.output;
        EXPECT_NE(run.output.find("== script finished"), std::string::npos) << c.script << run.output;
        const long frame = exitFrame(shots);
        EXPECT_GE(frame, c.endsNoSooner) << c.script << run.output;
        EXPECT_LE(frame, c.endsNoSooner + 3) << c.script << run.output;
    }
}

// A drag holds still long enough for the palette to hand over a block: the block
// dropped on the canvas is drawn where it fell.
TEST_F(DesktopScreenTest, AScriptDragPicksABlockFromThePaletteAndDropsItOnTheCanvas) {
    const std::string shots = dir_.file("drag");
    dir_.write("drag.txt",
               "wait 1s\n"
               "touch 100 405\n"  // the Actions tab
               "wait 1s\n"
               "drag 40,340 700,200\n"  // its first block, to the empty middle of the canvas
               "wait 1s\n"
               "snapshot dropped\n");
    const AppRun run =
        runApp("", args("--screen 3 --script '" + dir_.file("drag.txt") + "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string dropped;
    for (const std::string& file : pngsIn(shots)) {
        if (file.find("-dropped.png") != std::string::npos) dropped = file;
    }
    ASSERT_FALSE(dropped.empty()) << run.output;
    const engine::render::Image image = engine::render::Image::readPng(dropped);
    ASSERT_FALSE(image.empty());
    // Somewhere left of and above the finger's last point (design y 200 is row 340 of
    // the picture) the block is drawn on the black canvas.
    bool drawn = false;
    for (int y = 300; y < 360 && !drawn; ++y) {
        for (int x = 540; x < 700 && !drawn; ++x) {
            const engine::render::Pixel p = image.pixel(x, y);
            drawn = p.r > 120 && p.g > 60;  // the orange of a flow block
        }
    }
    EXPECT_TRUE(drawn) << dropped;
}

// A finger cannot press what is not there, has no size or is hidden: the walk
// stops at that line and the app says so in its exit status.
TEST_F(DesktopScreenTest, AScriptTapOnANodeThatCannotBeTouchedStopsTheWalkWithAnError) {
    struct Case {
        const char* line;
        const char* why;
    };
    const Case cases[] = {
        {"tap NoSuchNode", "no node named \"NoSuchNode\""},
        {"drag 10,10 NoSuchNode", "no node named \"NoSuchNode\""},
    };
    for (const Case& c : cases) {
        dir_.write("stop.txt", std::string("wait 3\n") + c.line + "\nsnapshot never\n");
        const std::string shots = dir_.file("stop");
        const AppRun run = runApp(
            "", args("--screen 42 --script '" + dir_.file("stop.txt") + "' --snapshot '" + shots + "'"));
        EXPECT_EQ(run.status, 4) << c.line << "\n" << run.output;
        EXPECT_NE(run.output.find(std::string("stopped at line 2: ") + c.why), std::string::npos)
            << run.output;
        for (const std::string& file : pngsIn(shots))
            EXPECT_EQ(file.find("never"), std::string::npos) << file;
    }
}

// A wait it cannot read stops the walk at its line as a missing node does, and takes no
// frames: what comes after it never runs.
TEST_F(DesktopScreenTest, AWaitThatIsNoNumberOfFramesOrSecondsStopsTheWalkWithAnError) {
    for (const char* amount : {"soon", "-1s", "-2", "1e20", "infs"}) {
        SCOPED_TRACE(amount);
        dir_.write("wait.txt", std::string("wait 3\nwait ") + amount + "\nsnapshot never\n");
        const std::string shots = dir_.file("wait");
        const AppRun run = runApp(
            "", args("--screen 42 --script '" + dir_.file("wait.txt") + "' --snapshot '" + shots + "'"));
        EXPECT_EQ(run.status, 4) << run.output;
        EXPECT_NE(
            run.output.find(std::string("stopped at line 2: not a number of frames or seconds: ") + amount),
            std::string::npos)
            << run.output;
        for (const std::string& file : pngsIn(shots))
            EXPECT_EQ(file.find("never"), std::string::npos) << file;
    }
}

// A road says after each picture what it shows; where the screen is another, or a pop-up it
// does not name lies in front, the walk stops there. Help (state 27) is opened as the scene
// manager opens it, once the start screen has moved on.
TEST_F(DesktopScreenTest, AnExpectationThatTheScreenDoesNotMeetStopsTheWalk) {
    struct Case {
        const char* lines;
        const char* why;  // empty: the walk goes through
    };
    const Case cases[] = {
        {"expect 27 GamesHelpScene/bg !ProgramInstructLayer\n", ""},
        {"expect 30\n", "the screen is state 27, not 30"},
        {"expect 27 NoSuchThing\n", "nothing shown answers to \"NoSuchThing\""},
        {"expect 27 !GamesHelpScene\n", "\"GamesHelpScene\" is still shown"},
        // Help's third row asks whether to open the building app.
        {"tap bg 3\nwait 1s\nexpect 27 @OpenZembrafoldTip\n", ""},
        {"tap bg 3\nwait 1s\nexpect 27 GamesHelpScene\n",
         "a pop-up is open in front (PopMenu, LayerMask, engine::Scale9Sprite) that the expectation does not "
         "name"},
        {"tap bg 9\n", "no node 9 named \"bg\""},
        {"type Rover\n", "no text box is being edited"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::string name = "expect" + std::to_string(run++);
        dir_.write(name + ".txt", std::string("wait 2s\nopen 27\nwait 1s\n") + c.lines + "snapshot after\n");
        const AppRun walk = runApp("LANG=en_US.UTF-8", "--data '" + dir_.file(name) + "' --script '" +
                                                           dir_.file(name + ".txt") + "'");
        if (*c.why) {
            EXPECT_EQ(walk.status, 4) << walk.output;
            EXPECT_NE(walk.output.find(c.why), std::string::npos) << walk.output;
        } else {
            EXPECT_EQ(walk.status, 0) << walk.output;
        }
    }
}

// Beside a labelled picture the app writes what it shows: what a road expects there, in words.
TEST_F(DesktopScreenTest, ALabelledSnapshotHasWhatItShowsWrittenBesideIt) {
    dir_.write("words.txt", "wait 2s\nopen 27\nwait 1s\ntap bg 3\nwait 1s\nsnapshot asked\n");
    const std::string shots = dir_.file("words");
    const AppRun run = runApp("LANG=en_US.UTF-8",
                              args("--script '" + dir_.file("words.txt") + "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string words;
    for (const std::string& file : engine::FileUtils::getInstance()->listFiles(shots)) {
        if (file.size() > 10 && file.compare(file.size() - 10, 10, "-asked.txt") == 0)
            engine::FileUtils::getInstance()->getContents(file, &words);
    }
    EXPECT_EQ(words.compare(0, 9, "state 27\n"), 0) << words;
    EXPECT_NE(words.find("\npop-up PopMenu"), std::string::npos) << words;
    EXPECT_NE(words.find("\nkind GamesHelpScene\n"), std::string::npos) << words;
    EXPECT_NE(words.find("\npop-up text The build manual opens in the building app. Open it now?\n"),
              std::string::npos)
        << words;
    // The texts under the pop-up are shown still, and the node tree follows.
    EXPECT_NE(words.find("\ntext User guide\n"), std::string::npos) << words;
    EXPECT_NE(words.find("\nScene\n  GamesHelpScene\n"), std::string::npos) << words;
}

// The wide phone with a notch the screens are tried on: the app starts on its 2160x1080
// frame (design 1080x540) and is told of the notch, which the pictures show at the left edge.
TEST_F(DesktopScreenTest, OnAPhoneFrameTheAppHasTheWidePhonesScreenAndItsNotch) {
    // The saved-program list asks whether there is a notch, to keep its rows clear of it.
    dir_.write("list.txt", "wait 2s\nopen 19\nwait 1s\nsnapshot list\nopen 1\nwait 1s\nsnapshot menu\n");
    struct Case {
        const char* option;
        int width;
        const char* told;
    };
    for (const Case& c : {Case{"--phone-frame", 1080, "HaveNotchJNI_isHaveNotch 1"},
                          Case{"", 960, "HaveNotchJNI_isHaveNotch 0"}}) {
        SCOPED_TRACE(c.option);
        const std::string shots = dir_.file(std::string("frame") + c.option);
        const AppRun run =
            runApp("", "--data '" + dir_.file(std::string("data") + c.option) + "' " + c.option +
                           " --script '" + dir_.file("list.txt") + "' --snapshot '" + shots + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
        std::string list;
        for (const std::string& file : pngsIn(shots)) {
            if (file.find("-list.png") != std::string::npos) list = file;
        }
        const engine::render::Image image = engine::render::Image::readPng(list);
        ASSERT_FALSE(image.empty()) << run.output;
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), 540);
    }
    // The notch: black where the phone has no screen, at the middle of the left edge, over the
    // main menu's grey, which shows beside it.
    std::string menu;
    for (const std::string& file : pngsIn(dir_.file("frame--phone-frame"))) {
        if (file.find("-menu.png") != std::string::npos) menu = file;
    }
    const engine::render::Image phone = engine::render::Image::readPng(menu);
    ASSERT_FALSE(phone.empty());
    for (const auto& [x, y] : {std::pair<int, int>{2, 270}, {30, 200}, {30, 340}}) {
        const engine::render::Pixel p = phone.pixel(x, y);
        EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair<int, int>{2, 150}, {60, 270}}) {
        const engine::render::Pixel p = phone.pixel(x, y);
        EXPECT_GT(p.r + p.g + p.b, 0) << x << "," << y;
    }
}

// The tests' runs are unpaced, and the simulated controller lives on the app's time with them:
// it answers a connection after its delay of 0.05 s (three frames) and shakes hands a few
// frames later, however fast the machine runs the frames.
TEST_F(DesktopScreenTest, UnpacedTheControllerConnectsInTheFramesOfItsOwnDelays) {
    struct Case {
        const char* frames;
        bool shaken;
    };
    for (const Case& c : {Case{"3", false}, Case{"12", true}}) {
        SCOPED_TRACE(c.frames);
        const AppRun run = runApp("", "--data '" + dir_.file(std::string("data") + c.frames) +
                                          "' --controller --frames " + c.frames);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("== link: deviceShakeHandle") != std::string::npos, c.shaken) << run.output;
    }
}

// A person's run keeps the wall's pace, 60 frames a second, with the peers on the wall's time;
// only a lower bound on its wall time is looked at, which a busy machine cannot break. --help
// names the options, the tests' own among them.
TEST_F(DesktopScreenTest, APersonsRunKeepsTheWallsPaceAndHelpNamesTheOptions) {
    constexpr int kFrames = 120;
    const auto start = std::chrono::steady_clock::now();
    const AppRun run = runApp("", args("--controller --frames " + std::to_string(kFrames)), true);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_GE(wall, (kFrames - 1) / 60.0) << run.output;
    const AppRun help = runApp("", "--help", true);
    EXPECT_EQ(help.status, 0) << help.output;
    for (const char* option : {"--data", "--frames", "--script", "--snapshot", "--controller", "--unpaced"}) {
        EXPECT_NE(help.output.find(option), std::string::npos) << option << "\n" << help.output;
    }
}

// The robot volume in the data folder's config.json, or -1.
int storedRobotVolume(const std::string& configPath) {
    std::string text;
    if (!engine::FileUtils::getInstance()->getContents(configPath, &text)) return -1;
    std::smatch found;
    if (!std::regex_search(text, found, std::regex("\"robotVolume\":([0-9]+)"))) return -1;
    return std::stoi(found[1]);
}

// The controller reports its volume (8) once connected; the app keeps it in memory and
// writes config.json (100 at launch) when it goes to the background, and so when its
// window is closed. ASan's leak check ends a leaking run with a failure status.
TEST_F(DesktopScreenTest, ClosingTheWindowSavesAsGoingToTheBackgroundThenEndsWithoutALeak) {
    // A script ends the app after its last command: the close comes well before that.
    dir_.write("close.txt", "wait 2s\nclose\nwait 600\nsnapshot never\n");
    const AppRun closed = runApp("", args("--controller --script '" + dir_.file("close.txt") + "'"));
    ASSERT_EQ(closed.status, 0) << closed.output;
    EXPECT_NE(closed.output.find("== window closed: saving as going to the background"), std::string::npos)
        << closed.output;
    EXPECT_EQ(closed.output.find("== script 4"), std::string::npos) << closed.output;
    EXPECT_EQ(storedRobotVolume(dir_.file("data/config.json")), 8);

    // Ended otherwise, nothing writes the volume.
    testsupport::TempDir other;
    other.write("end.txt", "wait 2s\n");
    const AppRun ended = runApp(
        "", "--data '" + other.file("data") + "' --controller --script '" + other.file("end.txt") + "'");
    ASSERT_EQ(ended.status, 0) << ended.output;
    EXPECT_EQ(storedRobotVolume(other.file("data/config.json")), 100);
}

// The controller connected at start is named as a connection panel names a robot: the
// robot-name file holds it under its address, so the more settings pane shows its name.
TEST_F(DesktopScreenTest, TheControllerConnectedAtStartHasItsNameStored) {
    dir_.write("close.txt", "wait 2s\nclose\n");
    const AppRun run = runApp("", args("--controller --script '" + dir_.file("close.txt") + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string names;
    ASSERT_TRUE(engine::FileUtils::getInstance()->getContents(dir_.file("data/bluetooth.json"), &names));
    EXPECT_NE(names.find("\"name\":\"QVbot\""), std::string::npos) << names;
}

// A data folder named relative to the working folder keeps its settings from one start to
// the next, as one named in full does.
TEST_F(DesktopScreenTest, ARelativeDataFolderIsReadBackAtTheNextStart) {
    dir_.write("close.txt", "wait 2s\nclose\n");
    const std::string inDir = "cd '" + dir_.file("") + "' &&";
    const AppRun first = runApp(inDir, "--data kit --controller --script close.txt");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(storedRobotVolume(dir_.file("kit/config.json")), 8);
    // Without the controller nothing reports a volume: what is saved is what was read back.
    const AppRun second = runApp(inDir, "--data kit --script close.txt");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(storedRobotVolume(dir_.file("kit/config.json")), 8);
}

// The node tree printed last: what the screen showed when the run ended.
std::string lastSceneTree(const std::string& output) {
    const std::size_t at = output.rfind("== scene (frame");
    return at == std::string::npos ? std::string() : output.substr(at);
}

// A folder that went through the first run is past the privacy page at the next start: the
// simulated server kept the account's agreement in the folder.
TEST_F(DesktopScreenTest, ASecondRunOnAFolderPastTheFirstRunDoesNotAskForThePrivacyPolicyAgain) {
    const AppRun first =
        runApp("", args("--controller --script '" KIT_SOURCE_DIR "/desktop/roads/start.txt'"));
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_NE(first.output.find("privacyStatement"), std::string::npos) << first.output;
    EXPECT_TRUE(dir_.exists("data/simulated-server.json"));

    const std::string shots = dir_.file("second");
    const AppRun second = runApp("", args("--controller --frames 180 --snapshot '" + shots + "'"));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(second.output.find("privacyStatement"), std::string::npos) << lastSceneTree(second.output);
    EXPECT_EQ(second.output.find("text=\"Privacy Policy\""), std::string::npos)
        << lastSceneTree(second.output);
    // It goes on where the first run left off: the product choice, as at every start.
    EXPECT_TRUE(dir_.exists("second/frame-000180-state50-exit.png")) << second.output;
}

// The connection panels open over the main menu, whose status bar opens them, so they stay
// on a fresh folder instead of leaving with the start screen.
TEST_F(DesktopScreenTest, AConnectionPanelOpenedAtStartIsStillShownThreeSecondsLater) {
    struct Case {
        const char* screen;
        const char* shownText;
    };
    for (const Case& c : {Case{"8", "Label text=\"Bluetooth devices\""},
                          Case{"49", "Label text=\"Searching for devices...\""}}) {
        SCOPED_TRACE(c.screen);
        const std::string shots = dir_.file(std::string("panel") + c.screen);
        const AppRun run =
            runApp("", "--data '" + dir_.file(std::string("fresh") + c.screen) + "' --screen " + c.screen +
                           " --controller --frames 180 --snapshot '" + shots + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string shown = lastSceneTree(run.output);
        EXPECT_NE(shown.find("  MainScene\n"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.shownText), std::string::npos) << shown;
        EXPECT_TRUE(dir_.exists(std::string("panel") + c.screen + "/frame-000180-state01-exit.png"))
            << run.output;
    }
}

// Each command the advice gives works as printed, from the repository's folder, the
// default data folder being one of the test's own.
TEST_F(DesktopScreenTest, APlainRunWithoutADisplaySaysHowToGetPicturesInstead) {
    const AppRun run = runApp("env -u DISPLAY -u WAYLAND_DISPLAY", args(""));
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    const std::regex advice("  make run RUN_ARGS=\"([^\"]*)\"\n");
    int given = 0;
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), advice), end; it != end; ++it) {
        const std::string arguments = (*it)[1];
        EXPECT_NE(arguments.find("--snapshot shots"), std::string::npos) << arguments;
        const std::string folder = dir_.file("advice" + std::to_string(++given));
        const AppRun tried =
            runApp("cd '" KIT_SOURCE_DIR "' && TMPDIR='" + folder + "' XDG_DATA_HOME='" + folder + "'",
                   std::regex_replace(arguments, std::regex("\\bshots\\b"), "'" + folder + "/shots'"));
        EXPECT_EQ(tried.status, 0) << arguments << "\n" << tried.output;
        EXPECT_FALSE(pngsIn(folder + "/shots").empty()) << arguments;
    }
    EXPECT_EQ(given, 2) << run.output;
}

// The system update's "App update" asks the app store, which has nothing newer than the app
// that runs: nothing more is shown.
TEST_F(DesktopScreenTest, AppUpdateAsksTheAppStoreWhichFindsTheAppTheNewest) {
    const std::string shots = dir_.file("update");
    dir_.write("update.txt", "wait 1s\ntap btn2\nwait 1s\nexpect 11\n");
    const AppRun run = runApp("LANG=en_US.UTF-8", args("--screen 11 --script '" + dir_.file("update.txt") +
                                                       "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== app store: update check (language 1, tip 1): the app is the newest\n"),
              std::string::npos)
        << run.output;
}

// Roads share their start: an included script's commands run where it is named, and a
// failure there names the included file.
TEST_F(DesktopScreenTest, AnIncludedScriptRunsInPlaceAndNamesItselfWhenItStops) {
    dir_.write("start.txt", "wait 2\nsnapshot from-start\n");
    dir_.write("road.txt", "include start.txt\nsnapshot from-road\n");
    const std::string shots = dir_.file("inc");
    const AppRun run =
        runApp("", args("--screen 42 --script '" + dir_.file("road.txt") + "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::string start, road;
    for (const std::string& file : pngsIn(shots)) {
        if (file.find("-from-start.png") != std::string::npos) start = baseName(file);
        if (file.find("-from-road.png") != std::string::npos) road = baseName(file);
    }
    ASSERT_FALSE(start.empty()) << run.output;
    ASSERT_FALSE(road.empty()) << run.output;
    // The included script's snapshot is taken first.
    EXPECT_LT(run.output.find("script start.txt line 2: snapshot from-start"),
              run.output.find("script 2: snapshot from-road"))
        << run.output;

    dir_.write("stuck.txt", "wait 2\ntap NoSuchNode\n");
    dir_.write("outer.txt", "include stuck.txt\n");
    const AppRun stuck = runApp("", args("--screen 42 --script '" + dir_.file("outer.txt") + "'"));
    EXPECT_EQ(stuck.status, 4) << stuck.output;
    EXPECT_NE(stuck.output.find("stopped at stuck.txt line 2: no node named \"NoSuchNode\""),
              std::string::npos)
        << stuck.output;

    dir_.write("self.txt", "wait 2\ninclude self.txt\n");
    const AppRun self = runApp("", args("--script '" + dir_.file("self.txt") + "'"));
    EXPECT_EQ(self.status, 2) << self.output;
    EXPECT_NE(self.output.find("include each other too deep"), std::string::npos) << self.output;
}

TEST_F(DesktopScreenTest, AScriptLineThatIsNoCommandStopsBeforeStarting) {
    for (const char* line : {"jump 3", "tap \"Build manual", "expect", "type", "erase all"}) {
        dir_.write("bad.txt", std::string("wait 2\n") + line + "\n");
        const AppRun run = runApp("", args("--script '" + dir_.file("bad.txt") + "'"));
        EXPECT_EQ(run.status, 2) << line;
        EXPECT_NE(run.output.find(std::string("bad.txt:2: not a command: ") + line), std::string::npos)
            << run.output;
    }
}

TEST_F(DesktopScreenTest, WindowWithoutADisplaySaysSoAndFails) {
    const AppRun run = runApp("env -u DISPLAY -u WAYLAND_DISPLAY", args("--window --frames 3"));
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
}

TEST_F(DesktopScreenTest, WindowShowsFramesAndEndsCleanlyUnderADisplay) {
    const char* display = std::getenv("DISPLAY");
    const bool haveDisplay = display && *display;
    const bool haveXvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    if (!haveDisplay && !haveXvfb) GTEST_SKIP() << "no display and no Xvfb";
    // The display libraries keep a few allocations until the process ends.
    std::string environment = "ASAN_OPTIONS=detect_leaks=0";
    if (!haveDisplay) environment += " xvfb-run -a";
    const std::string shots = dir_.file("window");
    const AppRun run =
        runApp(environment, args("--window --frames 20 --screen 42 --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(pngsIn(shots).empty());

    // The close button's request comes through the window's own events, a frame later; the
    // script waits for it, whether the close is its last command or more follow.
    for (const char* script :
         {"wait 10\nclose\n", "wait 10\nclose\nwait 5\n", "wait 10\nclose\nsnapshot never\n",
          "wait 10\nclose\nwait 600\nsnapshot never\n"}) {
        dir_.write("close.txt", script);
        const AppRun closed = runApp(environment, args("--window --script '" + dir_.file("close.txt") + "'"));
        ASSERT_EQ(closed.status, 0) << script << closed.output;
        EXPECT_NE(closed.output.find("== window closed: saving as going to the background"),
                  std::string::npos)
            << script << closed.output;
        EXPECT_EQ(closed.output.find("never"), std::string::npos) << script << closed.output;
    }
}

}  // namespace

namespace {}  // namespace
