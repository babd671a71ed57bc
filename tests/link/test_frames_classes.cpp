// Every frame class builds its exact bytes, records its type and sends a
// checked frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "link/commands/QVAngleFinishCommand.h"
#include "link/commands/QVCailbrationMessageCommand.h"
#include "link/commands/QVCardUpdateCommand.h"
#include "link/commands/QVCardWorkingCommand.h"
#include "link/commands/QVConnectCommand.h"
#include "link/commands/QVEndDataCommand.h"
#include "link/commands/QVFileDataCommand.h"
#include "link/commands/QVFireVolumeCommand.h"
#include "link/commands/QVGesturesCommand.h"
#include "link/commands/QVGetPIDCommand.h"
#include "link/commands/QVMesseageResultCommand.h"
#include "link/commands/QVMotorCubeCommand.h"
#include "link/commands/QVNewSensorsCommand.h"
#include "link/commands/QVNullCommand.h"
#include "link/commands/QVOutRunCardCommand.h"
#include "link/commands/QVProgrommerCommand.h"
#include "link/commands/QVRegisterCommand.h"
#include "link/commands/QVResponceCailbrationCommand.h"
#include "link/commands/QVResponceQueryCommand.h"
#include "link/commands/QVResponsePIDCommand.h"
#include "link/commands/QVRockerCommand.h"
#include "link/commands/QVSavePIDCommand.h"
#include "link/commands/QVSendChoiceCommand.h"
#include "link/commands/QVSendregisty.h"
#include "link/commands/QVSensorStateCommand.h"
#include "link/commands/QVSensorStateRequestCommand.h"
#include "link/commands/QVSetAngleDCommand.h"
#include "link/commands/QVSetAnglePCommand.h"
#include "link/commands/QVSetEightColorCommand.h"
#include "link/commands/QVSetHeartAngleCommand.h"
#include "link/commands/QVSetSlaveCommand.h"
#include "link/commands/QVSetSpeedCommand.h"
#include "link/commands/QVSetSpeedICommand.h"
#include "link/commands/QVSetSpeedPCommand.h"
#include "link/commands/QVStartDataCommand.h"
#include "link/commands/QVSteeringGearStateCommand.h"
#include "link/commands/QVSyestemControlCommand.h"
#include "link/commands/QVTemplateCardUpdateCommand.h"
#include "link/commands/QVUpdateQueryCommand.h"
#include "link/commands/QVValueSwitchCommand.h"
#include "link/commands/QVVirtualSensorCommand.h"
#include "link/commands/QVVolumeCommand.h"
#include "link/commands/QvResumSwitchCommand.h"
#include "link/test_frames_bytes.h"

