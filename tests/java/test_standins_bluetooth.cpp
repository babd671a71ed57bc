// BluetoothUtils over a scripted radio and over the simulated controller:
// what reaches the library's natives, from which thread, in which order, and
// what reaches the radio.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "java/standins/SimBluetoothTransport.h"
#include "test_standins_natives.h"

namespace {

using standins_test::callBool;
using standins_test::callText;
using standins_test::callVoid;
using standins_test::JArgs;
using standins_test::nativeEvents;
using standins_test::nativeEventsOf;
using standins_test::nativeNames;
using Bytes = std::vector<std::uint8_t>;

// Calls the static Bluetooth methods as native code would, then checks two records: the events the
// Java side raised and the bytes that reached the radio. Events arrive on a Java thread, so a test
// calls, settles and only then reads; they gather in one shared list that is cleared between
// steps. BluetoothScripted uses a radio whose devices, refusals and deliveries the test sets
// directly. BluetoothSim puts a simulated controller behind the same calls and moves its clock
// with tick.
const char* const kAddress = "AA:BB:CC:DD:EE:01";

// The two 0x01 bytes cancel out in the XOR, so the check byte equals the header. Changing a byte
// means computing it again: with f[2] = 0x05 it would be 0x55 ^ 0x01 ^ 0x05 = 0x51.
Bytes handshakeFrame() {
    Bytes f(20, 0);
    f[0] = 0x55;
    f[1] = 0x01;
    f[2] = 0x01;
    f[18] = 0x55;  // XOR of bytes 0-17
    f[19] = 0xAA;
    return f;
}

// Fills the frame with rising values, so frameOf(0x10) runs from 0x10 to 0x23. A lost, moved or
// swapped byte then breaks the comparison, and frames with different first values differ at every
// position.
Bytes frameOf(std::uint8_t first) {
    Bytes f(20);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(first + i);
    return f;
}

void scan(bool on) { callVoid("BluetoothUtils", "scanLeDevice", "(Z)V", JArgs().flag(on)); }
bool connect(const std::string& address) {
    return callBool("BluetoothUtils", "connect", "(Ljava/lang/String;)Z", JArgs().text(address));
}
void write(const Bytes& bytes) {
    callVoid("BluetoothUtils", "writeDataToDevice", "([B)V", JArgs().bytes(bytes));
}
bool writeForResult(const Bytes& bytes) {
    return callBool("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z", JArgs().bytes(bytes));
}

class BluetoothScripted : public standins_test::StandInTest {
protected:
    void SetUp() override {
        // radio_ is inherited, so the base set-up runs before a device is added to it.
        StandInTest::SetUp();
        radio_->addDevice({"QVbot-01", kAddress, -42});
    }

