// From the update hub to the controller, by touches: the simulated maker's server offers
// newer controller firmware and a voice library, the user updates both from the hub, the
// simulated controller keeps both byte for byte and the version screen shows the new
// versions. A link dropped halfway fails clearly, records nothing, and a second try works.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/ui/Text.h"
#include "link/SimulatedLinkKit.h"
#include "screens/ScreensTestKit.h"
#include "screens/settings/SkinChooseScene.h"
#include "support/ZipBuilder.h"
#include "update/FirmwareUpdateScene.h"
#include "update/ProgressLayer.h"
#include "update/SystemUpdateScene.h"
#include "update/VersioninformationScene.h"
#include "update/soundUpdateScene.h"

namespace {

std::string pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned x = seed;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>((x >> 16) & 0xFF);
    }
    return bytes;
}

class UpdateEndToEnd : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ConfigDataManager::getInstance()->setTavoType(0);
        server_.setFirmware({});
    }
    void TearDown() override {
        sim_.reset();
        BlueService::getInstance()->resetVariable();
        ScreensTest::TearDown();
    }
    void connect(const sim::TransferBehaviour& behaviour = {}) {
        sim::ControllerConfig config;
        config.allowLongFrames = true;
        config.transfer = behaviour;
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
        ASSERT_TRUE(sim_->connect());
        settleLinksOwnCheck(1);
    }
    // The link's own firmware check at the handshake finds nothing newer; it is answered
    // before the server offers anything.
    void settleLinksOwnCheck(std::size_t checks) {
        ASSERT_TRUE(runUntil(
            [&] { return server_.requestsOf("Firmupgrade", "check_update").size() >= checks; }, 60.0));
        ASSERT_TRUE(runUntil([] { return !BlueService::getInstance()->isFirmwareListRequestOut(); }, 60.0));
        run(0.5);
    }
    // Simulated time and engine frames, giving the server's threads a moment between steps.
    void run(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            sim_->run(0.05);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Runs until `done` holds, for at most `seconds` of simulated time. Before each step it
    // waits for what the server's threads owe, so a slow machine takes longer on the wall
    // clock but no longer in simulated time.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            if (done()) return true;
            testsupport::waitForAnswers();
            run(0.05);
        }
        testsupport::waitForAnswers();
        return done();
    }
    template <typename T>
    T* shown() {
        return layerOf<T>(director()->getRunningScene());
    }
    bool touch(engine::Node* node) {
        const bool ok = tap(node);
        run(0.3);
        return ok;
    }
    PopMenu* dialog() const {
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<PopMenu*>(child)) return d;
        return nullptr;
    }
    // The message of every dialog on the running scene, oldest first.
    std::vector<std::string> dialogMessages() const {
        std::vector<std::string> messages;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<PopMenu*>(child)) messages.push_back(message(d));
        return messages;
    }
    static std::string message(PopMenu* d) {
        auto* text = d ? findTagged<engine::ui::Text>(d, PopMenu::kMessageTag) : nullptr;
        return text ? text->getString() : std::string("<no dialog>");
    }
    engine::Node* okOf(PopMenu* d) const {
        engine::Node* b = findTagged<engine::ui::Button>(d, PopMenu::kConfirmButtonTag);
        return b ? b : findTagged<engine::ui::Button>(d, PopMenu::kFirstButtonTag);
    }
    void offerFirmware(const char* version = "2.4.0") {
        server_.setFirmware({{"3", "cc.bin", "主控", "Controller", version, "更快", "Faster", firmware_}});
    }
    void offerVoiceLibrary() {
        const std::string description =
            "{\"firmNum\":\"2\",\"firm\":{\"firm0\":{\"id\":\"1\",\"filename\":\"v1.bin\",\"firmName\":"
            "\"Words\","
            "\"firmVersion\":\"1.2.0\",\"updataContent\":\"new words\"},\"firm1\":{\"id\":\"2\",\"filename\":"
            "\"v2.bin\",\"firmName\":\"Songs\",\"firmVersion\":\"1.2.0\",\"updataContent\":\"new songs\"}}}";
        server_.answer("Firmware", "check_update", 200,
                       "{\"error\":0,\"info\":{\"down_address\":\"/upload/voice/2026/"
                       "voice.zip\",\"version\":\"1.2.0\"}}");
        server_.serveFile("/upload/voice/2026/voice.zip",
                          testsupport::archiveBytes({{"desc_sound_en.json", description},
                                                     {"desc_sound.json", description},
                                                     {"v1.bin", voiceOne_},
                                                     {"v2.bin", voiceTwo_}}));
    }
    // The hub, opened as the settings hub's update pane would be: state 11.
    SystemUpdateScene* openHub() {
        manager()->changeCurScene(StateSystemUpdateScene, GameSceneManager::kTransitionNone);
        run(0.3);
        return shown<SystemUpdateScene>();
    }
    // Hub button, then the list's update button, until the progress screen shows.
    ProgressLayer* startFromHub(const char* hubButton, eGameState list) {
        SystemUpdateScene* hub = openHub();
        if (!hub) return nullptr;
        EXPECT_TRUE(touch(hub->getChildByName(hubButton)));
        if (!runUntil([&] { return manager()->getGameState() == list; }, 30.0)) {
            ADD_FAILURE() << "no list: state " << manager()->getGameState() << ", "
                          << server_.fetched().size() << " files fetched, hub shown "
                          << (shown<SystemUpdateScene>() != nullptr);
            return nullptr;
        }
        run(1.0);
        auto* screen = shown<UpdateListScene>();
        if (!screen) return nullptr;
        EXPECT_TRUE(touch(screen->getUpdateBtn()));
        if (!runUntil([&] { return shown<ProgressLayer>() != nullptr; }, 10.0)) return nullptr;
        return shown<ProgressLayer>();
    }
    std::optional<sim::ReceivedFile> kept(std::uint8_t group, std::uint8_t device, std::uint8_t file = 0) {
        return sim_->controller([&](sim::SimulatedController& c) {
            for (const sim::ReceivedFile& f : c.files())
                if (f.group == group && f.device == device && f.file == file)
                    return std::optional<sim::ReceivedFile>(f);
            return std::optional<sim::ReceivedFile>();
        });
    }
    static bool same(const std::optional<sim::ReceivedFile>& f, const std::string& bytes) {
        return f && std::string(f->bytes.begin(), f->bytes.end()) == bytes;
    }

    std::unique_ptr<simlink::SimulatedLink> sim_;
    const std::string firmware_ = pattern(6000, 1);
    const std::string voiceOne_ = pattern(1500, 2);
    const std::string voiceTwo_ = pattern(900, 3);
};