namespace {

using frametest::bufferOf;
using frametest::Bytes;
using frametest::hex;
using frametest::show;

struct FrameCase {
    const char* name;
    std::function<QVCommand*()> build;
    QVCommandType type;
    const char* buffer;  // as built: byte 18 is 0
};

template <typename T, typename... Args>
std::function<QVCommand*()> make(Args... args) {
    return [=] { return new T(args...); };
}

// Values are chosen so that each argument lands in a byte of its own and
// values above 255 show that a one-byte field keeps the low 8 bits.
const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases = {
        {"StartData", make<QVStartDataCommand>(1, 2, 7, 1, 300), eStateStartCommand,
         "55 01 03 00 01 02 07 01 00 00 01 2C 00 00 00 00 00 00 00 AA"},
        {"StartDataBigCount", make<QVStartDataCommand>(2, 1, 202, 0, 0x01020304), eStateStartCommand,
         "55 01 03 00 02 01 CA 00 01 02 03 04 00 00 00 00 00 00 00 AA"},
        {"StartDataNegativeCount", make<QVStartDataCommand>(1, 5, 0, 0, -1), eStateStartCommand,
         "55 01 03 00 01 05 00 00 FF FF FF FF 00 00 00 00 00 00 00 AA"},
        {"EndData", make<QVEndDataCommand>(1, 2, 7, 1, 300), eStateEndCommand,
         "55 01 03 01 01 02 07 01 00 00 01 2C 00 00 00 00 00 00 00 AA"},
        {"EndDataLast", make<QVEndDataCommand>(1, 2, 7, 1, 300, true), eStateEndCommand,
         "55 01 03 01 01 02 07 01 00 00 01 2C 01 00 00 00 00 00 00 AA"},
        {"EndDataNotLast", make<QVEndDataCommand>(1, 2, 7, 1, 300, false), eStateEndCommand,
         "55 01 03 01 01 02 07 01 00 00 01 2C 00 00 00 00 00 00 00 AA"},
        {"FileData", make<QVFileDataCommand>(), eStateFileDataCommand,
         "55 01 03 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"UpdateQuery4", make<QVUpdateQueryCommand>(1, 2, 3, 0x0A0B0C0D), eStateUpdateQueryCommand,
         "55 01 03 04 01 02 03 0A 0B 0C 0D 00 00 00 00 00 00 00 00 AA"},
        {"UpdateQuery5", make<QVUpdateQueryCommand>(1, 2, 3, 0x0A0B0C0D, 5), eStateUpdateQueryCommand,
         "55 01 03 04 01 02 03 0A 0B 0C 0D 05 00 00 00 00 00 00 00 AA"},
        {"UpdateQuery6", make<QVUpdateQueryCommand>(1, 202, 0, 3, 5, 1), eStateUpdateQueryCommand,
         "55 01 03 04 01 CA 00 00 00 03 05 01 00 00 00 00 00 00 00 AA"},
        {"ResponceQuery", make<QVResponceQueryCommand>(3), eStateResponceQueryCommand,
         "55 01 03 05 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Connect", make<QVConnectCommand>(), eStateConnectCommand,
         "55 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Null", make<QVNullCommand>(), eStateNullCommand,
         "55 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Progrommer", make<QVProgrommerCommand>(12), eStateProgrommerCommand,
         "55 01 05 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"ProgrommerLowByte", make<QVProgrommerCommand>(0x10D), eStateProgrommerCommand,
         "55 01 05 00 0D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"ResumSwitch", make<QvResumSwitchCommand>(2), eStateResumSwitchCommand,
         "55 01 05 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"VirtualSensor", make<QVVirtualSensorCommand>(0x94), eStateVirtualSensorCommand,
         "55 05 00 00 00 94 00 00 00 00 00 00 00 00 00 00 00 01 00 AA"},
        {"Rocker2", make<QVRockerCommand>(128, 200), eStateRockerCommand,
         "55 02 02 00 80 00 C8 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Rocker3", make<QVRockerCommand>(140, 90, 77), eStateRockerCommand,
         "55 02 02 00 8C 00 5A 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Rocker8", make<QVRockerCommand>(1, 2, 3, 4, 5, 6, 7, 8), eStateRockerCommand,
         "55 02 02 00 01 00 02 00 00 80 80 03 04 05 06 07 08 00 00 AA"},
        {"Rocker10", make<QVRockerCommand>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), eStateRockerCommand,
         "55 02 02 00 01 00 02 00 00 03 04 05 06 07 08 09 0A 00 00 AA"},
        {"FireVolume", make<QVFireVolumeCommand>(9), eStateFireVolumeCommand,
         "55 02 02 02 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"MotorCube", make<QVMotorCubeCommand>(1, 255, 270), eStateMotorCubeCommand,
         "55 02 02 04 01 FF 01 0E 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"AngleFinish", make<QVAngleFinishCommand>(), eStateAngleFinishCommand,
         "55 02 02 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Volume", make<QVVolumeCommand>(15), eStateVolumeCommand,
         "55 02 03 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"OutRunCard", make<QVOutRunCardCommand>(0x1234), eStateOutRunCardCommand,
         "55 02 03 02 34 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"ValueSwitch", make<QVValueSwitchCommand>(1), eStateValueSwitchCommand,
         "55 02 04 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"Gestures", make<QVGesturesCommand>(2), eStateGesturesCommand,
         "55 02 04 01 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetEightColor", make<QVSetEightColorCommand>(3), eStateUnknownCommand,
         "55 02 04 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SendChoice", make<QVSendChoiceCommand>(4), eStateSendChoiceCommand,
         "55 02 05 01 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SyestemControl", make<QVSyestemControlCommand>(-1), eStateSyestemControlCommand,
         "55 02 05 02 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SensorState", make<QVSensorStateCommand>(0xC8, 0x11, 0x22), eStateSensorStateCommand,
         "55 02 06 00 C8 00 00 00 11 22 00 00 00 00 00 00 00 00 00 AA"},
        {"SensorStateRequest", make<QVSensorStateRequestCommand>(7, 8, 9), eStateSensorStateRequestCommand,
         "55 02 06 01 07 08 00 09 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SteeringGear", make<QVSteeringGearStateCommand>(3, 50, 90.5f), eStateSteeringGearStateCommand,
         "55 02 06 03 01 03 32 00 5A 32 00 00 00 00 00 00 00 00 00 AA"},
        {"Sendregisty", make<QVSendregisty>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), eStateSendregistyCommand,
         "55 05 00 00 01 02 03 00 00 00 00 04 05 06 07 08 09 0A 00 AA"},
        {"Register", make<QVRegisterCommand>(), eStateRegisterCommand,
         "55 05 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"NewSensors", make<QVNewSensorsCommand>(), eStateNewSensorsCommand,
         "55 05 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"CailbrationMessage", make<QVCailbrationMessageCommand>(1, 6), eStateCailbrationMessageCommand,
         "55 06 00 00 01 06 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"ResponceCailbration", make<QVResponceCailbrationCommand>(5), eStateResponceCailbrationCommand,
         "55 06 00 01 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"MesseageResult", make<QVMesseageResultCommand>(1, 2, 3, 4, 5, 6, 7, 0x1FF),
         eStateMesseageResultCommand, "55 08 02 00 01 02 03 04 05 06 07 FF 00 00 00 00 00 00 00 AA"},
        {"CardUpdate", make<QVCardUpdateCommand>(), eStateCardUpdateCommand,
         "55 02 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"CardWorking", make<QVCardWorkingCommand>(), eStateCardWorkingCommand,
         "55 02 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"TemplateCardUpdate", make<QVTemplateCardUpdateCommand>(), eStateTemplateCardUpdateCommand,
         "55 02 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"GetPID", make<QVGetPIDCommand>(), eStateGetPIDCommand,
         "55 03 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"ResponsePID", make<QVResponsePIDCommand>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), eStateResponsePIDCommand,
         "55 03 00 02 01 02 03 04 05 06 07 08 09 0A 00 00 00 00 00 AA"},
        {"SetAngleP", make<QVSetAnglePCommand>(0x01, 0x86, 0xA0), eStateSetAnglePCommand,
         "55 03 00 03 01 86 A0 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetAngleD", make<QVSetAngleDCommand>(4, 5, 6), eStateSetAngleDCommand,
         "55 03 00 04 04 05 06 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetSpeedP", make<QVSetSpeedPCommand>(7, 8, 9), eStateSetSpeedPCommand,
         "55 03 00 05 07 08 09 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetSpeedI", make<QVSetSpeedICommand>(10, 11, 12), eStateSetSpeedICommand,
         "55 03 00 06 0A 0B 0C 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SavePID", make<QVSavePIDCommand>(2), eStateSavePIDCommand,
         "55 03 00 07 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        // The balance-angle screen passes (0, v >> 8, v) with v = 27000.
        {"SetHeartAngle", make<QVSetHeartAngleCommand>(0, 27000 >> 8, 27000), eStateSetHeartAngleCommand,
         "55 03 00 09 00 69 78 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetSpeed", make<QVSetSpeedCommand>(13, 14, 15), eStateSetSpeedCommand,
         "55 03 00 0A 0D 0E 0F 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
        {"SetSlave", make<QVSetSlaveCommand>(5), eStateUnknownCommand,
         "55 03 03 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 AA"},
    };
    return cases;
}

