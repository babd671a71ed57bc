// The Bluetooth and game-pad entry points as the Java part calls them, from its own threads.
#include <gtest/gtest.h>

#include <cstdint>

#include "ServiceTestKit.h"
#include "engine/RunQueue.h"
#include "java/JavaThread.h"
#include "java/NativeCall.h"

using namespace linktest;

namespace {

// Tests make their calls on thread_ and then read the service from the test's own thread, before
// and after step(), to tell a posted call from one that acts at once.
class Natives : public LinkTest {
protected:
    // Runs `fn` on a Java thread and waits for it there; the engine has not stepped since.
    template <typename Fn>
    void onJavaThread(Fn fn) {
        // Lambdas may capture the test's locals by reference, because waitIdle() returns after the
        // posted call has run.
        thread_.post(fn);
        thread_.waitIdle();
    }
    static std::vector<std::uint8_t> wire(const Frame& f) {
        return std::vector<std::uint8_t>(f.begin(), f.end());
    }

    javapart::JavaThread thread_{"BluetoothCallbacks"};
};

}  // namespace

// The lookup goes by class and method name as text, so the odd spellings here are part of the
// contract: changing one asks for a different entry point.
TEST_F(Natives, EveryEntryPointIsExportedUnderItsJavaName) {
    for (const char* method :
         {"foundedDeviceChanged", "deviceConnected", "bytesReceived", "deviceDisconnected", "shakeHandle",
          "deviceBluetoothState", "getRecivedState"}) {
        EXPECT_TRUE(javapart::hasNative("BluetoothUtils", method)) << method;
    }
    for (const char* method :
         {"gamePadkeyDown", "gamePadMotionEventMove", "setJoystickMode", "resetJoystickMode"}) {
        EXPECT_TRUE(javapart::hasNative("AppActivity", method)) << method;
    }
}

TEST_F(Natives, PostedCallsWaitForTheEngineThreadAndArriveInOrder) {
    EventLog markers("correctionSix", 1);
    const Frame a = marker(1);
    const Frame b = marker(2);
    const Frame c = marker(3);
    // Frame a is split 7 + 13 bytes over two calls, and an empty array sits between b and c. Three
    // events with data 1, 2 and 3 show that the halves were joined and the empty call left the
    // order alone.
    onJavaThread([&] {
        javapart::callNative("BluetoothUtils", "bytesReceived",
                             std::vector<std::uint8_t>(a.begin(), a.begin() + 7));
        javapart::callNative("BluetoothUtils", "bytesReceived",
                             std::vector<std::uint8_t>(a.begin() + 7, a.end()));
        javapart::callNative("BluetoothUtils", "bytesReceived", wire(b));
        javapart::callNative("BluetoothUtils", "bytesReceived", std::vector<std::uint8_t>{});
        javapart::callNative("BluetoothUtils", "bytesReceived", wire(c));
    });
    // No step() has run yet, so a count above zero here would mean the native handled the bytes on
    // the Java thread.
    EXPECT_EQ(markers.count(), 0u);
    EXPECT_FALSE(link()->getIsShakeHands());
    step();
    ASSERT_EQ(markers.count(), 3u);
    EXPECT_EQ(markers.seen[0], Bytes{1});
    EXPECT_EQ(markers.seen[1], Bytes{2});
    EXPECT_EQ(markers.seen[2], Bytes{3});
}

TEST_F(Natives, TheByteArrayIsCopiedBeforeTheNativeReturns) {
    EventLog markers("correctionSix", 1);
    // wire() makes a temporary that dies inside the lambda, before step() runs the posted call, so
    // the native cannot just keep a pointer to it.
    onJavaThread([&] { javapart::callNative("BluetoothUtils", "bytesReceived", wire(marker(9))); });
    // The Java array is gone by now; the posted copy still holds the frame.
    EXPECT_EQ(java().pinnedBuffers(), 0u);
    step();
    EXPECT_EQ(markers.count(), 1u);
}

