// Scanning, plain links and joins of factory-fresh modules, against simulated modules.
#include <gtest/gtest.h>

#include "MeshTestKit.h"
#include "app/root/AppDelegate.h"

namespace {

using meshtest::EventTrail;
using meshtest::MeshFixture;

// The order of this list does not matter. A trail notes events as they come, and names() gives
// them back in that order.
const std::vector<std::string> kFindEvents = {
    meshevent::kFindDianJi,           meshevent::kFindDuoJi,         meshevent::kFindNormalDevice,
    meshevent::kFindNewDevice,        meshevent::kFindInMeshDianJi,  meshevent::kFindInMeshDuoJi,
    meshevent::kNormalConnectSuccess, meshevent::kInviteMeshSuccess, meshevent::kDeviceDisconnect};

class MeshJoin : public MeshFixture {
protected:
    // Tests call this before they first use the service, so that it finds the modules in its
    // store. Elements are joined by commas, and an empty list would give {"Devices":[]}.
    void writeStore(const std::vector<std::string>& elements) {
        std::string json = R"({"Devices":[)";
        for (std::size_t i = 0; i < elements.size(); ++i) json += (i ? "," : "") + elements[i];
        dir().write(WirelessBlueService::kStoreFile, json + "]}");
    }
    // The number is kept in the user defaults under the module's address. 0 means that none was
    // given, so the checks expect numbers from 1 up.
    int displayNumber(const std::string& address) {
        return engine::UserDefault::getInstance()->getIntegerForKey(address, 0);
    }
};

TEST_F(MeshJoin, AnUnprovisionedModuleIsListedOnceWithItsDisplayNumber) {
    net().addModule(meshtest::motor(1));
    net().addModule(meshtest::motor(2));
    net().addModule(meshtest::servo(1));
    EventTrail trail(kFindEvents);
    service()->startScan("", true);
    run(2.5);  // three rounds of reports
    // Three rounds report each module three times, yet each raises its event once: two motors give
    // 2, not 6.
    EXPECT_EQ(trail.count(meshevent::kFindDianJi), 2);
    EXPECT_EQ(trail.count(meshevent::kFindDuoJi), 1);
    const auto motors = service()->getDeviceDianJiVec();
    ASSERT_EQ(motors.size(), 2u);
    EXPECT_EQ(motors[0]->deviceState, 1);
    // The 16 bytes of the UUID are kept as 32 characters of text.
    EXPECT_EQ(motors[0]->uuid, std::string(32, '1'));
    EXPECT_EQ(displayNumber("5C:00:00:00:01:01"), 1);
    EXPECT_EQ(displayNumber("5C:00:00:00:01:02"), 2);
    // Numbers run separately for each kind, so the first servo is 1 again although two motors are
    // numbered already.
    EXPECT_EQ(displayNumber("5C:00:00:00:02:01"), 1);
}

TEST_F(MeshJoin, ReportsOfOtherOrEmptyNamesOrShortUuidsAreDropped) {
    // The trailing space alone makes this another name, so the comparison is exact and does not
    // stop at a common beginning.
    net().addModule(meshtest::motor(1)).faults().advertisedName = "ORLO_XL ";
    net().addModule(meshtest::motor(2)).faults().advertisedName = "pelfin_xl_m";
    // A UUID has to have 16 bytes; 15 is the longest that is too short.
    net().addModule(meshtest::servo(1)).faults().uuidLength = 15;
    net().addModule(meshtest::servo(2)).faults().uuidLength = 0;
    service()->startScan("", true);
    run(0.5);
    EXPECT_TRUE(service()->getDeviceDianJiVec().empty());
    EXPECT_TRUE(service()->getDeviceDuoJiVec().empty());
    EXPECT_TRUE(service()->getScanDevicePool().empty());
}

// A record keeps an address up to its first NUL byte, so a report whose address holds one is
// looked up by that part: reported again and again, the module is still one record in each
// list, not one more record each time.
TEST_F(MeshJoin, AReportedAddressWithANulByteIsOneModule) {
    // A std::string keeps what follows the NUL, so this one has 19 characters while the record
    // keeps 17. Comparing the full text with the record would never match, and each report would
    // add another record.
    const std::string address = std::string("5C:00:00:00:01:01") + '\0' + "x";
    const std::vector<unsigned char> uuid(16, 1);
    for (int i = 0; i < 3; ++i) {
        // Both ways in are used in each round, because a provisioning report and a normal report
        // fill different lists but share the scan pool.
        service()->onLeScan("ORLO_XL", address, -50, uuid.data(), static_cast<int>(uuid.size()), 0, "");
        service()->onNormalScan("ORLO_XL", address, -50);
        service()->onNormalScan("ORLO_XL", address, -50);
    }
    for (const auto& list :
         {service()->getDeviceDianJiVec(), service()->getNormalDeviceVec(), service()->getScanDevicePool()}) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0]->deviceBDAddr, "5C:00:00:00:01:01");
    }
}

