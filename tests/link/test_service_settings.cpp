// The robot configuration commands: one frame each, byte for byte, the fire
// sequence, the image display group and the cube solution paced by the
// controller's move-done report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ServiceTestKit.h"
#include "link/commands/QVRockerCommand.h"
#include "link/commands/QVVolumeCommand.h"

using linktest::make;
using linktest::show;

namespace {

// Fixture for the outgoing side of the link: a test queues something through link(), pulls idle
// frames by hand and compares what leaves with literal hex text.
class SettingFrames : public linktest::LinkTest {
protected:
    // Joins what onIdle() hands over in the given number of calls into one list, in sending order.
    // Asking for more idles than there are frames also checks the end of a sequence: five frames
    // expected over six idles fails if a sixth comes out.
    std::vector<std::string> sentOnIdles(int idles) {
        std::vector<std::string> sent;
        for (int i = 0; i < idles; ++i) {
            for (const auto& f : onIdle()) sent.push_back(show(f));
        }
        return sent;
    }
};

// One row of the table: call is just the label for SCOPED_TRACE, run makes the call, and bytes is
// the whole expected frame as show() writes it. Label and lambda are matched by hand, so change
// them together.
struct SettingCase {
    const char* call;
    std::function<void(BlueService*)> run;
    const char* bytes;
};

TEST_F(SettingFrames, EachCommandSendsItsOneFrame) {
    // A frame is 20 bytes: 55 first, AA last, and before the AA the XOR of the 18 bytes in front
    // of it. For chooseMachine(3) that is 55^02^05^01^03 = 50. The rotate angle takes two bytes,
    // high one first: 270 is 01 0E, and -300 is FF D4, that is -1 * 256 - 44. Other rows pin the
    // edges: 0x1FF, 256 and -2 go out as their low bytes FF 00 FE, and the volumes 16 and -1 go
    // out as 0 while 15 is sent unchanged.
    const SettingCase cases[] = {
        {"chooseMachine(3)", [](BlueService* l) { l->chooseMachine(3); },
         "55 02 05 01 03 00 00 00 00 00 00 00 00 00 00 00 00 00 50 AA"},
        {"restoreFacetoyMode(1)", [](BlueService* l) { l->restoreFacetoyMode(1); },
         "55 02 05 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 51 AA"},
        {"CubeRotateCallfunc(1, 2, 270)", [](BlueService* l) { l->CubeRotateCallfunc(1, 2, 270); },
         "55 02 02 04 01 02 01 0E 00 00 00 00 00 00 00 00 00 00 5D AA"},
        {"CubeRotateCallfunc(1, 2, -300)", [](BlueService* l) { l->CubeRotateCallfunc(1, 2, -300); },
         "55 02 02 04 01 02 FF D4 00 00 00 00 00 00 00 00 00 00 79 AA"},
        {"GetPIDCallfunc()", [](BlueService* l) { l->GetPIDCallfunc(); },
         "55 03 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 57 AA"},
        {"SetAngleAPCallfunc(0x11, 0x22, 0x33)",
         [](BlueService* l) { l->SetAngleAPCallfunc(0x11, 0x22, 0x33); },
         "55 03 00 03 11 22 33 00 00 00 00 00 00 00 00 00 00 00 55 AA"},
        {"SetAngleAPCallfunc(0x1FF, 256, -2)", [](BlueService* l) { l->SetAngleAPCallfunc(0x1FF, 256, -2); },
         "55 03 00 03 FF 00 FE 00 00 00 00 00 00 00 00 00 00 00 54 AA"},
        {"SetAngleADCallfunc(0x11, 0x22, 0x33)",
         [](BlueService* l) { l->SetAngleADCallfunc(0x11, 0x22, 0x33); },
         "55 03 00 04 11 22 33 00 00 00 00 00 00 00 00 00 00 00 52 AA"},
        {"SetSpeedSPCallfunc(0x11, 0x22, 0x33)",
         [](BlueService* l) { l->SetSpeedSPCallfunc(0x11, 0x22, 0x33); },
         "55 03 00 05 11 22 33 00 00 00 00 00 00 00 00 00 00 00 53 AA"},
        {"SetSpeedSICallfunc(0x11, 0x22, 0x33)",
         [](BlueService* l) { l->SetSpeedSICallfunc(0x11, 0x22, 0x33); },
         "55 03 00 06 11 22 33 00 00 00 00 00 00 00 00 00 00 00 50 AA"},
        {"SetPIDCallfunc(2)", [](BlueService* l) { l->SetPIDCallfunc(2); },
         "55 03 00 07 02 00 00 00 00 00 00 00 00 00 00 00 00 00 53 AA"},
        {"SetHeartAngleCallfunc(0x11, 0x22, 0x33)",
         [](BlueService* l) { l->SetHeartAngleCallfunc(0x11, 0x22, 0x33); },
         "55 03 00 09 11 22 33 00 00 00 00 00 00 00 00 00 00 00 5F AA"},
        {"SetSpeedCallfunc(0x11, 0x22, 0x33)", [](BlueService* l) { l->SetSpeedCallfunc(0x11, 0x22, 0x33); },
         "55 03 00 0A 11 22 33 00 00 00 00 00 00 00 00 00 00 00 5C AA"},
        {"CalibrationCallfunc(4, 5)", [](BlueService* l) { l->CalibrationCallfunc(4, 5); },
         "55 06 00 00 04 05 00 00 00 00 00 00 00 00 00 00 00 00 52 AA"},
        {"fireVolumeMoveCallfunc(0x64)", [](BlueService* l) { l->fireVolumeMoveCallfunc(0x64); },
         "55 02 02 02 64 00 00 00 00 00 00 00 00 00 00 00 00 00 33 AA"},
        {"volumeCallfunc(15)", [](BlueService* l) { l->volumeCallfunc(15); },
         "55 02 03 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 5B AA"},
        {"volumeCallfunc(16)", [](BlueService* l) { l->volumeCallfunc(16); },
         "55 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 54 AA"},
        {"volumeCallfunc(-1)", [](BlueService* l) { l->volumeCallfunc(-1); },
         "55 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 54 AA"},
        {"outRunCardCallfunc(1)", [](BlueService* l) { l->outRunCardCallfunc(1); },
         "55 02 03 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 57 AA"},
        {"outRunSlaveState(1)", [](BlueService* l) { l->outRunSlaveState(1); },
         "55 03 03 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 54 AA"},
        {"outRunEightColorState(1)", [](BlueService* l) { l->outRunEightColorState(1); },
         "55 02 04 02 01 00 00 00 00 00 00 00 00 00 00 00 00 00 50 AA"},
        {"speechCallfunc(1)", [](BlueService* l) { l->speechCallfunc(1); },
         "55 02 04 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 52 AA"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.call);
        // Before the handshake: nothing queued and the send type left alone.
        link()->setIsShakeHands(false);
        // A send type that no row's command sets, so a command that touches it before the
        // handshake is caught below.
        link()->setSendType(SendTypeImageDisplay);
        c.run(link());
        EXPECT_EQ(link()->getCommandQueueSize(), 0u);
        EXPECT_EQ(link()->getSendType(), SendTypeImageDisplay);
        // The same call on the same link: the handshake flag is the one thing changed between the
        // two halves.
        link()->setIsShakeHands(true);
        c.run(link());
        EXPECT_EQ(link()->getSendType(), SendTypeCommands);
        // Two idles for one frame, so a second frame would fail. This also drains the queue, which
        // the next row needs for its check that nothing is queued.
        EXPECT_EQ(sentOnIdles(2), std::vector<std::string>{c.bytes});
    }
}

// The volume message is set by the first call, unchanged by a second call made before sending, and
// null again once its frame has left. Code that reads getVolumeMessage() has to allow for that
// null.
TEST_F(SettingFrames, TheVolumeFrameIsKeptUntilItLeaves) {
    shakeHands();
    link()->volumeCallfunc(7);
    link()->volumeCallfunc(9);  // dropped while another frame waits
    ASSERT_NE(link()->getVolumeMessage(), nullptr);
    EXPECT_EQ(link()->getVolumeMessage()->getVolume(), 7);
    // One frame over three idles: the call with 9 was not put off until later, it left no frame at
    // all.
    EXPECT_EQ(sentOnIdles(3).size(), 1u);
    EXPECT_EQ(link()->getVolumeMessage(), nullptr);
}

// Of the three arguments only 0x64 shows up in the expected frames, as the fifth byte of the fire
// frame; the two 9s appear in none of them.
TEST_F(SettingFrames, FireCentresTheJoystickThenSendsTheFireFrameAndThreeRockerFrames) {
    shakeHands();
    link()->fireVolumeCallfunc(0x64, 9, 9);
    // The order is part of the contract: the centred rocker (80, 80) goes before the fire frame,
    // and the three rocker frames after it alternate 7F, 81, 7F in their seventh byte.
    const std::vector<std::string> expected = {
        "55 02 02 00 80 00 80 00 00 00 00 00 00 00 00 00 00 00 55 AA",
        "55 02 02 02 64 00 00 00 00 00 00 00 00 00 00 00 00 00 33 AA",
        "55 02 02 00 C8 00 7F 00 00 00 00 00 00 00 00 00 00 00 E2 AA",
        "55 02 02 00 C8 00 81 00 00 00 00 00 00 00 00 00 00 00 1C AA",
        "55 02 02 00 C8 00 7F 00 00 00 00 00 00 00 00 00 00 00 E2 AA",
    };
    ASSERT_NE(link()->getMoveMessage(), nullptr);
    // Checked before any idle frame has run, so the kept move message must be set during the call
    // itself and not while sending.
    EXPECT_EQ(show(link()->getMoveMessage()->toFrame()), expected.back());
    EXPECT_EQ(sentOnIdles(6), expected);
}

// Only full rows are sent: 20 / 8 gives two row frames, and the values 0x20 to 0x23 go nowhere.
// The start and end frames differ in their fourth byte, 00 against 01, and therefore in the
// checksum.
TEST_F(SettingFrames, AnImageGoesAsStartRowsOfEightAndEnd) {
    shakeHands();
    link()->chooseMachine(1);  // dropped: the image takes a fresh queue
    std::vector<int> values;
    for (int i = 0x10; i < 0x24; ++i) values.push_back(i);  // 20 values: two rows, four left over
    link()->ImagedisplayCallfun(values);
    EXPECT_EQ(link()->getSendType(), SendTypeImageDisplay);
    // Both rows have the checksum 5F because eight consecutive values starting at a multiple of
    // eight XOR to 0, which leaves 55^08^02.
    const std::vector<std::string> expected = {
        "55 01 03 00 01 08 02 00 00 00 00 02 00 00 00 00 00 00 5E AA",
        "55 08 02 00 10 11 12 13 14 15 16 17 00 00 00 00 00 00 5F AA",
        "55 08 02 00 18 19 1A 1B 1C 1D 1E 1F 00 00 00 00 00 00 5F AA",
        "55 01 03 01 01 08 02 00 00 00 00 02 00 00 00 00 00 00 5F AA",
    };
    EXPECT_EQ(sentOnIdles(5), expected);
}

TEST_F(SettingFrames, ACubeSolutionSendsOneMoveFramePerMoveDoneReport) {
    shakeHands();
    // All three moves below are expected as this same frame, whatever their letter and suffix. The
    // test therefore checks the number and pacing of the frames, not which move each one stands
    // for.
    const char* const cube = "55 02 02 04 01 FF 01 0E 00 00 00 00 00 00 00 00 00 00 A0 AA";
    // Even an empty solution switches the send type to cube, so the next idle frame runs in cube
    // mode with no move to send.
    link()->CubeReduction({});
    EXPECT_EQ(link()->getSendType(), SendTypeCube);
    EXPECT_TRUE(sentOnIdles(1).empty()) << "an empty solution sends nothing";
    link()->CubeReduction({cubestr{"R", "'"}, cubestr{"U", ""}, cubestr{"F", "2"}});
    for (int move = 0; move < 3; ++move) {
        SCOPED_TRACE(move);
        // Three idles but one frame: once a move is out, idle frames alone must not release the
        // next one; only the report delivered below does.
        EXPECT_EQ(sentOnIdles(3), std::vector<std::string>{cube});
        deliver(make(2, 2, 5));  // move done
    }
    // The list is empty only after the third report, so the last move needs its confirmation like
    // the others.
    EXPECT_TRUE(link()->getCubeStructVec().empty());
    EXPECT_TRUE(sentOnIdles(2).empty());
    deliver(make(2, 2, 5));  // a report with no move left only logs
    EXPECT_TRUE(sentOnIdles(2).empty());
}

}  // namespace
