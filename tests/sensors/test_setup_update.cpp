// A sensor's firmware update end to end by touches: the simulated server offers a newer
// version for a fire sensor plugged into the simulated controller, the user registers it,
// presses its row's update button, confirms, and the controller receives the file byte for
// byte; the row's button goes and the sensor reports the new version. A link dropped halfway
// is reported, and a second try after reconnecting works.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "SensorScreensTestKit.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/NetRequest.h"
#include "support/ScreenAudit.h"
#include "update/ProgressLayer.h"

namespace {

using namespace sensortest;

constexpr std::uint8_t kFireRegister = 10;
constexpr std::uint8_t kFireType = 0x55;

std::string pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    unsigned x = seed;
    for (char& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>((x >> 16) & 0xFF);
    }
    return bytes;
}

class SensorUpdateEndToEnd : public SensorScreenTest {
protected:
    void SetUp() override {
        SensorScreenTest::SetUp();
        firmware_ = pattern(300, 7);
        // Type 0x55 is 85 in the server's numbering.
        server_.setSensorFirmware(
            {{"85", "1.2.0", "fire_1.2.0.bin", "火焰", "Fire", "更灵敏", "More sensitive", firmware_}});
        NetRequest::getInstance()->sensorAllPushRequest();
        ASSERT_TRUE(
            waitFor([] { return ConfigDataManager::getInstance()->getSensorUpdateMap().count("0x55") > 0; }));
    }
    void TearDown() override {
        ConfigDataManager::getInstance()->getSensorUpdateMap().clear();
        ConfigDataManager::getInstance()->getVIsUpdateSensorContinue().clear();
        ConfigDataManager::getInstance()->getSensorUpdateData() = sensorUpdateStruct{};
        SensorScreenTest::TearDown();
    }
    sim::SensorReport fire() const {
        sim::SensorReport report = wired(kFireRegister, kFireType);
        report.version = sim::VersionBytes::of(1, 0, 0);
        report.batteryMillivolts = 4000;
        return report;
    }
    // Simulated time and frames, with a moment now and then for the server's threads.
    void runFor(double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            run(0.05);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Until `done` holds, for at most `seconds` of simulated time, waiting before each step
    // for what the server's threads owe.
    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += 0.05) {
            if (done()) return true;
            testsupport::waitForAnswers();
            runFor(0.05);
        }
        testsupport::waitForAnswers();
        return done();
    }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    PopMenu* dialogWith(const char* key) const {
        const std::string wanted = sensortest::text(key);
        for (PopMenu* dialog : dialogs(running())) {
            std::vector<std::string> texts;
            textsOf(dialog, &texts);
            for (const std::string& t : texts)
                if (t == wanted) return dialog;
        }
        return nullptr;
    }
    bool press(engine::Node* node) {
        const bool ok = tap(node);
        runFor(0.2);
        return ok;
    }
    engine::Node* okOf(PopMenu* dialog) const {
        engine::Node* ok = findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag);
        return ok ? ok : findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
    }
    SensorNode* fireRow(NewSensorConfigScene* screen) const {
        for (SensorNode* row : rows(screen, NewSensorConfigScene::kRealTab))
            if (row->getSensor().typeText == "0x55") return row;
        return nullptr;
    }
    std::optional<sim::ReceivedFile> received() {
        std::optional<sim::ReceivedFile> out;
        onController([&](sim::SimulatedController& c) { out = c.file(1, kFireRegister); });
        return out;
    }
    std::string controllerVersion() {
        std::string out;
        onController([&](sim::SimulatedController& c) {
            for (const sim::SensorReport& s : c.sensors())
                if (s.reg == kFireRegister) out = s.version.text();
        });
        return out;
    }
    // From the row's button to the controller's result: press, wait for the file, confirm.
    void updateFrom(SensorNode* row) {
        ASSERT_NE(row->getUpdateButton(), nullptr);
        ASSERT_TRUE(row->getUpdateShown());
        // The server's answer waits until the waiting dialog has been seen: on a busy machine
        // it could otherwise come within the press.
        server_.hold();
        const bool pressed = press(row->getUpdateButton());
        const bool waited = dialogWith("server updating") != nullptr;
        server_.release();
        ASSERT_TRUE(pressed);
        ASSERT_TRUE(waited);
        ASSERT_TRUE(runUntil([&] { return dialogWith("Update sensor") != nullptr; }, 30.0));
        EXPECT_EQ(dialogWith("server updating"), nullptr);
        // The controller confirms mode 2 before the user has read the question.
        runFor(0.5);
        ASSERT_EQ(BlueService::getInstance()->getSwitchNum(), 2);
        ASSERT_TRUE(press(okOf(dialogWith("Update sensor"))));
        EXPECT_EQ(dialogWith("Update sensor"), nullptr);
    }

    std::string firmware_;
};