TEST_F(UpdateEndToEnd, FirmwareAndVoiceLibraryReachTheControllerAndTheVersionScreenShowsThem) {
    connect();
    offerFirmware();
    ProgressLayer* progress = startFromHub("btn", StateFirmwareUpdateScene);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getKind(), ProgressLayer::kKindFirmware);
    ASSERT_TRUE(runUntil([&] { return !progress->getProgressFlag(); }, 300.0));
    EXPECT_EQ(progress->getPercentage(), "100.00%");
    EXPECT_TRUE(same(kept(1, 0xC8), firmware_)) << "the controller holds the firmware byte for byte";
    EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), "2.4.0");
    run(0.2);
    PopMenu* done = dialog();
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(touch(okOf(done)));
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);

    offerVoiceLibrary();
    progress = startFromHub("btn1", StateSoundUpdateScene);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getKind(), ProgressLayer::kKindVoiceLibrary);
    ASSERT_TRUE(runUntil([&] { return !progress->getProgressFlag(); }, 300.0));
    EXPECT_TRUE(same(kept(2, 0xCB, 1), voiceOne_));
    EXPECT_TRUE(same(kept(2, 0xCB, 2), voiceTwo_));
    run(0.2);
    ASSERT_TRUE(touch(okOf(dialog())));
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);

    manager()->changeCurScene(StateVersioninformationScene, GameSceneManager::kTransitionNone);
    run(0.3);
    auto* versions = shown<VersioninformationScene>();
    ASSERT_NE(versions, nullptr);
    EXPECT_EQ(versions->getControllerLabel()->getString(), text("CCVersion") + "2.4.0");
    EXPECT_EQ(versions->getLibraryLabel()->getString(), text("LibraryVersion") + "1.2.0");
}

