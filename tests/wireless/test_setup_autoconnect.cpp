// The automatic connection to a saved car against simulated modules: the two scans, the
// connection and its confirmation, the group repair, and the prompts.
#include <gtest/gtest.h>

#include <string>

#include "SetupTestKit.h"
#include "app/GameSceneManager.h"
#include "engine/Scene.h"
#include "rapidjson/document.h"
#include "mesh/WirelessBlueService.h"

namespace {

using setuptest::SetupTest;
using Connect = NewWirelessCarAutoConnectLayer;

class AutoConnect : public SetupTest {
protected:
    // A car saved earlier: its motor (unicast 5) and servo (unicast 6) are in the store, and on
    // the air unless `present` is false; `servoGrouped` false leaves the servo out of the car group.
    void savedCar(bool present = true, bool servoGrouped = true) {
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(1, true, 5), 2) +
                        "," + meshtest::storedJson(meshtest::servo(1, true, 6), 3) + "]}");
        if (!present) return;
        const int group = service()->getMotorGroupAddress();
        motor_ = &net().addModule(meshtest::motor(1, true, 5));
        servo_ = &net().addModule(meshtest::servo(1, true, 6));
        motor_->subscribe(group);
        if (servoGrouped) servo_->subscribe(group);
    }
    Connect* open() {
        openCar();
        EXPECT_NE(connect(), nullptr);
        return connect();
    }
    ConnectDeviceInfo* stored(const sim::SimulatedModule* module) const {
        for (ConnectDeviceInfo* record : service()->getInMeshDeviceVec())
            if (record->deviceBDAddr == module->config().address) return record;
        return nullptr;
    }
    sim::SimulatedModule* motor_ = nullptr;
    sim::SimulatedModule* servo_ = nullptr;
};

TEST_F(AutoConnect, ASavedCarWaitsForTheButtonThenReconnectsAndHandsTheStartOverlayBack) {
    savedCar();
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    run(1.0);
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(panel->getTipLayer()->isVisible());

    ASSERT_TRUE(tap(panel->getRootNode()->getChildByName("Button_connect")));
    frame();
    EXPECT_TRUE(panel->getTipLayer()->isVisible());
    EXPECT_EQ(panel->getTipLayer()->getTipText()->getString(), t("tip_scan_device"));
    EXPECT_TRUE(panel->isScheduled(Connect::kFirstScanKey));
    // Without a catalogue the first saved module reported is connected at once.
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 6));
    ASSERT_TRUE(runUntil(
        [panel]() { return panel->getTipLayer()->getTipText()->getString() == t("check_mesh_state_end"); },
        2));
    EXPECT_FALSE(layer_->getStartOverlay()->isVisible());
    run(2.1);
    EXPECT_EQ(connect(), nullptr);
    EXPECT_TRUE(layer_->getStartOverlay()->isVisible());
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    EXPECT_EQ(service()->getCurConnectDevice()->deviceState, 2);
}

TEST_F(AutoConnect, WithCurrentFirmwareItWaitsUntilEverySavedModuleWasReported) {
    savedCar();
    rapidjson::Document document;
    document.Parse(R"([{"type":"1","sensorVersion":"1.0.0.2"},{"type":"2","sensorVersion":"1.0.0.2"}])");
    service()->updateFirmwareMap(document);
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->autoCOnnect();
    ASSERT_TRUE(runUntil([panel]() { return panel->getFoundList().size() == 2; }, 6));
    EXPECT_TRUE(panel->isScheduled(Connect::kConnectWaitKey) || panel->isScheduled(Connect::kConnectKey));
    EXPECT_FALSE(panel->isScheduled(Connect::kFirstScanKey));
    EXPECT_FALSE(net().scanning());
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 2));
    EXPECT_EQ(service()->getCurConnectDevice(), panel->getFoundList()[1]);
}

TEST_F(AutoConnect, NothingFoundPromptsAfterBothScans) {
    savedCar(false);
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->autoCOnnect();
    run(12.9);
    EXPECT_TRUE(prompts(panel).empty());
    run(0.2);
    PopMenu* prompt = promptSaying(panel, "new_auto_config_notfindDevice_content");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->m_titleText->getString(), "");
    EXPECT_EQ(panel->getTipLayer()->getTipText()->getString(), t("tip_auto_not_find_device"));
    cancel(prompt);
    EXPECT_FALSE(panel->getTipLayer()->isVisible());
    EXPECT_FALSE(panel->getIsFixing());
}

