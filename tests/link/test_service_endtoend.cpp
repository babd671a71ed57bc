// The whole road against the simulated controller through the Java part's
// Bluetooth class: scan, connect, handshake, a mode switch, a drive command
// and a disconnection, with the exact frames on the wire and the events raised.
#include <gtest/gtest.h>

#include <memory>

#include "ServiceTestKit.h"
#include "config/ConfigDataManager.h"
#include "controller/SimulatedController.h"
#include "java/standins/SimBluetoothTransport.h"
#include "java/standins/StandIns.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace linktest;

namespace {

class EndToEnd : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sim::TransportOptions options;
        options.realTime = false;
        // 0.05 s is five of the 0.01 s steps in run(), so the 0.1 s waited after scan() is enough
        // for the device to be found.
        options.scanDelay = 0.05;
        options.scanRepeat = 0.0;
        options.connectDelay = 0.05;
        transport_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions java;
        java.transport = transport_;
        standIns_ = &javapart::installStandIns(java);
        link_ = BlueService::getInstance();
    }
    void TearDown() override {
        javapart::uninstallStandIns();
        transport_.reset();
        ConfigDataManager::destroyInstance();
        EngineFixture::TearDown();
    }

    // Simulated time and engine frames move on together.
    void run(double seconds) {
        const double dt = 0.01;
        // Rounding in the sum can add a step: ten times 0.01 comes to just under 0.1, so run(0.1)
        // takes eleven. run(0.01) takes exactly one.
        for (double t = 0.0; t < seconds; t += dt) {
            transport_->sim().tick(dt);
            // Settling between the two lets the engine step work on what the tick set off. A
            // failed assertion here leaves run() only; the calling test goes on.
            ASSERT_TRUE(standIns_->settle());
            step();
        }
    }
    std::vector<sim::ReceivedFrame> received() {
        std::vector<sim::ReceivedFrame> frames;
        // The record is copied inside the callback, so later ticks do not change what the test
        // holds.
        transport_->sim().withController([&](sim::SimulatedController& c) { frames = c.received(); });
        return frames;
    }
    std::size_t overruns() {
        std::size_t n = 0;
        transport_->sim().withController([&](sim::SimulatedController& c) { n = c.pacingOverruns(); });
        return n;
    }
    std::size_t rejected() {
        std::size_t n = 0;
        transport_->sim().withController([&](sim::SimulatedController& c) { n = c.rejected().size(); });
        return n;
    }

    testsupport::TempDir dir_;
    std::shared_ptr<javapart::SimBluetoothTransport> transport_;
    // Not owned. It points at the object installStandIns() returned and must not be used once
    // TearDown() has uninstalled it.
    javapart::StandIns* standIns_ = nullptr;
    BlueService* link_ = nullptr;
};

// Converts to the test kit's frame type, so that a recorded frame can be compared with the result
// of make().
Frame frameOf(const sim::ReceivedFrame& r) {
    Frame f{};
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = r.frame.bytes()[i];
    return f;
}

}  // namespace

TEST_F(EndToEnd, ScanConnectHandshakeModeSwitchDriveAndDisconnect) {
    EventLog connected("deviceConnected");
    EventLog shaken("deviceShakeHandle");
    EventLog modes("modeSwitch", 1);
    EventLog announced("deviceDisconnected");
    EventLog all("deviceAllDisconnected");

    link_->scan();
    run(0.1);
    // Default values again, as in SetUp(), so this holds the name and address of the simulated
    // controller.
    const sim::ControllerConfig config;
    const std::vector<std::string> found = link_->getFoundDevices();
    ASSERT_EQ(found.size(), 1u);
    // Cuts off the last field: an entry "N&A&x" is compared as "N&A".
    EXPECT_EQ(found[0].substr(0, found[0].rfind('&')), config.name + "&" + config.address);
    link_->stopScan();

    link_->connect(config.address);
    run(0.3);
    EXPECT_EQ(connected.count(), 1u);
    EXPECT_EQ(shaken.count(), 1u);
    EXPECT_TRUE(link_->getIsShakeHands());
    // The controller introduced itself after the handshake.
    EXPECT_EQ(link_->getVersionFirmStr(), "2.3.1");
    EXPECT_EQ(link_->getDeviceSnMessage(), "0102030405067");

    link_->SwitchState(7);
    run(0.2);
    ASSERT_EQ(modes.count(), 1u);
    EXPECT_EQ(modes.seen[0], Bytes{7});
    EXPECT_EQ(link_->getSwitchNum(), 7);

    link_->move(10, 250, false, false);
    run(0.2);

    const auto frames = received();
    // Exactly three frames: the drive command is not repeated during the 0.2 s after it.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frameOf(frames[0]), make(1, 1, 0));
    EXPECT_FALSE(frames[0].paced);
    // The first three arguments of make() are bytes 1 to 3; each pair is a position and its value,
    // so byte 4 carries mode 7.
    EXPECT_EQ(frameOf(frames[1]), make(1, 5, 0, {{4, 7}}));
    EXPECT_EQ(frameOf(frames[2]), make(2, 2, 0, {{4, 10}, {6, 250}}));
    EXPECT_EQ(overruns(), 0u);
    EXPECT_EQ(rejected(), 0u);

    link_->disconnect();
    run(0.1);
    EXPECT_FALSE(link_->getIsConnected());
    EXPECT_FALSE(link_->getIsShakeHands());
    EXPECT_EQ(announced.count(), 1u);
    EXPECT_EQ(all.count(), 1u);
}

