// Life cycle, scanning, connecting, the handshake, disconnection and the helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ServiceTestKit.h"
#include "app/PopMenu.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "link/BlueNameData.h"
#include "link/panels/BluetoothlistScene.h"

using namespace linktest;

namespace {

class Connection : public LinkTest {
protected:
    std::size_t javaCalls(const char* method) { return java().callsTo("BluetoothUtils", method).size(); }
};

}  // namespace

TEST_F(Connection, TheServiceIsOneObjectCreatedOnce) {
    EXPECT_EQ(BlueService::getInstance(), link());
    EXPECT_EQ(BlueService::existingInstance(), link());
    EXPECT_NE(link()->getPlugin(), nullptr);
}

TEST_F(Connection, StartsDisconnectedWithTheResetValues) {
    EXPECT_FALSE(link()->getIsConnected());
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_EQ(link()->getVoltage(), -10);
    EXPECT_EQ(link()->getSwitchNum(), -1);
    EXPECT_EQ(link()->getHandleState(), HandleJoystickOff);
    EXPECT_FLOAT_EQ(link()->getTimeoutHanglling(), 6.0f);
    EXPECT_EQ(link()->getPrevoltage(), 100);
    EXPECT_EQ(link()->getvoltageType(), VoltageDisplayNeverRises);
    EXPECT_EQ(link()->getCurStatusOfBluetooth(), BluetoothStatusInitial);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
    EXPECT_EQ(link()->getSendType(), SendTypeCommands);
    EXPECT_EQ(link()->getRemoveIntSaveSecusss(), -1);
    EXPECT_TRUE(link()->getRegisterSecuss());
}

TEST_F(Connection, EventsAreCreatedInTheirOrder) {
    EXPECT_STREQ(BlueService::eventName(LinkEvent::DeviceSpeedInfo), "deviceSpeedInfo");
    EXPECT_STREQ(BlueService::eventName(LinkEvent::ErrorMessgae), "errorMessgae");
    EXPECT_STREQ(BlueService::eventName(LinkEvent::RequestRegistEnd), "requestRegistEnd");
    EXPECT_STREQ(BlueService::eventName(LinkEvent::Count), "");
}

TEST_F(Connection, HandshakeFrameIsWrittenAtOnce) {
    link()->shakeHandsCallfun(0);
    const auto sent = takeWritten();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(show(sent[0]), "55 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 55 AA");
}

TEST_F(Connection, ConnectAsksTheJavaPartAndWaitsForItsAnswer) {
    EventLog connected("deviceConnected");
    link()->connect("AA:BB");
    const auto calls = java().callsTo("BluetoothUtils", "connect");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].stringArg(0), "AA:BB");
    EXPECT_FALSE(link()->getIsConnected());
    link()->deviceConnected("name", "AA:BB");
    EXPECT_TRUE(link()->getIsConnected());
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_EQ(connected.count(), 1u);
}

TEST_F(Connection, ScanAndStopScanSwitchTheJavaScan) {
    link()->scan();
    link()->stopScan();
    const auto calls = java().callsTo("BluetoothUtils", "scanLeDevice");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].boolArg(0));
    EXPECT_FALSE(calls[1].boolArg(0));
}

TEST_F(Connection, FailedConnectionIsOnlyAnEvent) {
    EventLog failed("deviceConnectedFailed");
    link()->deviceConnectedFailed();
    EXPECT_EQ(failed.count(), 1u);
    EXPECT_FALSE(link()->getIsConnected());
}

TEST_F(Connection, DisconnectAsksOnlyWhileConnected) {
    link()->disconnect();
    EXPECT_EQ(javaCalls("disconnect"), 0u);
    EXPECT_EQ(link()->getCurStatusOfBluetooth(), BluetoothStatusInitial);
    link()->deviceConnected("", "");
    link()->disconnect();
    EXPECT_EQ(javaCalls("disconnect"), 1u);
    EXPECT_EQ(link()->getCurStatusOfBluetooth(), BluetoothStatusDisconnectAsked);
    EXPECT_TRUE(link()->getIsConnected());
}

