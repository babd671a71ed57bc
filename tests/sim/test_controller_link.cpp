// The simulated controller's link behaviour: frames, idle pacing, handshake,
// reports and mode replies.

#include "ControllerTestKit.h"

#include "controller/ControllerTypes.h"

#include <functional>

using namespace simtest;
using sim::ControllerConfig;
using sim::SimulatedController;
using sim::WireFrame;

namespace {

// Lists up to 18 bytes; seal() then fills byte 18 with the checksum and byte 19 with the end mark,
// so a longer list would have its tail overwritten. Positions left out keep the frame's default
// value, which lets a test spell out just the bytes it cares about.
WireFrame expectedFrame(std::initializer_list<int> bytes18) {
    WireFrame f;
    std::size_t i = 0;
    for (int b : bytes18) f[i++] = std::uint8_t(b);
    return f.seal();
}

}  // namespace

// ---- the frame itself ---------------------------------------------------------

TEST(SimWireFrame, FixedFramesCarryTheirKnownChecksums) {
    // Byte 18 agrees with an XOR over the bytes before it: for 0x55, 0x01, 0x02, 0x00 that is 0x55
    // ^ 0x01 ^ 0x02 = 0x56. The literals pin the rule independently of valid(), which would still
    // pass if seal() and the check changed together.
    const WireFrame hs = handshake();
    EXPECT_EQ(hs[18], 0x55);
    EXPECT_EQ(hs[19], 0xAA);
    EXPECT_TRUE(hs.valid());
    EXPECT_EQ(WireFrame::make(0x01, 0x02, 0x00)[18], 0x56);
}

TEST(SimWireFrame, ChecksStartEndAndChecksumSeparately) {
    WireFrame f = WireFrame::make(0x02, 0x02, 0x00, {0x80, 0x80, 0x80});
    ASSERT_TRUE(f.valid());
    WireFrame badSum = f;
    // Flipping one bit guarantees a different checksum, while the start byte stays good.
    badSum[18] ^= 0x01;
    EXPECT_FALSE(badSum.hasValidChecksum());
    EXPECT_TRUE(badSum.hasValidStart());
    WireFrame badEnd = f;
    // The end mark lies after the checksum and is not covered by it, so a wrong end makes the
    // frame invalid while its checksum still matches.
    badEnd[19] = 0xAB;
    EXPECT_FALSE(badEnd.valid());
    EXPECT_TRUE(badEnd.hasValidChecksum());
}

TEST(SimWireFrame, FromBytesTakesExactlyTwentyBytes) {
    const Bytes twenty = handshake().toVector();
    EXPECT_TRUE(WireFrame::fromBytes(twenty.data(), 20).has_value());
    EXPECT_FALSE(WireFrame::fromBytes(twenty.data(), 19).has_value());
    EXPECT_FALSE(WireFrame::fromBytes(nullptr, 20).has_value());
    // The count is stored high byte first in bytes 8 to 11: 300 is 0x0000012C, so byte 10 holds
    // 0x01 and byte 11 holds 0x2C.
    WireFrame g = groupStart(1, 2, 7, 1, 300);
    EXPECT_EQ(g.be32(8), 300u);
    EXPECT_EQ(g[10], 0x01);
    EXPECT_EQ(g[11], 0x2C);
}

// ---- idle pacing ----------------------------------------------------------------

class SimControllerPacing : public ControllerFixture {};

TEST_F(SimControllerPacing, NothingGoesOutBeforeConnecting) {
    // Passing false leaves the controller unconnected. In that state time passes without idle
    // frames, sendBattery() returns false, and an arriving frame is filed under rejected() with
    // its reason instead of under received().
    make(quietConfig(), false);
    controller->advance(1.0);
    EXPECT_TRUE(wire.deliveries.empty());
    EXPECT_FALSE(controller->sendBattery(4200));
    send(handshake());
    EXPECT_TRUE(wire.deliveries.empty());
    ASSERT_EQ(controller->rejected().size(), 1u);
    EXPECT_EQ(controller->rejected()[0].reason, "not connected");
    EXPECT_TRUE(controller->received().empty());
}