TEST_F(MeshJoin, AStoredServoSeenOnlineRaisesItsEventsInOrder) {
    const auto stored = meshtest::servo(1, true, 6);
    // The second argument is the group index written to the store. It comes back in the record's
    // groupIndex below, which shows that the record was filled from the store and not from the
    // report.
    writeStore({meshtest::storedJson(stored, 2)});
    net().addModule(stored);
    EventTrail trail(kFindEvents);
    service()->startScan("", true);
    run(0.3);
    // The whole trail is compared, so an event that is missing, doubled or out of place fails the
    // test.
    EXPECT_EQ(trail.names(),
              (std::vector<std::string>{meshevent::kFindNormalDevice, meshevent::kFindNewDevice,
                                        meshevent::kFindInMeshDuoJi, meshevent::kFindDuoJi}));
    ASSERT_EQ(service()->getInMeshDeviceDuoJiVec().size(), 1u);
    ConnectDeviceInfo* seen = service()->getInMeshDeviceDuoJiVec()[0];
    // In these tests deviceState is 1 for an unprovisioned module, 2 for one that the store knows
    // and 3 for a provisioned one that it does not know.
    EXPECT_EQ(seen->deviceState, 2);
    EXPECT_EQ(seen->groupIndex, 2);  // refreshed from the store
    EXPECT_EQ(service()->getNativeDuoJiVec().size(), 1u);
    EXPECT_EQ(service()->getInMeshAndOnineDuoJiVec().size(), 1u);
    std::vector<ConnectDeviceInfo*> notAdded;
    service()->getNotAddDevice(notAdded);
    EXPECT_TRUE(notAdded.empty());
}

TEST_F(MeshJoin, AProvisionedServoThatIsNotStoredIsForeign) {
    net().addModule(meshtest::servo(1, true, 9));
    EventTrail trail(kFindEvents);
    service()->startScan("", true);
    run(0.3);
    // Compared with a stored servo, kFindNewDevice and kFindInMeshDuoJi are missing. The module
    // still lands in the in-mesh list, but with state 3, and getNotAddDevice returns it.
    EXPECT_EQ(trail.names(), (std::vector<std::string>{meshevent::kFindNormalDevice, meshevent::kFindDuoJi}));
    ASSERT_EQ(service()->getInMeshDeviceDuoJiVec().size(), 1u);
    EXPECT_EQ(service()->getInMeshDeviceDuoJiVec()[0]->deviceState, 3);
    std::vector<ConnectDeviceInfo*> notAdded;
    service()->getNotAddDevice(notAdded);
    EXPECT_EQ(notAdded.size(), 1u);
}

TEST_F(MeshJoin, AScanWithoutClearingListsTheCurrentModuleAtOnce) {
    const auto stored = meshtest::motor(1, true, 5);
    writeStore({meshtest::storedJson(stored)});
    net().addModule(stored);
    // The link comes first, so that the module is already the current one when the scan starts.
    meshtest::MeshFixture::linkTo(stored);
    EventTrail trail(kFindEvents);
    service()->startScan("", false);
    // No frame runs between startScan and this check. The event is therefore raised inside the
    // call and does not depend on a report from the module.
    EXPECT_EQ(trail.names(), std::vector<std::string>{meshevent::kFindDianJi});
    ASSERT_EQ(service()->getInMeshDeviceDianJiVec().size(), 1u);
    EXPECT_EQ(service()->getInMeshDeviceDianJiVec()[0]->deviceState, 2);
}

TEST_F(MeshJoin, AStoredModuleAdvertisingAsUnprovisionedLeavesTheStore) {
    auto module = meshtest::motor(1, true, 5);
    writeStore({meshtest::storedJson(module)});
    module.provisioned = false;  // reset by hand: it advertises as new
    net().addModule(module);
    ASSERT_EQ(service()->getInMeshDeviceVec().size(), 1u);
    engine::RefPtr<ConnectDeviceInfo> old =
        service()->getScanDevicePool().at(0);  // kept, so its address stays its own
    // The report of an unprovisioned module under a stored address undoes the whole membership:
    // the record leaves the list and the file, the stack drops the key of address 5, and a new
    // record without a key takes its place in the pool.
    service()->startScan("", true);
    run(0.3);
    EXPECT_TRUE(service()->getInMeshDeviceVec().empty());
    EXPECT_EQ(dir().read(WirelessBlueService::kStoreFile), R"({"Devices":[]})");
    EXPECT_EQ(callCount("deleteDevKey 5"), 1);
    ASSERT_EQ(service()->getScanDevicePool().size(), 1u);
    ConnectDeviceInfo* fresh = service()->getScanDevicePool()[0];
    EXPECT_NE(fresh, old.get());
    EXPECT_EQ(fresh->deviceState, 1);
    EXPECT_EQ(fresh->devicekey, "");
}

