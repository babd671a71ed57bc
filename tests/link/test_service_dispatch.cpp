// What the link does with each kind of frame the controller sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "ServiceTestKit.h"
#include "app/PopMenu.h"
#include "link/sensors/SensorTool.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "link/BlueNameData.h"

using namespace linktest;

namespace {

class Dispatch : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        shakeHands();
    }
    void TearDown() override {
        ConfigDataManager::destroyInstance();
        LinkTest::TearDown();
    }
    static Frame modeSwitch(int mode) { return make(1, 5, 0, {{4, mode}}); }
    static Frame error(int code, int b5 = 0, int b6 = 0, int b7 = 0) {
        return make(1, 4, 0, {{4, code}, {5, b5}, {6, b6}, {7, b7}});
    }
    static Frame live(std::map<int, int> bytes) { return make(2, 6, 0, std::move(bytes)); }
    static Sensor record(const std::string& registerId, const std::string& typeText,
                         const std::string& kind) {
        Sensor s;
        s.registerId = registerId;
        s.typeText = typeText;
        s.kind = kind;
        return s;
    }
    int popMenusOnScene() const {
        int count = 0;
        for (engine::Node* child : scene()->getChildren()) {
            if (dynamic_cast<PopMenu*>(child)) ++count;
        }
        return count;
    }
};

}  // namespace

struct VersionCase {
    int low;
    int high;
    const char* text;
};

