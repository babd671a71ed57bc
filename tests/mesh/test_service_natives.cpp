// The natives of the Java mesh stack's class: what they post, and in which order.
#include <gtest/gtest.h>

#include "MeshTestKit.h"
#include "engine/RunQueue.h"
#include "java/JavaThread.h"
#include "java/NativeCall.h"
#include "mesh/BlueMeshManagerJNI.h"
#include "mesh/WirelessBlueToothPlugin.h"

namespace {

using meshtest::EventTrail;
using meshtest::MeshFixture;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kClass = "BlueMeshManager";

// A native does not act at once: it checks its arguments and posts a call to the engine's run
// queue, which the next frame carries out. The tests therefore compare the queue's length before a
// frame and the effects after one.
class MeshNatives : public MeshFixture {
protected:
    std::size_t pending() const { return engine::engineRunQueue().pending(); }
};

TEST_F(MeshNatives, EmptyArraysPostNothing) {
    service();
    // One frame empties the queue of whatever the service posted at its start, so that the count
    // taken next changes only through the natives below.
    step(1);
    const std::size_t before = pending();
    javapart::callNative(kClass, "mOnLeScan", std::string("ORLO_XL"), std::string("5C:00:00:00:01:01"), -50,
                         Bytes{}, 0, Bytes{});
    // Fifteen bytes are one short of a UUID, so this report is dropped before the queue, just like
    // the one with no bytes.
    javapart::callNative(kClass, "mOnLeScan", std::string("ORLO_XL"), std::string("5C:00:00:00:01:01"), -50,
                         Bytes(15, 1), 0, Bytes{});
    javapart::callNative(kClass, "mOnMeshProvStateChanged", true, Bytes{}, static_cast<short>(5));
    javapart::callNative(kClass, "mOnReadData", std::string("x"), Bytes{});
    javapart::callNative(kClass, "mOnMeshAliProvisioningResponse", Bytes{1}, Bytes{2});
    EXPECT_EQ(pending(), before);
    // The same report with 16 bytes is posted. Its hash of three bytes ends at the NUL, so the
    // record keeps only "h".
    javapart::callNative(kClass, "mOnLeScan", std::string("ORLO_XL"), std::string("5C:00:00:00:01:01"), -50,
                         Bytes(16, 1), 0, Bytes{'h', 0, 'x'});
    EXPECT_EQ(pending(), before + 1);
    step(1);
    ASSERT_EQ(service()->getDeviceDianJiVec().size(), 1u);
    EXPECT_EQ(service()->getDeviceDianJiVec()[0]->uri_hash, "h");
    EXPECT_EQ(service()->getDeviceDianJiVec()[0]->rssi, -50);
}

TEST_F(MeshNatives, CallbacksFromTwoJavaThreadsArriveInTheOrderPosted) {
    ConnectDeviceInfo* current = nullptr;
    net().addModule(meshtest::motor(1, true, 5));
    current = linkTo(meshtest::motor(1, true, 5));
    ASSERT_NE(current, nullptr);
    EventTrail trail({meshevent::kGetDeviceVersion, meshevent::kUpdateProgress, meshevent::kSendUpdateState});
    javapart::JavaThread first("first");
    javapart::JavaThread second("second");
    for (int i = 0; i < 20; ++i) {
        javapart::JavaThread& thread = i % 2 ? second : first;
        // Even numbers go to the first thread and odd ones to the second. Waiting for each thread
        // before the next post fixes the order of posting, which the queue then has to keep across
        // threads.
        thread.post([i] {
            javapart::callNative(
                kClass, "mOnReadData", std::string("5C:00:00:00:01:01"),
                Bytes{4, 0x4C, 1, 0, static_cast<std::uint8_t>(i / 10), static_cast<std::uint8_t>(i % 10)});
        });
        thread.waitIdle();
    }
    // These two come last and from different threads, so they have to be entries 20 and 21 of the
    // trail.
    first.post([] { javapart::callNative(kClass, "mProgress", 42.5f); });
    first.waitIdle();
    second.post([] { javapart::callNative(kClass, "mFinalResult", 1); });
    second.waitIdle();
    EXPECT_TRUE(trail.seen.empty());  // nothing before the next frame
    step(1);
    ASSERT_EQ(trail.seen.size(), 22u);
    // The last four bytes are the version. For i = 13 they are 1, 0, 1 and 3, which gives 1000 + 0
    // + 10 + 3 = 1013, so each value tells which post it came from.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(trail.seen[i].values, std::vector<int>{1000 + i});
    EXPECT_FLOAT_EQ(trail.seen[20].real, 42.5f);
    EXPECT_EQ(trail.seen[21].values, std::vector<int>{1});
}

TEST_F(MeshNatives, ShortsArriveSignedOrUnsignedAsEachHandlerTakesThem) {
    ConnectDeviceInfo* current = nullptr;
    net().addModule(meshtest::motor(1, true, 5));
    current = linkTo(meshtest::motor(1, true, 5));
    // 0xC001 is 49153, and 49153 - 65536 = -16383. The record has to hold the signed form, because
    // that is how the address arrives in the callbacks below.
    current->dstAddr = -16383;  // 0xC001 as a short
    EventTrail trail({meshevent::kAddSubState, meshevent::kCheckGroup});
    javapart::callNative(kClass, "onMeshConfigSubscriptionStatusReceivedAndroid", 0,
                         static_cast<short>(-16383), static_cast<short>(-16376));
    javapart::callNative(kClass, "onMeshConfigModelSubscriptionListReceived", 0, static_cast<short>(-16383),
                         std::string("49153;49160"));
    step(1);
    ASSERT_EQ(trail.seen.size(), 2u);
    // The module's address stays signed while the group is turned back to unsigned: -16376 + 65536
    // = 49160, which is 0xC008.
    EXPECT_EQ(trail.seen[0].values, (std::vector<int>{0, -16383, 0xC008}));
    // The groups arrive as text with semicolons between them and are looked up by their unsigned
    // value.
    EXPECT_TRUE(current->checkGroup(49160));
}

TEST_F(MeshNatives, TheBluetoothStateGoesToTheInstalledHandler) {
    service();
    EventTrail trail({meshevent::kBlueToothOff});
    // No module is linked here, so the event is kBlueToothOff and not a disconnection.
    javapart::callNative(kClass, "setBlueState", 0);
    step(1);
    EXPECT_EQ(trail.count(meshevent::kBlueToothOff), 1);
}

TEST_F(MeshNatives, TheStacksSendsCarryShortsAndArrays) {
    net().addModule(meshtest::motor(1, true, 5));
    linkTo(meshtest::motor(1, true, 5));
    service()->addSubscription(5, 5, 0xC001);
    service()->getVendorModelSubscription(0xFFFF);
    // The two sends treat large values differently: 0xC001 reaches Java as 49153, while 0xFFFF
    // goes through a short and arrives as 65535 - 65536 = -1.
    EXPECT_EQ(callCount("addSubscription 5 5 49153"), 1);
    EXPECT_EQ(callCount("getVendorModelSubscription -1"), 1);
}

TEST_F(MeshNatives, SomeAnswersNeedNoJavaCall) {
    // The count has to be the same at the end, which proves that the answers and the plugin's
    // calls below never reach the Java side.
    const std::size_t before = net().calls().size();
    EXPECT_TRUE(service()->initMesh());
    EXPECT_TRUE(service()->isBleEnable());
    engine::RefPtr<WirelessBlueToothPlugin> plugin = WirelessBlueToothPlugin::create();
    EXPECT_FALSE(plugin->checkIsOTAing());
    plugin->setIsMesh(true);
    plugin->disConnect();
    plugin->clearCache();
    EXPECT_EQ(net().calls().size(), before);
}

TEST_F(MeshNatives, WithoutTheMeshStackEveryCallGivesItsFailureValue) {
    // From here on the Java class cannot be found. Calls with a number as their result have to
    // give -1 and those with a bool false.
    java_->blueMeshUtils().unregister();
    EXPECT_FALSE(service()->initBle());
    EXPECT_FALSE(service()->isBlueOn());
    const unsigned char key[16] = {};
    EXPECT_EQ(BlueMeshManagerJNI_init(), -1);
    EXPECT_EQ(BlueMeshManagerJNI_addConfigurationClient(), -1);
    EXPECT_EQ(BlueMeshManagerJNI_getCompositionData("5C", 1), -1);
    EXPECT_EQ(BlueMeshManagerJNI_addDevKey(key, 1), -1);
    EXPECT_EQ(BlueMeshManagerJNI_deleteDevKey(1), -1);
    EXPECT_EQ(BlueMeshManagerJNI_addAppKey("5C", 1), -1);
    EXPECT_EQ(BlueMeshManagerJNI_bindOrloModel(), -1);
    EXPECT_FALSE(BlueMeshManagerJNI_checkIsOTAing());
    // These calls return nothing, so the test can only require that they come back without a crash
    // and that no call reached the simulated stack.
    service()->startScan("", true);
    service()->checkVersion();
    service()->disconnect(true);
    service()->meshDestroy();
    EXPECT_TRUE(net().calls().empty());
}

}  // namespace
