// The panels against the Java part's Bluetooth class and the simulated controller, with
// time moved by hand on both sides: a robot found, connected, shaken hands with, the
// phone's virtual sensors registered frame by frame, and the panel gone; and the roads
// where nothing is found, the adapter stays off, or the link is lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PanelTestKit.h"
#include "controller/SimulatedController.h"
#include "engine/Label.h"
#include "java/standins/ScriptedBluetoothTransport.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/sensors/SensorPhoneValueS.h"

namespace {

using namespace paneltest;

class PanelsOnTheSimulatedController : public PanelWorld {
protected:
    void SetUp() override {
        PanelWorld::SetUp();
        sim::TransportOptions options;
        options.realTime = false;
        options.scanDelay = 0.05;
        options.scanRepeat = 0.0;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
    }
    void TearDown() override {
        javapart::uninstallStandIns();
        transport_.reset();
        PanelWorld::TearDown();
    }

    void install(bool adapterOn = true, bool grantEnable = true) {
        javapart::StandInOptions java;
        java.transport = transport_;
        java.adapterOn = adapterOn;
        standIns_ = &javapart::installStandIns(java);
        standIns_->bluetoothUtils().setEnableRequestGranted(grantEnable);
        BlueService::getInstance();
    }

    // Simulated time and engine frames move on together.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5f);
        for (int i = 0; i < frames; ++i) {
            transport_->sim().tick(testsupport::kFrameTime);
            ASSERT_TRUE(standIns_->settle());
            step();
        }
    }
    // Runs until the predicate holds, at most `seconds`.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5f);
        for (int i = 0; i < frames && !done(); ++i) {
            transport_->sim().tick(testsupport::kFrameTime);
            if (!standIns_->settle()) return false;
            step();
        }
        return done();
    }

    template <typename Result>
    Result withController(const std::function<Result(sim::SimulatedController&)>& fn) {
        Result result{};
        transport_->sim().withController([&](sim::SimulatedController& c) { result = fn(c); });
        return result;
    }
    std::vector<sim::ReceivedFrame> received() {
        return withController<std::vector<sim::ReceivedFrame>>(
            [](sim::SimulatedController& c) { return c.received(); });
    }

    const std::string kAddress = sim::ControllerConfig{}.address;
    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
};

TEST_F(PanelsOnTheSimulatedController, TheAutomaticPanelConnectsRegistersTheVirtualSensorsAndGoes) {
    install();
    openScreen(StateJoystickLayer);
    BlueAutoConnectLayer* panel = openAuto();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(runUntil([&] { return link()->getIsShakeHands(); }, 2.0f));
    EXPECT_EQ(link()->getReSaveID(), kAddress);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchConnecting);
    const float shaken = now();
    run(0.15f);
    EXPECT_NE(panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag), nullptr);
    EXPECT_FALSE(panel->isEffectShown());

    // Start, six entries and end leave one per idle frame, each taken by the controller.
    ASSERT_TRUE(runUntil([&] { return link()->getCommandQueueSize() == 0; }, 1.5f));
    run(0.1f);
    std::vector<sim::ReceivedFrame> table;
    for (const sim::ReceivedFrame& r : received()) {
        if (r.frame.is(0x01, 0x03, 0x00) || r.frame.is(0x05, 0x00, 0x00) || r.frame.is(0x01, 0x03, 0x01)) {
            table.push_back(r);
        }
    }
    ASSERT_EQ(table.size(), 8u);
    EXPECT_EQ(table[0].frame[4], 1);
    EXPECT_EQ(table[0].frame[5], 5);
    EXPECT_EQ(table[0].frame[6], 0);
    EXPECT_EQ(table[0].frame.be32(8), 6u);
    const std::uint8_t types[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table[1 + i].frame[5], types[i]) << i;
        EXPECT_EQ(table[1 + i].frame[17], 1) << i;
    }
    EXPECT_EQ(table[7].frame.be32(8), 6u);
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_EQ(table[i].idleIndex, table[i - 1].idleIndex + 1) << i;
        EXPECT_TRUE(table[i].paced);
    }
    EXPECT_EQ(withController<int>([](sim::SimulatedController& c) { return c.confirmedEntries(); }), 6);
    EXPECT_EQ(withController<std::size_t>([](sim::SimulatedController& c) { return c.pacingOverruns(); }),
              0u);
    EXPECT_EQ(withController<std::size_t>([](sim::SimulatedController& c) { return c.rejected().size(); }),
              0u);

    // The controller's answers gave the phone its registers.
    const int longitude = withController<int>(
        [](sim::SimulatedController& c) { return c.phoneRegister(sim::PhoneValue::Longitude).value_or(-1); });
    const int sound = withController<int>(
        [](sim::SimulatedController& c) { return c.phoneRegister(sim::PhoneValue::Sound).value_or(-1); });
    ASSERT_GT(longitude, 0);
    EXPECT_EQ(SensorPhoneValueS::shared().longitudeReg, longitude);
    EXPECT_EQ(SensorPhoneValueS::shared().soundReg, sound);

    // The controller never ends the registration: the panel goes 15 s after the handshake.
    run(shaken + 14.8f - now());
    EXPECT_EQ(runningAuto(), panel);
    run(0.4f);
    EXPECT_EQ(runningAuto(), nullptr);
    EXPECT_EQ(runningName(), "screen7");
    EXPECT_TRUE(link()->getIsShakeHands());
}