TEST_F(SimControllerPacing, IdleFramesLeaveAtThePace) {
    // The first idle frame is due one full pace of 0.05 s after the start, not at once, so 0.049 s
    // yields nothing and the next millisecond completes the interval.
    controller->advance(0.049);
    EXPECT_TRUE(wire.deliveries.empty());
    controller->advance(0.001);
    auto frames = take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], expectedFrame({0x55, 0x01, 0x02, 0x00}));
    EXPECT_EQ(frames[0][18], 0x56);

    controller->advance(0.2);
    EXPECT_EQ(take().size(), 4u);
    // 0.01 has no exact binary form, so ten additions can end slightly off 0.1. The controller
    // must still release both frames, or a simulation run in small steps would drift from one run
    // in large steps. The total is then 1 + 4 + 2 = 7.
    for (int i = 0; i < 10; ++i) controller->advance(0.01);  // small steps add up exactly
    EXPECT_EQ(take().size(), 2u);
    EXPECT_EQ(controller->idleFramesSent(), 7u);
}

TEST_F(SimControllerPacing, IdleFramesFlowBeforeTheHandshakeToo) {
    controller->advance(0.1);
    EXPECT_FALSE(controller->handshaken());
    EXPECT_EQ(take().size(), 2u);
}

TEST_F(SimControllerPacing, OneFramePerIdleFrameIsNoOverrun) {
    // The queue is read again after pump(), so pump() has to leave its argument as it was. It
    // releases one frame per idle frame, hence idleIndex runs 1, 2, 3, 4 with no overrun.
    std::deque<WireFrame> queue{modeSwitch(1), modeSwitch(7), modeSwitch(4), modeSwitch(11)};
    const auto replies = pump(queue);
    ASSERT_EQ(controller->received().size(), 4u);
    EXPECT_EQ(controller->pacingOverruns(), 0u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(controller->received()[i].idleIndex, i + 1);
        EXPECT_EQ(controller->received()[i].frame, queue[i]);
    }
    ASSERT_EQ(replies.size(), 4u);
    // Replies come in the order of the switches, and byte 4 repeats the requested mode; the second
    // switch asked for 7.
    EXPECT_EQ(replies[1][4], 7);
}

// Each idle frame entitles the phone to one frame. The first send has no idle frame behind it and
// counts 1, the second uses up the idle frame at 0.05 s, and the third finds it spent and counts
// 2. An overrun is recorded but does not reject the frame.
TEST_F(SimControllerPacing, FramesNotReleasedByAnIdleFrameAreOverruns) {
    send(modeSwitch(1));  // before any idle frame
    EXPECT_EQ(controller->pacingOverruns(), 1u);
    controller->advance(0.05);
    send(modeSwitch(7));
    EXPECT_EQ(controller->pacingOverruns(), 1u);
    send(modeSwitch(4));  // second frame on the same idle frame
    EXPECT_EQ(controller->pacingOverruns(), 2u);
    EXPECT_EQ(controller->received().size(), 3u);  // all are still taken
}

TEST_F(SimControllerPacing, HandshakeAndPhoneAnswersAreOutsideThePacing) {
    // No time has passed, so no idle frame has gone out. A paced frame would be an overrun here;
    // these two are stored with paced set to false and leave the counter alone.
    send(handshake());
    send(WireFrame::make(0x02, 0x06, 0x00, {0x05, 0x00, 0x74, 0x27}));
    EXPECT_EQ(controller->pacingOverruns(), 0u);
    ASSERT_EQ(controller->received().size(), 2u);
    EXPECT_FALSE(controller->received()[0].paced);
    EXPECT_FALSE(controller->received()[1].paced);
}