TEST(FrameClasses, BuildTheirExactBytesAndType) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QVCommand> command(c.build());
        EXPECT_EQ(show(bufferOf(*command)), show(hex(c.buffer)));
        EXPECT_EQ(command->getCurMessage(), c.type);
    }
}

TEST(FrameClasses, SendTheirBytesWithChecksumAndEndByte) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QVCommand> command(c.build());
        Bytes expected = hex(c.buffer);
        expected[18] = frametest::xorOf(expected);
        std::unique_ptr<unsigned char[]> sent(command->toByteArray());
        Bytes got{};
        std::copy(sent.get(), sent.get() + 20, got.begin());
        EXPECT_EQ(show(got), show(expected));
        EXPECT_EQ(got[19], 0xAA);
        EXPECT_TRUE(QVCommand::isAcceptedFrame(got.data(), got.size()));
        EXPECT_EQ(command->getMESSY()[18], 0) << "the stored buffer keeps 0 in byte 18";
    }
}

TEST(FrameClasses, MotorCubeStepChecksum) {
    QVMotorCubeCommand step(1, 255, 270);
    EXPECT_EQ(step.toFrame()[18], 0xA0);
}

struct RockerCase {
    int value;
    unsigned char byte5;
    unsigned char byte6;
};

TEST(FrameRocker, SecondValueByRange) {
    const RockerCase cases[] = {
        {0, 0x00, 0x00},     {128, 0x00, 0x80},   {255, 0x00, 0xFF},   {256, 0x01, 0x00}, {300, 0x01, 0x2C},
        {65535, 0xFF, 0xFF}, {65536, 0x00, 0x00}, {70000, 0x00, 0x00}, {-1, 0x00, 0xFF},  {-200, 0x00, 0x38},
    };
    for (const RockerCase& c : cases) {
        SCOPED_TRACE(c.value);
        QVRockerCommand drive(10, c.value);
        const unsigned char* b = drive.getMESSY();
        EXPECT_EQ(b[4], 0x0A);
        EXPECT_EQ(b[5], c.byte5);
        EXPECT_EQ(b[6], c.byte6);
        for (int i = 7; i < 19; ++i) EXPECT_EQ(b[i], 0) << i;
    }
}