TEST_F(PanelsOnTheSimulatedController,
       TheDeviceListShowsTheRobotConnectsTheTappedRowAndGoesAtTheRegistrationEnd) {
    install();
    openScreen(StateConfigScene);
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(runUntil([&] { return !panel->getListView()->getItems().empty(); }, 1.5f));
    EXPECT_EQ(panel->getNames(), std::vector<std::string>{"QVbot-Sim"});
    EXPECT_EQ(panel->getAddresses(), std::vector<std::string>{kAddress});
    engine::Label* row = childOf<engine::Label>(panel->getListView()->getItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getString(), names()->readData(kAddress));

    tap(panel->getListView()->getItem(0));
    ASSERT_TRUE(panel->isEffectShown());
    ASSERT_TRUE(runUntil([&] { return link()->getIsShakeHands(); }, 1.0f));
    run(0.15f);
    EXPECT_EQ(countChildren<SynchronizationScene>(panel), 1u);
    EXPECT_EQ(link()->getReSaveName(), row->getString());

    run(0.6f);
    ASSERT_EQ(runningList(), panel);
    // The controller reports the end of the registration.
    ASSERT_TRUE(withController<bool>([](sim::SimulatedController& c) {
        return c.sendFrame(0x01, 0x03, 0x01, sim::WireFrame::Payload{});
    }));
    run(0.1f);
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "screen10");
}

TEST_F(PanelsOnTheSimulatedController, WithTheAdapterKeptOffNothingIsFound) {
    install(false, false);
    openScreen(StateJoystickLayer);
    BlueAutoConnectLayer* panel = openAuto();
    ASSERT_NE(panel, nullptr);
    run(10.2f);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchNothingFound);
    EXPECT_EQ(panel->getStatusLabel()->getString(), text("CustomJoystick_search_equip_fail"));
    EXPECT_FALSE(standIns_->bluetoothUtils().adapterEnabled());
    EXPECT_FALSE(transport_->sim().isConnected());
    EXPECT_TRUE(panel->getRingButton()->isVisible());
}

TEST_F(PanelsOnTheSimulatedController, AnAdapterSwitchedOnWhenAskedFindsTheRobot) {
    install(false, true);
    openScreen(StateConfigScene);
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(standIns_->bluetoothUtils().adapterEnabled());
    ASSERT_TRUE(runUntil([&] { return !panel->getListView()->getItems().empty(); }, 1.5f));
}

TEST_F(PanelsOnTheSimulatedController, TheDeviceListWithTheAdapterOffListsNothing) {
    install(false, false);
    openScreen(StateConfigScene);
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    run(5.3f);
    EXPECT_TRUE(panel->getListView()->getItems().empty());
    EXPECT_EQ(panel->getCountdownLabel()->getString(), text("search again"));
}

TEST_F(PanelsOnTheSimulatedController, ALinkLostDuringTheSynchronisationOffersASearchAgain) {
    install();
    openScreen(StateJoystickLayer);
    BlueAutoConnectLayer* panel = openAuto();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(
        runUntil([&] { return panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag) != nullptr; }, 2.0f));
    ASSERT_TRUE(withController<bool>([](sim::SimulatedController& c) { return c.dropLink(); }));
    run(0.1f);
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_EQ(panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag), nullptr);
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kCloseKey));
    PopMenu* dialog = dialogOn(panel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogMessage(dialog), text("device_disconnect"));

    // "OK" searches again and finds the robot again.
    ASSERT_TRUE(press(dialog, text("OK")));
    ASSERT_TRUE(runUntil([&] { return link()->getIsShakeHands(); }, 2.0f));
    run(0.15f);
    EXPECT_NE(panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag), nullptr);
}

TEST_F(PanelsOnTheSimulatedController, ALinkLostBeforeTheHandshakeTakesTheConnectingEffectAway) {
    auto radio = std::make_shared<javapart::ScriptedBluetoothTransport>();
    radio->addDevice({"QVbot-Quiet", "AA:00:00:00:00:09", -40});
    javapart::StandInOptions java;
    java.transport = radio;
    standIns_ = &javapart::installStandIns(java);
    BlueService::getInstance();
    openScreen(StateJoystickLayer);
    BlueAutoConnectLayer* panel = openAuto();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return radio->isConnected(); }, 200));
    EXPECT_TRUE(panel->isEffectShown());
    EXPECT_FALSE(link()->getIsShakeHands());

    ASSERT_TRUE(radio->dropLink());
    ASSERT_TRUE(waitFor([&] { return dialogOn(panel) != nullptr; }, 200));
    EXPECT_FALSE(panel->isEffectShown());
    EXPECT_EQ(panel->getChildByTag(BluePanelBase::kConnectMaskTag), nullptr);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    EXPECT_EQ(dialogMessage(dialogOn(panel)), text("device_disconnect"));
}

TEST_F(PanelsOnTheSimulatedController, ARobotThatNeverAcceptsEndsInTheFailureDialogAfterThreeRestarts) {
    auto radio = std::make_shared<javapart::ScriptedBluetoothTransport>();
    radio->addDevice({"QVbot-Deaf", "AA:00:00:00:00:0A", -40});
    radio->setAcceptConnections(false);
    javapart::StandInOptions java;
    java.transport = radio;
    standIns_ = &javapart::installStandIns(java);
    BlueService::getInstance();
    openScreen(StateConfigScene);
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return !panel->getListView()->getItems().empty(); }, 200));
    tap(panel->getListView()->getItem(0));
    advance(30.4f);
    ASSERT_TRUE(standIns_->settle());
    EXPECT_EQ(standIns_->bluetoothUtils().failedConnects().size(), 7u);
    PopMenu* dialog = dialogOn(panel, BluePanelBase::kDialogTag);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogMessage(dialog), text("Faild"));
}

}  // namespace
