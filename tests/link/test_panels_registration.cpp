// Sensor registration: the commands the sensor screens queue in the registration send
// type, and the whole exchange with the simulated controller: register, the controller's
// reports, the five-entry virtual table it asks for, and the table of sensors to keep,
// sent entry by entry as the controller confirms them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestKit.h"
#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "link/sensors/SensorTool.h"

namespace {

using namespace linktest;

// One row of the command test: the call to make, the frame the next idle must send for it, and
// what the call leaves behind in the link. The test presets both numbers to 7 before the call, so
// -99 in a row means that 7 must still be there, while Register must turn it into 2 and Add into
// 1.
struct CommandCase {
    const char* name;
    std::function<void(BlueService*)> call;
    Frame frame;
    messageSendType sendType;
    int virSumFunc;    // -99: left as it was
    int sensorAddNum;  // -99: left as it was
};

class RegistrationCommand : public LinkTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(RegistrationCommand, WaitsForTheNextIdleFrameInItsSendType) {
    const CommandCase c = GetParam();
    // The handshake comes first because the state request queues nothing without it.
    shakeHands();
    link()->setVirSumFunc(7);
    link()->setSensorAddNum(7);
    c.call(link());
    EXPECT_EQ(link()->getSendType(), c.sendType);
    EXPECT_EQ(link()->getVirSumFunc(), c.virSumFunc == -99 ? 7 : c.virSumFunc);
    EXPECT_EQ(link()->getSensorAddNum(), c.sensorAddNum == -99 ? 7 : c.sensorAddNum);
    // The call itself writes nothing. The command goes out with the first idle frame, and the
    // second idle below must find nothing left, so it is sent exactly once.
    EXPECT_TRUE(takeWritten().empty());
    const auto sent = onIdle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(show(sent[0]), show(c.frame));
    EXPECT_TRUE(onIdle().empty());
}

// Each inner pair in a frame is a position and the value expected there: Search(1, 2, 3) puts 1, 2
// and 3 at positions 4, 5 and 7. StateRequest(3, 4) takes two arguments and repeats the second, so
// 4 stands at both 5 and 7. It is also the one row that uses the commands send type.
INSTANTIATE_TEST_SUITE_P(
    Commands, RegistrationCommand,
    ::testing::Values(CommandCase{"SwitchState",
                                  [](BlueService* l) { l->virtualSensorSwitchStateCallfunc(4); },
                                  make(1, 5, 0, {{4, 4}}), SendTypeRegistration, -99, -99},
                      CommandCase{"Register", [](BlueService* l) { l->virtualSensorRegister("unused"); },
                                  make(5, 1, 0), SendTypeRegistration, 2, 2},
                      CommandCase{"Add", [](BlueService* l) { l->virtualSensorAddtional("unused"); },
                                  make(5, 2, 0), SendTypeRegistration, 1, 1},
                      CommandCase{"Search", [](BlueService* l) { l->virtualSensorSearch(1, 2, 3); },
                                  make(2, 6, 1, {{4, 1}, {5, 2}, {7, 3}}), SendTypeRegistration, -99, -99},
                      CommandCase{"RequestCall", [](BlueService* l) { l->virtualSensorRequestCall(7, 8, 9); },
                                  make(2, 6, 1, {{4, 7}, {5, 8}, {7, 9}}), SendTypeRegistration, -99, -99},
                      CommandCase{"StateRequest", [](BlueService* l) { l->SensorStateRequestCallfunc(3, 4); },
                                  make(2, 6, 1, {{4, 3}, {5, 4}, {7, 4}}), SendTypeCommands, -99, -99}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

class RegistrationState : public LinkTest {};

TEST_F(RegistrationState, TheStateRequestWaitsForTheHandshake) {
    link()->SensorStateRequestCallfunc(3, 4);
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
}

TEST_F(RegistrationState, ClearingForgetsTheTableAndTheAction) {
    Sensor sensor;
    sensor.registerId = "5";
    link()->setRegisterTable({sensor});
    // Set to 3 first, so the -1 read below comes from the clearing and not from a starting value.
    link()->setSensorAddNum(3);
    link()->clearSensorVec();
    EXPECT_EQ(link()->getSensorAddNum(), -1);
    EXPECT_TRUE(link()->getRegisterTable().empty());
}

// ---- The exchange with the simulated controller ----

class RegistrationWithTheController : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        testsupport::resetAppSingletons();
        sim::ControllerConfig config;
        // Two wired sensors, registers 5 and 6, with different types and with serials that start
        // with the register number, so the tests can tell them apart in frames and lists.
        for (std::uint8_t reg : {5, 6}) {
            sim::SensorReport report;
            report.reg = reg;
            report.type = reg == 5 ? 0x52 : 0x72;
            report.serial = {reg, 1, 2, 3, 4};
            config.sensors.push_back(report);
        }
        sim::TransportOptions options;
        // The simulation does not follow the clock. It moves only when runUntil ticks it, which
        // keeps frames and controller in step.
        options.realTime = false;
        options.scanDelay = 0.05;
        options.scanRepeat = 0.0;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(config, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        link_ = BlueService::getInstance();
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        javapart::uninstallStandIns();
        transport_.reset();
        EngineFixture::TearDown();
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        // Adding a half rounds to the nearest frame count. With frames of 1/60 s, 0.3 s gives 18
        // even if the division comes out just under it.
        const int frames = static_cast<int>(seconds / testsupport::kFrameTime + 0.5f);
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame and one met in the final frame still counts.
        for (int i = 0; i < frames && !done(); ++i) {
            transport_->sim().tick(testsupport::kFrameTime);
            // Work that does not settle ends the wait as a failure, whatever the condition says.
            if (!standIns_->settle()) return false;
            step();
        }
        return done();
    }
    // Uses up the whole time, since its condition never holds.
    void run(float seconds) {
        runUntil([] { return false; }, seconds);
    }

    // Frames of the kinds given that the controller took since `from`.
    std::vector<sim::WireFrame> takenSince(std::size_t from) {
        std::vector<sim::WireFrame> frames;
        transport_->sim().withController([&](sim::SimulatedController& c) {
            // Copies each frame from that index on, whatever its kind, so the tests can check
            // exact positions and totals.
            for (std::size_t i = from; i < c.received().size(); ++i) frames.push_back(c.received()[i].frame);
        });
        return frames;
    }
    // The wired sensors the controller reported (the phone's own come back as kind 01).
    static std::vector<Sensor> wiredSensors() {
        std::vector<Sensor> wired;
        for (const Sensor& s : SensorTool::getInstance()->getSensorList()) {
            if (s.kind == "00") wired.push_back(s);
        }
        return wired;
    }
    // Read before an action, this count is the mark to hand to takenSince afterwards.
    std::size_t takenCount() {
        std::size_t n = 0;
        transport_->sim().withController([&](sim::SimulatedController& c) { n = c.received().size(); });
        return n;
    }

    testsupport::TempDir dir_;
    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    javapart::StandIns* standIns_ = nullptr;
    BlueService* link_ = nullptr;
};

TEST_F(RegistrationWithTheController, RegisterReportsTheSensorsAndTheKeepTableIsSentEntryByEntry) {
    // The fixture leaves the address in its configuration alone, so a default one names the same
    // controller.
    link_->connect(sim::ControllerConfig{}.address);
    ASSERT_TRUE(runUntil([&] { return link_->getIsShakeHands(); }, 1.0f));
    // Lets the traffic after the handshake pass before the mark is set, because the first frame
    // after the mark must be the register command.
    run(0.3f);

    std::size_t mark = takenCount();
    link_->virtualSensorRegister("");
    ASSERT_TRUE(runUntil([&] { return link_->getIsEndData() && link_->getCommandQueueSize() == 0; }, 2.0f));
    run(0.2f);
    std::vector<Sensor> sensors = wiredSensors();
    ASSERT_EQ(sensors.size(), 2u);
    // Two wired sensors and the phone's five.
    EXPECT_EQ(SensorTool::getInstance()->getSensorList().size(), 7u);
    EXPECT_TRUE(link_->getRegisterSecuss());
    // After a successful registration the phone's five virtual sensors go again.
    std::vector<sim::WireFrame> taken = takenSince(mark);
    ASSERT_GE(taken.size(), 8u);
    EXPECT_TRUE(taken[0].is(0x05, 0x01, 0x00));
    EXPECT_TRUE(taken[1].is(0x01, 0x03, 0x00));
    // The opening frame announces how many entries follow: five here, then the closing frame at
    // index 7.
    EXPECT_EQ(taken[1].be32(8), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(taken[2 + i].is(0x05, 0x00, 0x00)) << i;
    EXPECT_TRUE(taken[7].is(0x01, 0x03, 0x01));

    mark = takenCount();
    link_->saveRegistInformationRemain(sensors, "");
    // Four matches an opening frame, two entries and a closing frame.
    EXPECT_EQ(link_->getSensorSaveCommandSum(), 4);
    ASSERT_TRUE(runUntil([&] { return link_->getRegisterTableQueueSize() == 0; }, 2.0f));
    run(0.2f);
    taken = takenSince(mark);
    // One more than the four above, because the closing frame arrives twice, as the last
    // comparison shows.
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_TRUE(taken[0].is(0x01, 0x03, 0x00));
    EXPECT_EQ(taken[0][6], 0);
    EXPECT_EQ(taken[0].be32(8), 2u);
    EXPECT_TRUE(taken[1].is(0x05, 0x00, 0x00));
    // Byte 4 of an entry carries the sensor's register number, and the entries keep the order of
    // the list passed in.
    EXPECT_EQ(taken[1][4], 5);
    EXPECT_TRUE(taken[2].is(0x05, 0x00, 0x00));
    EXPECT_EQ(taken[2][4], 6);
    EXPECT_TRUE(taken[3].is(0x01, 0x03, 0x01));
    EXPECT_EQ(taken[4], taken[3]);
    EXPECT_EQ(link_->getSensorSendedCommandSum(), 2);
    EXPECT_TRUE(link_->getRemainSaveSecusss());
    EXPECT_EQ(link_->getRemainIntSaveSecusss(), 1);
    std::size_t kept = 0;
    transport_->sim().withController([&](sim::SimulatedController& c) { kept = c.sensors().size(); });
    EXPECT_EQ(kept, 2u);
}

// Differs from the keep table in two places: byte 6 of the opening frame is 3 instead of 0, and
// the entry's second byte is 3 instead of 0.
TEST_F(RegistrationWithTheController, TheRemovalTableMarksItsEntriesAndTheControllerDropsThem) {
    link_->connect(sim::ControllerConfig{}.address);
    ASSERT_TRUE(runUntil([&] { return link_->getIsShakeHands(); }, 1.0f));
    link_->virtualSensorAddtional("");
    ASSERT_TRUE(runUntil([&] { return link_->getIsEndData(); }, 2.0f));
    std::vector<Sensor> sensors = wiredSensors();
    ASSERT_EQ(sensors.size(), 2u);
    EXPECT_EQ(link_->getSensorAddNum(), 1);

    const std::size_t mark = takenCount();
    // Only the sensor with register 6 is listed, so register 5 must survive on the controller.
    link_->saveRegistInformationRemove({sensors[1]}, "");
    ASSERT_TRUE(runUntil([&] { return link_->getRegisterTableQueueSize() == 0; }, 2.0f));
    run(0.2f);
    const std::vector<sim::WireFrame> taken = takenSince(mark);
    // One entry fewer than in the keep test, so one frame fewer.
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0][6], 3);
    EXPECT_TRUE(taken[1].is(0x05, 0x03, 0x00));
    EXPECT_EQ(taken[1][4], 6);
    EXPECT_TRUE(taken[1].hasValidChecksum());
    EXPECT_TRUE(link_->getRemoveSaveSecusss());
    std::vector<std::uint8_t> left;
    transport_->sim().withController([&](sim::SimulatedController& c) {
        for (const auto& s : c.sensors()) left.push_back(s.reg);
    });
    EXPECT_EQ(left, std::vector<std::uint8_t>{5});
}

}  // namespace
