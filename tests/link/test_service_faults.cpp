// The link under faults: a controller that goes silent, a stream of garbage,
// and the link dropping while frames still wait in every queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ServiceTestKit.h"

using namespace linktest;

namespace {

class Faults : public LinkTest {};

}  // namespace

TEST_F(Faults, ASilentControllerKeepsEveryQueueAndRaisesNothing) {
    EventLog disconnected("deviceDisconnected");
    EventLog all("deviceAllDisconnected");
    EventLog shaken("deviceShakeHandle");
    shakeHands();
    link()->SwitchState(1);
    link()->SwitchState(7);
    link()->MovedSteeringControl(1, 50, 90.5f);
    ASSERT_TRUE(link()->appendFileFrame(Bytes(20, 0x11)));

    // Half a minute without a single frame from the controller.
    advance(30.5f);
    EXPECT_TRUE(takeWritten().empty());
    EXPECT_TRUE(link()->getIsShakeHands());
    EXPECT_TRUE(link()->getIsConnected());
    EXPECT_EQ(link()->getCommandQueueSize(), 2u);
    EXPECT_NE(link()->getSteeringSlot(), nullptr);
    EXPECT_EQ(link()->getFileQueueSize(), 1u);
    EXPECT_EQ(disconnected.count(), 0u);
    EXPECT_EQ(all.count(), 0u);
    EXPECT_EQ(shaken.count(), 1u);

    // When it speaks again the queue goes on where it stopped.
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(1, 5, 0, {{4, 1}})}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(1, 5, 0, {{4, 7}})}));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(2, 6, 3, {{4, 1}, {5, 1}, {6, 50}, {8, 0x5A}, {9, 50}})}));
    EXPECT_TRUE(onIdle().empty());
    EXPECT_EQ(shaken.count(), 1u);
}

TEST_F(Faults, GarbageAloneNeverShakesHandsNorSendsAnything) {
    EventLog shaken("deviceShakeHandle");
    std::mt19937 chance(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> size(1, 64);
    // Start and end bytes are common in it, but no 20 bytes in a row form a frame.
    Bytes garbage(60000);
    for (auto& b : garbage) {
        const int v = byte(chance);
        b = static_cast<unsigned char>(v < 40 ? 0x55 : (v < 80 ? 0xAA : v));
    }
    for (bool clean = false; !clean;) {
        clean = true;
        for (std::size_t at = 0; at + 20 <= garbage.size(); ++at) {
            if (!QVCommand::isAcceptedFrame(garbage.data() + at, 20)) continue;
            garbage[at + 18] ^= 0x01;
            clean = false;
        }
    }
    for (std::size_t at = 0; at < garbage.size();) {
        const std::size_t n = std::min(garbage.size() - at, static_cast<std::size_t>(size(chance)));
        deliver(Bytes(garbage.begin() + static_cast<std::ptrdiff_t>(at),
                      garbage.begin() + static_cast<std::ptrdiff_t>(at + n)));
        at += n;
        ASSERT_LT(link()->getReceiveBuffer().size(), 20u);
    }
    EXPECT_EQ(shaken.count(), 0u);
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_FALSE(link()->getIsConnected());
    EXPECT_TRUE(takeWritten().empty());

    // A good frame after all of it is still taken.
    deliver(idle());
    EXPECT_EQ(shaken.count(), 1u);
    EXPECT_TRUE(link()->getIsShakeHands());
}

TEST_F(Faults, TheLinkDroppingMidQueueLeavesNothingToBeSentLater) {
    EventLog disconnected("deviceDisconnected");
    EventLog all("deviceAllDisconnected");
    shakeHands();
    for (int mode : {1, 2, 4, 7}) link()->SwitchState(mode);
    link()->move(10, 20, false, false);
    link()->setVolueFirmware(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(link()->appendFileFrame(Bytes(20, static_cast<unsigned char>(i))));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(1, 5, 0, {{4, 1}})}));

    link()->deviceDisconnected();
    EXPECT_EQ(disconnected.count(), 1u);
    EXPECT_EQ(all.count(), 1u);
    EXPECT_EQ(link()->getCommandQueueSize(), 0u);
    EXPECT_EQ(link()->getFileQueueSize(), 0u);
    EXPECT_EQ(link()->getChunkQueueSize(), 0u);
    EXPECT_EQ(link()->getRegisterTableQueueSize(), 0u);
    EXPECT_EQ(link()->getMoveMessage(), nullptr);
    EXPECT_FALSE(link()->getIsRobotMove());

    // Nothing of the old link leaves on the new one, in any pump that uses those queues.
    shakeHands();
    for (messageSendType type :
         {SendTypeCommands, SendTypeImageDisplay, SendTypeFileTransfer, SendTypeRawFile}) {
        link()->setSendType(type);
        EXPECT_TRUE(onIdle().empty()) << "send type " << type;
    }
    // The new link works as before.
    link()->setSendType(SendTypeCommands);
    link()->SwitchState(1);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{make(1, 5, 0, {{4, 1}})}));
}