    // Leaves a live link and an empty event list, so that a test sees only the events of its own
    // steps.
    void connectLink() {
        ASSERT_TRUE(connect(kAddress));
        settle();
        ASSERT_TRUE(java().bluetoothUtils().connected());
        standins_test::clearNativeEvents();
    }
};

TEST_F(BluetoothScripted, ScanReportsNameAddressAndDistanceFromItsOwnJavaThread) {
    scan(true);
    settle();
    auto found = nativeEventsOf("BluetoothUtils.foundedDeviceChanged");
    ASSERT_EQ(found.size(), 1u);
    // The fields are name, address and signal value joined by '&', in that order.
    EXPECT_EQ(found[0].texts, std::vector<std::string>{"QVbot-01&AA:BB:CC:DD:EE:01&-42"});
    // The event stores the thread it was raised on, which must be the Java thread of this class
    // and not the one that called scan.
    EXPECT_EQ(found[0].thread, java().bluetoothUtils().javaThread().id());
    EXPECT_NE(found[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(java().bluetoothUtils().scanning());
}

TEST_F(BluetoothScripted, NoReportAfterTheScanStopped) {
    scan(true);
    scan(false);
    settle();
    // The first device may have been reported between the two scan calls, so the list is emptied
    // before the second device appears; only a report made after the stop can fail the test.
    standins_test::clearNativeEvents();
    radio_->addDevice({"QVbot-02", "AA:BB:CC:DD:EE:02", -50});
    settle();
    EXPECT_TRUE(nativeEventsOf("BluetoothUtils.foundedDeviceChanged").empty());
    EXPECT_TRUE(callBool("BluetoothUtils", "getDiscoverCompleteState", "()Z"));
}

TEST_F(BluetoothScripted, DeviceNameCannotShiftTheFieldsOfTheFoundText) {
    radio_->addDevice({std::string("Bad&Name\x01\x1f"), "AA:BB:CC:DD:EE:09", -70});
    scan(true);
    settle();
    auto found = nativeEventsOf("BluetoothUtils.foundedDeviceChanged");
    ASSERT_EQ(found.size(), 2u);
    // '&' separates the fields, so one inside a name would add a fourth. It becomes '_', and the
    // two control characters are dropped. This device is at index 1 because the fixture's own
    // device is found first.
    EXPECT_EQ(found[1].texts[0], "Bad_Name&AA:BB:CC:DD:EE:09&-70");
}

TEST_F(BluetoothScripted, ConnectReportsConnectedThenAsksForTheHandshake) {
    EXPECT_TRUE(connect(kAddress));
    settle();
    // Compares the whole list, so both the order and the absence of further events are checked.
    EXPECT_EQ(nativeNames(),
              (std::vector<std::string>{"BluetoothUtils.deviceConnected", "BluetoothUtils.shakeHandle"}));
    auto connected = nativeEventsOf("BluetoothUtils.deviceConnected");
    EXPECT_EQ(connected[0].texts, (std::vector<std::string>{"QVbot-01", kAddress}));
    EXPECT_EQ(callText("BluetoothUtils", "getDeviceInfo", "()Ljava/lang/String;"),
              std::string("QVbot-01&") + kAddress);
}

TEST_F(BluetoothScripted, FailedConnectionReportsNothingAndIsKept) {
    EXPECT_TRUE(connect("AA:BB:CC:DD:EE:77"));  // the attempt starts; it fails later
    // Covers the second way to fail: the address is known, but the radio refuses. As with the
    // unknown address, connect returns true because the result comes later.
    radio_->setAcceptConnections(false);
    EXPECT_TRUE(connect(kAddress));
    // An empty address is turned down at once, so it does not appear among the failed attempts
    // below.
    EXPECT_FALSE(connect(""));
    settle();
    EXPECT_TRUE(nativeNames().empty());
    EXPECT_EQ(java().bluetoothUtils().failedConnects(),
              (std::vector<std::string>{"AA:BB:CC:DD:EE:77", kAddress}));
    EXPECT_EQ(callText("BluetoothUtils", "getDeviceInfo", "()Ljava/lang/String;"), "");
}

TEST_F(BluetoothScripted, DeliveriesArriveInOrderEachWithItsOwnBytes) {
    connectLink();
    // The chunks are 20, 2, 0, 20 and 33 bytes long. Each must give one event: the short one is
    // not joined to its neighbour, the empty one is not skipped and the long one is not cut at 20.
    const std::vector<Bytes> stream = {frameOf(0x10), {0x55, 0x01}, {}, frameOf(0x80), Bytes(33, 0xEE)};
    for (const Bytes& chunk : stream) ASSERT_TRUE(radio_->deliver(chunk));
    settle();
    auto received = nativeEventsOf("BluetoothUtils.bytesReceived");
    ASSERT_EQ(received.size(), stream.size());
    for (std::size_t i = 0; i < stream.size(); ++i) {
        EXPECT_EQ(received[i].bytes, stream[i]) << i;
        EXPECT_EQ(received[i].thread, java().bluetoothUtils().javaThread().id());
    }
}

TEST_F(BluetoothScripted, EachWriteReachesTheRadioAsExactlyItsTwentyBytes) {
    connectLink();
    write(frameOf(1));
    EXPECT_TRUE(writeForResult(frameOf(2)));
    write(frameOf(3));
    // Read without settling, so a write has to reach the radio before the call returns, and both
    // kinds of write must keep their common order.
    auto writes = radio_->writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], frameOf(1));
    EXPECT_EQ(writes[1], frameOf(2));
    EXPECT_EQ(writes[2], frameOf(3));
    for (const Bytes& w : writes) EXPECT_EQ(w.size(), 20u);
}

TEST_F(BluetoothScripted, WritesWithoutALinkGoNowhere) {
    write(frameOf(1));
    // Only this variant tells the caller that the bytes went nowhere; the void one drops them
    // silently.
    EXPECT_FALSE(writeForResult(frameOf(2)));
    EXPECT_TRUE(radio_->writes().empty());
}

TEST_F(BluetoothScripted, LinkEndsAreReportedOnceUnlessTheAppClosedIt) {
    connectLink();
    callVoid("BluetoothUtils", "disconnect", "()V");
    settle();
    EXPECT_EQ(nativeNames(), std::vector<std::string>{"BluetoothUtils.deviceDisconnected"});

    standins_test::clearNativeEvents();
    ASSERT_TRUE(connect(kAddress));
    ASSERT_TRUE(radio_->dropLink());
    // The link is already down, so the second drop has no effect and must not lead to a second
    // event.
    EXPECT_FALSE(radio_->dropLink());
    settle();
    // Counts only this kind of event, because the list also holds those of the connect just before
    // it.
    EXPECT_EQ(nativeEventsOf("BluetoothUtils.deviceDisconnected").size(), 1u);

    standins_test::clearNativeEvents();
    ASSERT_TRUE(connect(kAddress));
    settle();
    // Removes the connect events first, so the empty list below shows that close, unlike
    // disconnect, raises nothing.
    standins_test::clearNativeEvents();
    callVoid("BluetoothUtils", "close", "()V");
    EXPECT_FALSE(radio_->deliver(frameOf(5)));
    settle();
    EXPECT_TRUE(nativeNames().empty());
    EXPECT_FALSE(radio_->isConnected());
    EXPECT_FALSE(java().bluetoothUtils().connected());
}

TEST_F(BluetoothScripted, AdapterOffReportsItsStateAndRefusesScanAndConnect) {
    java().bluetoothUtils().setAdapterEnabled(false);
    settle();
    standins_test::clearNativeEvents();
    EXPECT_FALSE(callBool("BluetoothUtils", "isBluetoothEnable", "()Z"));
    scan(true);
    EXPECT_FALSE(connect(kAddress));
    settle();
    // One state event comes from the refused scan and one from the refused connect; the event from
    // switching off was cleared above.
    EXPECT_EQ(nativeNames(), (std::vector<std::string>{"BluetoothUtils.deviceBluetoothState",
                                                       "BluetoothUtils.deviceBluetoothState"}));
    for (auto& e : nativeEvents())
        EXPECT_EQ(e.numbers, std::vector<int>{javapart::BluetoothUtils::kAdapterOff});
    EXPECT_FALSE(radio_->isScanning());
    EXPECT_FALSE(radio_->isConnected());

    standins_test::clearNativeEvents();
    callVoid("BluetoothUtils", "enableBluetooth", "()V");
    settle();
    EXPECT_TRUE(callBool("BluetoothUtils", "isBluetoothEnable", "()Z"));
    ASSERT_EQ(nativeNames(), std::vector<std::string>{"BluetoothUtils.deviceBluetoothState"});
    EXPECT_EQ(nativeEvents()[0].numbers, std::vector<int>{javapart::BluetoothUtils::kAdapterOn});
    scan(true);
    settle();
    EXPECT_EQ(nativeEventsOf("BluetoothUtils.foundedDeviceChanged").size(), 1u);
}

TEST_F(BluetoothScripted, UserCanRefuseToSwitchTheAdapterOn) {
    java().bluetoothUtils().setAdapterEnabled(false);
    // Sets the answer to the request that enableBluetooth makes; when it is refused, the adapter
    // stays off.
    java().bluetoothUtils().setEnableRequestGranted(false);
    callVoid("BluetoothUtils", "enableBluetooth", "()V");
    settle();
    EXPECT_FALSE(callBool("BluetoothUtils", "isBluetoothEnable", "()Z"));
}

TEST_F(BluetoothScripted, AdapterSwitchedOffDropsTheLinkAndEndsTheScan) {
    connectLink();
    scan(true);
    settle();
    standins_test::clearNativeEvents();
    java().bluetoothUtils().setAdapterEnabled(false);
    settle();
    // The lost link is reported before the adapter state, and the ended scan adds no event of its
    // own.
    EXPECT_EQ(nativeNames(), (std::vector<std::string>{"BluetoothUtils.deviceDisconnected",
                                                       "BluetoothUtils.deviceBluetoothState"}));
    EXPECT_FALSE(radio_->isConnected());
    EXPECT_FALSE(radio_->isScanning());
    EXPECT_FALSE(writeForResult(frameOf(1)));
}

TEST_F(BluetoothScripted, ReceivedStateIsAskedFromTheLibrary) {
    standins_test::setReceivedState(2);
    EXPECT_EQ(java().bluetoothUtils().receivedState(), std::optional<int>(2));
    // The value is global and outlives the test, so it is put back for the tests that follow.
    standins_test::setReceivedState(0);
}

// The default radio: the simulated controller, with time moved by hand.
class BluetoothSim : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        standins_test::clearNativeEvents();
        sim::TransportOptions options;
        // Without real time the simulation moves only through tick, so the results do not depend
        // on the speed of the machine.
        options.realTime = false;
        radio_ = std::make_shared<javapart::SimBluetoothTransport>(sim::ControllerConfig{}, options);
        javapart::StandInOptions standIns;
        // The transport is shared with the installed classes, so the test can go on steering the
        // same radio through radio_.
        standIns.transport = radio_;
        // A plain pointer to the installed object, to be used only until TearDown uninstalls it.
        java_ = &javapart::installStandIns(std::move(standIns));
    }
    void TearDown() override { javapart::uninstallStandIns(); }

    void tick(double seconds) {
        // Time moves first, so that whatever the controller sends is queued before settle waits
        // for the Java side to handle it.
        radio_->sim().tick(seconds);
        ASSERT_TRUE(java_->settle());
    }

    void connectAndShakeHands() {
        ASSERT_TRUE(connect(radio_->sim().address()));
        tick(0.1);
        ASSERT_EQ(nativeEventsOf("BluetoothUtils.shakeHandle").size(), 1u);
        // Cleared before the handshake is written, so the controller's answer is the first
        // bytesReceived event a test finds.
        standins_test::clearNativeEvents();
        write(handshakeFrame());
        ASSERT_TRUE(java_->settle());
    }

    std::shared_ptr<javapart::SimBluetoothTransport> radio_;
    javapart::StandIns* java_ = nullptr;
};