TEST_F(MeshJoin, AFreshMotorJoinsIsStoredSubscribedAndLitOff) {
    net().addModule(meshtest::motor(1));
    EventTrail trail(kFindEvents);
    service()->startScan("", true);
    run(0.3);
    ASSERT_EQ(service()->getDeviceDianJiVec().size(), 1u);
    ConnectDeviceInfo* found = service()->getDeviceDianJiVec()[0];
    service()->connect(found);
    EXPECT_EQ(callCount("connect"), 0);  // on the next frame
    step(1);
    EXPECT_EQ(callCount("connect"), 1);
    run(1.0);
    EXPECT_EQ(trail.count(meshevent::kInviteMeshSuccess), 1);
    EXPECT_EQ(trail.count(meshevent::kDeviceDisconnect), 0);
    ASSERT_EQ(service()->getCurConnectDevice(), found);
    EXPECT_EQ(found->deviceState, 2);
    EXPECT_EQ(found->inviteState, 1);
    EXPECT_FALSE(service()->getIsInviteing());
    EXPECT_EQ(service()->getMeshServiceIndex(), 2);
    ASSERT_EQ(service()->getInMeshDeviceVec().size(), 1u);
    const int unicast = found->dstAddr;
    EXPECT_GT(unicast, 0);
    // A device key of 16 bytes, written as 32 characters. The same text has to be in the store
    // file already, so that the module is still known after a restart of the app.
    EXPECT_EQ(found->devicekey.size(), 32u);
    const std::string file = dir().read(WirelessBlueService::kStoreFile);
    EXPECT_NE(file.find(found->devicekey), std::string::npos);
    // The flag starts as false, so the check also fails if no module is found under the address
    // and the function is never run.
    bool subscribed = false;
    net().withModule(found->deviceBDAddr, [&](sim::SimulatedModule& m) {
        subscribed = m.subscribed(service()->getMotorGroupAddress());
    });
    EXPECT_TRUE(subscribed);
    // The light goes off two seconds after the join, and the finished join leaves the link alone.
    run(12.0);
    const auto actions = net().actionsOf(found->deviceBDAddr);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.back().opcode, 0x23);
    EXPECT_EQ(actions.back().values, std::vector<int>{0});
    EXPECT_EQ(callCount("connect"), 1);
    EXPECT_EQ(service()->getCurConnectDevice(), found);
}

TEST_F(MeshJoin, ARefusedJoinIsTriedAgainAtTenAndTwentySecondsAndEndsAtThirty) {
    // The module can be found and linked, but it refuses to be provisioned, so each attempt gets
    // as far as the connection and no further.
    net().addModule(meshtest::servo(1)).faults().refuseJoin = true;
    EventTrail trail(kFindEvents);
    service()->startScan("", true);
    run(0.3);
    ASSERT_EQ(service()->getDeviceDuoJiVec().size(), 1u);
    service()->connect(service()->getDeviceDuoJiVec()[0]);
    std::vector<double> connects;
    // Stepping one frame at a time gives each connect call the time of its frame. The loop runs to
    // 40 seconds, well past the end at 30, so a fourth attempt would be noticed.
    for (double t = 0; t < 40.0; t += testsupport::kFrameTime) {
        frame();
        while (static_cast<int>(connects.size()) < callCount("connect")) connects.push_back(t);
    }
    ASSERT_EQ(connects.size(), 3u);
    EXPECT_LT(connects[0], 0.05);
    EXPECT_NEAR(connects[1], 10.0, 0.6);
    EXPECT_NEAR(connects[2], 20.0, 0.6);
    EXPECT_EQ(callCount("disconnect"), 2);
    EXPECT_FALSE(service()->getIsInviteing());
    // The end of the last attempt leaves the count at 0. Only resetInviteData brings it to -1, so
    // the two states can be told apart.
    EXPECT_EQ(service()->getInviteTimes(), 0);
    EXPECT_EQ(trail.count(meshevent::kInviteMeshSuccess), 0);
    EXPECT_TRUE(service()->getInMeshDeviceVec().empty());
    // A failed provisioning gives the module no identity and goes no further.
    EXPECT_EQ(service()->getDeviceDuoJiVec()[0]->devicekey, "");
    EXPECT_EQ(service()->getDeviceDuoJiVec()[0]->inviteState, 0);
    EXPECT_EQ(callCount("getCompositionData"), 0);
    service()->resetInviteData();
    EXPECT_EQ(service()->getInviteTimes(), -1);
}

