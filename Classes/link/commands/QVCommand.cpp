#include "link/commands/QVCommand.h"

#include <algorithm>
#include <cstdint>

#include "app/base/ByteXor.h"

namespace {

struct DecodeRow {
    unsigned char group;
    unsigned char command;
    unsigned char subCommand;
    QVCommandType type;
};

// Every header the controller link knows; anything else is unknown. Gaps inside
// a run of sub-commands are not kinds of their own.
constexpr DecodeRow kDecodeTable[] = {
    {0x01, 0x01, 0x01, eStateConnectCommand},
    {0x01, 0x02, 0x00, eStateNullCommand},
    {0x01, 0x03, 0x00, eStateStartCommand},
    {0x01, 0x03, 0x01, eStateEndCommand},
    {0x01, 0x03, 0x02, eStateFileDataCommand},
    {0x01, 0x03, 0x04, eStateUpdateQueryCommand},
    {0x01, 0x03, 0x05, eStateResponceQueryCommand},
    {0x01, 0x04, 0x00, eStateSystemMessageCommand},
    {0x01, 0x04, 0x01, eStateDeviceStateCommand},
    {0x01, 0x05, 0x00, eStateProgrommerCommand},
    {0x01, 0x05, 0x01, eStateResumSwitchCommand},
    {0x01, 0x06, 0x00, eStateFirmwareVersionCommand},
    {0x01, 0x06, 0x01, eStateSoundVersionCommand},
    {0x01, 0x07, 0x00, eStateDeviceSnCommand},
    {0x01, 0x08, 0x00, eStateRequestVirtualSensorCommand},
    {0x02, 0x02, 0x00, eStateRockerCommand},
    {0x02, 0x02, 0x01, eStateFrame020201Command},
    {0x02, 0x02, 0x02, eStateFireVolumeCommand},
    {0x02, 0x02, 0x03, eStateFrame020203Command},
    {0x02, 0x02, 0x04, eStateMotorCubeCommand},
    {0x02, 0x02, 0x05, eStateAngleFinishCommand},
    {0x02, 0x03, 0x00, eStateVolumeCommand},
    {0x02, 0x03, 0x02, eStateOutRunCardCommand},
    {0x02, 0x04, 0x00, eStateValueSwitchCommand},
    {0x02, 0x04, 0x01, eStateGesturesCommand},
    {0x02, 0x05, 0x01, eStateSendChoiceCommand},
    {0x02, 0x05, 0x02, eStateSyestemControlCommand},
    {0x02, 0x05, 0x03, eStateFrame020503Command},
    {0x02, 0x05, 0x04, eStateFrame020504Command},
    {0x02, 0x06, 0x00, eStateSensorStateCommand},
    {0x02, 0x06, 0x01, eStateSensorStateRequestCommand},
    {0x02, 0x06, 0x03, eStateSteeringGearStateCommand},
    {0x02, 0x07, 0x00, eStateCardUpdateCommand},
    {0x02, 0x08, 0x00, eStateCardWorkingCommand},
    {0x02, 0x09, 0x00, eStateTemplateCardUpdateCommand},
    {0x03, 0x00, 0x01, eStateGetPIDCommand},
    {0x03, 0x00, 0x02, eStateResponsePIDCommand},
    {0x03, 0x00, 0x03, eStateSetAnglePCommand},
    {0x03, 0x00, 0x04, eStateSetAngleDCommand},
    {0x03, 0x00, 0x05, eStateSetSpeedPCommand},
    {0x03, 0x00, 0x06, eStateSetSpeedICommand},
    {0x03, 0x00, 0x07, eStateSavePIDCommand},
    {0x03, 0x00, 0x09, eStateSetHeartAngleCommand},
    {0x03, 0x00, 0x0A, eStateSetSpeedCommand},
    {0x03, 0x04, 0x01, eStateCallbackValueCommand},
    {0x05, 0x00, 0x00, eStateSendregistyCommand},
    {0x05, 0x01, 0x00, eStateRegisterCommand},
    {0x05, 0x02, 0x00, eStateNewSensorsCommand},
    {0x05, 0x03, 0x00, eStateRemoveSensorCommand},
    {0x06, 0x00, 0x00, eStateCailbrationMessageCommand},
    {0x06, 0x00, 0x01, eStateResponceCailbrationCommand},
    {0x08, 0x01, 0x00, eStateFrame080100Command},
    {0x08, 0x01, 0x01, eStateFrame080101Command},
};

unsigned char* newZeroFrame() { return new unsigned char[QVCommand::kFrameSize](); }

}  // namespace