class VersionRule : public Dispatch, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRule, GivesTheVersionTexts) {
    const VersionCase& c = GetParam();
    deliver(make(1, 6, 0, {{6, c.low}, {7, c.high}, {10, c.low}, {11, c.high}, {14, c.low}, {15, c.high}}));
    EXPECT_EQ(link()->getVersionFirmStr(), c.text);
    EXPECT_EQ(link()->getVersionFirmStrCC(), c.text);
    EXPECT_EQ(link()->getVersionFirmStrVoice(), c.text);
    EXPECT_EQ(link()->getVersionFirmStrBalance(), c.text);
    deliver(make(1, 6, 1, {{6, c.low}, {7, c.high}}));
    EXPECT_EQ(link()->getVersionSoundStr(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, VersionRule,
                         ::testing::Values(VersionCase{0x13, 0x05, "2.3.1"}, VersionCase{0x00, 0x00, "0.0.0"},
                                           VersionCase{0xFF, 0xFF, "127.15.1"},
                                           VersionCase{0x21, 0x02, "1.1.0"}));

TEST_F(Dispatch, VersionsKeepEachPairApart) {
    deliver(make(1, 6, 0, {{6, 0x13}, {7, 0x05}, {10, 0x01}, {11, 0x02}, {14, 0x04}, {15, 0x07}}));
    EXPECT_EQ(link()->getVersionFirmStr(), "2.3.1");
    EXPECT_EQ(link()->getVersionFirmStrVoice(), "1.1.0");
    EXPECT_EQ(link()->getVersionFirmStrBalance(), "3.4.1");
}

TEST_F(Dispatch, VoiceLibraryVersionClearsTheStoredVersionTexts) {
    engine::UserDefault::getInstance()->setStringForKey("versionNum", "9");
    ConfigDataManager::getInstance()->setFirmwarePopMenu(true);
    deliver(make(1, 6, 1, {{6, 0x13}, {7, 0x05}}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("versionNum", "x"), "");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("soundVersion", "x"), "");
    EXPECT_FALSE(ConfigDataManager::getInstance()->getFirmwarePopMenu());
}

struct SerialCase {
    std::array<int, 7> bytes;
    const char* text;
};

class SerialNumber : public Dispatch, public ::testing::WithParamInterface<SerialCase> {};

TEST_P(SerialNumber, IsThirteenDigitsOrError) {
    const auto& b = GetParam().bytes;
    deliver(make(1, 7, 0, {{4, b[0]}, {5, b[1]}, {6, b[2]}, {7, b[3]}, {8, b[4]}, {9, b[5]}, {10, b[6]}}));
    EXPECT_EQ(link()->getDeviceSnMessage(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SerialNumber,
                         ::testing::Values(SerialCase{{1, 2, 3, 4, 5, 6, 7}, "0102030405067"},
                                           SerialCase{{100, 2, 3, 4, 5, 6, 7}, "error"},
                                           SerialCase{{1, 2, 3, 4, 5, 6, 12}, "error"},
                                           SerialCase{{99, 98, 0, 0, 0, 1, 9}, "9998000000019"}));

TEST_F(Dispatch, ALaterSerialNumberChangesNothing) {
    deliver(make(1, 7, 0, {{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}}));
    deliver(make(1, 7, 0, {{4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}, {10, 9}}));
    EXPECT_EQ(link()->getDeviceSnMessage(), "0102030405067");
}

TEST_F(Dispatch, BatteryReadingTakesTheRatioAndRaisesOnRealChanges) {
    EventLog voltage("deviceVoltage");
    std::vector<double> readings;
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "deviceVoltage",
        [&](engine::EventCustom* e) { readings.push_back(*static_cast<double*>(e->getUserData())); });
    deliver(live({{4, 0xC8}, {8, 0x10}, {9, 0x68}}));
    EXPECT_EQ(link()->getVoltage(), 4200);
    EXPECT_DOUBLE_EQ(link()->getVoltageRatio(), 3000.0);
    EXPECT_TRUE(link()->getIsAccordingVoltage());
    deliver(live({{4, 0xC8}, {8, 0x10}, {9, 0x69}}));  // 4201: within one
    EXPECT_EQ(link()->getVoltage(), 4200);
    deliver(live({{4, 0xC8}, {8, 0x7E}}));  // 126 in the one-byte form
    EXPECT_EQ(link()->getVoltage(), 126);
    EXPECT_DOUBLE_EQ(link()->getVoltageRatio(), 30.0);
    EXPECT_EQ(readings, (std::vector<double>{4200.0, 126.0}));
    EXPECT_EQ(voltage.count(), 2u);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(Dispatch, SpeedReportRaisesBothSpeedEventsWithTheFrame) {
    EventLog first("deviceSpeedInfo", 20);
    EventLog second("deviceSpeedInfo1", 20);
    const Frame frame = live({{4, 0xCA}, {6, 77}, {10, 1}});
    deliver(frame);
    EXPECT_EQ(link()->getSpeedInfo(), 77);
    ASSERT_EQ(first.count(), 1u);
    ASSERT_EQ(second.count(), 1u);
    EXPECT_EQ(first.seen[0], bytesOf(frame));
    EXPECT_EQ(second.seen[0], bytesOf(frame));
}

TEST_F(Dispatch, LiveFrameWithWorkStateZeroRunsNoPump) {
    link()->SwitchState(1);
    // Not an idle frame, but the pump must not even see it.
    deliver(live({{4, 0x01}, {10, 0}}));
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
}

TEST_F(Dispatch, LineSensorReadingRaisesSensorSearch) {
    auto& sensors = ConfigDataManager::getInstance()->getSensorVector();
    sensors.push_back(record("5", "0x50", "03"));
    EventLog search("SensorSearch5");
    deliver(live({{4, 5}, {10, 1}, {17, 1}}));
    EXPECT_EQ(search.count(), 1u);
    deliver(live({{4, 6}, {10, 1}, {17, 1}}));
    EXPECT_EQ(search.count(), 1u);
}

TEST_F(Dispatch, WiredSensorReadingUpdatesItsRecord) {
    auto& sensors = ConfigDataManager::getInstance()->getSensorVector();
    sensors.push_back(record("a", "0x33", "00"));
    deliver(live({{4, 0x0A}, {8, 0x10}, {9, 0x68}, {10, 0x03}, {17, 0x02}}));
    const Sensor& s = ConfigDataManager::getInstance()->getSensorVector().at(0);
    EXPECT_EQ(s.workStates, "03");
    EXPECT_EQ(s.uiWorkStates, "03");
    EXPECT_EQ(s.batteryText, "97");
    EXPECT_EQ(s.stateText, "02");
}

TEST_F(Dispatch, ColourSensorReadingReadsBackAsTheDecodedValue) {
    auto& sensors = ConfigDataManager::getInstance()->getSensorVector();
    sensors.push_back(record("3", "0x52", "00"));
    deliver(live({{4, 3}, {5, 0x01}, {6, 0x02}, {7, 57}, {10, 1}, {11, 1}}));
    const Sensor& s = ConfigDataManager::getInstance()->getSensorVector().at(0);
    EXPECT_NEAR(std::strtod(s.valueText.c_str(), nullptr), 258.57, 1e-4);
}

TEST_F(Dispatch, ModeReplyIsRaisedBeforeTheModeIsStored) {
    std::vector<int> seenBefore;
    std::vector<int> reported;
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "modeSwitch", [&](engine::EventCustom* e) {
            seenBefore.push_back(link()->getSwitchNum());
            reported.push_back(*static_cast<unsigned char*>(e->getUserData()));
        });
    deliver(make(1, 5, 1, {{4, 7}}));
    deliver(make(1, 5, 1, {{4, 1}}));
    EXPECT_EQ(seenBefore, (std::vector<int>{-1, 7}));
    EXPECT_EQ(reported, (std::vector<int>{7, 1}));
    EXPECT_EQ(link()->getSwitchNum(), 1);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(Dispatch, UpdateModeReplyChoosesTheDataFrameSize) {
    deliver(make(1, 5, 1, {{4, 2}, {5, 1}}));
    EXPECT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames200);
    deliver(make(1, 5, 1, {{4, 2}, {5, 7}}));
    EXPECT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames200);
    deliver(make(1, 5, 1, {{4, 2}, {5, 0}}));
    EXPECT_EQ(link()->geteUpdateFirmSendType(), UpdateFirmFrames20);
}

TEST_F(Dispatch, ChargingModesSelectTheBatteryDisplay) {
    EventLog charging("chargingModeEvent");
    deliver(make(1, 5, 1, {{4, 6}}));
    EXPECT_EQ(link()->getvoltageType(), VoltageDisplayFollows);
    deliver(make(1, 5, 1, {{4, 13}}));
    EXPECT_EQ(link()->getvoltageType(), VoltageDisplayNeverRises);
    deliver(make(1, 5, 1, {{4, 1}}));
    EXPECT_EQ(charging.count(), 2u);
}

TEST_F(Dispatch, ErrorFrameAlwaysReachesTheScreens) {
    EventLog errors("errorMessgae", 20);
    const Frame frame = error(3);
    deliver(frame);
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.seen[0], bytesOf(frame));
    EXPECT_EQ(link()->getFirmwareRusult(), 3);
}

struct FileQueueCase {
    int code;
    int b5;
    int b6;
    int b7;
    bool emptied;
};

class ErrorDuringFileTransfer : public Dispatch, public ::testing::WithParamInterface<FileQueueCase> {};

TEST_P(ErrorDuringFileTransfer, DropsTheFileQueueUnlessItReportsSuccess) {
    const FileQueueCase& c = GetParam();
    link()->appendFileFrame(Bytes(20, 1));
    link()->setSendType(SendTypeFileTransfer);
    deliver(error(c.code, c.b5, c.b6, c.b7));
    EXPECT_EQ(link()->getFileQueueSize(), c.emptied ? 0u : 1u) << "code " << c.code;
}

INSTANTIATE_TEST_SUITE_P(Codes, ErrorDuringFileTransfer,
                         ::testing::Values(FileQueueCase{4, 0, 0, 0, true}, FileQueueCase{5, 0, 0, 0, false},
                                           FileQueueCase{8, 0xCA, 0, 0, true},
                                           FileQueueCase{8, 0xCA, 1, 0, true},
                                           FileQueueCase{0, 0, 0, 0, true}, FileQueueCase{9, 0, 0, 0, true}));

TEST_F(Dispatch, ErrorOutsideAFileTransferKeepsTheFileQueue) {
    link()->appendFileFrame(Bytes(20, 1));
    deliver(error(4));
    EXPECT_EQ(link()->getFileQueueSize(), 1u);
}

struct OutcomeCase {
    int code;
    int b7;
    int virSum;
    bool registerOk;
    bool removeOk;
    int removeInt;
    bool remainOk;
    int remainInt;
};

class RegistrationOutcome : public Dispatch, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RegistrationOutcome, IsStoredByAction) {
    const OutcomeCase& c = GetParam();
    link()->setVirSumFunc(c.virSum);
    deliver(error(c.code, 0, 0, c.b7));
    EXPECT_EQ(link()->getRegisterSecuss(), c.registerOk);
    EXPECT_EQ(link()->getRemoveSaveSecusss(), c.removeOk);
    EXPECT_EQ(link()->getRemoveIntSaveSecusss(), c.removeInt);
    EXPECT_EQ(link()->getRemainSaveSecusss(), c.remainOk);
    EXPECT_EQ(link()->getRemainIntSaveSecusss(), c.remainInt);
}

