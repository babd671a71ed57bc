// The main menu's update prompts: the forced firmware prompt after the firmware poll has
// fetched the files the simulated server lists, the app-update prompt the store check
// answers, and the self-test failure popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "ScreensTestKit.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "link/SimulatedLinkKit.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/DownloadCheck.h"
#include "screens/mainmenu/MainScene.h"
#include "update/FirmwareUpdateScene.h"
#include "support/JavaRecorder.h"

namespace {

// Drives real main menus against the test server and checks which prompt opens, when it opens and
// where its buttons lead. The usual path is setFirmware() on the server, fetchList() to bring the
// list into ConfigDataManager, handshake() to mark the robot present, then show(), since the menu
// starts its downloads as it opens. The prompt is then read back from the running scene by node
// name. BlueService and ConfigDataManager are singletons shared with the screens, so the fixtures
// set them before a menu opens and clear the link's state afterwards. Derived fixtures replace the
// faked handshake with a simulated link, or let the firmware request fetch the list itself.
class UpdatesTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        // With "instruction" true the first-run tutorial stays away, so a prompt may open at once.
        // The tutorial test turns it back to false.
        settings->setBoolForKey("instruction", true);
        settings->setBoolForKey("mainPopOffline", true);
        // The Java side is answered here because the menu's app-update check and the prompt's
        // download button both call into UpdateHelper.
        java_.defineAnswer("UpdateHelper", "getUpdateChannel", "()I", javapart::JavaValue(std::int32_t{1}));
        java_.defineAnswer("UpdateHelper", "checkDornilUpdateVersion", "(II)V");
        java_.defineAnswer("UpdateHelper", "download", "(Ljava/lang/String;)V");
        ConfigDataManager::getInstance()->setTavoType(0);
        BlueService* link = BlueService::getInstance();
        // These are the installed versions that the server's list is compared with. A "CC" file at
        // 1.6.0 counts as newer than 1.4.0, and a "BAL" file at 1.1.0 as newer than 1.0.0.
        link->setVersionFirmStrBalance("1.0.0");
        link->setVersionFirmStrVoice("1.0.0");
        link->setVersionFirmStrCC("1.4.0");
    }
    // The versions and link flags live in a singleton and would outlast the test, so they are
    // cleared before the base fixture is torn down.
    void TearDown() override {
        BlueService* link = BlueService::getInstance();
        link->setVersionFirmStrBalance("");
        link->setVersionFirmStrVoice("");
        link->resetVariable();
        ScreensTest::TearDown();
    }
    // Sets the link's flags directly, with no controller behind them. The menu's firmware poll
    // needs the handshake flag, so this must come before show().
    void handshake() {
        BlueService::getInstance()->setIsConnected(true);
        BlueService::getInstance()->setIsShakeHands(true);
    }
    // The list as the link fetches it when the controller has reported its versions.
    void fetchList(std::size_t expected) {
        // Asks the server for the list, waits for the request, then for the parsed list to reach
        // the expected size, and runs two more frames.
        net()->firmWarePush();
        // An expected size of 0 is already met by a list that is still empty, so it is this wait
        // that shows the server was really asked.
        waitForRequests("Firmupgrade", "check_update");
        waitFor([&] { return ConfigDataManager::getInstance()->getFirmVector().size() == expected; });
        step(2);
    }
    // Opens a fresh main menu and keeps its layer in menu_. A test that calls this twice reads the
    // second menu from then on.
    MainScene* show() {
        menu_ = layerOf<MainScene>(open(StateMainScene));
        return menu_;
    }
    // Looks the prompt up afresh on each call, so null means that none is open now. The prompt
    // hangs on the scene, not on the menu layer.
    engine::Node* prompt() const { return director()->getRunningScene()->getChildByName("updatePrompt"); }
    // Returns a direct child of the prompt's "Image_1" panel, or null when the prompt, the panel
    // or the part is not there.
    engine::Node* promptPart(const char* name) const {
        engine::Node* panel = prompt() ? findNamed(prompt(), "Image_1") : nullptr;
        return panel ? panel->getChildByName(name) : nullptr;
    }
    // Searches depth first: a child is tested before its own descendants, and those before the
    // next sibling. The starting node itself is not tested and must not be null.
    static engine::Node* findNamed(engine::Node* node, const char* name) {
        for (engine::Node* child : node->getChildren()) {
            if (child->getName() == name) return child;
            if (engine::Node* deeper = findNamed(child, name)) return deeper;
        }
        return nullptr;
    }
    // Gives the path where a downloaded file is expected. An empty name gives the folder itself,
    // which the cap test uses to list it.
    static std::string firmwareFile(const std::string& name) {
        return engine::FileUtils::getInstance()->getWritablePath() + "sensor/" + name;
    }

    testsupport::JavaRecorder java_;
    // Null until show() has run.
    MainScene* menu_ = nullptr;
};