QVCommand::QVCommand() : MESSY(newZeroFrame()), CurMessage(eStateUnknownCommand) {}

QVCommand::QVCommand(const QVFrameKind& kind, std::initializer_list<QVFrameField> fields)
    : MESSY(newZeroFrame()), CurMessage(kind.type) {
    MESSY[0] = kStartByte;
    MESSY[1] = kind.group;
    MESSY[2] = kind.command;
    MESSY[3] = kind.subCommand;
    for (const QVFrameField& field : fields) {
        const auto value = static_cast<std::uint32_t>(field.value);
        for (int i = 0; i < field.width; ++i) {
            const int index = field.offset + i;
            const int shift = 8 * (field.width - 1 - i);
            MESSY[index] = static_cast<unsigned char>((value >> shift) & 0xFFu);
        }
    }
    MESSY[kFrameSize - 1] = kEndByte;
}

QVCommand::QVCommand(QVCommandType type, std::initializer_list<QVFrameField> fields)
    : QVCommand(kindOf(type), fields) {}

QVFrameKind QVCommand::kindOf(QVCommandType type) {
    for (const DecodeRow& row : kDecodeTable) {
        if (row.type == type) return {row.group, row.command, row.subCommand, row.type};
    }
    return {0, 0, 0, eStateUnknownCommand};
}

QVCommand::~QVCommand() {
    delete[] MESSY;
    MESSY = nullptr;
}

unsigned char* QVCommand::toByteArray() const { return getHexcheckData(MESSY); }

unsigned char* QVCommand::getHexcheckData(const unsigned char* frame) const {
    if (!frame) return nullptr;
    auto* copy = new unsigned char[kFrameSize];
    std::copy(frame, frame + kFrameSize, copy);
    copy[kChecksumIndex] = checksumOf(frame);
    return copy;
}

unsigned char* QVCommand::getMESSY() const { return MESSY; }

void QVCommand::setMESSY(const unsigned char* frame) {
    if (!frame || frame == MESSY) return;
    std::copy(frame, frame + kFrameSize, MESSY);
}

QVCommandType QVCommand::getCurMessage() const { return CurMessage; }

void QVCommand::setCurMessage(QVCommandType type) { CurMessage = type; }

QVFrame QVCommand::toFrame() const {
    QVFrame frame{};
    std::copy(MESSY, MESSY + kFrameSize, frame.begin());
    frame[kChecksumIndex] = checksumOf(MESSY);
    return frame;
}

QVCommandType QVCommand::toCommandtype(const unsigned char* frame) {
    if (!frame) return eStateUnknownCommand;
    for (const DecodeRow& row : kDecodeTable) {
        if (row.group == frame[1] && row.command == frame[2] && row.subCommand == frame[3]) {
            return row.type;
        }
    }
    return eStateUnknownCommand;
}

unsigned char QVCommand::checksumOf(const unsigned char* frame) {
    return xorOf(frame, static_cast<std::size_t>(kChecksumIndex));
}

unsigned char QVCommand::xorOf(const unsigned char* bytes, std::size_t count) {
    return bytexor::of(bytes, count);
}

void QVCommand::seal(unsigned char* frame) {
    if (!frame) return;
    frame[kChecksumIndex] = checksumOf(frame);
    frame[kFrameSize - 1] = kEndByte;
}

QVFrame QVCommand::compose(QVCommandType type, const unsigned char* payload) {
    const QVFrameKind kind = kindOf(type);
    QVFrame frame{};
    frame[0] = kStartByte;
    frame[1] = kind.group;
    frame[2] = kind.command;
    frame[3] = kind.subCommand;
    std::copy(payload, payload + 14, frame.begin() + 4);
    seal(frame.data());
    return frame;
}

bool QVCommand::isAcceptedFrame(const unsigned char* bytes, std::size_t length) {
    return bytes && length == static_cast<std::size_t>(kFrameSize) && bytes[0] == kStartByte &&
           bytes[kFrameSize - 1] == kEndByte && bytes[kChecksumIndex] == checksumOf(bytes);
}

QVCommand* QVCommand::fromByteArray(unsigned char* /*frame*/) {
    // Deliberately never freed: callers only ever borrow it.
    static QVCommand* const shared = new QVCommand();
    return shared;
}