TEST(FrameVolume, OutOfRangeSendsZeroButKeepsTheValue) {
    const struct {
        int volume;
        unsigned char sent;
    } cases[] = {{0, 0}, {7, 7}, {15, 15}, {16, 0}, {-1, 0}, {255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        QVVolumeCommand command(c.volume);
        EXPECT_EQ(command.getMESSY()[4], c.sent);
        EXPECT_EQ(command.getVolume(), c.volume);
    }
}

TEST(FrameMotorCube, NegativeAndLargeTurns) {
    QVMotorCubeCommand minusOne(1, 255, -1);
    EXPECT_EQ(minusOne.getMESSY()[6], 0x00);
    EXPECT_EQ(minusOne.getMESSY()[7], 0xFF);
    QVMotorCubeCommand minus300(1, 255, -300);  // -300 / 256 truncates to -1
    EXPECT_EQ(minus300.getMESSY()[6], 0xFF);
    EXPECT_EQ(minus300.getMESSY()[7], 0xD4);
    QVMotorCubeCommand big(1, 255, 0x12345);  // 0x123 keeps its low byte
    EXPECT_EQ(big.getMESSY()[6], 0x23);
    EXPECT_EQ(big.getMESSY()[7], 0x45);
}

struct AngleCase {
    float angle;
    unsigned char high;
    unsigned char low;
    unsigned char hundredths;
};

TEST(FrameSteeringGear, AngleSplitsIntoWholeAndHundredths) {
    const AngleCase cases[] = {
        {90.5f, 0x00, 0x5A, 50}, {-1.5f, 0xFF, 0xFF, 0xCE}, {12.07f, 0x00, 0x0C, 6},
        {0.0f, 0x00, 0x00, 0},   {300.25f, 0x01, 0x2C, 25}, {-0.75f, 0x00, 0x00, 0xB5},
        {180.0f, 0x00, 0xB4, 0}, {0.29f, 0x00, 0x00, 29},  // 28.99999... in double; single precision gives 29
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.angle);
        QVSteeringGearStateCommand servo(2, 40, c.angle);
        const unsigned char* b = servo.getMESSY();
        EXPECT_EQ(b[4], 1);
        EXPECT_EQ(b[5], 2);
        EXPECT_EQ(b[6], 40);
        EXPECT_EQ(b[7], c.high);
        EXPECT_EQ(b[8], c.low);
        EXPECT_EQ(b[9], c.hundredths);
        for (int i = 10; i < 19; ++i) EXPECT_EQ(b[i], 0) << i;
    }
}