TEST_F(UpdatesTest, NewerFirmwareIsFetchedAndTheForcedPromptLeadsToTheUpdateScreen) {
    // Each entry carries the file name, the Chinese and English names, the version, the Chinese
    // and English notes, and last the bytes the server sends for the file. Both versions are above
    // those set in SetUp, so two downloads are due.
    server_.setFirmware({{"1", "bal.bin", "平衡板", "Balance board", "1.1.0", "修复", "Fixes", "BAL"},
                         {"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    fetchList(2);
    handshake();
    show();
    // Read before any further frame runs: the downloads have to start with the menu itself.
    EXPECT_EQ(menu_->getDownloaderCount(), 2u);
    // The prompt may open only after the last download, so once it is seen both files must be
    // complete and no downloader may be left.
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(firmwareFile("bal.bin")), "BAL");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(firmwareFile("cc.bin")), "CC");
    EXPECT_EQ(menu_->getDownloaderCount(), 0u);
    EXPECT_TRUE(menu_->isUpdatePromptOpen());
    // Each file gives its name, a colon, a line break and its notes. Files follow the list's order
    // with an empty line between them.
    EXPECT_EQ(MainScene::releaseNotes(), "Balance board:\nFixes\n\nController:\nFaster");
    auto* notes = dynamic_cast<engine::ui::Text*>(findNamed(prompt(), "Text_content"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getString(), MainScene::releaseNotes());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(promptPart("Text_update"))->getString(), text("Update Tips"));
    // The forced prompt leaves no choice: the two side buttons are hidden and only the big one can
    // be used.
    EXPECT_FALSE(promptPart("Button_left")->isVisible());
    EXPECT_FALSE(promptPart("Button_right")->isVisible());
    auto* big = dynamic_cast<engine::ui::Button*>(promptPart("Button_Big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getTitleText(), text("update"));
    // The back key is ignored while it shows.
    testsupport::sendBackKey();
    // Gives a leave question time to open, so that finding none means the key was really ignored.
    advance(0.2f);
    EXPECT_EQ(testsupport::findNode(menu_->getParent(), MainScene::kLeaveName), nullptr);
    ASSERT_TRUE(tap(big));
    step(2);
    // The hand-over has two signs, this flag and the change of state. The lost-link test checks
    // that both are missing when the link is down.
    EXPECT_TRUE(ConfigDataManager::getInstance()->getFirmwarePopMenu());
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
}

// A new user's first main menu: the forced prompt waits until the first-run tutorial has been
// skipped, so its mask never covers the tutorial's skip; its notes are light on the dark panel.
TEST_F(UpdatesTest, TheForcedPromptWaitsForTheFirstRunTutorial) {
    // Undoes the fixture's setting before the menu opens, which makes this a first run.
    engine::UserDefault::getInstance()->setBoolForKey("instruction", false);
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    fetchList(1);
    handshake();
    show();
    // Waits for the file rather than the prompt. Once the file is here the tutorial is the one
    // thing left to hold the prompt back, so the extra second below tests just that.
    ASSERT_TRUE(waitFor(
        [&] { return engine::FileUtils::getInstance()->getStringFromFile(firmwareFile("cc.bin")) == "CC"; }));
    advance(1.0f);
    EXPECT_EQ(prompt(), nullptr) << "the prompt opened over the tutorial";
    engine::Node* skip = findNamed(director()->getRunningScene(), "skip");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(tap(skip));
    step(2);
    ASSERT_TRUE(waitFor([&] { return prompt() != nullptr; }));
    auto* notes = dynamic_cast<engine::ui::Text*>(findNamed(prompt(), "Text_content"));
    ASSERT_NE(notes, nullptr);
    const engine::Color4B colour = notes->getTextColor();
    // The darkest channel decides: a colour of 255, 255, 190 would fail although two channels are
    // bright.
    EXPECT_GE(std::min({colour.r, colour.g, colour.b}), 200) << "dark notes on the dark panel";
    EXPECT_GE(notes->getOpacity(), 200);
}

TEST_F(UpdatesTest, AFirmwareFileOverTheCapIsGivenUpAndNeverOffered) {
    // The body is one byte longer than the cap, the smallest size that has to be refused.
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster",
                          std::string(DownloadRule::kFirmwareCap + 1, 'c')}});
    // The list is fetched before hold(), because a held server would keep its answer back as well.
    fetchList(1);
    handshake();
    // The file waits until its download has been seen running: a fast loopback could
    // otherwise pass the cap within the showing.
    server_.hold();
    show();
    EXPECT_EQ(menu_->getDownloaderCount(), 1u);
    server_.release();
    // 16 MiB cross the loopback before the cap is passed: a busy machine needs more frames.
    ASSERT_TRUE(waitFor([&] { return menu_->getDownloaderCount() == 0; }, 30000));
    advance(1.0f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(firmwareFile("cc.bin")));
    // Also catches a partial download left behind under a longer name that contains "cc.bin",
    // which the exact check above would miss.
    for (const std::string& path : engine::FileUtils::getInstance()->listFiles(firmwareFile("")))
        EXPECT_EQ(path.find("cc.bin"), std::string::npos) << path;
}