TEST_F(UpdateEndToEnd, ALinkDroppedHalfwayFailsClearlyRecordsNothingAndASecondTryWorks) {
    sim::TransferBehaviour dropping;
    dropping.dropAfterDataWrites = 100;
    connect(dropping);
    const std::string before = BlueService::getInstance()->getVersionFirmStrCC();
    offerFirmware();
    ProgressLayer* progress = startFromHub("btn", StateFirmwareUpdateScene);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(runUntil([&] { return dialog() != nullptr; }, 120.0));
    EXPECT_EQ(message(dialog()), text("Bluetooth disconnected"));
    EXPECT_TRUE(progress->getProgressFlag()) << "the run did not complete";
    EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), before == "2.4.0" ? "" : before);
    EXPECT_FALSE(kept(1, 0xC8).has_value());
    EXPECT_EQ(ConfigDataManager::getInstance()->getFirmVector().size(), 1u);

    // A second try on a controller that keeps the link.
    sim_->controller([](sim::SimulatedController& c) {
        c.setTransferBehaviour({});
        return 0;
    });
    server_.setFirmware({});
    ASSERT_TRUE(sim_->connect());
    settleLinksOwnCheck(3);
    offerFirmware();
    progress = startFromHub("btn", StateFirmwareUpdateScene);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(runUntil([&] { return !progress->getProgressFlag(); }, 300.0));
    EXPECT_TRUE(same(kept(1, 0xC8), firmware_));
    EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), "2.4.0");
}

// The game pad's stick in the middle of the firmware: the controller is asked for the joystick
// mode and the file's frames wait with no one to send them. The run ends in the failure dialog,
// records nothing, and its OK (or the back key) leads back to the firmware list.
TEST_F(UpdateEndToEnd, AGamePadStickInTheMiddleEndsTheRunInTheFailureDialog) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "OK");
        if (!sim_) connect();
        const std::string before = BlueService::getInstance()->getVersionFirmStrCC();
        offerFirmware();
        ProgressLayer* progress = startFromHub("btn", StateFirmwareUpdateScene);
        ASSERT_NE(progress, nullptr);
        ASSERT_TRUE(runUntil([&] { return BlueService::getInstance()->getFileQueueSize() > 3; }, 120.0));
        sim_->standIns().appActivity().gamePadStick(128, 140);
        ASSERT_TRUE(runUntil([&] { return dialog() != nullptr; }, BlueService::kTransferQuietSeconds + 5.0));
        EXPECT_EQ(dialogMessages(), std::vector<std::string>{"The update failed. Please try again."});
        EXPECT_TRUE(progress->getProgressFlag()) << "the run did not complete";
        EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), before);
        EXPECT_FALSE(kept(1, 0xC8).has_value());
        if (backKey) {
            testsupport::sendBackKey();
            run(0.3);
        } else {
            ASSERT_TRUE(touch(okOf(dialog())));
        }
        EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
        run(0.5);
        EXPECT_EQ(shown<ProgressLayer>(), nullptr);
    }
}

// The controller keeps the firmware but says nothing of it until the link has given the run up:
// its late confirmation neither shows "completed" over the failure nor records the version.
// The file stays listed, and the next try finds the controller already up to date.
TEST_F(UpdateEndToEnd, FirmwareConfirmedAfterTheGiveUpStaysAFailure) {
    sim::TransferBehaviour silentEnd;
    silentEnd.answerEnds = false;
    connect(silentEnd);
    const std::string before = BlueService::getInstance()->getVersionFirmStrCC();
    offerFirmware();
    ProgressLayer* progress = startFromHub("btn", StateFirmwareUpdateScene);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(runUntil([&] { return dialog() != nullptr; }, 300.0));
    EXPECT_EQ(dialogMessages(), std::vector<std::string>{"The update failed. Please try again."});
    ASSERT_TRUE(same(kept(1, 0xC8), firmware_)) << "the controller took the file whole";

    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.sendError(5, 0xC8, 0, 0); }));
    run(BlueService::kTransferQuietSeconds);
    EXPECT_EQ(dialogMessages(), std::vector<std::string>{"The update failed. Please try again."});
    EXPECT_TRUE(progress->getProgressFlag()) << "the run did not complete";
    EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), before);
    EXPECT_EQ(ConfigDataManager::getInstance()->getFirmVector().size(), 1u);

    ASSERT_TRUE(touch(okOf(dialog())));
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
    run(0.5);
    auto* list = shown<UpdateListScene>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(touch(list->getUpdateBtn()));
    // The list's own dialogs stand on the list.
    ASSERT_TRUE(runUntil([&] { return childOfKind<PopMenu>(list) != nullptr; }, 30.0));
    EXPECT_EQ(message(childOfKind<PopMenu>(list)), "The version already matches");
    ASSERT_TRUE(touch(okOf(childOfKind<PopMenu>(list))));
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);
}