INSTANTIATE_TEST_SUITE_P(Frames, RegistrationOutcome,
                         ::testing::Values(OutcomeCase{4, 5, 0, false, true, -1, true, -1},
                                           OutcomeCase{4, 4, 4, true, false, 0, true, -1},
                                           OutcomeCase{4, 4, 3, true, true, -1, false, 0},
                                           OutcomeCase{5, 4, 4, true, true, 1, true, -1},
                                           OutcomeCase{5, 4, 3, true, true, -1, true, 1},
                                           OutcomeCase{5, 5, 0, true, true, -1, true, -1}));

TEST_F(Dispatch, RegistrationSuccessSendsTheFiveVirtualSensors) {
    link()->setRegisterSecuss(false);
    deliver(error(5, 0, 0, 5));
    EXPECT_TRUE(link()->getRegisterSecuss());
    EXPECT_EQ(link()->getSendType(), SendTypeRegistration);
    const auto queued = link()->getCommandQueueFrames();
    ASSERT_EQ(queued.size(), 7u);
    EXPECT_EQ(queued.front(), make(1, 3, 0, {{4, 1}, {5, 5}, {11, 5}}));
    const int registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(queued[i + 1], make(5, 0, 0, {{5, registers[i]}, {17, 1}}));
    EXPECT_EQ(queued.back(), make(1, 3, 1, {{4, 1}, {5, 5}, {11, 5}}));
}

