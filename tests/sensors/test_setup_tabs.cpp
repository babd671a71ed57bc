// The four tabs of the sensor setup after a kit is connected by the app's own road: the
// "Bluetooth not connected" dialog's Connect opens the automatic connection panel, which
// connects the controller and registers the phone's sensors; a mount then reports the
// controller's built-in sensors, the wired ones and the line sensor.
#include "SensorScreensTestKit.h"

#include "app/GameSceneManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "support/ScreenAudit.h"

#include <set>

namespace {

using namespace sensortest;

class SetupTabs : public SensorScreenTest {
protected:
    void SetUp() override {
        SensorScreenTest::SetUp();
        // The real connection panel, as the app has it.
        manager()->registerPanel(StateBlueAutoConnectLayer,
                                 []() -> engine::Node* { return BlueAutoConnectLayer::create(); });
    }

    // A kit as the desktop's controller is: built-in sensors, a wired colour sensor and a
    // laser sensor on the line (kind 3), not yet connected.
    void makeKit() {
        sim::ControllerConfig config;
        sim::addBuiltInSensors(config);
        config.sensors = {wired(0x0B, 0x52)};
        sim::SensorReport line = wired(0x12, 0x51);
        line.kind = 0x03;
        config.sensors.push_back(line);
        config.reportInterval = 0.5;
        sim_ = std::make_unique<simlink::SimulatedLink>(config);
    }

    std::vector<std::string> typesOn(NewSensorConfigScene* screen, int tab) {
        engine::Node* button = nullptr;
        for (const auto& row : NewSensorConfigScene::tabs())
            if (row.tag == tab) button = screen->getRootNode()->getChildByName(row.button);
        EXPECT_TRUE(tap(button));
        step(2);
        std::vector<std::string> types;
        for (SensorNode* row : rows(screen, tab)) types.push_back(row->getSensor().typeText);
        return types;
    }
};

TEST_F(SetupTabs, AfterConnectingAndMountingEveryTabListsItsSensors) {
    makeKit();
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);

    // Mount with no link: the dialog's Connect opens the connection panel.
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(0.5);
    ASSERT_TRUE(showsDialog(screen, "Bluetooth not connected"));
    PopMenu* question = dialogs(screen).back();
    ASSERT_TRUE(confirm(question));
    // The panel searches, connects, shakes hands, registers the phone's sensors and closes.
    run(17.0);
    ASSERT_TRUE(BlueService::getInstance()->getIsShakeHands());
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_EQ(layerOf<NewSensorConfigScene>(running), screen);
    for (engine::Node* child : running->getChildren())
        EXPECT_EQ(dynamic_cast<BlueAutoConnectLayer*>(child), nullptr) << "the panel has closed";

    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(3.0);
    closeDialogs(screen);

    // Phone: the five shown phone types (0x94, the on-screen controls, is registered but not
    // shown), each on a register the controller gave, unique in the list.
    EXPECT_EQ(typesOn(screen, NewSensorConfigScene::kMobileTab),
              (std::vector<std::string>{"0x8c", "0x8d", "0x8e", "0x92", "0x93"}));
    std::set<std::string> registers;
    for (SensorNode* row : rows(screen, NewSensorConfigScene::kMobileTab)) {
        EXPECT_EQ(row->getSensor().kind, "01");
        registers.insert(row->getSensor().registerId);
    }
    EXPECT_EQ(registers.size(), 5u);

    // Built-in: acceleration, gyroscope (three axes each) and tilt.
    EXPECT_EQ(typesOn(screen, NewSensorConfigScene::kSpecialTab),
              (std::vector<std::string>{"0x33", "0x34", "0x35", "0x36", "0x37", "0x38", "0x39"}));
    for (SensorNode* row : rows(screen, NewSensorConfigScene::kSpecialTab)) {
        EXPECT_EQ(row->getSensor().kind, "02");
        registers.insert(row->getSensor().registerId);
    }

    EXPECT_EQ(typesOn(screen, NewSensorConfigScene::kRealTab), (std::vector<std::string>{"0x52"}));
    EXPECT_EQ(typesOn(screen, NewSensorConfigScene::kLineTab), (std::vector<std::string>{"0x51"}));
    registers.insert("b");
    registers.insert("12");
    EXPECT_EQ(registers.size(), 14u) << "every register id is unique in the list";