// The link goes while the controller checks the firmware it took and comes back: a confirmation
// then belongs to the run the link lost, which stays lost. (The new handshake brings the
// controller's own versions, which the link takes as they are.)
TEST_F(UpdateEndToEnd, FirmwareConfirmedAfterTheLinkCameBackStaysALostRun) {
    sim::TransferBehaviour silentEnd;
    silentEnd.answerEnds = false;
    connect(silentEnd);
    offerFirmware();
    ProgressLayer* progress = startFromHub("btn", StateFirmwareUpdateScene);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(runUntil([&] { return kept(1, 0xC8).has_value(); }, 300.0));
    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); }));
    ASSERT_TRUE(runUntil([&] { return dialog() != nullptr; }, 30.0));
    EXPECT_EQ(dialogMessages(), std::vector<std::string>{"Bluetooth disconnected"});

    server_.setFirmware({});
    ASSERT_TRUE(sim_->connect());
    settleLinksOwnCheck(3);
    ASSERT_EQ(shown<ProgressLayer>(), progress);
    ASSERT_TRUE(sim_->controller([](sim::SimulatedController& c) { return c.sendError(5, 0xC8, 0, 0); }));
    run(BlueService::kTransferQuietSeconds);
    EXPECT_EQ(dialogMessages(), std::vector<std::string>{"Bluetooth disconnected"});
    EXPECT_TRUE(progress->getProgressFlag()) << "the run did not complete";
}

// A voice-library run cut short once its files are sent: the link has told the user how it
// ended, and the run neither reports completion nor records the new library version.
struct CutShort {
    const char* name;
    std::size_t filesListedAtCut;
    std::function<void(sim::SimulatedController&)> cut;
    std::function<void(sim::SimulatedController&)> later;  // once the user has been told
    const char* message;
};

void PrintTo(const CutShort& c, std::ostream* out) { *out << c.name; }

class VoiceRunCutShort : public UpdateEndToEnd, public ::testing::WithParamInterface<CutShort> {};