TEST_F(Connection, BluetoothCloseDropsTheLinkAtOnceWithoutEvents) {
    EventLog all("deviceAllDisconnected");
    shakeHands();
    link()->bluetoothClose();
    EXPECT_EQ(javaCalls("close"), 1u);
    EXPECT_FALSE(link()->getIsConnected());
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_EQ(all.count(), 0u);
}

TEST_F(Connection, ASilentDisconnectionRaisesOnlyTheAllEvent) {
    EventLog announced("deviceDisconnected");
    EventLog all("deviceAllDisconnected");
    link()->setDisconnectState(DisconnectSilent);
    link()->deviceDisconnected();
    EXPECT_EQ(announced.count(), 0u);
    EXPECT_EQ(all.count(), 1u);
    EXPECT_EQ(link()->getDisconnectState(), DisconnectAnnounced);
    link()->deviceDisconnected();
    EXPECT_EQ(announced.count(), 1u);
    EXPECT_EQ(all.count(), 2u);
}

TEST_F(Connection, AnUnknownDisconnectStateSilencesAndStays) {
    EventLog announced("deviceDisconnected");
    link()->setDisconnectState(static_cast<disconnectState>(5));
    link()->deviceDisconnected();
    link()->deviceDisconnected();
    EXPECT_EQ(announced.count(), 0u);
    EXPECT_EQ(link()->getDisconnectState(), 5);
}

TEST_F(Connection, DisconnectionResetsTheLinkButKeepsWhatItMustKeep) {
    shakeHands();
    link()->setReSaveID("AA:BB");
    link()->setReSaveName("Robo");
    link()->setSendType(SendTypeRegistration);
    deliver(make(1, 6, 0, {{6, 0x13}, {7, 0x05}}));
    deliver(make(1, 7, 0, {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}));
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    link()->seteUpdateFirmSendType(UpdateFirmFrames200);
    link()->setHandleState(HandleJoystickOn);
    link()->setVirSumFunc(3);
    link()->setTimeoutHanglling(2.0f);
    link()->setRegisterTable({Sensor{}});
    link()->setFirmwareStruct({firmWare{}});
    link()->foundedDeviceChanged("QVbot&AA:BB&-40");
    link()->deviceDisconnected();

    EXPECT_FALSE(link()->getIsConnected());
    EXPECT_FALSE(link()->getIsShakeHands());
    EXPECT_EQ(link()->getReSaveName(), "");
    EXPECT_EQ(link()->getDeviceSnMessage(), "");
    EXPECT_EQ(link()->getHandleState(), HandleJoystickOff);
    EXPECT_EQ(link()->getVirSumFunc(), 0);
    EXPECT_FLOAT_EQ(link()->getTimeoutHanglling(), 6.0f);
    EXPECT_TRUE(link()->getRegisterTable().empty());
    EXPECT_TRUE(link()->getFirmwareStruct().empty());
    EXPECT_EQ(link()->getSwitchNum(), -1);

    EXPECT_EQ(link()->getReSaveID(), "AA:BB");
    EXPECT_EQ(link()->getSendType(), SendTypeRegistration);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateSensorFirmware);
    EXPECT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames200);
    EXPECT_EQ(link()->getVersionFirmStr(), "2.3.1");
    EXPECT_EQ(link()->getFoundDevices().size(), 1u);
}

TEST_F(Connection, FoundDevicesAreKeptOncePerAddressInTheirPlace) {
    link()->foundedDeviceChanged("QVbot&AA:01&-40");
    link()->foundedDeviceChanged("QVbot&AA:02&-50");
    link()->foundedDeviceChanged("QVbot&AA:01&-70");
    link()->foundedDeviceChanged("Other&AA:02&-10");
    link()->foundedDeviceChanged("QVbot&aa:01&-10");
    EXPECT_EQ(link()->getFoundDevices(),
              (std::vector<std::string>{"QVbot&AA:01&-70", "Other&AA:02&-10", "QVbot&aa:01&-10"}));
}