TEST_F(UpdatesTest, FilesAlreadyHereAreNotFetchedAgainAndChineseNotesAreUsed) {
    // Picks the Chinese name and notes out of the same server entry, so the text expected below is
    // "主控:\n更快".
    ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    fetchList(1);
    // The content differs from the server's "CC", so reading "OLD" at the end proves that the file
    // was not replaced.
    engine::FileUtils::getInstance()->writeStringToFile("OLD", firmwareFile("cc.bin"));
    handshake();
    show();
    EXPECT_EQ(menu_->getDownloaderCount(), 0u);
    // No download has to finish first, so the prompt is due within this short time and needs no
    // waitFor().
    advance(0.15f);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(MainScene::releaseNotes(), "主控:\n更快");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(firmwareFile("cc.bin")), "OLD");
}

TEST_F(UpdatesTest, WithNothingNewerOrNoRobotNoPromptOpens) {
    server_.setFirmware({});
    fetchList(0);
    handshake();
    show();
    // A full second is well beyond the 0.15 seconds in which prompts open elsewhere, so a missing
    // prompt here is not just a late one.
    advance(1.0f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(menu_->getDownloaderCount(), 0u);

    // A newer file, but no robot: the poll does not start.
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    fetchList(1);
    // Only the handshake flag is cleared; the connected flag stays set. A connection without a
    // handshake does not count as a robot.
    BlueService::getInstance()->setIsShakeHands(false);
    show();
    advance(1.0f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(firmwareFile("cc.bin")));
}

TEST_F(UpdatesTest, TheAppUpdateCheckRunsOncePerLaunchAndItsPromptOffersTheDownload) {
    // Arms the check as for a new launch. The menu clears the key when it asks, which is what
    // limits the check to one call.
    engine::UserDefault::getInstance()->setBoolForKey("updateApplication", true);
    show();
    EXPECT_EQ(java_.callsTo("UpdateHelper", "checkDornilUpdateVersion").size(), 1u);
    // The default is true, so a key that was merely missing would fail here: the menu has to have
    // stored false.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("updateApplication", true));
    // The store answers that a newer version exists.
    account()->updateVersion("2.0.0", "New blocks", "http://store/app.apk");
    // The answer does not open the prompt within the call itself; it appears in one of the
    // following frames.
    EXPECT_EQ(prompt(), nullptr);
    advance(0.15f);
    ASSERT_NE(prompt(), nullptr);
    // The reverse of the forced prompt: the big button is hidden and the two side buttons offer
    // the choice.
    EXPECT_FALSE(promptPart("Button_Big")->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::Button*>(promptPart("Button_left"))->getTitleText(),
              text("Download next"));
    auto* notes = dynamic_cast<engine::ui::Text*>(findNamed(prompt(), "Text_content"));
    EXPECT_EQ(notes->getString(), "New blocks");
    ASSERT_TRUE(tap(promptPart("Button_right")));
    step(1);
    EXPECT_EQ(prompt(), nullptr);
    const auto downloads = java_.callsTo("UpdateHelper", "download");
    ASSERT_EQ(downloads.size(), 1u);
    // The next menu does not ask again; "Download next" only closes.
    show();
    // Still one call in total, because the first menu left the key false.
    EXPECT_EQ(java_.callsTo("UpdateHelper", "checkDornilUpdateVersion").size(), 1u);
    account()->updateVersion("2.0.0", "New blocks", "http://store/app.apk");
    advance(0.15f);
    ASSERT_TRUE(tap(promptPart("Button_left")));
    step(1);
    EXPECT_EQ(prompt(), nullptr);
    // The count stays at the one download started by the right button, so the left button added
    // none.
    EXPECT_EQ(java_.callsTo("UpdateHelper", "download").size(), 1u);
    // The back key answers as "Download next": the prompt closes and the menu stays, with
    // no leave question.
    account()->updateVersion("2.0.0", "New blocks", "http://store/app.apk");
    advance(0.15f);
    ASSERT_NE(prompt(), nullptr);
    testsupport::sendBackKey();
    advance(0.2f);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(testsupport::findNode(menu_->getParent(), MainScene::kLeaveName), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    EXPECT_EQ(java_.callsTo("UpdateHelper", "download").size(), 1u);
}

TEST_F(UpdatesTest, AnOfferWithoutAMainMenuIsDropped) {
    // No main menu has been shown, so there is nothing to take the answer, and it must not open a
    // prompt over whatever scene is running.
    account()->updateVersion("2.0.0", "New blocks", "http://store/app.apk");
    advance(0.2f);
    EXPECT_EQ(prompt(), nullptr);
}

TEST_F(UpdatesTest, ASelfTestFailureIsOfferedOncePerMenu) {
    show();
    // The two frames differ only in their eighth byte, 2 here and 1 in the other; the twelve bytes
    // after it are zero. Only the frame with 2 may open the popup.
    std::array<unsigned char, 20> frame{0x55, 0x01, 0x04, 0x00, 4, 0, 0, 2};
    std::array<unsigned char, 20> other{0x55, 0x01, 0x04, 0x00, 4, 0, 0, 1};
    director()->getEventDispatcher()->dispatchCustomEvent("errorMessgae", other.data());
    advance(0.15f);
    EXPECT_EQ(childOfKind<PopMenu>(menu_), nullptr);
    director()->getEventDispatcher()->dispatchCustomEvent("errorMessgae", frame.data());
    // Sent again before a frame has run, so the second event must be dropped even though the first
    // popup has had no time to settle.
    director()->getEventDispatcher()->dispatchCustomEvent("errorMessgae", frame.data());
    advance(0.15f);
    int popups = 0;
    // Counts by hand, since childOfKind() hands back a single node and would not reveal a second
    // popup. Each match adds 1.
    for (engine::Node* child : menu_->getChildren()) popups += dynamic_cast<PopMenu*>(child) != nullptr;
    EXPECT_EQ(popups, 1);
    // Its message comes from the text table, in the screen's language.
    auto* message = findTagged<engine::ui::Text>(childOfKind<PopMenu>(menu_), PopMenu::kMessageTag);
    ASSERT_NE(message, nullptr);
    const std::string shown = message->getString();
    EXPECT_EQ(shown, "The power-on self-check found a failed update");
    ASSERT_TRUE(confirm(childOfKind<PopMenu>(menu_)));
    EXPECT_NE(layerOf<FirmwareUpdateScene>(director()->getRunningScene()), nullptr);
}

}  // namespace

namespace {

// The simulated controller's link drops while the forced prompt is open: the prompt's
// button then hands nothing over, and once the link is back the next main menu offers the
// update again, whether or not the controller reports its voice library when it comes back.
class LostLinkUpdatesTest : public UpdatesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        UpdatesTest::SetUp();
        sim::ControllerConfig config;
        // The test parameter decides whether the controller announces itself on the handshake. It
        // goes into the config before the link is built.
        config.announceOnHandshake = GetParam();
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
    }
    void TearDown() override {
        // The link goes first, so it no longer exists when the base fixture resets the BlueService
        // state.
        sim_.reset();
        UpdatesTest::TearDown();
    }
    // Simulated time and engine frames, until `done` holds; the server's answers are taken in.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        // Tests the condition before each step of 0.05 simulated seconds, so 10.0 seconds allow
        // about 200 steps. A condition that already holds costs no time.
        for (double t = 0.0; t < seconds; t += 0.05) {
            if (done()) return true;
            testsupport::waitForAnswers();
            sim_->run(0.05);
        }
        // Takes in the answers to the last step before the final check, which would otherwise miss
        // a condition met at the very end.
        testsupport::waitForAnswers();
        return done();
    }
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