TEST_P(VoiceRunCutShort, NeverReportsCompletionNorRecordsTheVersion) {
    const CutShort& c = GetParam();
    connect();
    const std::string before = BlueService::getInstance()->getVersionSoundStr();
    offerVoiceLibrary();
    ProgressLayer* progress = startFromHub("btn1", StateSoundUpdateScene);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(runUntil(
        [&] { return ConfigDataManager::getInstance()->getSoundVector().size() == c.filesListedAtCut; },
        300.0));
    if (c.filesListedAtCut == 0) {
        ASSERT_FALSE(BlueService::getInstance()->getFirmwareStructVersion().empty())
            << "the follow-up questions go on";
    }
    sim_->controller([&](sim::SimulatedController& ctl) {
        c.cut(ctl);
        return 0;
    });
    ASSERT_TRUE(runUntil([&] { return dialog() != nullptr; }, 120.0));
    if (c.later) {
        sim_->controller([&](sim::SimulatedController& ctl) {
            c.later(ctl);
            return 0;
        });
    }
    run(BlueService::kTransferQuietSeconds * 2);
    EXPECT_EQ(dialogMessages(), std::vector<std::string>{c.message});
    EXPECT_TRUE(progress->getProgressFlag());
    EXPECT_EQ(BlueService::getInstance()->getVersionSoundStr(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, VoiceRunCutShort,
    ::testing::Values(CutShort{"SilentOnTheFollowUpQuestions", 0,
                               [](sim::SimulatedController& ctl) { ctl.setSilent(true); }, nullptr,
                               "The update failed. Please try again."},
                      CutShort{"LinkDroppedDuringTheFollowUpQuestions", 0,
                               [](sim::SimulatedController& ctl) { EXPECT_TRUE(ctl.dropLink()); }, nullptr,
                               "Bluetooth disconnected"},
                      CutShort{
                          "LastFileConfirmedAfterTheGiveUp", 1,
                          [](sim::SimulatedController& ctl) {
                              sim::TransferBehaviour silentEnd;
                              silentEnd.answerEnds = false;
                              ctl.setTransferBehaviour(silentEnd);
                          },
                          [](sim::SimulatedController& ctl) { EXPECT_TRUE(ctl.sendError(5, 0xCB, 2, 0)); },
                          "The update failed. Please try again."}),
    [](const ::testing::TestParamInfo<CutShort>& info) { return std::string(info.param.name); });

// The firmware list's request for the firmware mode goes unanswered (the controller has fallen
// silent): the check finds the normal mode and gives the update button back, no dialog. The
// controller wakes and answers late; the next press asks about the file and the update runs.
TEST_F(UpdateEndToEnd, AnUnansweredModeRequestGivesTheUpdateButtonBack) {
    connect();
    offerFirmware();
    SystemUpdateScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    sim_->controller([](sim::SimulatedController& c) {
        c.setSilent(true);
        return 0;
    });
    EXPECT_TRUE(touch(hub->getChildByName("btn")));
    ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }, 30.0));
    run(1.0);
    auto* list = shown<UpdateListScene>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(BlueService::getInstance()->getSwitchNum(), UpdateListScene::kFirmwareMode);
    ASSERT_TRUE(list->getUpdateBtn()->isTouchEnabled());
    ASSERT_TRUE(tap(list->getUpdateBtn()));
    run(0.1);
    EXPECT_FALSE(list->getUpdateBtn()->isTouchEnabled());
    run(10.0);
    EXPECT_TRUE(list->getUpdateBtn()->isTouchEnabled()) << "the button stays off for good";
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);

    sim_->controller([](sim::SimulatedController& c) {
        c.setSilent(false);
        return 0;
    });
    ASSERT_TRUE(runUntil(
        [] { return BlueService::getInstance()->getSwitchNum() == UpdateListScene::kFirmwareMode; }, 5.0));
    EXPECT_TRUE(touch(list->getUpdateBtn()));
    ASSERT_TRUE(runUntil([&] { return shown<ProgressLayer>() != nullptr; }, 10.0));
    ProgressLayer* progress = shown<ProgressLayer>();
    ASSERT_TRUE(runUntil([&] { return !progress->getProgressFlag(); }, 300.0));
    EXPECT_TRUE(same(kept(1, 0xC8), firmware_));
}

// In the moment between the controller's acceptance and the progress screen (0.1 s) the list
// takes neither its back button nor a second press: the progress screen comes, the file goes
// once and the controller holds it.
TEST_F(UpdateEndToEnd, TheListTakesNoPressWhileTheAcceptedUpdateOpens) {
    connect();
    const struct {
        const char* pressed;
        const char* version;  // newer than what the controller holds by then
    } cases[] = {{"btn_back", "2.4.0"}, {"updateBtn", "2.5.0"}};
    for (const auto& c : cases) {
        const char* pressed = c.pressed;
        SCOPED_TRACE(pressed);
        offerFirmware(c.version);
        SystemUpdateScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(touch(hub->getChildByName("btn")));
        ASSERT_TRUE(runUntil([&] { return manager()->getGameState() == StateFirmwareUpdateScene; }, 30.0));
        run(1.0);
        auto* list = shown<UpdateListScene>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->getUpdateBtn()->isTouchEnabled());
        ASSERT_TRUE(tap(list->getUpdateBtn()));
        // Frame by frame until the controller's answer is in.
        for (int i = 0; i < 600 && shown<UpdateListScene>() == list && list->getQueryCode() != 1; ++i) {
            testsupport::waitForAnswers();
            sim_->run(0.01);
        }
        ASSERT_EQ(shown<UpdateListScene>(), list);
        ASSERT_EQ(list->getQueryCode(), 1);
        ASSERT_TRUE(tap(list->getChildByName(pressed)));
        run(1.0);
        ProgressLayer* progress = shown<ProgressLayer>();
        ASSERT_NE(progress, nullptr) << "state " << manager()->getGameState();
        ASSERT_TRUE(runUntil([&] { return !progress->getProgressFlag() || dialog() != nullptr; }, 300.0));
        EXPECT_FALSE(progress->getProgressFlag());
        EXPECT_EQ(progress->getPercentage(), "100.00%");
        EXPECT_TRUE(same(kept(1, 0xC8), firmware_));
        EXPECT_EQ(BlueService::getInstance()->getVersionFirmStrCC(), c.version);
        run(0.2);
        PopMenu* done = dialog();
        ASSERT_NE(done, nullptr);
        ASSERT_TRUE(touch(okOf(done)));
        EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);
    }
}