// ---- handshake ------------------------------------------------------------------

class SimControllerHandshake : public ControllerFixture {};

TEST_F(SimControllerHandshake, AnswersTheHandshakeAtOnce) {
    send(handshake());
    const auto frames = take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], expectedFrame({0x55, 0x01, 0x01, 0x01}));
    EXPECT_TRUE(controller->handshaken());
}

TEST_F(SimControllerHandshake, AnnouncesSettingsVersionsSerialAndBattery) {
    ControllerConfig cfg = quietConfig();
    cfg.announceOnHandshake = true;
    cfg.versions.firmware = {0x13, 0x05};
    cfg.versions.voiceModule = sim::VersionBytes::of(1, 4, 0);
    cfg.versions.balance = sim::VersionBytes::of(3, 0, 1);
    cfg.versions.voiceLibrary = sim::VersionBytes::of(2, 2, 0);
    // The seven settings do not lie side by side in the frame: the first three go to bytes 4 to 6,
    // byte 7 stays 0, and the other four follow in bytes 8 to 11.
    cfg.settings = {1, 15, 2, 1, 1, 0, 3};
    cfg.serial = {1, 2, 3, 4, 5, 6, 7};
    cfg.batteryRaw = 0x1068;
    make(cfg);

    send(handshake());
    const auto f = take();
    // The order is part of the expectation: handshake reply, settings, three versions in one
    // frame, the voice library version in its own frame, serial, battery. Each version sits behind
    // two zero bytes, low byte first, and the battery value 0x1068 fills bytes 8 and 9.
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0], expectedFrame({0x55, 0x01, 0x01, 0x01}));
    EXPECT_EQ(f[1], expectedFrame({0x55, 0x01, 0x04, 0x01, 1, 15, 2, 0, 1, 1, 0, 3}));
    EXPECT_EQ(f[2],
              expectedFrame({0x55, 0x01, 0x06, 0x00, 0, 0, 0x13, 0x05, 0, 0, 0x04, 0x02, 0, 0, 0x00, 0x07}));
    EXPECT_EQ(cfg.versions.firmware.text(), "2.3.1");
    EXPECT_EQ(f[3], expectedFrame({0x55, 0x01, 0x06, 0x01, 0, 0, 0x02, 0x04}));
    EXPECT_EQ(f[4], expectedFrame({0x55, 0x01, 0x07, 0x00, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(f[5], expectedFrame({0x55, 0x02, 0x06, 0x00, 0xC8, 0, 0, 0, 0x10, 0x68}));
}

// The high byte holds the first number times two plus the last one, and the low four bits of the
// low byte hold the middle number. So 2.3.1 has hi 2 * 2 + 1 = 0x05 and a low nibble of 3. This
// limits the parts to 127, 15 and 1, the values of the second check.
TEST_F(SimControllerHandshake, VersionBytesFollowTheReadingRule) {
    EXPECT_EQ(sim::VersionBytes::of(2, 3, 1).text(), "2.3.1");
    EXPECT_EQ(sim::VersionBytes::of(127, 15, 1).text(), "127.15.1");
    const auto v = sim::VersionBytes::of(0, 9, 0);
    EXPECT_EQ(v.lo, 0x09);
    EXPECT_EQ(v.hi, 0x00);
}

// ---- reports on request ----------------------------------------------------------

struct ReportCase {
    const char* what;
    // Returns whether the controller accepted the report; a false ends the test before any frame
    // is compared.
    std::function<bool(SimulatedController&)> send;
    std::vector<int> head;  // bytes 0..n of the one expected frame
};

// The same fixture also carries plain TEST_F tests, which must not call GetParam(), as they have
// no parameter.
class SimControllerReports : public ControllerFixture, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SimControllerReports, SendsTheFrameTheAppReads) {
    const ReportCase& c = GetParam();
    ASSERT_TRUE(c.send(*controller)) << c.what;
    const auto frames = take();
    ASSERT_EQ(frames.size(), 1u) << c.what;
    WireFrame expected;
    for (std::size_t i = 0; i < c.head.size(); ++i) expected[i] = std::uint8_t(c.head[i]);
    expected.seal();
    EXPECT_EQ(frames[0], expected) << c.what << ": " << frames[0].hex();
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SimControllerReports,
    ::testing::
        Values(
            ReportCase{"serial digits",
                       [](SimulatedController& c) { return c.sendSerial("0102030405067"); },
                       {0x55, 0x01, 0x07, 0x00, 1, 2, 3, 4, 5, 6, 7}},
            ReportCase{"serial bytes out of range",
                       [](SimulatedController& c) {
                           // 100 does not fit the two decimal digits a serial text has per byte,
                           // so this case needs the call that takes the bytes directly.
                           return c.sendSerialBytes({100, 2, 3, 4, 5, 6, 7});
                       },
                       {0x55, 0x01, 0x07, 0x00, 100, 2, 3, 4, 5, 6, 7}},
            ReportCase{"battery, millivolt form",
                       [](SimulatedController& c) { return c.sendBattery(0x1068); },
                       {0x55, 0x02, 0x06, 0x00, 0xC8, 0, 0, 0, 0x10, 0x68}},
            ReportCase{"speed",
                       [](SimulatedController& c) { return c.sendSpeed(30); },
                       {0x55, 0x02, 0x06, 0x00, 0xCA, 0, 30}},
            ReportCase{
                "live sensor value",
                [](SimulatedController& c) {
                    // The first eight fields fill bytes 4 to 11 in order; the ninth goes to byte
                    // 17, with zeros between.
                    sim::LiveValue v{0x03, 0x01, 0x02, 57, 0x10, 0x68, 0x01, 0x02, 0x01};
                    return c.sendLive(v);
                },
                {0x55, 0x02, 0x06, 0x00, 0x03, 0x01, 0x02, 57, 0x10, 0x68, 0x01, 0x02, 0, 0, 0, 0, 0, 0x01}},
            ReportCase{"sensor added",
                       [](SimulatedController& c) {
                           sim::SensorReport r;
                           r.reg = 0x8C;
                           r.type = 0x52;
                           r.serial = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
                           r.channel = 0x02;
                           r.version = {0x13, 0x05};
                           r.workState = 0x01;
                           r.kind = 0x00;
                           return c.sendSensorAdded(r);
                       },
                       {0x55, 0x05, 0x00, 0x00, 0x8C, 0x52, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x02, 0, 0, 0x13,
                        0x05, 0x01, 0x00}},
            ReportCase{"sensor removed",
                       [](SimulatedController& c) { return c.sendSensorRemoved(0x8C); },
                       {0x55, 0x05, 0x03, 0x00, 0x8C}},
            ReportCase{"wrong socket error",
                       [](SimulatedController& c) { return c.sendError(8, 0xCA, 0, 0); },
                       {0x55, 0x01, 0x04, 0x00, 8, 0xCA}},
            ReportCase{"charging mode",
                       [](SimulatedController& c) { return c.sendModeReply(6); },
                       {0x55, 0x01, 0x05, 0x01, 6}},
            ReportCase{
                "settings",
                [](SimulatedController& c) {
                    return c.sendSettings(sim::ControllerSettings{0, 16, 1, 2, 0, 1, 5});
                },
                {0x55, 0x01, 0x04, 0x01, 0, 16, 1, 0, 2, 0, 1, 5}},
            ReportCase{"any frame",
                       [](SimulatedController& c) { return c.sendFrame(0x02, 0x02, 0x05, payloadOf({})); },
                       {0x55, 0x02, 0x02, 0x05}}));

// Thirteen digits are read as six pairs and one single digit, so "0102030405067" gives 1, 2, 3, 4,
// 5, 6, 7. The first text here has twelve digits, the second has the right length but a letter in
// it. Both are refused without sending anything.
TEST_F(SimControllerReports, RefusesSerialTextsThatAreNotThirteenDigits) {
    EXPECT_FALSE(controller->sendSerial("010203040506"));
    EXPECT_FALSE(controller->sendSerial("01020304050x7"));
    EXPECT_TRUE(wire.deliveries.empty());
}

TEST_F(SimControllerReports, PeriodicReportsStartWithTheHandshake) {
    ControllerConfig cfg = quietConfig();
    cfg.reportInterval = 1.0;
    cfg.batteryRaw = 4200;
    cfg.liveValues = {sim::LiveValue{0x02, 0, 0x10, 0, 0, 0, 0x01}};
    make(cfg);
    // Two report intervals pass before the handshake and must stay silent, without being made up
    // for later.
    controller->advance(2.0);
    EXPECT_TRUE(withoutIdle(take()).empty());
    send(handshake());
    take();
    controller->advance(1.0);
    auto frames = withoutIdle(take());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0][4], 0xC8);
    EXPECT_EQ(frames[1][4], 0x02);
    EXPECT_EQ(frames[1][6], 0x10);
    // Two more intervals bring two reports of two frames each, battery first and then the live
    // value.
    controller->advance(2.0);
    EXPECT_EQ(withoutIdle(take()).size(), 4u);
}