TEST_F(SensorUpdateEndToEnd, TheSensorsFirmwareArrivesByteForByteAndTheButtonGoes) {
    connect({fire()});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    SensorNode* row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getSensor().versionId, "v1.0.0");

    updateFrom(row);
    ProgressLayer* progress = nullptr;
    for (engine::Node* child : running()->getChildren())
        if (auto* layer = dynamic_cast<ProgressLayer*>(child)) progress = layer;
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getKind(), ProgressLayer::kKindSensor);

    ASSERT_TRUE(runUntil([&] { return dialogWith("Sensor update completed") != nullptr; }, 60.0));
    const auto file = received();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), firmware_);
    EXPECT_EQ(controllerVersion(), "1.2.0");
    EXPECT_EQ(row->getUpdateButton(), nullptr);
    EXPECT_EQ(BlueService::getInstance()->getCurUpdateSensorNode(), nullptr);
    for (engine::Node* child : running()->getChildren())
        EXPECT_EQ(dynamic_cast<ProgressLayer*>(child), nullptr);
    std::string registered;
    for (const Sensor& entry : SensorTool::getInstance()->getSensorList())
        if (entry.typeText == "0x55") registered = entry.versionId;
    EXPECT_EQ(registered, "v1.2.0");
    EXPECT_EQ(BlueService::getInstance()->getUpdateAllStateType(), UpdateStateNormal);
    runFor(0.5);
    EXPECT_EQ(BlueService::getInstance()->getSwitchNum(), 1);

    // A new look at the controller's sensors: the version it reports now offers nothing.
    ASSERT_TRUE(press(okOf(dialogWith("Sensor update completed"))));
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getSensor().versionId, "v1.2.0");
    EXPECT_EQ(row->getUpdateButton(), nullptr);
}

// The sensor's battery on the controller's reply: 14 % is too low to update, 15 % is enough.
TEST_F(SensorUpdateEndToEnd, ASensorAtFourteenPerCentIsNotUpdatedAndOneAtFifteenIs) {
    struct Case {
        int millivolts;
        int percent;
        bool updated;
    };
    for (const Case& c : {Case{3640, 14, false}, Case{3644, 15, true}}) {
        SCOPED_TRACE(c.millivolts);
        ASSERT_EQ(BlueService::getInstance()->getSenSorVoltage(c.millivolts, 1000.0), c.percent);
        sim::SensorReport sensor = fire();
        sensor.batteryMillivolts = c.millivolts;
        connect({sensor});
        NewSensorConfigScene* screen = openSetup();
        ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
        run(2.0);
        closeDialogs(screen);
        SensorNode* row = fireRow(screen);
        ASSERT_NE(row, nullptr);
        updateFrom(row);
        ASSERT_TRUE(runUntil(
            [&] {
                return dialogWith("Sensor update completed") != nullptr ||
                       dialogWith("Sensor low on battery") != nullptr;
            },
            60.0));
        EXPECT_EQ(dialogWith("Sensor low on battery") != nullptr, !c.updated);
        EXPECT_EQ(received().has_value(), c.updated);
        EXPECT_EQ(controllerVersion(), c.updated ? "1.2.0" : "1.0.0");
        for (PopMenu* dialog : dialogs(running())) dialog->removeFromParent();
        closeDialogs(screen);
        sim_.reset();
        BlueService::getInstance()->resetVariable();
    }
}

TEST_F(SensorUpdateEndToEnd, ALinkDroppedHalfwayIsReportedAndASecondTryWorks) {
    connect({fire()});
    sim::TransferBehaviour dropping;
    dropping.dropAfterDataWrites = 8;
    onController([&](sim::SimulatedController& c) { c.setTransferBehaviour(dropping); });
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    SensorNode* row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    updateFrom(row);

    ASSERT_TRUE(runUntil([&] { return dialogWith("Bluetooth disconnected") != nullptr; }, 60.0));
    EXPECT_FALSE(received().has_value());
    EXPECT_EQ(controllerVersion(), "1.0.0");
    for (engine::Node* child : running()->getChildren())
        EXPECT_EQ(dynamic_cast<ProgressLayer*>(child), nullptr);
    EXPECT_EQ(BlueService::getInstance()->getUpdateAllStateType(), UpdateStateNormal);
    EXPECT_EQ(dialogWith("Sensor update completed"), nullptr);
    closeDialogs(running());

    // Connected again, the sensor is mounted again and its update goes through.
    onController([](sim::SimulatedController& c) { c.setTransferBehaviour({}); });
    ASSERT_TRUE(sim_->connect());
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    closeDialogs(screen);
    row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    updateFrom(row);
    ASSERT_TRUE(runUntil([&] { return dialogWith("Sensor update completed") != nullptr; }, 60.0));
    const auto file = received();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(std::string(file->bytes.begin(), file->bytes.end()), firmware_);
    EXPECT_EQ(controllerVersion(), "1.2.0");
}