TEST_F(Dispatch, FirmwareSuccessMovesOnToTheNextFile) {
    firmWare a;
    a.id = "1";
    firmWare b;
    b.id = "3";
    link()->setFirmwareStruct({a, b});
    deliver(error(5, 0, 0, 0));
    ASSERT_EQ(link()->getFirmwareStruct().size(), 1u);
    EXPECT_EQ(link()->getFirmwareStruct()[0].id, "3");
}

TEST_F(Dispatch, WrongSocketErrorChangesNoLinkState) {
    link()->SwitchState(1);
    deliver(error(8, 0xCA, 0, 0));
    EXPECT_EQ(link()->getFirmwareRusult(), 8);
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
}

TEST_F(Dispatch, OnlyTheExactWrongSocketErrorShowsThePrompt) {
    struct Case {
        int b5, b6, b7;
        bool prompt;
    };
    for (const Case c : {Case{0xCA, 0, 0, true}, Case{0xCA, 1, 0, false}, Case{0xCA, 0, 1, false},
                         Case{0xCB, 0, 0, false}, Case{0x00, 0, 0, false}}) {
        QVBaseLayer* bar = QVBaseLayer::create(1);
        ASSERT_NE(bar, nullptr);
        scene()->addChild(bar);
        GameSceneManager::getInstance()->setCurBaseLayer(bar);
        deliver(error(8, c.b5, c.b6, c.b7));
        EXPECT_EQ(bar->getIsAlreadyAdd(), c.prompt) << c.b5 << " " << c.b6 << " " << c.b7;
        GameSceneManager::getInstance()->setCurBaseLayer(nullptr);
        bar->removeFromParent();
    }
}

TEST_F(Dispatch, SensorRemovedFrameDropsTheSensorOfItsRegisterByte) {
    std::vector<Sensor>& list = SensorTool::getInstance()->getSensorList();
    for (const char* reg : {"1c", "2a", "3"}) {
        Sensor s = record(reg, "0x50", "00");
        SensorTool::getInstance()->addNewSensor(s);
    }
    ASSERT_EQ(list.size(), 3u);
    // 05 03 00: b4 is the register; the bytes around it name other registers on purpose.
    deliver(make(5, 3, 0, {{4, 0x2a}, {5, 0x1c}, {6, 0x03}}));
    std::vector<std::string> left;
    for (const Sensor& s : list) left.push_back(s.registerId);
    EXPECT_EQ(left, (std::vector<std::string>{"1c", "3"}));
    deliver(make(5, 3, 0, {{4, 0x77}}));
    EXPECT_EQ(list.size(), 2u) << "an unknown register removes nothing";
}