// A skin started in the skin chooser goes on while the hub downloads a voice library: the
// skin's own host is still holding its package when the library's download starts, and the
// skin ends downloaded all the same, as the chooser shows when it is opened again.
TEST_F(UpdateEndToEnd, AVoiceLibraryDownloadLeavesASkinDownloadRunning) {
    connect();
    sim::MakerServer skinHost;
    ASSERT_TRUE(skinHost.started());
    skinHost.serveFile("/s/3.zip", testsupport::archiveBytes({{"ui_skin_icon.png", "ICON"}}));
    server_.answer("Skin", "check_skin", 200,
                   "{\"error\":0,\"info\":{\"total\":\"1\",\"result\":[{\"types\":\"7\",\"id\":\"3\","
                   "\"name\":\"Sea\",\"down_address\":\"" +
                       skinHost.url("/s/3.zip") + "\",\"thumbnail_address\":\"\"}]}}");
    ConfigDataManager* model = ConfigDataManager::getInstance();
    net()->skinHttpPost();
    ASSERT_TRUE(runUntil([&] { return model->getSkinVector().size() == 1; }, 10.0));

    manager()->changeCurScene(StateSkinChooseScene, GameSceneManager::kTransitionNone);
    run(0.3);
    SkinChooseScene* chooser = shown<SkinChooseScene>();
    ASSERT_NE(chooser, nullptr);
    engine::Node* cell = chooser->getCell(7);
    ASSERT_NE(cell, nullptr);
    skinHost.hold();
    // While the skin host holds its reply no wait for owed answers may run (the held
    // transfer is one): frames only.
    auto framesUntil = [&](const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds && !done(); t += 0.05) run(0.05);
        return done();
    };
    ASSERT_TRUE(touch(cell->getChildByTag(SkinChooseScene::kMainButtonTag)));
    EXPECT_EQ(chooser->getCellState(7), SkinChooseScene::kDownloading);
    ASSERT_TRUE(framesUntil([&] { return !skinHost.fetched().empty(); }, 10.0));
    testsupport::sendBackKey();
    run(0.3);

    offerVoiceLibrary();
    SystemUpdateScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(touch(hub->getChildByName("btn1")));
    auto libraryFetched = [&] {
        const std::vector<std::string> fetched = server_.fetched();
        return std::find(fetched.begin(), fetched.end(), "/upload/voice/2026/voice.zip") != fetched.end();
    };
    ASSERT_TRUE(framesUntil(libraryFetched, 10.0));
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string skinFolder = files->getWritablePath() + "image/skin003/";
    // The skin's package was still held back when the library's download started.
    ASSERT_FALSE(files->isDirectoryExist(skinFolder));
    EXPECT_TRUE(framesUntil([&] { return manager()->getGameState() == StateSoundUpdateScene; }, 30.0));
    skinHost.release();
    EXPECT_TRUE(runUntil([&] { return files->isFileExist(skinFolder + "ui_skin_icon.png"); }, 30.0))
        << "the skin's download was dropped";
    EXPECT_FALSE(model->getSkinVector()[0].downloading);

    manager()->changeCurScene(StateSkinChooseScene, GameSceneManager::kTransitionNone);
    run(0.3);
    chooser = shown<SkinChooseScene>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getCellState(7), SkinChooseScene::kDownloaded);
    skinHost.stop();
}

}  // namespace