TEST_F(SensorUpdateEndToEnd, ASensorUnpluggedWhileItsUpdateIsOpenEndsIt) {
    connect({fire(), wired(11, 0x51)});
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);

    // While the server is asked: the row goes, and so does its question.
    server_.hold();
    SensorNode* row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(press(row->getUpdateButton()));
    ASSERT_NE(dialogWith("server updating"), nullptr);
    onController([](sim::SimulatedController& c) { c.unplugSensor(kFireRegister); });
    runFor(1.5);
    EXPECT_EQ(fireRow(screen), nullptr);
    EXPECT_EQ(dialogWith("server updating"), nullptr);
    server_.release();
    runFor(1.0);
    EXPECT_EQ(dialogWith("Update sensor"), nullptr);

    // While its file goes: the controller says the sensor is gone, the update ends.
    onController([&](sim::SimulatedController& c) { c.plugSensor(fire()); });
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(2.0);
    closeDialogs(screen);
    row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    updateFrom(row);
    bool sending = false;
    ASSERT_TRUE(runUntil(
        [&] {
            onController(
                [&](sim::SimulatedController& c) { sending = c.transferOpen() && c.dataWrites() > 3; });
            return sending;
        },
        10.0));
    onController([](sim::SimulatedController& c) { c.unplugSensor(kFireRegister); });
    runFor(1.5);
    EXPECT_NE(dialogWith("Sensor disconnected"), nullptr);
    for (engine::Node* child : running()->getChildren())
        EXPECT_EQ(dynamic_cast<ProgressLayer*>(child), nullptr);
    EXPECT_EQ(BlueService::getInstance()->getUpdateAllStateType(), UpdateStateNormal);
    EXPECT_FALSE(received().has_value());
    EXPECT_EQ(fireRow(screen), nullptr);
    ASSERT_EQ(rows(screen, NewSensorConfigScene::kRealTab).size(), 1u);
}

struct Look {
    const char* name;
    const char* texts;
    float width;
    float height;
};

class SensorUpdateLooks : public SensorUpdateEndToEnd, public ::testing::WithParamInterface<Look> {
protected:
    // What the audit finds under the node, each line marked with the step.
    void audit(const char* step, engine::Node* root, std::vector<std::string>* findings) {
        if (!root) {
            findings->push_back(std::string(step) + ": nothing to look at");
            return;
        }
        for (const std::string& line : screenaudit::auditTouchables(root))
            findings->push_back(std::string(step) + ": " + line);
        for (const std::string& line : screenaudit::auditTexts(root))
            findings->push_back(std::string(step) + ": " + line);
        for (const std::string& name : screenaudit::missingPictures())
            findings->push_back(std::string(step) + ": picture not shipped: " + name);
        engine::TextureCache::getInstance()->clearRequestedNames();
    }
};

// The row's button, the waiting dialog, the confirmation, the progress overlay and the
// outcome can be seen, read and pressed in both languages on two screen sizes.
TEST_P(SensorUpdateLooks, EveryStepCanBeSeenReadAndPressed) {
    const Look& look = GetParam();
    engine::GLView* view = director()->getOpenGLView();
    view->setFrameSize(look.width, look.height);
    view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
    CultrureService::getInstance()->init(look.texts);
    connect({fire()});
    engine::TextureCache::getInstance()->clearRequestedNames();
    NewSensorConfigScene* screen = openSetup();
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    SensorNode* row = fireRow(screen);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> findings;
    // The list lays its rows out with no height of their own: the row's button is looked at.
    audit("row", row->getUpdateButton(), &findings);
    // The server's answer waits until the waiting dialog has been looked at.
    server_.hold();
    ASSERT_TRUE(press(row->getUpdateButton()));
    audit("waiting", dialogWith("server updating"), &findings);
    server_.release();
    ASSERT_TRUE(runUntil([&] { return dialogWith("Update sensor") != nullptr; }, 30.0));
    audit("confirmation", dialogWith("Update sensor"), &findings);
    runFor(0.5);
    ASSERT_TRUE(press(okOf(dialogWith("Update sensor"))));
    runFor(0.5);
    ProgressLayer* progress = nullptr;
    for (engine::Node* child : running()->getChildren())
        if (auto* layer = dynamic_cast<ProgressLayer*>(child)) progress = layer;
    audit("progress", progress, &findings);
    ASSERT_TRUE(runUntil([&] { return dialogWith("Sensor update completed") != nullptr; }, 60.0));
    audit("outcome", dialogWith("Sensor update completed"), &findings);
    std::string all;
    for (const std::string& line : findings) all += line + "\n";
    EXPECT_TRUE(findings.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(BothLanguagesTwoScreens, SensorUpdateLooks,
                         ::testing::Values(Look{"EnglishDesign", "skin001/en/data.xml", 1920, 1080},
                                           Look{"ChineseDesign", "skin001/ch/data.xml", 1920, 1080},
                                           Look{"EnglishWidePhone", "skin001/en/data.xml", 2160, 1080},
                                           Look{"ChineseWidePhone", "skin001/ch/data.xml", 2160, 1080}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
