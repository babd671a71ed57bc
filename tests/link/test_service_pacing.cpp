// Send queues, idle-frame pacing, mode switches and motion commands.
#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "engine/Director.h"
#include "engine/RunQueue.h"
#include "link/TimeCommands.h"
#include "link/commands/QVRockerCommand.h"

using namespace linktest;

namespace {

class Pacing : public LinkTest {
protected:
    // The drive and mode calls queue nothing before the handshake, so it is done here; tests of
    // the state before it start with deviceDisconnected().
    void SetUp() override {
        LinkTest::SetUp();
        shakeHands();
    }
    // Builds a frame with 2, 2, 0 in b1 to b3 and the given values at their byte indexes. Bytes
    // missing from the map are zero, so comparing whole frames also checks that nothing else was
    // set.
    static Frame rocker(std::map<int, int> bytes) { return make(2, 2, 0, std::move(bytes)); }
    static Frame modeSwitch(int mode) { return make(1, 5, 0, {{4, mode}}); }
};

}  // namespace

// onIdle() delivers one idle frame and returns what the service wrote in answer. Three queued
// commands therefore need three calls, and the fourth shows the queue is spent.
TEST_F(Pacing, OneFramePerIdleFrameInQueueOrder) {
    link()->SwitchState(1);
    link()->SwitchState(7);
    link()->move1(10, 20);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(1)}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(7)}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 10}, {6, 20}})}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, OnlyTheIdleFrameReleasesAFrame) {
    link()->SwitchState(1);
    deliver(make(1, 3, 5, {{4, 1}}));  // an update-query reply
    deliver(make(1, 6, 0));            // versions
    EXPECT_TRUE(takeWritten().empty());
    EXPECT_EQ(onIdle().size(), 1u);
}

TEST_F(Pacing, NothingIsQueuedBeforeTheHandshake) {
    // Undoes the handshake made by SetUp(). Calls for the command queue and for both slots follow,
    // so each holding place is checked for a value that would otherwise leave after a
    // reconnection.
    link()->deviceDisconnected();
    link()->SwitchState(7);
    link()->move(1, 2, false, false);
    link()->moveAllStop(128, 0x8080);
    link()->MovedSteeringControl(1, 2, 3.0f);
    link()->moveSuv(1, 2);
    link()->moveSuvStrAndMotor(0, 0, 0, 0, 1, 2, 3, 1.5f);
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
    EXPECT_EQ(link()->getSteeringSlot(), nullptr);
    EXPECT_EQ(link()->getDriveSlot(), nullptr);
    // The first frame shakes hands and finds nothing to send.
    EXPECT_TRUE(onIdle().empty());
    link()->SwitchState(7);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(7)}));
}

// One call is tried for the command queue and one for the drive slot, each after setting another
// send type. Without the reset the slot would not be served on idle frames.
TEST_F(Pacing, EveryQueuingOperationSetsSendTypeZero) {
    link()->setSendType(SendTypeImageDisplay);
    link()->SwitchState(1);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
    link()->setSendType(SendTypeImageDisplay);
    link()->moveSuv(1, 1);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
}

struct RockerCase {
    const char* what;
    int x;
    int y;
    bool invertX;
    bool invertY;
    std::map<int, int> bytes;
};

class MoveBytes : public Pacing, public ::testing::WithParamInterface<RockerCase> {};

TEST_P(MoveBytes, CarryTheStickValues) {
    const RockerCase& c = GetParam();
    link()->move(c.x, c.y, c.invertX, c.invertY);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker(c.bytes)})) << c.what;
}

// A y above 255 is split: 300 is 0x012C, so b5 is 0x01 and b6 is 0x2C. Inversion turns 10 into 256
// - 10 = 246. 70000 does not fit in two bytes, and b5 and b6 then stay zero instead of carrying
// its low bits.
INSTANTIATE_TEST_SUITE_P(
    Layouts, MoveBytes,
    ::testing::Values(RockerCase{"twoBytes", 100, 300, false, false, {{4, 0x64}, {5, 0x01}, {6, 0x2C}}},
                      RockerCase{"inverted", 10, 10, true, true, {{4, 246}, {6, 246}}},
                      RockerCase{"oneByte", 128, 128, false, false, {{4, 0x80}, {6, 0x80}}},
                      RockerCase{"tooLarge", 7, 70000, false, false, {{4, 7}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Pacing, TenMovesBetweenIdleFramesLeaveTheLastPosition) {
    for (int i = 0; i < 10; ++i) link()->move(i, 100 + i, false, false);
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 9}, {6, 109}})}));
    EXPECT_TRUE(onIdle().empty());
}