TEST_F(Natives, ConnectionCallbacksReachTheService) {
    EventLog connected("deviceConnected");
    EventLog all("deviceAllDisconnected");
    onJavaThread([] {
        javapart::callNative("BluetoothUtils", "foundedDeviceChanged", std::string("QVbot&AA:01&-40"));
        javapart::callNative("BluetoothUtils", "deviceConnected", std::string("QVbot"), std::string("AA:01"));
        javapart::callNative("BluetoothUtils", "shakeHandle");
        javapart::callNative("BluetoothUtils", "deviceBluetoothState", 12);
    });
    // None of the four calls has touched the service yet. One step() then runs them together, and
    // they leave one connection event and one written frame in all.
    EXPECT_FALSE(link()->getIsConnected());
    step();
    EXPECT_EQ(link()->getFoundDevices(), (std::vector<std::string>{"QVbot&AA:01&-40"}));
    EXPECT_TRUE(link()->getIsConnected());
    EXPECT_EQ(connected.count(), 1u);
    const auto sent = takeWritten();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], make(1, 1, 0));
    onJavaThread([] { javapart::callNative("BluetoothUtils", "deviceDisconnected"); });
    step();
    EXPECT_FALSE(link()->getIsConnected());
    EXPECT_EQ(all.count(), 1u);
}

TEST_F(Natives, JoystickModeChangesActAtOnce) {
    onJavaThread([] { javapart::callNative("AppActivity", "setJoystickMode"); });
    EXPECT_EQ(engine::engineRunQueue().pending(), 0u);
    EXPECT_EQ(link()->getHandleState(), HandleJoystickOn);
    onJavaThread([] { javapart::callNative("AppActivity", "resetJoystickMode"); });
    EXPECT_EQ(link()->getHandleState(), HandleJoystickOff);
}

TEST_F(Natives, AJoystickModeSwitchBeforeTheServiceExistsIsKept) {
    BlueService::destroyInstance();
    ASSERT_EQ(BlueService::existingInstance(), nullptr);
    // With no service to hold it, the request has to be kept elsewhere and applied when
    // getInstance() makes one.
    onJavaThread([] { javapart::callNative("AppActivity", "setJoystickMode"); });
    EXPECT_EQ(BlueService::existingInstance(), nullptr) << "the native makes no service on a Java thread";
    EXPECT_EQ(BlueService::getInstance()->getHandleState(), HandleJoystickOn);

    // The same in the other direction: the later reset must replace the kept On, or the new
    // service would start with it.
    BlueService::destroyInstance();
    onJavaThread([] { javapart::callNative("AppActivity", "resetJoystickMode"); });
    EXPECT_EQ(BlueService::getInstance()->getHandleState(), HandleJoystickOff);
}

TEST_F(Natives, ReceivedStateIsReadAtOnce) {
    link()->setByteReceivedState(2);
    int state = -1;
    onJavaThread([&] { state = javapart::callNative<int>("BluetoothUtils", "getRecivedState"); });
    EXPECT_EQ(state, 2);
    EXPECT_EQ(engine::engineRunQueue().pending(), 0u);
}

TEST_F(Natives, AStickEventOutsideJoystickModeStopsAndAsksForIt) {
    // The stop and the mode switch are queued only after the handshake, so without this the queue
    // would stay empty.
    shakeHands();
    onJavaThread([] { javapart::callNative("AppActivity", "gamePadMotionEventMove", 10, 250); });
    step();
    // The stop centres both channels; the stick's own values are dropped.
    EXPECT_EQ(
        link()->getCommandQueueFrames(),
        (std::vector<Frame>{make(2, 2, 0, {{4, 0x80}, {5, 0x80}, {6, 0x80}}), make(1, 5, 0, {{4, 7}})}));
}

TEST_F(Natives, AStickEventInJoystickModeDrivesTheRobot) {
    shakeHands();
    // The controller's report of mode 7 puts the service in joystick mode; the previous test has
    // the service ask for the same value with 1, 5, 0.
    deliver(make(1, 5, 1, {{4, 7}}));
    onJavaThread([] {
        javapart::callNative("AppActivity", "gamePadMotionEventMove", 10, 250);
        javapart::callNative("AppActivity", "gamePadMotionEventMove", 20, 240);
        javapart::callNative("AppActivity", "gamePadkeyDown");
    });
    step();
    // Two stick events leave one frame, since 20, 240 replaces the waiting 10, 250, and the key
    // press adds none.
    EXPECT_EQ(link()->getCommandQueueFrames(), (std::vector<Frame>{make(2, 2, 0, {{4, 20}, {6, 240}})}));
}