TEST_F(Dispatch, SettingsReportFillsTheConfiguration) {
    auto* config = ConfigDataManager::getInstance();
    engine::UserDefault::getInstance()->setBoolForKey("offline", true);
    deliver(make(1, 4, 1, {{4, 1}, {5, 12}, {6, 13}, {8, 1}, {9, 1}, {10, 0}, {11, 2}}));
    EXPECT_EQ(BlueNameData::getInstance()->getSpeechrecognition(), 2);
    EXPECT_DOUBLE_EQ(link()->getRobotVolumes(), 12.0);
    EXPECT_DOUBLE_EQ(config->getRobotVolume(), 12.0);
    EXPECT_EQ(link()->getStateChiose(), 13);
    EXPECT_EQ(config->getModeType(), 13);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("offline", true));
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("mainPopOffline", true));
    EXPECT_EQ(link()->getOffline(), 1);
    EXPECT_EQ(config->getItemToggle(), 1);
    EXPECT_TRUE(config->getOffline());
    EXPECT_TRUE(config->getSlaveState());
    EXPECT_TRUE(config->getEightColorState());
    EXPECT_EQ(config->getTavoType(), 2);
}

TEST_F(Dispatch, SettingsReportIgnoresValuesOutsideTheirCodes) {
    auto* config = ConfigDataManager::getInstance();
    deliver(make(1, 4, 1, {{4, 0}, {5, 15}, {8, 2}}));
    EXPECT_EQ(BlueNameData::getInstance()->getSpeechrecognition(), 1);
    EXPECT_DOUBLE_EQ(link()->getRobotVolumes(), 15.0);
    EXPECT_EQ(config->getItemToggle(), 0);
    EXPECT_TRUE(config->getOffline());
    deliver(make(1, 4, 1, {{4, 7}, {5, 16}, {8, 9}, {10, 1}}));
    EXPECT_EQ(BlueNameData::getInstance()->getSpeechrecognition(), 1);
    EXPECT_DOUBLE_EQ(link()->getRobotVolumes(), 15.0);
    EXPECT_EQ(config->getItemToggle(), 0);
    EXPECT_TRUE(config->getOffline());
    EXPECT_FALSE(config->getEightColorState());
}

TEST_F(Dispatch, PidReplyStoresTheBalanceParameters) {
    EventLog pid("requestPID", 20);
    const Frame frame = make(3, 0, 2,
                             {{4, 1},
                              {5, 2},
                              {6, 3},
                              {7, 4},
                              {8, 5},
                              {9, 6},
                              {10, 7},
                              {11, 8},
                              {12, 9},
                              {13, 10},
                              {14, 11},
                              {15, 12},
                              {16, 13}});
    deliver(frame);
    auto* config = ConfigDataManager::getInstance();
    EXPECT_EQ(config->getPidAP(), 0x010203);
    EXPECT_EQ(config->getPidSP(), 0x040506);
    EXPECT_EQ(config->getPidAD(), 0x0708);
    EXPECT_EQ(config->getPidSI(), 0x090A);
    EXPECT_EQ(config->getPidAngle(), 0x0B0C);
    EXPECT_EQ(config->getPidSpeed(), 13);
    ASSERT_EQ(pid.count(), 1u);
    EXPECT_EQ(pid.seen[0], bytesOf(frame));
}

TEST_F(Dispatch, CalibrationReplyPassesByteFour) {
    EventLog six("correctionSix", 1);
    deliver(make(6, 0, 1, {{4, 42}}));
    ASSERT_EQ(six.count(), 1u);
    EXPECT_EQ(six.seen[0], Bytes{42});
}

TEST_F(Dispatch, SteeringGearSensorNotesItsRegister) {
    deliver(make(5, 0, 0, {{4, 0x12}, {5, 0x8B}}));
    EXPECT_EQ(ConfigDataManager::getInstance()->getSteeringFGearNum(), 0x12);
}