    // What each tab shows is readable, clear of the tabs and on the screen.
    run(1.5);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (int tab : {NewSensorConfigScene::kMobileTab, NewSensorConfigScene::kSpecialTab,
                    NewSensorConfigScene::kRealTab, NewSensorConfigScene::kLineTab}) {
        typesOn(screen, tab);
        run(1.0);
        std::vector<std::string> findings = screenaudit::auditTexts(scene);
        for (const std::string& f : screenaudit::auditCoveredTexts(scene)) findings.push_back(f);
        for (const std::string& f : screenaudit::auditContrast(scene)) findings.push_back(f);
        std::string all;
        for (const std::string& f : findings) all += f + "\n";
        EXPECT_TRUE(findings.empty()) << "tab " << tab << ":\n" << all;
    }

    // The z axis reads gravity at rest, with its unit.
    typesOn(screen, NewSensorConfigScene::kSpecialTab);
    run(1.5);
    SensorNode* z = rows(screen, NewSensorConfigScene::kSpecialTab)[2];
    auto* value = dynamic_cast<engine::ui::Text*>(z->getLayoutRoot()->getChildByName("sensorValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isVisible());
    EXPECT_EQ(value->getString(), "980.66 cm/s2");
}

// Find on the line sensor's card: the controller has the sensor show itself and says so, and
// the card stops locating without the failure dialog.
TEST_F(SetupTabs, TheLineSensorAnswersFind) {
    makeKit();
    ASSERT_TRUE(sim_->connect());
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(menuButton(screen, "sensorMountBt")));
    run(3.0);
    closeDialogs(screen);
    ASSERT_EQ(typesOn(screen, NewSensorConfigScene::kLineTab), (std::vector<std::string>{"0x51"}));
    SensorNode* row = rows(screen, NewSensorConfigScene::kLineTab)[0];

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorSearchBt")));
    step(1);
    ASSERT_TRUE(row->getIsSearching());
    ASSERT_TRUE(showsDialog(scene, "SearchSucceed"));
    ASSERT_TRUE(confirm(dialogs(scene).back()));
    run(1.0);
    EXPECT_FALSE(row->getIsSearching());
    run(5.0);
    EXPECT_FALSE(showsDialog(scene, "SearchFailed"));
    const bool asked = sim_->controller([](sim::SimulatedController& c) {
        for (const sim::WireFrame& f : c.receivedOf(0x02, 0x06, 0x01))
            if (f[4] == 0x12 && f[7] == 0x01) return true;
        return false;
    });
    EXPECT_TRUE(asked);
}

// The built-in tab asks each of its sensors for its state every second. A controller gone
// quiet answers none of it: the link holds one request per sensor, not one a second, and once
// the controller is back the next screen's commands wait behind no backlog.
TEST_F(SetupTabs, TheBuiltInTabHoldsOneRequestPerSensorWhileTheControllerIsQuiet) {
    sim::ControllerConfig config = desktopKit();
    config.reportInterval = 0.1;
    connect(config);
    NewSensorConfigScene* screen = openSetup();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(menuButton(screen, "sensorRegisterBt")));
    run(2.0);
    closeDialogs(screen);
    ASSERT_EQ(typesOn(screen, NewSensorConfigScene::kSpecialTab).size(), 7u);
    run(3.0);
    BlueService* link = BlueService::getInstance();
    const auto waitingAreOnePerSensor = [link](const char* when) {
        const std::vector<BlueService::Frame> waiting = link->getCommandQueueFrames();
        EXPECT_LE(waiting.size(), 7u) << when;
        const std::set<BlueService::Frame> distinct(waiting.begin(), waiting.end());
        EXPECT_EQ(distinct.size(), waiting.size()) << when << ": the same request waits more than once";
    };

    onController([](sim::SimulatedController& c) { c.setSilent(true); });
    run(60.0);
    ASSERT_TRUE(link->getIsShakeHands());
    waitingAreOnePerSensor("quiet for a minute");

    const std::size_t asked =
        sim_->controller([](sim::SimulatedController& c) { return c.receivedOf(0x02, 0x06, 0x01).size(); });
    onController([](sim::SimulatedController& c) { c.setSilent(false); });
    run(3.0);
    waitingAreOnePerSensor("back for three seconds");
    // The rows ask again as before.
    const std::size_t askedAgain =
        sim_->controller([](sim::SimulatedController& c) { return c.receivedOf(0x02, 0x06, 0x01).size(); });
    EXPECT_GE(askedAgain - asked, 14u);
}

}  // namespace