TEST_P(LostLinkUpdatesTest, AnUpdateNotHandedOverIsOfferedAgainOnceTheLinkIsBack) {
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "9.9.0", "更快", "Faster", "CC"}});
    // Here the handshake comes from the simulated link instead of handshake(), so dropping the
    // link later clears the flag through the link's own path.
    ASSERT_TRUE(sim_->connect());
    fetchList(1);
    show();
    ASSERT_TRUE(runUntil([&] { return prompt() != nullptr; }, 10.0));
    auto* big = dynamic_cast<engine::ui::Button*>(promptPart("Button_Big"));
    ASSERT_NE(big, nullptr);

    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); }));
    // The loss has to be noticed first: tapping while the handshake flag is still set would hand
    // the update over.
    ASSERT_TRUE(runUntil([] { return !BlueService::getInstance()->getIsShakeHands(); }, 5.0));
    sim_->run(0.5);
    ASSERT_NE(prompt(), nullptr) << "the forced prompt stays until its button";
    // The title bar's lost-link dialog lies over it: the user cancels it first.
    engine::Node* lost = director()->getRunningScene()->getChildByTag(QVBaseLayer::kDisconnectDialogTag);
    ASSERT_NE(lost, nullptr);
    ASSERT_TRUE(cancel(lost));
    sim_->run(0.5);
    ASSERT_EQ(director()->getRunningScene()->getChildByTag(QVBaseLayer::kDisconnectDialogTag), nullptr);
    // The button found before the loss can still be used because the same prompt has stayed open,
    // as asserted above.
    ASSERT_TRUE(tap(big));
    sim_->run(0.3);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_FALSE(menu_->isUpdatePromptOpen());
    EXPECT_NE(manager()->getGameState(), StateFirmwareUpdateScene);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getFirmwarePopMenu());

    // The second round repeats the whole order of link, list and menu. The button must be looked
    // up again, since the first prompt is gone.
    ASSERT_TRUE(sim_->connect());
    fetchList(1);
    show();
    ASSERT_TRUE(runUntil([&] { return prompt() != nullptr; }, 10.0)) << "the update is not offered again";
    big = dynamic_cast<engine::ui::Button*>(promptPart("Button_Big"));
    ASSERT_NE(big, nullptr);
    ASSERT_TRUE(tap(big));
    sim_->run(0.3);
    EXPECT_TRUE(ConfigDataManager::getInstance()->getFirmwarePopMenu());
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
}