TEST_F(Connection, FoundDeviceTextsWithoutAnAddressAreIgnored) {
    link()->foundedDeviceChanged("no separator");
    link()->foundedDeviceChanged("");
    link()->foundedDeviceChanged("name&AA:01");
    EXPECT_EQ(link()->getFoundDevices(), (std::vector<std::string>{"name&AA:01"}));
}

TEST_F(Connection, TheTickDropsDevicesNobodyShows) {
    link()->foundedDeviceChanged("QVbot&AA:01&-40");
    advance(1.1f);
    EXPECT_TRUE(link()->getFoundDevices().empty());
}

TEST_F(Connection, SilenceCounterRestartsQuietlyAtItsLimit) {
    EventLog all("deviceAllDisconnected");
    link()->blueUpdate(1.0f);
    EXPECT_FLOAT_EQ(link()->getSilenceSeconds(), 0.0f);
    shakeHands();
    for (int i = 0; i < 5; ++i) link()->blueUpdate(1.0f);
    EXPECT_FLOAT_EQ(link()->getSilenceSeconds(), 5.0f);
    link()->blueUpdate(1.0f);
    EXPECT_FLOAT_EQ(link()->getSilenceSeconds(), 0.0f);
    EXPECT_TRUE(link()->getIsShakeHands());
    EXPECT_EQ(all.count(), 0u);
}

TEST_F(Connection, TheTickRunsEverySecondOnTheScheduler) {
    shakeHands();
    advance(2.05f);
    EXPECT_NEAR(link()->getSilenceSeconds(), 2.0f, 0.05f);
}

TEST_F(Connection, ListSettersKeepACopy) {
    std::vector<Sensor> list(2);
    link()->setRegisterTable(list);
    list.push_back(Sensor{});
    EXPECT_EQ(link()->getRegisterTable().size(), 2u);
    auto copy = link()->getRegisterTable();
    copy.clear();
    EXPECT_EQ(link()->getRegisterTable().size(), 2u);
}

TEST_F(Connection, LinkCheckPassesOnceHandsAreShaken) {
    link()->deviceConnected("", "");
    EXPECT_FALSE(link()->isBlueConnectAndNotice());
    int dialogs = 0;
    for (engine::Node* child : scene()->getChildren()) {
        if (auto* menu = dynamic_cast<PopMenu*>(child)) {
            ++dialogs;
            EXPECT_EQ(menu->getLocalZOrder(), 10000);
            EXPECT_EQ(menu->getKind(), 2);
        }
    }
    EXPECT_EQ(dialogs, 1);
    shakeHands();
    EXPECT_TRUE(link()->isBlueConnectAndNotice());
}

TEST_F(Connection, CustomCallBackRaisesLineDrawMoved) {
    EventLog moved("lineDrawMoved");
    link()->setCustomCallBackfun();
    EXPECT_EQ(moved.count(), 1u);
}

TEST_F(Connection, VoltageChangedPassesTheValue) {
    double seen = 0.0;
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "deviceVoltage", [&](engine::EventCustom* e) { seen = *static_cast<double*>(e->getUserData()); });
    link()->deviceVoltageChanged(11.5);
    EXPECT_DOUBLE_EQ(seen, 11.5);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// ---- Helpers ----

struct SplitCase {
    const char* text;
    const char* separators;
    std::vector<std::string> pieces;
};