// The replacement must look past the mode switch at the head and touch the drive frame alone: 3, 4
// replaces 1, 2 while mode 11 keeps its turn.
TEST_F(Pacing, ADriveChangeNeverDestroysAWaitingModeSwitch) {
    link()->SwitchState(11);
    link()->move(1, 2, false, false);
    link()->move(3, 4, false, false);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(11)}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 3}, {6, 4}})}));
    EXPECT_TRUE(onIdle().empty());
}

// The third call replaces the first in its place, ahead of the stop, so the frames leave as 5, 6
// and then the stop with 0x80 in b4, b5 and b6.
TEST_F(Pacing, ADriveChangeNeverDestroysAWaitingStop) {
    link()->move(1, 2, false, false);
    link()->moveAllStop(128, 0x8080);
    link()->move(5, 6, false, false);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 5}, {6, 6}})}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 0x80}, {5, 0x80}, {6, 0x80}})}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, AJoystickValueStillWaitingAfterAnIdleFrameIsReplacedToo) {
    link()->SwitchState(7);
    link()->move(1, 1, false, false);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(7)}));
    link()->move(2, 2, false, false);
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 2}, {6, 2}})}));
}

// moveSuv() waits in the slot and move() in the queue. Unless move() empties the slot, the older
// 9, 9 would leave after the newer 1, 2.
TEST_F(Pacing, MoveDropsAWaitingDriveSlotValue) {
    link()->moveSuv(9, 9);
    link()->move(1, 2, false, false);
    EXPECT_EQ(link()->getDriveSlot(), nullptr);
    EXPECT_EQ(onIdle().size(), 1u);
    EXPECT_TRUE(onIdle().empty());
}

// The idle frame that sends the command also drops the pointer to it and the moving flag, and
// after it getDrawLineName() is true.
TEST_F(Pacing, MoveMessageIsClearedByTheNextIdleFrame) {
    link()->move(1, 2, false, false);
    EXPECT_NE(link()->getMoveMessage(), nullptr);
    EXPECT_TRUE(link()->getIsRobotMove());
    onIdle();
    EXPECT_EQ(link()->getMoveMessage(), nullptr);
    EXPECT_FALSE(link()->getIsRobotMove());
    EXPECT_TRUE(link()->getDrawLineName());
}

// getMoveMessage() points at a queued command, so a route that removes the command has to reset
// the pointer too. Emptying the queue is one such route, and a moveSuvStrAndMotor() that follows
// tankTrack() is another.
TEST_F(Pacing, MoveMessageNeverNamesADestroyedCommand) {
    link()->move(1, 2, false, false);
    link()->clearCommandVector();
    EXPECT_EQ(link()->getMoveMessage(), nullptr);
    link()->tankTrack(0, 0);
    EXPECT_NE(link()->getMoveMessage(), nullptr);
    link()->moveSuvStrAndMotor(0, 0, 0, 0, 1, 2, 3, 1.0f);
    EXPECT_EQ(link()->getMoveMessage(), nullptr);
}

TEST_F(Pacing, MoveAllStopWithTheScreensValuesCentresAllThreeBytes) {
    link()->moveAllStop(128, 0x8080);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 0x80}, {5, 0x80}, {6, 0x80}})}));
}

struct TankCase {
    int x;
    int y;
    int first;
    int second;
};

class TankTrack : public Pacing, public ::testing::WithParamInterface<TankCase> {};

TEST_P(TankTrack, MapsTheStickToOneOfTheTableValues) {
    const TankCase& c = GetParam();
    link()->tankTrack(c.x, c.y);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, c.first}, {6, c.second}})}))
        << "x " << c.x << " y " << c.y;
}