TEST_F(AutoConnect, AModuleOutOfItsGroupIsRepairedAndTheRestAreLeftAlone) {
    savedCar(true, false);
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getRootNode()->getChildByName(Connect::kFixName)));
    frame();
    PopMenu* ask = promptSaying(panel, "new_car_fix");
    ASSERT_NE(ask, nullptr);
    confirm(ask);
    EXPECT_TRUE(panel->getIsFixing());
    run(8.1);
    // Servos first, then motors.
    ASSERT_EQ(panel->getFixQueue().size(), 2u);
    EXPECT_EQ(panel->getFixQueue()[0]->deviceBDAddr, servo_->config().address);
    EXPECT_EQ(panel->getFixQueue()[1]->deviceBDAddr, motor_->config().address);
    EXPECT_EQ(panel->getTipLayer()->getTipText()->getString(), t("new_car_fixing"));

    const int group = service()->getMotorGroupAddress();
    ASSERT_TRUE(runUntil([&]() { return servo_->subscribed(group); }, 10));
    EXPECT_EQ(stored(servo_)->groupIndex, -1);  // taken out of its user group
    ASSERT_TRUE(runUntil([&]() { return !panel->getIsFixing(); }, 15));
    EXPECT_EQ(panel->getTipLayer()->getTipText()->getString(), t("new_car_fixing_end"));
    EXPECT_EQ(stored(motor_)->groupIndex, 2);  // subscribed already: untouched
    EXPECT_EQ(callsStarting("getVendorModelSubscription").size(), 2u);
    EXPECT_EQ(callsStarting("deleteAllSubscription"),
              (std::vector<std::string>{"deleteAllSubscription 6 6"}));
    // 2 s later the normal discovery starts by itself and connects the car.
    run(2.1);
    EXPECT_TRUE(panel->isScheduled(Connect::kFirstScanKey) || connect() == nullptr ||
                panel->isScheduled(Connect::kConnectKey));
    ASSERT_TRUE(runUntil([this]() { return connect() == nullptr; }, 20));
    EXPECT_TRUE(layer_->getStartOverlay()->isVisible());
}

TEST_F(AutoConnect, TheModuleErrorPromptOpensThePanelInRepairMode) {
    savedCar(true, false);
    openCar();
    ASSERT_NE(connect(), nullptr);
    layer_->removeChildByTag(WirelessCarControlLayer::kAutoConnectTag);
    ASSERT_TRUE(wirelesssetup::openSetupPopup(layer_, WirelessCarControlLayer::kAutoConnectTag, true));
    frame();
    ASSERT_NE(connect(), nullptr);
    EXPECT_TRUE(connect()->getIsFixing());
    EXPECT_TRUE(connect()->isScheduled(Connect::kScanKey));
    EXPECT_TRUE(net().scanning());
}

TEST_F(AutoConnect, MeshReportsOtherThanExpectedBringTheirPrompts) {
    savedCar();
    // Silent modules: the reports below are the only ones.
    motor_->faults().silent = true;
    servo_->faults().silent = true;
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->autoCOnnect();
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 6));
    frame();
    int notMesh = 3;
    raise(meshevent::kSendIsMesh, &notMesh);
    EXPECT_NE(promptSaying(panel, "tip_need_jiebang_3"), nullptr);
    int answered = Connect::kMeshStateAnswer;
    raise(meshevent::kSendIsMesh, &answered);  // asks the mesh information again
    EXPECT_TRUE(panel->isScheduled(Connect::kMeshInfoKey));
    int other = 0;
    raise(meshevent::kSendMeshState, &other);
    EXPECT_FALSE(panel->isScheduled(Connect::kMeshInfoKey));
    run(0.3);
    PopMenu* prompt = promptSaying(panel, "tip_need_jiebang_2");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(service()->getCurConnectDevice()->deviceState, 3);
    confirm(prompt);
    EXPECT_EQ(connect(), nullptr);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].tag, WirelessCarControlLayer::kClearConfigTag);
    EXPECT_TRUE(asked_[0].flag);
}