TEST_F(BluetoothSim, ScanFindsTheSimulatedController) {
    scan(true);
    tick(0.2);
    auto found = nativeEventsOf("BluetoothUtils.foundedDeviceChanged");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].texts[0], "QVbot-Sim&02:00:00:00:00:01&-60");
}

TEST_F(BluetoothSim, HandshakeIsAnsweredThroughBytesReceived) {
    connectAndShakeHands();
    auto received = nativeEventsOf("BluetoothUtils.bytesReceived");
    ASSERT_FALSE(received.empty());
    const Bytes& answer = received[0].bytes;
    ASSERT_GE(answer.size(), 20u);
    EXPECT_EQ(Bytes(answer.begin(), answer.begin() + 4), (Bytes{0x55, 0x01, 0x01, 0x01}));
    radio_->sim().withController([](sim::SimulatedController& c) {
        EXPECT_TRUE(c.handshaken());
        EXPECT_TRUE(c.rejected().empty());
        ASSERT_EQ(c.received().size(), 1u);
    });
}

TEST_F(BluetoothSim, FramesReachTheControllerWhole) {
    connectAndShakeHands();
    tick(0.06);  // an idle frame releases the next one
    Bytes mode(20, 0);
    mode[0] = 0x55;
    mode[1] = 0x01;
    mode[2] = 0x05;
    mode[3] = 0x00;
    mode[4] = 0x01;
    // The check byte covers bytes 0 to 17: 0x55 ^ 0x01 ^ 0x05 ^ 0x00 ^ 0x01 = 0x50.
    std::uint8_t x = 0;
    for (int i = 0; i < 18; ++i) x ^= mode[i];
    mode[18] = x;
    mode[19] = 0xAA;
    EXPECT_TRUE(writeForResult(mode));
    ASSERT_TRUE(java_->settle());
    radio_->sim().withController([&](sim::SimulatedController& c) {
        EXPECT_TRUE(c.rejected().empty());
        // The handshake is the first of the two frames, so the mode frame arrived once and
        // unbroken.
        ASSERT_EQ(c.received().size(), 2u);
        EXPECT_EQ(c.receivedOf(0x01, 0x05, 0x00).size(), 1u);
    });
}