// With y at 128 both bytes take the same value. The rows for y 0 and y 255 mirror each other: x 0
// gives 60, 1 and then 1, 60, and x 128 gives 128, 255 and then 255, 128.
INSTANTIATE_TEST_SUITE_P(Table, TankTrack,
                         ::testing::Values(TankCase{0, 0, 60, 1}, TankCase{128, 0, 128, 255},
                                           TankCase{200, 0, 200, 255}, TankCase{10, 128, 10, 10},
                                           TankCase{128, 128, 128, 128}, TankCase{250, 128, 250, 250},
                                           TankCase{0, 255, 1, 60}, TankCase{128, 255, 255, 128},
                                           TankCase{255, 255, 255, 200}));

// Two calls between idle frames leave one command, not two. Once onIdle() has sent it, tankTrack()
// queues again, and 0, 0 gives 60, 1.
TEST_F(Pacing, TankTrackQueuesOnceUntilTheNextIdleFrame) {
    link()->tankTrack(128, 128);
    link()->tankTrack(0, 0);
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
    onIdle();
    link()->tankTrack(0, 0);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 60}, {6, 1}})}));
}

// The send type changes even where the missing handshake keeps the command out of the queue.
TEST_F(Pacing, TankTrackSetsTheSendTypeEvenBeforeTheHandshake) {
    link()->deviceDisconnected();
    link()->setSendType(SendTypeImageDisplay);
    link()->tankTrack(1, 1);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
}

TEST_F(Pacing, SteeringSlotHoldsTheSteeringFrame) {
    // The float is split into a whole part in b7 and b8 and hundredths in b9: 90.5 gives 0x00,
    // 0x5A and 0x32, which is 50.
    link()->MovedSteeringControl(1, 50, 90.5f);
    ASSERT_NE(link()->getSteeringSlot(), nullptr);
    const Frame held = link()->getSteeringSlot()->getCommand()->toFrame();
    EXPECT_EQ(Frame(held), make(2, 6, 3, {{4, 1}, {5, 1}, {6, 0x32}, {7, 0x00}, {8, 0x5A}, {9, 0x32}}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{held}));
    EXPECT_EQ(link()->getSteeringSlot(), nullptr);
}

TEST_F(Pacing, TwoSteeringChangesLeaveOnlyTheSecond) {
    link()->MovedSteeringControl(1, 10, 20.0f);
    link()->MovedSteeringControl(2, 30, 40.0f);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(2, 6, 3, {{4, 1}, {5, 2}, {6, 30}, {8, 40}})}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, SteeringAndDriveWaitingTogetherLeaveAsOneMergedFrame) {
    link()->MovedSteeringControl(3, 40, 300.25f);
    link()->moveSuv(150, 90);
    const auto sent = onIdle();
    ASSERT_EQ(sent.size(), 1u);
    // The drive values keep b4 and b6, and the six steering bytes move from b4 to b9 up to b11 to
    // b16. 300.25 becomes 300, or 0x012C, in b14 and b15 and 25 in b16. b9 and b10 hold 0x80,
    // which moveSuv() alone leaves zero.
    EXPECT_EQ(sent[0], rocker({{4, 150},
                               {6, 90},
                               {9, 0x80},
                               {10, 0x80},
                               {11, 1},
                               {12, 3},
                               {13, 40},
                               {14, 0x01},
                               {15, 0x2C},
                               {16, 25}}));
    EXPECT_EQ(link()->getSteeringSlot(), nullptr);
    EXPECT_EQ(link()->getDriveSlot(), nullptr);
    EXPECT_TRUE(onIdle().empty());
}

// The command queue is served before the slots, so the mode switch leaves first although moveSuv()
// was called first.
TEST_F(Pacing, AQueuedModeSwitchGoesBeforeAPendingDriveChange) {
    link()->moveSuv(10, 20);
    link()->SwitchState(9);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(9)}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 10}, {6, 20}})}));
}

TEST_F(Pacing, GroupSendTypeLeavesTheSlotsWaiting) {
    link()->moveSuv(10, 20);
    link()->SwitchState(1);
    // This type still lets the queue out but not the slots. It has to be set after the two calls
    // above, as each of them sets the type back to commands.
    link()->setSendType(SendTypeImageDisplay);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(1)}));
    EXPECT_TRUE(onIdle().empty());
    EXPECT_NE(link()->getDriveSlot(), nullptr);
    link()->setSendType(SendTypeCommands);
    EXPECT_EQ(onIdle().size(), 1u);
}