TEST_F(Dispatch, RegisterStartAndEndFollowTheAction) {
    link()->setRegisterTable({Sensor{}});
    link()->setRegisterCard({Bytes(20, 0)});
    link()->setVirSumFunc(2);
    link()->setIsEndData(true);
    deliver(make(1, 3, 0));
    EXPECT_TRUE(link()->getRegisterTable().empty());
    EXPECT_TRUE(link()->getRegisterCard().empty());
    EXPECT_FALSE(link()->getIsEndData());
    deliver(make(1, 3, 1));
    EXPECT_TRUE(link()->getIsEndData());
}

TEST_F(Dispatch, RegisterFramesRunNoPumpDuringKeepOrRemove) {
    link()->SwitchState(1);
    link()->setVirSumFunc(3);
    link()->setSendType(SendTypeCube);
    link()->setCubeStructVec({cubestr("R", "")});
    // The cube pump would act on a move-done report; a register frame never reaches it.
    deliver(make(1, 3, 1));
    EXPECT_EQ(link()->getCubeStructVec().size(), 1u);
}

// An end of registration with an empty table must not wipe the saved sensors.
TEST_F(Dispatch, RegisterEndWithAnEmptyTableKeepsTheSavedSensors) {
    auto* config = ConfigDataManager::getInstance();
    Sensor saved = Sensor::fromReport(make(5, 0, 0, {{4, 1}, {5, 0x50}}).data());
    config->registerSensor({saved});
    const std::size_t before = config->getConfigSensors().size();
    ASSERT_EQ(before, 1u);
    EventLog ended("requestRegistEnd");
    deliver(make(1, 3, 1));
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_EQ(config->getConfigSensors().size(), before);
}

// ---- Sensor firmware update dispatch ----

TEST_F(Dispatch, SensorUpdateIdleFrameWithAnEmptyQueueDoesNothing) {
    link()->SwitchState(1);
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    EXPECT_TRUE(onIdle().empty());
    EXPECT_EQ(link()->getCommandQueueSize(), 1u);
}

TEST_F(Dispatch, SensorUpdateSendsTheFileQueueOnePerIdleFrame) {
    EventLog left("LeftNumMessage");
    const Frame start = make(1, 3, 0, {{4, 2}, {5, 1}, {6, 7}});
    const Frame data = make(1, 3, 2, {{4, 0x11}});
    const Frame end = make(1, 3, 1, {{4, 2}, {5, 1}, {6, 7}});
    for (const Frame& f : {start, data, end}) link()->appendFileFrame(bytesOf(f));
    link()->setMaxNum(3);
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{start}));
    EXPECT_EQ(left.count(), 0u);
    EXPECT_EQ(onIdle(), (std::vector<Frame>{data}));
    EXPECT_EQ(left.count(), 1u);
    EXPECT_TRUE(link()->getIsPronMove());
    EXPECT_EQ(onIdle(), (std::vector<Frame>{end}));
    EXPECT_FALSE(link()->getIsPronMove());
    EXPECT_TRUE(onIdle().empty());
}

TEST_F(Dispatch, SensorUpdateLastFrameStartsTheProgressTimer) {
    EventLog left("LeftNumMessage");
    link()->appendFileFrame(bytesOf(make(1, 3, 1)));
    link()->setMaxNum(1);
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    onIdle();
    EXPECT_EQ(link()->getICurSersonCount(), 10002);
    EXPECT_EQ(link()->getMaxNum(), 10002);
    advance(0.55f);
    EXPECT_GE(left.count(), 4u);
    EXPECT_LT(link()->getICurSersonCount(), 10002);
    EXPECT_EQ(link()->getICurSersonCount() % 50, 2);
}