INSTANTIATE_TEST_SUITE_P(Controllers, LostLinkUpdatesTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by their parameter: true gives "Announcing" and
                             // false gives "Silent".
                             return info.param ? "Announcing" : "Silent";
                         });

// The hub's firmware gate asks for the list itself and downloads what is missing.
class FirmwareRequestTest : public UpdatesTest {};

TEST_F(FirmwareRequestTest, TheHubsUpgradeFetchesTheFilesThenOpensTheUpdateScreen) {
    engine::UserDefault::getInstance()->setBoolForKey("starSensor", true);
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    // No fetchList() here: the list has to come from the request that the hub's gate sends.
    handshake();
    engine::Scene* scene = open(StateStartProgrammingScene);
    engine::Node* hub = scene->getChildren()[0];
    // The tap does not lead on at once. It opens a PopMenu on the hub, and confirming that starts
    // the request.
    ASSERT_TRUE(tap(hub->getChildByTag(600)));
    PopMenu* gate = childOfKind<PopMenu>(hub);
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(confirm(gate));
    // The "server updating" note waits on the running scene.
    ASSERT_NE(net()->getFirmRequestNote(), nullptr);
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }));
    // One request in all, so the gate neither asked twice nor polled while the file was loading.
    EXPECT_EQ(server_.requestsOf("Firmupgrade", "check_update").size(), 1u);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(firmwareFile("cc.bin")), "CC");
    EXPECT_EQ(net()->getFirmRequestNote(), nullptr);
    EXPECT_EQ(net()->getFirmDownCount(), 0);
}

