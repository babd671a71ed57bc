// The simulated controller's side of a file transfer, driven with frames
// built here from the wire layout: the update query and its results, 20-byte
// and 200-byte data frames, the end-of-file result and the faults tests ask for.
#include "ControllerTestKit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace simtest;

namespace {

WireFrame query(std::uint8_t group, std::uint8_t device, std::uint8_t file, std::uint8_t minor,
                std::uint8_t majorPatch) {
    return WireFrame::make(0x01, 0x03, 0x04, {group, device, file, 0, 0, minor, majorPatch, 0});
}
WireFrame fileStart(std::uint8_t group, std::uint8_t device, std::uint8_t file, std::uint32_t size) {
    return groupStart(2, group, device, file, size);
}
WireFrame fileEnd(std::uint8_t group, std::uint8_t device, std::uint8_t file, std::uint32_t size) {
    return groupEnd(2, group, device, file, size);
}
// 20-byte data frames of 14 bytes each, the last zero-padded.
std::vector<WireFrame> shortData(const Bytes& file) {
    std::vector<WireFrame> frames;
    for (std::size_t at = 0; at < file.size(); at += 14) {
        WireFrame::Payload p{};
        for (std::size_t i = 0; i < 14 && at + i < file.size(); ++i) p[i] = file[at + i];
        frames.push_back(WireFrame::make(0x01, 0x03, 0x02, p));
    }
    return frames;
}
// One 200-byte data frame of up to 194 bytes.
Bytes longFrame(const Bytes& part) {
    Bytes frame(200, 0);
    frame[0] = 0x55;
    frame[1] = 0x01;
    frame[2] = 0x03;
    frame[3] = 0x02;
    for (std::size_t i = 0; i < part.size(); ++i) frame[4 + i] = part[i];
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < 198; ++i) sum ^= frame[i];
    frame[198] = sum;
    frame[199] = 0xAA;
    return frame;
}

class ControllerTransfer : public ControllerFixture {
protected:
    std::optional<WireFrame> answerOf(const std::vector<WireFrame>& frames, std::uint8_t g, std::uint8_t c,
                                      std::uint8_t s) {
        for (const WireFrame& f : frames) {
            if (f.is(g, c, s)) return f;
        }
        return std::nullopt;
    }
    void sendPieces(const Bytes& frame) {
        for (std::size_t at = 0; at < frame.size(); at += 20) controller->receive(frame.data() + at, 20);
    }
};

TEST_F(ControllerTransfer, AQueryIsAcceptedUnlessThatVersionIsInstalled) {
    // The firmware of 2.3.1 reports lo 3, hi 5: asking for 2.3.1 gives 3, for 2.4.1 gives 1.
    send(query(1, 0xC8, 0, 3, 5));
    auto answer = answerOf(take(), 1, 3, 5);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[4], 3);
    send(query(1, 0xC8, 0, 4, 5));
    answer = answerOf(take(), 1, 3, 5);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[4], 1);
    // A voice-library file the controller has never had.
    send(query(2, 0xCB, 9, 1, 2));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 1);
    // A device it does not have: the query fails.
    send(query(1, 0xC9, 0, 4, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 4);
}

TEST_F(ControllerTransfer, ALowBatteryRefusesTheUpdate) {
    sim::ControllerConfig cfg = quietConfig();
    cfg.batteryRaw = 3400;  // millivolts
    make(cfg);
    send(query(1, 0xC8, 0, 4, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 2);
}

TEST_F(ControllerTransfer, ShortFramesMakeTheFileAndTheNewVersionIsInstalled) {
    Bytes file;
    for (int i = 0; i < 29; ++i) file.push_back(std::uint8_t(0xA0 + i));
    send(query(1, 0xC8, 0, 4, 5));
    take();
    send(fileStart(1, 0xC8, 0, 29));
    const auto data = shortData(file);
    ASSERT_EQ(data.size(), 3u);
    for (const WireFrame& f : data) send(f);
    send(fileEnd(1, 0xC8, 0, 29));
    const auto result = answerOf(take(), 1, 4, 0);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[4], 5);
    EXPECT_EQ((*result)[5], 0xC8);
    const auto kept = controller->file(1, 0xC8);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, file);
    EXPECT_EQ(controller->config().versions.firmware.text(), "2.4.1");
    send(query(1, 0xC8, 0, 4, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 3);
}