TEST_F(AutoConnect, BackClosesThePanelOrLeavesTheCarByHowItWasOpened) {
    eGameState leftTo = StateNone;
    GameSceneManager::getInstance()->registerScreen(StateSelectModeScene, [&leftTo]() {
        leftTo = StateSelectModeScene;
        return engine::Scene::create();
    });
    savedCar(false);
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    WirelessCarControlLayer::s_AutoConnectBtnIn = true;
    ASSERT_TRUE(tap(panel->getRootNode()->getChildByName("Button_back")));
    frame();
    EXPECT_EQ(connect(), nullptr);
    EXPECT_EQ(callCount("meshDestroy"), 0);

    WirelessCarControlLayer::s_AutoConnectBtnIn = false;
    ASSERT_TRUE(wirelesssetup::openSetupPopup(layer_, WirelessCarControlLayer::kAutoConnectTag, false));
    frame();
    connect()->autoCOnnect();
    testsupport::sendBackKey();  // the tip overlay is up: ignored
    frame();
    EXPECT_NE(connect(), nullptr);
    run(13.1);
    ASSERT_EQ(prompts(connect()).size(), 1u);
    ASSERT_EQ(prompts(connect())[0]->getKind(), 2);
    testsupport::sendBackKey();  // a prompt is open: the key is its Cancel
    run(0.5);
    EXPECT_EQ(leftTo, StateNone);
    EXPECT_TRUE(prompts(connect()).empty());
    testsupport::sendBackKey();
    run(0.5);
    EXPECT_EQ(leftTo, StateSelectModeScene);
    EXPECT_GE(callCount("meshDestroy"), 1);
}

}  // namespace

namespace {

TEST_F(AutoConnect, ACarExpectedBackAfterARestartIsSearchedForAtOnce) {
    savedCar();
    ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
    ASSERT_NE(current, nullptr);
    openCar();
    EXPECT_EQ(connect(), nullptr);  // linked: no pop-up
    // The screen waits for the module to come back by itself (after it restarted).
    layer_->showWaitLayer();
    net().setVanished(motor_->config().address, true);
    ASSERT_TRUE(runUntil([this]() { return connect() != nullptr; }, 2));
    EXPECT_TRUE(connect()->isScheduled(Connect::kFirstScanKey));
    net().setVanished(motor_->config().address, false);
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 15));
}

TEST_F(AutoConnect, AConnectionThatTimesOutOutsideTheRepairPromptsAndHidesTheTip) {
    savedCar();
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    net().setVanished(motor_->config().address, true);
    net().setVanished(servo_->config().address, true);
    panel->connectDevice(service()->getInMeshDeviceVec()[0]);
    run(14.9);
    EXPECT_TRUE(prompts(panel).empty());
    run(0.2);
    ASSERT_NE(promptSaying(panel, "tip_connect_fail"), nullptr);
    EXPECT_EQ(panel->getTipLayer()->getTipText()->getString(), t("tip_connect_fail"));
    run(2.1);
    EXPECT_FALSE(panel->getTipLayer()->isVisible());
}

TEST_F(AutoConnect, ARepairWhoseSubscriptionsFailSkipsTheModuleAfterFourAttempts) {
    savedCar(true, false);
    servo_->faults().subscriptionStatus = 1;  // refuses every subscription, and answers its list with it
    servo_->faults().silent = true;           // and its own set-group request
    Connect* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->setFixOnEnter(true);
    panel->onEnterTransitionDidFinish();
    run(8.1);
    ASSERT_EQ(panel->getFixQueue().size(), 2u);
    // The servo: its list unanswered in 3 s counts as lacking the car group.
    ASSERT_TRUE(runUntil([&]() { return callsStarting("deleteAllSubscription").size() == 1; }, 5));
    EXPECT_EQ(stored(servo_)->groupIndex, -1);
    ASSERT_TRUE(runUntil([&]() { return !callsStarting("addSubscription").empty(); }, 2.5));
    // Two stack attempts refused at once, then two own requests of 4 s each.
    ASSERT_TRUE(runUntil([&]() { return panel->getFixQueue().size() == 1; }, 9));
    EXPECT_EQ(callsStarting("addSubscription").size(), 2u);
    EXPECT_FALSE(servo_->subscribed(service()->getMotorGroupAddress()));
    // The motor comes next and is left alone.
    ASSERT_TRUE(runUntil([&]() { return !panel->getIsFixing(); }, 15));
    EXPECT_EQ(callsStarting("deleteAllSubscription").size(), 1u);
}

}  // namespace