TEST_F(Dispatch, SensorUpdateLongFramesGoOutAsTenPieces) {
    java().define("BluetoothUtils", "writeDataToDeviceForResult", "([B)Z",
                  [](const javapart::MethodCall&) { return javapart::JavaValue(true); });
    link()->seteUpdateFirmSendType(UpdateFirmFrames200);
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    const Frame start = make(1, 3, 0, {{4, 2}});
    link()->appendFileFrame(bytesOf(start));
    EXPECT_EQ(onIdle(), (std::vector<Frame>{start}));
    EXPECT_TRUE(link()->getGUJIANGENGXIN());
    Bytes longFrame(200);
    for (std::size_t i = 0; i < longFrame.size(); ++i) longFrame[i] = static_cast<unsigned char>(i);
    link()->appendFileFrame(longFrame);
    link()->appendFileFrame(bytesOf(make(1, 3, 1)));
    EXPECT_TRUE(onIdle().empty());
    EXPECT_EQ(link()->getChunkQueueSize(), 10u);
    EXPECT_EQ(link()->getFileQueueSize(), 1u);
    // While pieces wait, the next idle frame takes nothing more.
    EXPECT_TRUE(onIdle().empty());
    advance(0.5f);
    EXPECT_EQ(link()->getChunkQueueSize(), 0u);
    const auto pieces = java().callsTo("BluetoothUtils", "writeDataToDeviceForResult");
    ASSERT_EQ(pieces.size(), 10u);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        EXPECT_EQ(Bytes(pieces[p].bytesArg(0).begin(), pieces[p].bytesArg(0).begin() + 20),
                  Bytes(longFrame.begin() + p * 20, longFrame.begin() + p * 20 + 20));
    }
}

struct NoteCase {
    int group;
    int command;
    int sub;
    int code;
};

class SensorUpdateNote : public Dispatch, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(SensorUpdateNote, EndsTheUpdateWithADialogAndModeOne) {
    const NoteCase& c = GetParam();
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    deliver(make(c.group, c.command, c.sub, {{4, c.code}}));
    step();
    EXPECT_EQ(popMenusOnScene(), 1);
    EXPECT_EQ(link()->getUpdateAllStateType(), UpdateStateNormal);
    EXPECT_EQ(link()->getCommandQueueFrames(), (std::vector<Frame>{modeSwitch(1)}));
}

INSTANTIATE_TEST_SUITE_P(Replies, SensorUpdateNote,
                         ::testing::Values(NoteCase{1, 3, 5, 0}, NoteCase{1, 3, 5, 2}, NoteCase{1, 3, 5, 7},
                                           NoteCase{1, 4, 0, 0}, NoteCase{1, 4, 0, 9},
                                           NoteCase{1, 4, 0, 200}));

TEST_F(Dispatch, SensorUpdateIgnoresOtherFrames) {
    link()->setUpdateAllStateType(UpdateStateSensorFirmware);
    deliver(make(1, 6, 0, {{6, 0x13}, {7, 0x05}}));
    step();
    EXPECT_EQ(popMenusOnScene(), 0);
    EXPECT_EQ(link()->getVersionFirmStr(), "");
}

// ---- Sensor battery curves ----

struct CurveCase {
    int high;
    int low;
    const char* type;
    int percent;
};

class SensorBattery : public Dispatch, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(SensorBattery, FollowsTheCurveOfItsType) {
    const CurveCase& c = GetParam();
    EXPECT_EQ(link()->getSensorVoltageByType(c.high, c.low, c.type), c.percent)
        << c.high << " " << c.low << " " << c.type;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, SensorBattery,
    ::testing::Values(CurveCase{0x10, 0x68, "0x52", 97}, CurveCase{126, 0, "0x72", 94},
                      CurveCase{0x0F, 0xA0, "0x33", 80}, CurveCase{0x0D, 0x48, "0x33", 2},
                      CurveCase{0x0E, 0x74, "0x33", 29}, CurveCase{0x11, 0x00, "0x33", 100},
                      CurveCase{0x0C, 0x6C, "0x33", 0}, CurveCase{0x00, 0x00, "0x33", 0},
                      CurveCase{0x33, 0x00, "0x72", 100}, CurveCase{0x23, 0x1E, "0x72", 0}));

TEST_F(Dispatch, CurvesNeverRiseAsTheVoltageFalls) {
    int last = 100;
    for (int millivolts = 4300; millivolts >= 3100; millivolts -= 5) {
        const int p = link()->getSenSorVoltage(millivolts, 1000.0);
        EXPECT_LE(p, last) << millivolts;
        last = p;
    }
    EXPECT_EQ(link()->getSenSorVoltage(4200, 0.0), 0);
}