TEST_F(ControllerTransfer, ASensorIsUpdatedThroughItsRegister) {
    sim::SensorReport fire;
    fire.reg = 0x1A;
    fire.type = 0x55;
    fire.version = sim::VersionBytes::of(1, 0, 0);  // lo 0, hi 2
    fire.batteryMillivolts = 3900;
    controller->plugSensor(fire);
    // The sensor's own version and battery come with the answer: 3900 = 0x0F3C.
    send(query(1, 0x1A, 0, 2, 5));
    auto answer = answerOf(take(), 1, 3, 5);
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)[4], 1);
    EXPECT_EQ((*answer)[8], 0x00);
    EXPECT_EQ((*answer)[9], 0x02);
    EXPECT_EQ((*answer)[10], 0x0F);
    EXPECT_EQ((*answer)[11], 0x3C);
    // A register without a sensor is no target.
    send(query(1, 0x1B, 0, 2, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 4);

    Bytes file;
    for (int i = 0; i < 20; ++i) file.push_back(std::uint8_t(0x30 + i));
    send(fileStart(1, 0x1A, 0, 20));
    for (const WireFrame& f : shortData(file)) send(f);
    send(fileEnd(1, 0x1A, 0, 20));
    const auto result = answerOf(take(), 1, 4, 0);
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)[4], 5);
    ASSERT_TRUE(controller->file(1, 0x1A));
    EXPECT_EQ(controller->file(1, 0x1A)->bytes, file);
    ASSERT_EQ(controller->sensors().size(), 1u);
    EXPECT_EQ(controller->sensors()[0].version.text(), "2.2.1");
    // The same version again is refused as already there.
    send(query(1, 0x1A, 0, 2, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 3);
}

TEST_F(ControllerTransfer, LongFramesComeAsTenPiecesAndEachIsAskedForWithAnIdleFrame) {
    sim::ControllerConfig cfg = quietConfig();
    cfg.allowLongFrames = true;
    make(cfg);
    send(modeSwitch(2));
    const auto reply = answerOf(take(), 1, 5, 1);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[5], 1);
    Bytes file(300);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::uint8_t(i * 7);
    send(fileStart(1, 0xC8, 0, 300));
    sendPieces(longFrame(Bytes(file.begin(), file.begin() + 194)));
    auto after = take();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(isIdle(after[0])) << "ready for the next long frame";
    sendPieces(longFrame(Bytes(file.begin() + 194, file.end())));
    take();
    send(fileEnd(1, 0xC8, 0, 300));
    EXPECT_EQ((*answerOf(take(), 1, 4, 0))[4], 5);
    ASSERT_TRUE(controller->file(1, 0xC8));
    EXPECT_EQ(controller->file(1, 0xC8)->bytes, file);
    EXPECT_TRUE(controller->rejected().empty());
    // The mode switch, the start and the first long frame came before any idle frame; the second
    // long frame and the end each followed one; a frame's later pieces never count.
    EXPECT_EQ(controller->pacingOverruns(), 3u);
}

TEST_F(ControllerTransfer, ABadFrameOrAShortFileFailsTheFile) {
    sim::ControllerConfig cfg = quietConfig();
    cfg.allowLongFrames = true;
    make(cfg);
    send(modeSwitch(2));
    take();
    // A long frame whose checksum is wrong.
    send(fileStart(1, 0xC8, 0, 10));
    Bytes bad = longFrame(Bytes(10, 1));
    bad[198] ^= 0xFF;
    sendPieces(bad);
    send(fileEnd(1, 0xC8, 0, 10));
    EXPECT_EQ((*answerOf(take(), 1, 4, 0))[4], 4);
    EXPECT_FALSE(controller->file(1, 0xC8));
    ASSERT_EQ(controller->rejected().size(), 1u);
    // Fewer bytes than the start frame announced; and a size that differs at the end.
    send(modeSwitch(1));
    send(fileStart(1, 0xCA, 0, 20));
    for (const WireFrame& f : shortData(Bytes(14, 2))) send(f);
    send(fileEnd(1, 0xCA, 0, 20));
    EXPECT_EQ((*answerOf(take(), 1, 4, 0))[4], 4);
    send(fileStart(1, 0xCA, 0, 14));
    for (const WireFrame& f : shortData(Bytes(14, 2))) send(f);
    send(fileEnd(1, 0xCA, 0, 15));
    EXPECT_EQ((*answerOf(take(), 1, 4, 0))[4], 4);
    EXPECT_TRUE(controller->files().empty());
}