TEST_F(SimControllerReports, APluggedSensorReportsItsBatteryWithTheReports) {
    ControllerConfig cfg = quietConfig();
    cfg.reportInterval = 1.0;
    sim::SensorReport colour;
    colour.reg = 0x0B;
    colour.type = 0x52;
    colour.batteryMillivolts = 4000;
    sim::SensorReport set = colour;
    set.reg = 0x0C;
    // Both sensors are plugged in, but just 0x0C has a live value. The report therefore holds the
    // controller's battery, the configured reading for 0x0C, and a battery reading made for 0x0B:
    // three frames, not four.
    cfg.sensors = {colour, set};
    cfg.liveValues = {sim::LiveValue{0x0C, 0, 0x10, 0, 0, 0, 0x01}};
    make(cfg);
    send(handshake());
    take();
    controller->advance(1.0);
    auto frames = withoutIdle(take());
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1][4], 0x0C);  // the reading set for it, not a second one
    EXPECT_EQ(frames[1][6], 0x10);
    EXPECT_EQ(frames[2][4], 0x0B);
    EXPECT_EQ(frames[2][8] * 256 + frames[2][9], 4000);
    EXPECT_EQ(frames[2][17], 0);  // idle: not searching
}

// ---- mode replies ----------------------------------------------------------------

class SimControllerModes : public ControllerFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SimControllerModes, AnswersEveryModeSwitchWithTheModeReply) {
    const auto mode = std::uint8_t(GetParam());
    send(modeSwitch(mode));
    const auto frames = take();
    ASSERT_EQ(frames.size(), 1u);
    // Byte 5 is 0 even for mode 2, because the quiet configuration does not allow long frames.
    EXPECT_EQ(frames[0], expectedFrame({0x55, 0x01, 0x05, 0x01, mode, 0}));
    EXPECT_EQ(controller->mode(), mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, SimControllerModes, ::testing::Values(1, 2, 3, 4, 7, 8, 9, 10, 11, 12));

TEST_F(SimControllerModes, UpdateModeReplyTellsWhetherLongFramesAreAllowed) {
    ControllerConfig cfg = quietConfig();
    cfg.allowLongFrames = true;
    make(cfg);
    send(modeSwitch(2));
    auto frames = take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][5], 1);
    // The permission is told in the reply to mode 2 alone; mode 7 still gets 0 in byte 5 with the
    // same configuration.
    send(modeSwitch(7));
    frames = take();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][5], 0);
}