TEST_F(Pacing, FileTransferWithoutPumpChoiceWritesTheFileQueueHeadOnIdleFrames) {
    const Frame data = make(1, 3, 2, {{4, 7}});
    link()->appendFileFrame(bytesOf(data));
    link()->setSendType(SendTypeFileTransfer);
    link()->setVolueFirmware(1);
    link()->setIsNewVersion(0);
    deliver(make(1, 6, 0));
    EXPECT_TRUE(takeWritten().empty());
    EXPECT_EQ(onIdle(), (std::vector<Frame>{data}));
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
}

// The length must be a multiple of 20 and not zero. A block of 200 bytes counts as one entry,
// hence 2 and not 11.
TEST_F(Pacing, FileQueueTakesOnlyWholeFrames) {
    EXPECT_TRUE(link()->appendFileFrame(Bytes(20, 0)));
    EXPECT_TRUE(link()->appendFileFrame(Bytes(200, 0)));
    EXPECT_FALSE(link()->appendFileFrame(Bytes(19, 0)));
    EXPECT_FALSE(link()->appendFileFrame(Bytes{}));
    EXPECT_EQ(link()->getFileQueueSize(), 2u);
}

TEST_F(Pacing, RawFileSendTypeWritesTheFileQueue) {
    const Frame data = make(1, 3, 2, {{4, 9}});
    link()->appendFileFrame(bytesOf(data));
    link()->setSendType(SendTypeRawFile);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{data}));
}

TEST_F(Pacing, ClearCommandVectorEmptiesOnlyTheCommandQueue) {
    for (int i = 0; i < 5; ++i) link()->SwitchState(i);
    link()->moveSuv(1, 1);
    link()->clearCommandVector();
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
    EXPECT_NE(link()->getDriveSlot(), nullptr);
}

// The second drive call finds the first between the two mode switches and replaces it there, so
// the order stays 1, drive, 2. The zero inputs come out as 0x80, and 45.25 as 0, 45 in b14 and b15
// and 25 in b16.
TEST_F(Pacing, MoveSuvStrAndMotorReplacesOnlyTheWaitingDriveFrame) {
    link()->SwitchState(1);
    link()->moveSuvStrAndMotor(9, 9, 0, 0, 9, 9, 9, 1.0f);
    link()->SwitchState(2);
    link()->moveSuvStrAndMotor(0, 0, 0, 0, 1, 2, 3, 45.25f);
    EXPECT_EQ(link()->getCommandQueueSize(), 3u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(1)}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 0x80},
                                                    {6, 0x80},
                                                    {9, 0x80},
                                                    {10, 0x80},
                                                    {11, 1},
                                                    {12, 2},
                                                    {13, 3},
                                                    {14, 0},
                                                    {15, 45},
                                                    {16, 25}})}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(2)}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, ACustomJoystickChangeNeverDestroysAWaitingModeSwitch) {
    link()->SwitchState(11);
    link()->moveSuvStrAndMotorCustomJoy(1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
    link()->moveSuvStrAndMotorCustomJoy(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(11)}));
    EXPECT_EQ(
        onIdle(),
        (std::vector<Frame>{rocker(
            {{4, 1}, {6, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}, {15, 9}, {16, 10}})}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, MoveSuvStrAndMotorKeepsTheSignOfTheHundredths) {
    // The first four values are offsets from 128: -28 gives 100 and 10 gives 138. -1.5 is cut to
    // -1, or 0xFFFF over b14 and b15, and its -50 hundredths become 256 - 50 = 0xCE in b16.
    link()->moveSuvStrAndMotor(-28, 10, 0, 0, 4, 5, 6, -1.5f);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 100},
                                                    {6, 138},
                                                    {9, 0x80},
                                                    {10, 0x80},
                                                    {11, 4},
                                                    {12, 5},
                                                    {13, 6},
                                                    {14, 0xFF},
                                                    {15, 0xFF},
                                                    {16, 0xCE}})}));
}