TEST_F(ControllerTransfer, TestsCanMakeItRefuseAnswerLateAnswerNothingOrDropTheLink) {
    sim::TransferBehaviour refuse;
    refuse.queryResult = 4;
    controller->setTransferBehaviour(refuse);
    send(query(1, 0xC8, 0, 4, 5));
    EXPECT_EQ((*answerOf(take(), 1, 3, 5))[4], 4);

    sim::TransferBehaviour late;
    late.queryReplyDelay = 0.3;
    controller->setTransferBehaviour(late);
    send(query(1, 0xC8, 0, 4, 5));
    EXPECT_FALSE(answerOf(take(), 1, 3, 5));
    controller->advance(0.2);
    EXPECT_FALSE(answerOf(take(), 1, 3, 5));
    controller->advance(0.15);
    EXPECT_TRUE(answerOf(take(), 1, 3, 5));

    sim::TransferBehaviour mute;
    mute.answerQueries = false;
    controller->setTransferBehaviour(mute);
    send(query(1, 0xC8, 0, 4, 5));
    controller->advance(2.0);
    EXPECT_FALSE(answerOf(take(), 1, 3, 5));

    sim::TransferBehaviour drop;
    drop.dropAfterDataWrites = 2;
    controller->setTransferBehaviour(drop);
    bool dropped = false;
    controller->setDropHandler([&dropped] { dropped = true; });
    send(fileStart(1, 0xC8, 0, 28));
    const auto data = shortData(Bytes(28, 9));
    send(data[0]);
    EXPECT_TRUE(controller->connected());
    send(data[1]);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(controller->connected());
    EXPECT_FALSE(controller->transferOpen());
}

}  // namespace

namespace {

TEST_F(ControllerTransfer, ConfigurationFramesChangeWhatTheControllerReports) {
    send(WireFrame::make(0x03, 0x00, 0x03, {0x01, 0x02, 0x03}));
    send(WireFrame::make(0x03, 0x00, 0x04, {0x00, 0x04, 0x05}));
    send(WireFrame::make(0x03, 0x00, 0x0A, {0x00, 0x00, 0x2A}));
    send(WireFrame::make(0x03, 0x00, 0x01));
    const auto reply = answerOf(take(), 0x03, 0x00, 0x02);
    ASSERT_TRUE(reply);
    // The balance angle not set here stays at the factory's 180.00 degrees (46 50).
    EXPECT_EQ(reply->hex().substr(0, 50), "55 03 00 02 01 02 03 00 00 00 04 05 00 00 46 50 2A");
    send(WireFrame::make(0x06, 0x00, 0x00, {7, 1}));
    EXPECT_EQ((*answerOf(take(), 0x06, 0x00, 0x01))[4], 7);
    send(WireFrame::make(0x02, 0x02, 0x04, {1, 0xFF, 1, 0x0E}));
    EXPECT_FALSE(answerOf(take(), 0x02, 0x02, 0x05));
    controller->advance(0.25);
    EXPECT_TRUE(answerOf(take(), 0x02, 0x02, 0x05));
    send(WireFrame::make(0x02, 0x03, 0x00, {16}));  // out of range: kept as it was
    send(WireFrame::make(0x02, 0x03, 0x00, {11}));
    EXPECT_EQ(controller->config().settings.volume, 11);
}

}  // namespace