class SplitAnySeparator : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAnySeparator, ResumesAfterTheWholeSet) {
    std::vector<std::string> pieces;
    BlueService::split(GetParam().text, GetParam().separators, pieces);
    EXPECT_EQ(pieces, GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitAnySeparator,
                         ::testing::Values(SplitCase{"1.10.2", ".", {"1", "10", "2"}},
                                           SplitCase{"1..2", ".", {"1", "", "2"}},
                                           SplitCase{"3.", ".", {"3", ""}}, SplitCase{"", ".", {""}},
                                           SplitCase{"abc", "", {"abc"}},
                                           SplitCase{"a,bcd;e", ",;", {"a", "cd", ""}},
                                           SplitCase{"a,", ",;", {"a", ""}}));

struct SplitWholeCase {
    std::string text;
    std::vector<std::string> pieces;
};

class SplitWholeSeparator : public ::testing::TestWithParam<SplitWholeCase> {};

TEST_P(SplitWholeSeparator, CutsAtEveryOccurrence) {
    EXPECT_EQ(BlueService::split_s(GetParam().text, "@&"), GetParam().pieces);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitWholeSeparator,
                         ::testing::Values(SplitWholeCase{"a@&b", {"a", "b"}},
                                           SplitWholeCase{"a@&@&b", {"a", "", "b"}}, SplitWholeCase{"", {""}},
                                           SplitWholeCase{"a@&", {"a", ""}},
                                           SplitWholeCase{"a@b&c", {"a@b&c"}}));

TEST_F(Connection, LocalTimeIsTwoDigitsEach) {
    setenv("TZ", "UTC", 1);
    tzset();
    std::tm parts{};
    parts.tm_year = 124;
    parts.tm_mon = 0;
    parts.tm_mday = 2;
    parts.tm_hour = 9;
    parts.tm_min = 5;
    parts.tm_sec = 7;
    const long long seconds = static_cast<long long>(timegm(&parts));
    engine::Clock::setMillisSource([seconds] { return seconds * 1000 + 250; });
    EXPECT_EQ(link()->getTime(), "09:05:07");
    EXPECT_EQ(link()->getTimeHour(), 9);
    EXPECT_EQ(link()->getTimeMin(), 5);
    EXPECT_EQ(link()->getTimeSec(), 7);
}

TEST_F(Connection, UnzipCreatesTheFolderFirst) {
    java().defineAnswer("BluetoothUtils", "unzip", "(Ljava/lang/String;Ljava/lang/String;)V");
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath() + "pack/inner";
    link()->unzip("/tmp/none.zip", folder);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(folder));
    const auto calls = java().callsTo("BluetoothUtils", "unzip");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].stringArg(1), folder);
    EXPECT_TRUE(link()->removeDirectory(engine::FileUtils::getInstance()->getWritablePath() + "pack"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(folder));
}

TEST_F(Connection, PhoneValuesComeFromTheJavaPartUnchanged) {
    java().defineAnswer("SDKCommonUtils", "getLightSensorValue", "()Ljava/lang/String;",
                        javapart::JavaValue("37"));
    java().defineAnswer("HaveNotch", "isHaveNotch", "()Z", javapart::JavaValue(true));
    EXPECT_EQ(link()->lightSend("any"), "37");
    EXPECT_EQ(link()->lightSend(""), "37");
    EXPECT_EQ(link()->getLiuHaiPixel(), 64);
    EXPECT_TRUE(link()->isLocationEnable());
}

TEST_F(Connection, OneTickHandsEveryWaitingDeviceToTheOpenListInArrivalOrder) {
    BluetoothlistScene* list = BluetoothlistScene::create();
    ASSERT_NE(list, nullptr);
    scene()->addChild(list);
    step();
    ASSERT_EQ(BlueNameData::getInstance()->getCurBluetoothlistLayer(), list);
    link()->foundedDeviceChanged("QVbot-A&AA:01&-40");
    link()->foundedDeviceChanged("QVbot-B&AA:02&-50");
    link()->foundedDeviceChanged("QVbot-C&AA:03&-60");
    link()->blueUpdate(1.0f);
    EXPECT_TRUE(link()->getFoundDevices().empty());
    EXPECT_EQ(list->getAddresses(), (std::vector<std::string>{"AA:01", "AA:02", "AA:03"}));
    list->removeFromParent();
}
