// The 0.15 s pump: what leaves, in which order and where to, against simulated modules.
#include <gtest/gtest.h>

#include "MeshTestKit.h"

namespace {

using meshtest::EventTrail;
using meshtest::MeshFixture;

// Both modules are in the net, although the tests link only to the motor: a message to everyone,
// destination -1, also reaches the servo through the mesh.
class MeshPump : public MeshFixture {
protected:
    void SetUp() override {
        MeshFixture::SetUp();
        net().addModule(meshtest::motor(1, true, 5));
        net().addModule(meshtest::servo(1, true, 6));
    }

    // The caller gets a new message and passes it on in a vector. UpdateCommandsVec empties that
    // vector even when it throws the batch away, so the tests never delete a message themselves.
    MeshCommandsBase* batchMotor(int group, int speed) {
        auto* m = new MeshCommandsBase();
        m->commandsControlGroupMortor(group, speed);
        return m;
    }

    // Runs frame by frame until `count` more messages have gone, noting the time each went.
    std::vector<double> timesOfNext(std::size_t count, double limit = 5.0) {
        std::vector<double> times;
        const std::size_t start = sent().size();
        double t = 0;
        // The limit keeps a message that never comes from hanging the test. The result is then
        // shorter than `count`, which is why callers check its size before they use the times.
        while (times.size() < count && t < limit) {
            frame();
            t += testsupport::kFrameTime;
            while (sent().size() > start + times.size()) times.push_back(t);
        }
        return times;
    }
};

// Without a module a request waits for the next link, but a drive does not: the car would move
// with nobody at a control. Once linked, the direct queue drains first, one message per tick.
TEST_F(MeshPump, WithoutAModuleRequestsWaitAndDrivesAreNotKept) {
    service()->checkVersion();
    service()->WirelessCarMove(90, 200);
    std::vector<MeshCommandsBase*> batch{batchMotor(-1, 77)};
    service()->UpdateCommandsVec(batch);
    EXPECT_TRUE(batch.empty());
    run(1.0);
    EXPECT_TRUE(sent().empty());
    // Only the version request is kept. The move and the batch are gone, and they do not come back
    // once the module is linked.
    EXPECT_EQ(service()->getDirectQueueSize(), 1u);
    EXPECT_EQ(service()->getOneShotQueueSize(), 0u);
    EXPECT_EQ(service()->getCommandsSlotCount(), 0u);

    linkTo(meshtest::motor(1, true, 5));
    service()->WirelessCarMove(30, 173);
    batch = {batchMotor(-1, 40)};
    service()->UpdateCommandsVec(batch);
    const std::vector<double> times = timesOfNext(3);
    ASSERT_EQ(times.size(), 3u);
    // The three messages leave in the order direct, one-shot, batch. In hex, 30 is 1E, 173 is AD
    // and 40 is 28; the values given before the link, 90, 200 and 77, would show as 5A, C8 and 4D.
    EXPECT_EQ(sent(), (std::vector<std::string>{"provData 3 -1 0054",
                                                "sendData -1 0101"
                                                "1E023D00AD",
                                                "sendData -1 010128"}));
    // Times are only as fine as one frame, hence the tolerance around 0.15 s.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.15, 0.02);
    run(1.0);
    EXPECT_EQ(sent().size(), 3u);
}

// However a link drops, what was queued for it is never sent: not at the next link, and, when
// the drop was asked for, not while the stack has still to report it. Nothing asked for in
// that time is kept either.
TEST_F(MeshPump, ADropThrowsAwayEverythingQueuedForTheLink) {
    enum class Way { Asked, AskedAndForgotten, Lost, BluetoothOff };
    const std::pair<Way, const char*> ways[] = {{Way::Asked, "disconnect, module kept until the report"},
                                                {Way::AskedAndForgotten, "disconnect, module forgotten"},
                                                {Way::Lost, "module out of range"},
                                                {Way::BluetoothOff, "Bluetooth off"}};
    const std::string motorAddress = meshtest::motor(1, true, 5).address;
    const std::string servoAddress = meshtest::servo(1, true, 6).address;
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        linkTo(meshtest::motor(1, true, 5));
        run(0.5);
        // One message goes into each of the three queues, and no frame runs before the drop, so
        // all of them are still waiting when the link goes.
        service()->checkVersion();
        service()->WirelessCarMove(30, 173);
        std::vector<MeshCommandsBase*> batch{batchMotor(-1, 40)};
        service()->UpdateCommandsVec(batch);
        std::size_t before = sent().size();
        switch (way) {
            case Way::Asked:
                service()->disconnect(false);
                break;
            case Way::AskedAndForgotten:
                service()->disconnect(true);
                break;
            case Way::Lost:
                net().setVanished(motorAddress, true);
                break;
            case Way::BluetoothOff:
                net().setBluetoothOn(false);
                break;
        }
        // In this case the current module stays set until the stack reports the drop. Having a
        // current module is therefore not enough for sending: isLinked already says no, and new
        // drives have to be refused.
        if (way == Way::Asked) {
            EXPECT_NE(service()->getCurConnectDevice(), nullptr);
            EXPECT_FALSE(service()->isLinked());
            batch = {batchMotor(-1, 50)};
            service()->UpdateCommandsVec(batch);
            service()->WirelessCarMove(60, 173);
            EXPECT_EQ(service()->getCommandsSlotCount(), 0u);
            EXPECT_EQ(service()->getOneShotQueueSize(), 0u);
        }
        // Only a drop that was asked for is known at once. With a module out of range or Bluetooth
        // off, a message may still leave before the report comes, so nothing is counted then.
        if (way == Way::Asked || way == Way::AskedAndForgotten) {
            run(0.5);
            EXPECT_EQ(sent().size(), before);
        }
        run(0.5);
        ASSERT_EQ(service()->getCurConnectDevice(), nullptr);
        // The sizes are unsigned, so their sum is 0 only if each queue is empty.
        EXPECT_EQ(service()->getDirectQueueSize() + service()->getOneShotQueueSize() +
                      service()->getCommandsSlotCount(),
                  0u);
        // The module and Bluetooth are brought back whichever way was taken, as the next link
        // needs both.
        net().setVanished(motorAddress, false);
        net().setBluetoothOn(true);
        run(0.2);
        // Actions from the old link are cleared, so that whatever the modules show later must have
        // come over the new one.
        for (const std::string& address : {motorAddress, servoAddress})
            net().withModule(address, [](sim::SimulatedModule& m) { m.clearActions(); });

        before = sent().size();
        linkTo(meshtest::motor(1, true, 5));
        run(1.0);
        const std::vector<std::string> all = sent();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  std::vector<std::string>{});
        EXPECT_TRUE(net().actionsOf(motorAddress).empty());
        EXPECT_TRUE(net().actionsOf(servoAddress).empty());
        // Each pass has to end without a link, so that the next one starts its own.
        service()->disconnect(true);
        run(0.5);
    }
}