TEST_F(FirmwareRequestTest, WithEveryFileHereTheRequestGoesStraightOnAndCancelDropsALateReply) {
    server_.setFirmware({{"3", "cc.bin", "主控", "Controller", "1.6.0", "更快", "Faster", "CC"}});
    // Nothing has been downloaded in this test, so the folder is made before the file is put
    // there.
    engine::FileUtils::getInstance()->createDirectory(engine::FileUtils::getInstance()->getWritablePath() +
                                                      "sensor/");
    engine::FileUtils::getInstance()->writeStringToFile("CC", firmwareFile("cc.bin"));
    handshake();
    open(StateMainScene);
    // The list is still asked for, but with the file in place no download stands between the reply
    // and the update screen.
    net()->firmWareRequest();
    ASSERT_TRUE(waitFor([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }));
    EXPECT_EQ(net()->getFirmRequestNote(), nullptr);

    // Cancelled while the server is slow: its reply changes nothing.
    open(StateMainScene);
    server_.hold();
    net()->firmWareRequest();
    PopMenu* note = net()->getFirmRequestNote();
    ASSERT_NE(note, nullptr);
    // Confirming the waiting note is what cancels the request. The note must be gone at once,
    // while the server still holds its reply.
    ASSERT_TRUE(confirm(note));
    EXPECT_EQ(net()->getFirmRequestNote(), nullptr);
    server_.release();
    // The count of 2 includes the request from the first half of the test, so this waits for the
    // cancelled one.
    waitForRequests("Firmupgrade", "check_update", 2);
    // Thirty frames leave the late reply time to change the scene if it were still acted on.
    step(30);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
}

}  // namespace