TEST_F(EndToEnd, ABusyJoystickStaysPacedAndEndsOnItsLastPosition) {
    link_->connect(sim::ControllerConfig{}.address);
    run(0.3);
    ASSERT_TRUE(link_->getIsShakeHands());
    link_->SwitchState(7);
    // One position per 0.01 s step. The last has i = 39 and so sends 39 and 255 - 39 = 216, the
    // values expected just before the stop.
    for (int i = 0; i < 40; ++i) {
        link_->move(i, 255 - i, false, false);
        run(0.01);
    }
    link_->moveAllStop(128, 0x8080);
    run(0.3);
    const auto frames = received();
    // Handshake, mode switch, last position and stop are the least there can be. How many
    // positions in between go out is left open, so the end is checked from the back.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frameOf(frames[1]), make(1, 5, 0, {{4, 7}}));
    EXPECT_EQ(frameOf(frames[frames.size() - 2]), make(2, 2, 0, {{4, 39}, {6, 216}}));
    EXPECT_EQ(frameOf(frames.back()), make(2, 2, 0, {{4, 0x80}, {5, 0x80}, {6, 0x80}}));
    EXPECT_EQ(overruns(), 0u);
}

class ChunkedStream : public EndToEnd, public ::testing::WithParamInterface<sim::ChunkPolicy> {};

TEST_P(ChunkedStream, LosesNoFrame) {
    const sim::ChunkPolicy policy = GetParam();
    // Set before connecting, so that the handshake and the controller's introduction are cut up
    // too.
    transport_->sim().withController([&](sim::SimulatedController& c) { c.setChunkPolicy(policy); });
    EventLog modes("modeSwitch", 1);
    link_->connect(sim::ControllerConfig{}.address);
    run(0.4);
    ASSERT_TRUE(link_->getIsShakeHands());
    EXPECT_EQ(link_->getVersionFirmStr(), "2.3.1");
    EXPECT_EQ(link_->getDeviceSnMessage(), "0102030405067");
    // Every mode switch needs one idle frame to leave and comes back as one reply frame: a frame
    // lost either way leaves the counts short.
    constexpr int kSwitches = 12;
    // All twelve are queued before any time passes. The alternating modes make a swapped reply
    // visible, and the last one, i = 11, is mode 1.
    for (int i = 0; i < kSwitches; ++i) link_->SwitchState(i % 2 == 0 ? 4 : 1);
    run(1.0);
    EXPECT_EQ(link_->getCommandQueueSize(), 0u) << "an idle frame was lost";
    ASSERT_EQ(modes.count(), static_cast<std::size_t>(kSwitches)) << "a mode reply was lost";
    for (int i = 0; i < kSwitches; ++i)
        EXPECT_EQ(modes.seen[static_cast<std::size_t>(i)],
                  Bytes{static_cast<unsigned char>(i % 2 == 0 ? 4 : 1)});
    std::size_t modeFrames = 0;
    for (const auto& frame : received()) {
        // Counts mode switches alone; the handshake frame has 1 in byte 2 and is passed over.
        if (frameOf(frame)[1] == 1 && frameOf(frame)[2] == 5 && frameOf(frame)[3] == 0) ++modeFrames;
    }
    EXPECT_EQ(modeFrames, static_cast<std::size_t>(kSwitches));
    EXPECT_EQ(link_->getSwitchNum(), 1);
    EXPECT_EQ(overruns(), 0u);
}

// With frames of 20 bytes, a chunk of 40 holds two, one of 33 holds one and 13 bytes of the next,
// and a frame needs three chunks of 7.
INSTANTIATE_TEST_SUITE_P(Policies, ChunkedStream,
                         ::testing::Values(sim::ChunkPolicy::fixed(33), sim::ChunkPolicy::fixed(40),
                                           sim::ChunkPolicy::fixed(7), sim::ChunkPolicy::random(7, 1, 40)));