TEST_F(Pacing, CustomJoystickFrameCarriesTenValues) {
    link()->SwitchState(1);
    // The ten values go unchanged, with no offset of 128, to b4, b6 and b9 to b16; b5, b7, b8 and
    // b17 stay zero.
    link()->moveSuvStrAndMotorCustomJoy(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{modeSwitch(1)}));
    EXPECT_EQ(
        onIdle(),
        (std::vector<Frame>{rocker(
            {{4, 1}, {6, 2}, {9, 3}, {10, 4}, {11, 5}, {12, 6}, {13, 7}, {14, 8}, {15, 9}, {16, 10}})}));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, VoiceControlAndMove1AppendTwoValueFrames) {
    link()->voiceControl(1, 2);
    link()->move1(3, 4);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 1}, {6, 2}})}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{rocker({{4, 3}, {6, 4}})}));
}

TEST_F(Pacing, ALinkDropMidQueueEmptiesTheQueuesAndSlotsButKeepsTheSendType) {
    link()->SwitchState(1);
    link()->SwitchState(2);
    link()->MovedSteeringControl(1, 1, 1.0f);
    link()->moveSuv(200, 56);
    link()->appendFileFrame(Bytes(20, 0x55));
    // Set after the queuing calls, which would turn the type back to commands; the drop must then
    // leave it alone.
    link()->setSendType(SendTypeRegistration);
    onIdle();
    link()->deviceDisconnected();
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    // A steering or drive value asked of the link that dropped is not the next one's.
    EXPECT_EQ(link()->getSteeringSlot(), nullptr);
    EXPECT_EQ(link()->getDriveSlot(), nullptr);
    EXPECT_EQ(link()->getSendType(), SendTypeRegistration);
    // Idle frames after the reconnection still go to the registration pump.
    shakeHands();
    EXPECT_TRUE(onIdle().empty());
    // Going back to commands would let out anything that had survived the drop, so an empty answer
    // confirms that the queue and slots are clear.
    link()->setSendType(SendTypeCommands);
    EXPECT_TRUE(onIdle().empty());
}

// The app going to the background stops the frame loop; the stop frames it queues
// must still leave on the idle frames the Java part delivers meanwhile.
TEST_F(Pacing, StopFramesLeaveWhileTheFrameLoopIsStopped) {
    link()->SwitchState(7);
    onIdle();
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    // Two stops are queued as two frames, not merged as moves are, so the loop below expects one
    // on each idle frame.
    link()->moveAllStop(128, 0x8080);
    link()->moveAllStop(128, 0x8080);
    const Frame stop = rocker({{4, 0x80}, {5, 0x80}, {6, 0x80}});
    for (int i = 0; i < 2; ++i) {
        const Frame f = idle();
        // The closure runs later, inside step(), so it copies f. This is the route of the Java
        // callbacks, which also post to the engine's run queue.
        engine::engineRunQueue().post([f] { BlueService::getInstance()->bytesReceived(f.data(), 20); });
        director->step(1.0f / 60.0f);
        EXPECT_EQ(takeWritten(), (std::vector<Frame>{stop})) << "idle frame " << i;
    }
    // The director is shared through getInstance(), so leaving it stopped would carry over into
    // later tests.
    director->startAnimation();
}

// ---- Registration and cube pumps ----

namespace {

// Builds the sensor from a report frame rather than by hand, because the register table sends the
// stored report bytes and passes over sensors without them.
Sensor reported(int reg, int type) {
    return Sensor::fromReport(make(5, 0, 0, {{4, reg}, {5, type}, {6, 0x11}, {17, 0}}).data());
}

}  // namespace

TEST_F(Pacing, RegisterTableEntriesLeaveAsTheControllerConfirmsThem) {
    const Sensor a = reported(1, 0x50);
    const Sensor b = reported(2, 0x52);
    link()->saveRegistInformationRemain({a, b}, "");
    EXPECT_EQ(link()->getSendType(), SendTypeRegistration);
    EXPECT_EQ(link()->getSensorSaveCommandSum(), 4);
    const Frame start = make(1, 3, 0, {{4, 1}, {5, 5}, {11, 2}});
    const Frame end = make(1, 3, 1, {{4, 1}, {5, 5}, {11, 2}});
    const Frame entryA(*a.reportBytes);
    const Frame entryB(*b.reportBytes);
    std::vector<Frame> sent;
    // The argument of onIdle() is how many entries the controller has confirmed. The first idle
    // frame draws the start frame; after that 0 draws entryA, 1 entryB and 2 the end frame, which
    // is repeated when 2 comes again.
    for (int confirmed : {0, 0, 1, 2, 2}) {
        for (const Frame& f : onIdle(confirmed)) sent.push_back(f);
    }
    EXPECT_EQ(sent, (std::vector<Frame>{start, entryA, entryB, end, end}));
    EXPECT_EQ(link()->getRegisterTableQueueSize(), 0u);
}