TEST_F(MeshPump, TheOneShotQueueKeepsOnlyTheNewestMove) {
    linkTo(meshtest::motor(1, true, 5));
    run(0.5);
    const std::size_t before = sent().size();
    service()->WirelessCarMove(10, 100);
    // No frame runs between the two moves, so the second replaces the first in the queue. Only 20
    // and 120 go out, as 14 and 78 in hex.
    service()->WirelessCarMove(20, 120);
    run(0.5);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(sent().back(), "sendData -1 010114023D0078");
    // Both modules heard it: the motor its speed, the servo its angle.
    EXPECT_EQ(net().actionsOf("5C:00:00:00:01:01").back().values, std::vector<int>{20});
    EXPECT_EQ(net().actionsOf("5C:00:00:00:02:01").back().values, std::vector<int>{120});
}

TEST_F(MeshPump, OneShotDestinationsFollowTheGroupRule) {
    linkTo(meshtest::motor(1, true, 5));
    run(0.5);
    service()->WirelessDianjiMove(2, 100);
    // The pause is longer than a tick, so each drive leaves before the next is queued; otherwise
    // the newer one would replace it.
    run(0.2);
    service()->WirelessDianjiMove(12, 100);
    run(0.2);
    service()->stopAllDevice();
    run(0.2);
    const auto all = sent();
    ASSERT_GE(all.size(), 3u);
    // Index 2 becomes the group address 0xC002, which reads -16382 as a short (49154 - 65536). 12
    // is used as an address as it stands, and stopping everything goes to -1.
    EXPECT_EQ(
        std::vector<std::string>(all.end() - 3, all.end()),
        (std::vector<std::string>{"sendData -16382 010164", "sendData 12 010164", "sendData -1 010100"}));
}