TEST_F(BluetoothSim, IdleFramesFlowWhileConnected) {
    connectAndShakeHands();
    // The helper clears before it writes the handshake, so the answer is still in the list and is
    // removed here.
    standins_test::clearNativeEvents();
    tick(0.2);
    int idle = 0;
    for (auto& e : nativeEventsOf("BluetoothUtils.bytesReceived")) {
        // One delivery may hold several frames, so it is read in steps of 20 bytes. A shorter tail
        // is left out: 45 bytes give frames at 0 and 20.
        for (std::size_t at = 0; at + 20 <= e.bytes.size(); at += 20) {
            if (e.bytes[at] == 0x55 && e.bytes[at + 1] == 0x01 && e.bytes[at + 2] == 0x02) ++idle;
        }
    }
    // Only a lower bound is checked, so the test does not depend on where the 0.2 seconds fall
    // within the sending interval.
    EXPECT_GE(idle, 3);
}

TEST_F(BluetoothSim, ControllerDroppingTheLinkIsReported) {
    connectAndShakeHands();
    radio_->sim().withController([](sim::SimulatedController& c) { EXPECT_TRUE(c.dropLink()); });
    ASSERT_TRUE(java_->settle());
    EXPECT_EQ(nativeEventsOf("BluetoothUtils.deviceDisconnected").size(), 1u);
    EXPECT_FALSE(java_->bluetoothUtils().connected());
}

TEST_F(BluetoothSim, RefusedConnectionIsKeptAndNotReported) {
    radio_->sim().setAcceptConnections(false);
    EXPECT_TRUE(connect(radio_->sim().address()));
    tick(0.1);
    EXPECT_TRUE(nativeNames().empty());
    // The refusal shows only in this list, since connect returned true and no event was raised.
    EXPECT_EQ(java_->bluetoothUtils().failedConnects(), std::vector<std::string>{radio_->sim().address()});
}

TEST(BluetoothDefault, InstallWithoutARadioUsesTheSimulatedController) {
    testsupport::TempDir dir;
    auto& java = javapart::installStandIns();
    // The cast gives null for any other kind of radio, which the assertion catches before radio is
    // used.
    auto* radio = dynamic_cast<javapart::SimBluetoothTransport*>(&java.bluetoothUtils().transport());
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->sim().name(), "QVbot-Sim");
    EXPECT_TRUE(java.bluetoothUtils().adapterEnabled());
    // No fixture cleans up for this test, so the installed classes are removed here.
    javapart::uninstallStandIns();
}

}  // namespace
