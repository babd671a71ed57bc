// Decoding received frames: header bytes 1 to 3 to their command type.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

#include "link/commands/QVCommand.h"
#include "link/commands/QVMesseageResultCommand.h"
#include "link/commands/QVSetEightColorCommand.h"
#include "link/commands/QVSetSlaveCommand.h"
#include "link/commands/QVVirtualSensorCommand.h"

namespace {

using Header = std::tuple<int, int, int>;

// Every known header, written out independently of the decoder.
const std::map<Header, QVCommandType>& knownHeaders() {
    static const std::map<Header, QVCommandType> table = {
        {{0x01, 0x03, 0x00}, eStateStartCommand},
        {{0x01, 0x03, 0x01}, eStateEndCommand},
        {{0x01, 0x03, 0x02}, eStateFileDataCommand},
        {{0x01, 0x03, 0x04}, eStateUpdateQueryCommand},
        {{0x01, 0x03, 0x05}, eStateResponceQueryCommand},
        {{0x01, 0x04, 0x00}, eStateSystemMessageCommand},
        {{0x01, 0x04, 0x01}, eStateDeviceStateCommand},
        {{0x01, 0x01, 0x01}, eStateConnectCommand},
        {{0x01, 0x06, 0x00}, eStateFirmwareVersionCommand},
        {{0x01, 0x06, 0x01}, eStateSoundVersionCommand},
        {{0x01, 0x02, 0x00}, eStateNullCommand},
        {{0x01, 0x07, 0x00}, eStateDeviceSnCommand},
        {{0x01, 0x05, 0x00}, eStateProgrommerCommand},
        {{0x01, 0x05, 0x01}, eStateResumSwitchCommand},
        {{0x01, 0x08, 0x00}, eStateRequestVirtualSensorCommand},
        {{0x02, 0x02, 0x00}, eStateRockerCommand},
        {{0x02, 0x02, 0x01}, eStateFrame020201Command},
        {{0x02, 0x02, 0x02}, eStateFireVolumeCommand},
        {{0x02, 0x02, 0x03}, eStateFrame020203Command},
        {{0x02, 0x02, 0x04}, eStateMotorCubeCommand},
        {{0x02, 0x02, 0x05}, eStateAngleFinishCommand},
        {{0x02, 0x03, 0x00}, eStateVolumeCommand},
        {{0x02, 0x03, 0x02}, eStateOutRunCardCommand},
        {{0x02, 0x04, 0x00}, eStateValueSwitchCommand},
        {{0x02, 0x04, 0x01}, eStateGesturesCommand},
        {{0x02, 0x05, 0x01}, eStateSendChoiceCommand},
        {{0x02, 0x05, 0x02}, eStateSyestemControlCommand},
        {{0x02, 0x05, 0x03}, eStateFrame020503Command},
        {{0x02, 0x05, 0x04}, eStateFrame020504Command},
        {{0x02, 0x06, 0x00}, eStateSensorStateCommand},
        {{0x02, 0x06, 0x01}, eStateSensorStateRequestCommand},
        {{0x02, 0x06, 0x03}, eStateSteeringGearStateCommand},
        {{0x02, 0x07, 0x00}, eStateCardUpdateCommand},
        {{0x02, 0x08, 0x00}, eStateCardWorkingCommand},
        {{0x02, 0x09, 0x00}, eStateTemplateCardUpdateCommand},
        {{0x03, 0x00, 0x01}, eStateGetPIDCommand},
        {{0x03, 0x00, 0x02}, eStateResponsePIDCommand},
        {{0x03, 0x00, 0x03}, eStateSetAnglePCommand},
        {{0x03, 0x00, 0x04}, eStateSetAngleDCommand},
        {{0x03, 0x00, 0x05}, eStateSetSpeedPCommand},
        {{0x03, 0x00, 0x06}, eStateSetSpeedICommand},
        {{0x03, 0x00, 0x07}, eStateSavePIDCommand},
        {{0x03, 0x00, 0x09}, eStateSetHeartAngleCommand},
        {{0x03, 0x00, 0x0A}, eStateSetSpeedCommand},
        {{0x03, 0x04, 0x01}, eStateCallbackValueCommand},
        {{0x05, 0x00, 0x00}, eStateSendregistyCommand},
        {{0x05, 0x01, 0x00}, eStateRegisterCommand},
        {{0x05, 0x02, 0x00}, eStateNewSensorsCommand},
        {{0x05, 0x03, 0x00}, eStateRemoveSensorCommand},
        {{0x06, 0x00, 0x00}, eStateCailbrationMessageCommand},
        {{0x06, 0x00, 0x01}, eStateResponceCailbrationCommand},
        {{0x08, 0x01, 0x00}, eStateFrame080100Command},
        {{0x08, 0x01, 0x01}, eStateFrame080101Command},
    };
    return table;
}

std::array<unsigned char, 20> frameWithHeader(int group, int command, int sub) {
    std::array<unsigned char, 20> frame{};
    frame[0] = 0x55;
    frame[1] = static_cast<unsigned char>(group);
    frame[2] = static_cast<unsigned char>(command);
    frame[3] = static_cast<unsigned char>(sub);
    frame[19] = 0xAA;
    return frame;
}

TEST(FrameDecode, EveryKnownHeaderGivesItsType) {
    for (const auto& [header, type] : knownHeaders()) {
        const auto [g, c, s] = header;
        auto frame = frameWithHeader(g, c, s);
        SCOPED_TRACE(testing::Message() << std::hex << g << " " << c << " " << s);
        EXPECT_EQ(QVCommand::toCommandtype(frame.data()), type);
    }
}

// Walks a block of headers around the known ones, so a stray or missing
// mapping shows up as well as a wrong one.
TEST(FrameDecode, EveryOtherHeaderIsUnknown) {
    for (int g = 0; g < 16; ++g) {
        for (int c = 0; c < 16; ++c) {
            for (int s = 0; s < 16; ++s) {
                auto frame = frameWithHeader(g, c, s);
                const auto known = knownHeaders().find({g, c, s});
                const QVCommandType expected =
                    known == knownHeaders().end() ? eStateUnknownCommand : known->second;
                ASSERT_EQ(QVCommand::toCommandtype(frame.data()), expected)
                    << std::hex << g << " " << c << " " << s;
            }
        }
    }
    for (int g : {0x10, 0x55, 0x80, 0xAA, 0xFF}) {
        auto frame = frameWithHeader(g, 0, 0);
        EXPECT_EQ(QVCommand::toCommandtype(frame.data()), eStateUnknownCommand) << g;
    }
}

TEST(FrameDecode, GapsAndNearMissesAreUnknown) {
    const Header cases[] = {
        {0x01, 0x01, 0x00},  // the handshake the app sends
        {0x01, 0x03, 0x03}, {0x03, 0x00, 0x08}, {0x03, 0x00, 0x00}, {0x03, 0x00, 0x0B},
        {0x02, 0x06, 0x02}, {0x02, 0x03, 0x01}, {0x02, 0x05, 0x00}, {0x02, 0x04, 0x02},
        {0x03, 0x03, 0x00}, {0x05, 0x00, 0x01}, {0x05, 0x04, 0x00}, {0x06, 0x01, 0x00},
        {0x08, 0x02, 0x00}, {0x08, 0x01, 0x02}, {0x04, 0x00, 0x00}, {0x07, 0x00, 0x00},
    };
    for (const auto& [g, c, s] : cases) {
        auto frame = frameWithHeader(g, c, s);
        EXPECT_EQ(QVCommand::toCommandtype(frame.data()), eStateUnknownCommand)
            << std::hex << g << " " << c << " " << s;
    }
}

TEST(FrameDecode, ReadsOnlyTheHeader) {
    auto frame = frameWithHeader(0x01, 0x03, 0x00);
    for (int i = 4; i < 20; ++i) frame[i] = static_cast<unsigned char>(0xC3 + i);
    frame[0] = 0x00;  // acceptance is the receiver's test, not the decoder's
    EXPECT_EQ(QVCommand::toCommandtype(frame.data()), eStateStartCommand);

    auto answer = frameWithHeader(0x01, 0x01, 0x01);
    answer[18] = 0x12;  // wrong checksum
    EXPECT_EQ(QVCommand::toCommandtype(answer.data()), eStateConnectCommand);
}

TEST(FrameDecode, NullFrameIsUnknown) { EXPECT_EQ(QVCommand::toCommandtype(nullptr), eStateUnknownCommand); }

// Some frames the app builds record a type the decoder never gives back.
TEST(FrameDecode, BuiltFramesWhoseRecordedTypeDiffers) {
    QVVirtualSensorCommand virtualSensor(0x8C);
    EXPECT_EQ(virtualSensor.getCurMessage(), eStateVirtualSensorCommand);
    EXPECT_EQ(QVCommand::toCommandtype(virtualSensor.getMESSY()), eStateSendregistyCommand);

    QVMesseageResultCommand imageRow(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(imageRow.getCurMessage(), eStateMesseageResultCommand);
    EXPECT_EQ(QVCommand::toCommandtype(imageRow.getMESSY()), eStateUnknownCommand);

    QVSetSlaveCommand slave(1);
    QVSetEightColorCommand eightColor(1);
    EXPECT_EQ(QVCommand::toCommandtype(slave.getMESSY()), eStateUnknownCommand);
    EXPECT_EQ(QVCommand::toCommandtype(eightColor.getMESSY()), eStateUnknownCommand);
}

}  // namespace