TEST_F(Pacing, RemovalTableMarksItsEntries) {
    link()->saveRegistInformationRemove({reported(3, 0x33)}, "");
    EXPECT_EQ(link()->getVirSumFunc(), 4);
    EXPECT_EQ(link()->getSensorAddNum(), 4);
    const auto first = onIdle();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], make(1, 3, 0, {{4, 1}, {5, 5}, {6, 3}, {11, 1}}));
    const auto second = onIdle();
    ASSERT_EQ(second.size(), 1u);
    // Marking changes b2 of the stored report from 0 to 0x03, so the checksum has to be worked out
    // again or the next check would fail.
    EXPECT_EQ(second[0][2], 0x03);
    EXPECT_TRUE(QVCommand::isAcceptedFrame(second[0].data(), 20));
}

TEST_F(Pacing, SensorsWithoutTheirReportAreLeftOutOfTheTable) {
    Sensor plain;
    plain.registerId = "9";
    link()->saveRegistInformationRemain({plain, reported(4, 0x50)}, "");
    // One start frame, one entry and one end frame make 3, and b11 counts the one sensor left.
    EXPECT_EQ(link()->getSensorSaveCommandSum(), 3);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(1, 3, 0, {{4, 1}, {5, 5}, {11, 1}})}));
}

TEST_F(Pacing, RegistrationPumpSendsACommandAndATableFramePerIdleFrame) {
    link()->saveRegistInformationRemain({reported(1, 0x50)}, "");
    link()->VirtualCallfun();
    const auto sent = onIdle();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], make(1, 3, 0, {{4, 1}, {5, 5}, {11, 6}}));
    EXPECT_EQ(sent[1], make(1, 3, 0, {{4, 1}, {5, 5}, {11, 1}}));
    // The first frame of each answer is a command queued by VirtualCallfun(), and at(0) throws if
    // an idle frame draws nothing.
    std::vector<Frame> virtualSensors;
    for (int i = 0; i < 6; ++i) virtualSensors.push_back(onIdle(i < 2 ? 0 : 1).at(0));
    const int registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(virtualSensors[i], make(5, 0, 0, {{5, registers[i]}, {17, 1}}));
}

TEST_F(Pacing, CubeMovesLeaveOneAtATimeAsEachIsReportedDone) {
    const Frame cube = make(2, 2, 4, {{4, 1}, {5, 0xFF}, {6, 1}, {7, 0x0E}});
    link()->setSendType(SendTypeCube);
    link()->setCubeStructVec({cubestr("R", ""), cubestr("U", "2")});
    link()->CubeSendCallfun(cubestr("R", ""));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{cube}));
    // The sent move stays in the list until the 2, 2, 5 report removes it, and no second one
    // leaves before that. The third report meets an empty list and must do nothing.
    EXPECT_TRUE(onIdle().empty());
    deliver(make(2, 2, 5));
    EXPECT_EQ(link()->getCubeStructVec().size(), 1u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{cube}));
    deliver(make(2, 2, 5));
    EXPECT_TRUE(link()->getCubeStructVec().empty());
    deliver(make(2, 2, 5));
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Pacing, CompositeFramesAreSealed) {
    // 4 header bytes and 14 payload bytes fill b0 to b17, so payload[0] lands in b4 and payload[3]
    // in b7. The call adds the checksum in b18 and the 0xAA in b19.
    const unsigned char header[4] = {0x55, 0x01, 0x08, 0x01};
    unsigned char payload[14] = {};
    payload[0] = 0x8E;
    payload[3] = 7;
    // The caller owns the returned array, which needs delete[], hence the array form of
    // unique_ptr.
    std::unique_ptr<unsigned char[]> frame(link()->getCompositeCWSMessage(header, payload));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame[1], 0x01);
    EXPECT_EQ(frame[4], 0x8E);
    EXPECT_EQ(frame[7], 7);
    EXPECT_TRUE(QVCommand::isAcceptedFrame(frame.get(), 20));
    EXPECT_EQ(link()->getCompositeCWSMessage(nullptr, payload), nullptr);
}