// Angles no servo can take still build a defined frame instead of undefined
// float-to-int conversions.
TEST(FrameSteeringGear, BadAnglesStayDefined) {
    const AngleCase cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0x00, 0x00, 0},
        {std::numeric_limits<float>::infinity(), 0xFF, 0xFF, 0},   // INT_MAX
        {-std::numeric_limits<float>::infinity(), 0x00, 0x00, 0},  // INT_MIN
        {1e20f, 0xFF, 0xFF, 0},
        {-1e20f, 0x00, 0x00, 0},
        {70000.5f, 0x11, 0x70, 50},  // the whole part keeps its low 16 bits
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.angle);
        QVSteeringGearStateCommand servo(1, 1, c.angle);
        const unsigned char* b = servo.getMESSY();
        EXPECT_EQ(b[7], c.high);
        EXPECT_EQ(b[8], c.low);
        EXPECT_EQ(b[9], c.hundredths);
    }
}

// Each own field starts from the first argument; its setter changes only the
// field, never the bytes already built.
TEST(FrameFields, AccessorsReadAndWriteOnlyTheField) {
    struct FieldCase {
        const char* name;
        std::function<QVCommand*()> build;
        std::function<int(QVCommand&)> get;
        std::function<void(QVCommand&, int)> set;
        int initial;
    };
    const FieldCase cases[] = {
        {"StartData", make<QVStartDataCommand>(2, 1, 202, 0, 99),
         [](QVCommand& c) { return static_cast<QVStartDataCommand&>(c).getGroupType(); },
         [](QVCommand& c, int v) { static_cast<QVStartDataCommand&>(c).setGroupType(v); }, 2},
        {"EndData", make<QVEndDataCommand>(1, 2, 8, 1, 4, true),
         [](QVCommand& c) { return static_cast<QVEndDataCommand&>(c).getGroupType(); },
         [](QVCommand& c, int v) { static_cast<QVEndDataCommand&>(c).setGroupType(v); }, 1},
        {"ResponceQuery", make<QVResponceQueryCommand>(3),
         [](QVCommand& c) { return static_cast<QVResponceQueryCommand&>(c).getupdateS(); },
         [](QVCommand& c, int v) { static_cast<QVResponceQueryCommand&>(c).setupdateS(v); }, 3},
        {"FireVolume", make<QVFireVolumeCommand>(300),
         [](QVCommand& c) { return static_cast<QVFireVolumeCommand&>(c).getFireVolume(); },
         [](QVCommand& c, int v) { static_cast<QVFireVolumeCommand&>(c).setFireVolume(v); }, 300},
        {"Volume", make<QVVolumeCommand>(16),
         [](QVCommand& c) { return static_cast<QVVolumeCommand&>(c).getVolume(); },
         [](QVCommand& c, int v) { static_cast<QVVolumeCommand&>(c).setVolume(v); }, 16},
        {"ValueSwitch", make<QVValueSwitchCommand>(1),
         [](QVCommand& c) { return static_cast<QVValueSwitchCommand&>(c).getState(); },
         [](QVCommand& c, int v) { static_cast<QVValueSwitchCommand&>(c).setState(v); }, 1},
        {"Gestures", make<QVGesturesCommand>(2),
         [](QVCommand& c) { return static_cast<QVGesturesCommand&>(c).getState(); },
         [](QVCommand& c, int v) { static_cast<QVGesturesCommand&>(c).setState(v); }, 2},
        {"SendChoice", make<QVSendChoiceCommand>(4),
         [](QVCommand& c) { return static_cast<QVSendChoiceCommand&>(c).getCarkind(); },
         [](QVCommand& c, int v) { static_cast<QVSendChoiceCommand&>(c).setCarkind(v); }, 4},
        {"ResponceCailbration", make<QVResponceCailbrationCommand>(5),
         [](QVCommand& c) { return static_cast<QVResponceCailbrationCommand&>(c).getResignNumber(); },
         [](QVCommand& c, int v) { static_cast<QVResponceCailbrationCommand&>(c).setResignNumber(v); }, 5},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QVCommand> command(c.build());
        EXPECT_EQ(c.get(*command), c.initial);
        const Bytes before = bufferOf(*command);
        c.set(*command, 77);
        EXPECT_EQ(c.get(*command), 77);
        EXPECT_EQ(show(bufferOf(*command)), show(before));
    }
}

}  // namespace