TEST_F(MeshJoin, AModuleThatVanishedIsTriedThreeTimesInSilence) {
    net().addModule(meshtest::motor(1));
    service()->startScan("", true);
    run(0.3);
    ASSERT_EQ(service()->getDeviceDianJiVec().size(), 1u);
    // The module disappears only after it was listed, so connect still gets a valid record but
    // nothing answers at its address.
    net().setVanished("5C:00:00:00:01:01", true);
    service()->connect(service()->getDeviceDianJiVec()[0]);
    // The attempts start at about 0, 10 and 20 seconds and the join ends at 30, so 31 seconds
    // cover all of it.
    run(31.0);
    EXPECT_EQ(callCount("connect"), 3);
    EXPECT_FALSE(service()->getIsInviteing());
}

TEST_F(MeshJoin, DroppingTheCurrentLinkForAJoinRaisesNothing) {
    const auto current = meshtest::motor(1, true, 5);
    net().addModule(current);
    net().addModule(meshtest::servo(1));
    linkTo(current);
    service()->startScan("", true);
    run(0.3);
    ASSERT_EQ(service()->getDeviceDuoJiVec().size(), 1u);
    // The trail starts after the first link and the scan, so it holds only what the join raises.
    // Giving up the old link is part of the join and must not look like a lost connection, as the
    // next test's does.
    EventTrail trail(kFindEvents);
    service()->connect(service()->getDeviceDuoJiVec()[0]);
    run(1.0);
    EXPECT_EQ(trail.count(meshevent::kDeviceDisconnect), 0);
    EXPECT_EQ(trail.count(meshevent::kInviteMeshSuccess), 1);
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, "5C:00:00:00:02:01");
}

TEST_F(MeshJoin, ALostLinkOutsideAJoinIsReportedOnce) {
    const auto module = meshtest::motor(1, true, 5);
    net().addModule(module);
    linkTo(module);
    EventTrail trail(kFindEvents);
    net().setVanished(module.address, true);
    // The loss is noticed while frames run; half a second is also long enough for a second,
    // unwanted report to show up.
    run(0.5);
    EXPECT_EQ(trail.names(), std::vector<std::string>{meshevent::kDeviceDisconnect});
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
}

TEST_F(MeshJoin, APlainLinkNeedsAPendingModuleAndAService) {
    EventTrail trail(kFindEvents);
    service()->inviteDevice();
    // Neither call may take a module as current or bind a model when no connect came before it,
    // even though the stack says that the service was found.
    service()->onMeshProxyServiceFound();  // no pending module
    EXPECT_TRUE(trail.seen.empty());
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(callCount("bindOrloModel"), 0);
}

TEST_F(MeshJoin, TheStackStartingGetsTheKeyOfEveryStoredModule) {
    writeStore({meshtest::storedJson(meshtest::motor(1, true, 5)),
                meshtest::storedJson(meshtest::servo(1, true, 6))});
    // This call is here for its effect: the service has to exist before the stack reports that it
    // is ready.
    service();
    net().reportInitDone();
    run(0.1);
    const auto keys = net().deviceKeys();
    // The keys are filed under the modules' addresses, 5 and 6, each as 16 bytes taken from the
    // store.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.at(5), std::vector<std::uint8_t>(16, 0xA1));
    EXPECT_EQ(keys.at(6), std::vector<std::uint8_t>(16, 0xB1));
    const auto calls = net().calls();
    // The order counts: the configuration client is added before the model is bound.
    EXPECT_EQ(calls.at(0), "addConfigurationClient");
    EXPECT_EQ(calls.at(1), "bindOrloModel");
}

TEST_F(MeshJoin, TheAppsTeardownDisconnectsThenDestroysTheStack) {
    const auto module = meshtest::motor(1, true, 5);
    net().addModule(module);
    linkTo(module);
    // Counted after the link is up, so that exactly the two calls of the teardown are compared, in
    // their order: the link is closed before the stack under it is destroyed.
    const std::size_t before = net().calls().size();
    AppDelegate::replaceHeldDelegate();
    AppDelegate::releaseHeldDelegate();
    const auto calls = net().calls();
    ASSERT_EQ(calls.size(), before + 2);
    EXPECT_EQ(calls[before], "disconnect");
    EXPECT_EQ(calls[before + 1], "meshDestroy");
    EXPECT_EQ(WirelessBlueService::existingInstance(), nullptr);
}

}  // namespace