TEST_F(MeshPump, ABatchDrainsOneSlotPerTickAfterAnOutOfRangeCursorIsReset) {
    linkTo(meshtest::motor(1, true, 5));
    run(0.5);
    const int car = service()->getMotorGroupAddress();
    // A batch of four has slots 0 to 3, so a cursor at 5 points past its end.
    service()->setCommandsIndex(5);
    std::vector<MeshCommandsBase*> batch{batchMotor(3, 1), batchMotor(car, 2), batchMotor(-1, 3),
                                         batchMotor(7, 4)};
    service()->UpdateCommandsVec(batch);
    const std::size_t before = sent().size();
    const std::vector<double> times = timesOfNext(4);
    ASSERT_EQ(times.size(), 4u);
    // The first tick only brought the cursor back: the first message went one tick later.
    EXPECT_GT(times[0], 0.15);
    const auto all = sent();
    // Group 3 becomes 0xC003, read as -16381; the motor group's own address is only turned into a
    // short; -1 stays as it is, and 7 goes to 0.
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
              (std::vector<std::string>{"sendData -16381 010101",
                                        "sendData " + std::to_string(car - 65536) + " 010102",
                                        "sendData -1 010103", "sendData 0 010104"}));
    run(1.0);
    EXPECT_EQ(sent().size(), before + 4);  // sent slots stay empty
    // The slots are emptied but not removed, so the count stays at 4 while there is nothing left
    // to send.
    EXPECT_EQ(service()->getCommandsSlotCount(), 4u);
}

TEST_F(MeshPump, DirectAndOneShotMessagesGoBeforeTheBatch) {
    linkTo(meshtest::motor(1, true, 5));
    run(0.5);
    // The messages are queued in the reverse of the order they have to leave in: batch, one-shot,
    // direct. The result can thus come only from the rank of the queues, not from the time of
    // queuing.
    std::vector<MeshCommandsBase*> batch{batchMotor(-1, 9)};
    service()->UpdateCommandsVec(batch);
    service()->stopAllDevice();
    service()->checkMeshState();
    const std::size_t before = sent().size();
    timesOfNext(3);
    const auto all = sent();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()),
              (std::vector<std::string>{"provData 3 -1 005B", "sendData -1 010100", "sendData -1 010109"}));
}

TEST_F(MeshPump, BluetoothOffIsADisconnectionOnlyWithACurrentModule) {
    EventTrail trail({meshevent::kDeviceDisconnect, meshevent::kBlueToothOff});
    net().setBluetoothOn(false);
    run(0.2);
    EXPECT_EQ(trail.names(), std::vector<std::string>{meshevent::kBlueToothOff});
    EXPECT_EQ(service()->getBlueState(), 0);

    net().setBluetoothOn(true);
    run(0.1);
    EXPECT_EQ(service()->getBlueState(), 1);
    linkTo(meshtest::motor(1, true, 5));
    // Clearing leaves only the second switch-off in the trail. With a module linked it raises the
    // disconnection in place of kBlueToothOff, not in addition to it.
    trail.clear();
    net().setBluetoothOn(false);
    run(0.2);
    EXPECT_EQ(trail.names(), std::vector<std::string>{meshevent::kDeviceDisconnect});
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(service()->getMotorAddress(), WirelessBlueService::kNoAddress);
}

TEST_F(MeshPump, VibrationFollowsTheSetting) {
    // This call comes before the test writes the setting and still vibrates, so vibration is on
    // until it is turned off with 0.
    service()->playVibrate(40);
    engine::UserDefault::getInstance()->setIntegerForKey("isZhengDong", 0);
    service()->playVibrate(50);
    engine::UserDefault::getInstance()->setIntegerForKey("isZhengDong", 1);
    service()->playVibrate(60);
    EXPECT_EQ(callCount("vibrate 40"), 1);
    EXPECT_EQ(callCount("vibrate 50"), 0);
    EXPECT_EQ(callCount("vibrate 60"), 1);
}

TEST_F(MeshPump, PassThroughsAnswerAsTheStackDoes) {
    EXPECT_TRUE(service()->initMesh());
    EXPECT_TRUE(service()->isBleEnable());
    EXPECT_TRUE(service()->initBle());
    EXPECT_TRUE(service()->isBlueOn());
    // Bluetooth itself is still on; the missing permission alone makes isBlueOn answer false.
    net().setPermission(false);
    EXPECT_FALSE(service()->isBlueOn());
}

}  // namespace
