#include "mesh/MeshCommandsBase.h"

#include <cstring>
#include <string>

#include "app/GlobalFunction.h"

namespace {

using Param = MeshCommandsBase::Param;

Param byteOf(int value) { return {Param::Byte, value}; }
Param angleOf(int value) { return {Param::Angle, value}; }
Param wordOf(int value) { return {Param::Word, value}; }

// Opcodes of the module messages.
constexpr unsigned char kSpeed = 0x01;
constexpr unsigned char kMotorSpeed = 0x02;
constexpr unsigned char kServo = 0x3D;
constexpr unsigned char kLight = 0x23;
constexpr unsigned char kSetAddress = 0x40;
constexpr unsigned char kSetGroup = 0x63;
constexpr unsigned char kLeaveMesh = 0x5C;
constexpr unsigned char kUpdateCheck = 0x49;
constexpr unsigned char kMeshState = 0x5B;
constexpr unsigned char kMeshInfo = 0x61;
constexpr unsigned char kVersion = 0x54;
constexpr unsigned char kSerial = 0x56;
constexpr unsigned char kMeshDevices = 0x58;
// The fixed address of the set-address request that writeMac sends.
constexpr int kMacAddress = 0x01F8;

std::size_t widthOf(const Param& p) { return p.kind == Param::Byte ? 1 : 2; }

// The low 16 bits high byte first, through the value's hexadecimal text; 0 and negative values
// have no digits and give two zero bytes.
void writeWord(int value, unsigned char* out) {
    out[0] = out[1] = 0;
    std::string text;
    if (value > 0) GlobalFunction::Convert_10_to_16(value, text);
    std::vector<int> values;
    GlobalFunction::Convert_16_to_buffers(text, values);
    if (!values.empty()) out[1] = static_cast<unsigned char>(values.back());
    if (values.size() >= 2) out[0] = static_cast<unsigned char>(values[values.size() - 2]);
}

}  // namespace

MeshCommandsBase::~MeshCommandsBase() { deleteMsg(); }

void MeshCommandsBase::build(std::initializer_list<Item> items) {
    deleteMsg();
    std::vector<unsigned char> out;
    for (const Item& item : items) {
        std::size_t count = 0;
        for (const Param& p : item.params) count += widthOf(p);
        out.push_back(static_cast<unsigned char>(count));
        out.push_back(item.opcode);
        for (const Param& p : item.params) {
            switch (p.kind) {
                case Param::Byte:
                    out.push_back(static_cast<unsigned char>(p.value & 0xFF));
                    break;
                case Param::Angle:
                    // 256 and above set the first byte to 1, whatever the angle's high bits.
                    out.push_back(p.value >= 256 ? 1 : 0);
                    out.push_back(static_cast<unsigned char>(p.value & 0xFF));
                    break;
                case Param::Word: {
                    unsigned char word[2];
                    writeWord(p.value, word);
                    out.push_back(word[0]);
                    out.push_back(word[1]);
                    break;
                }
            }
        }
    }
    m_length = static_cast<int>(out.size());
    m_message = new unsigned char[out.size()];
    std::memcpy(m_message, out.data(), out.size());
}

unsigned char* MeshCommandsBase::toByteArray() { return getHexcheckData(m_message); }

unsigned char* MeshCommandsBase::getHexcheckData(const unsigned char* bytes) {
    auto* copy = new unsigned char[m_length > 0 ? m_length : 1];
    if (bytes && m_length > 0) std::memcpy(copy, bytes, static_cast<std::size_t>(m_length));
    return copy;
}

int MeshCommandsBase::toCommandtype(const unsigned char*) { return 0; }

void MeshCommandsBase::deleteMsg() {
    delete[] m_message;
    m_message = nullptr;
}

std::vector<unsigned char> MeshCommandsBase::bytes() const {
    if (!m_message) return {};
    return std::vector<unsigned char>(m_message, m_message + m_length);
}

void MeshCommandsBase::setBufferData(int start, int count, std::vector<int>& values, unsigned char* buffer) {
    if (!buffer || start < 0 || count <= 0) return;
    std::memset(buffer + start, 0, static_cast<std::size_t>(count));
    int placed = 0;
    while (!values.empty() && placed < count) {
        const int value = values.back();
        values.pop_back();
        if (m_message) m_message[start + count - 1 - placed] = static_cast<unsigned char>(value & 0xFF);
        ++placed;
    }
}

void MeshCommandsBase::commandsControlGroupMortor(int group, int speed) {
    build({{kSpeed, {byteOf(speed)}}});
    m_group = group;
}

void MeshCommandsBase::commandsControlGroupStreer(int group, int angle) {
    build({{kServo, {angleOf(angle)}}});
    m_group = group;
}

void MeshCommandsBase::commandNewMotorAndSteer(int group, int speed, int value) {
    build({{kSpeed, {byteOf(speed)}}, {kServo, {wordOf(value)}}});
    m_group = group;
}

void MeshCommandsBase::commandNewMotorAndSteer(int, int speed, int, int value) {
    build({{kSpeed, {byteOf(speed)}}, {kServo, {wordOf(value)}}});
}

void MeshCommandsBase::commandsControlGroupStreerAndMotor(int group, int angle, int speed) {
    build({{kSpeed, {byteOf(speed)}}, {kServo, {angleOf(angle)}}});
    m_group = group;
}

void MeshCommandsBase::commandWirelssCarRun(int, int speed, int, int angle) {
    build({{kSpeed, {byteOf(speed)}}, {kServo, {angleOf(angle)}}});
}

void MeshCommandsBase::commandTestDianji(int group, int speed) {
    build({{kSpeed, {byteOf(speed)}}});
    m_group = group;
}

void MeshCommandsBase::commandTestDuoJi(int group, int angle) {
    build({{kServo, {angleOf(angle)}}});
    m_group = group;
}

void MeshCommandsBase::stopAllDianji() { build({{kSpeed, {byteOf(0)}}}); }

void MeshCommandsBase::commandStopDianjiAndMoveDuoJi(int, int angle) {
    build({{kSpeed, {byteOf(0)}}, {kServo, {angleOf(angle)}}});
}

void MeshCommandsBase::commandCOntrolOneDianJi(int motor, int speed) {
    build({{kMotorSpeed, {byteOf(motor), byteOf(speed)}}});
}

void MeshCommandsBase::commandCOntrolTwoDianJi(int motor1, int speed1, int motor2, int speed2) {
    build({{kMotorSpeed, {byteOf(motor1), byteOf(speed1)}}, {kMotorSpeed, {byteOf(motor2), byteOf(speed2)}}});
}

void MeshCommandsBase::commandsOneDianjiOneDuoji(int motor, int speed, int, int angle) {
    build({{kMotorSpeed, {byteOf(motor), byteOf(speed)}}, {kServo, {angleOf(angle)}}});
}

void MeshCommandsBase::commandLedControl(int value) { build({{kLight, {byteOf(value)}}}); }

void MeshCommandsBase::commandsCheckInMeshDevices() { build({{kMeshDevices, {}}}); }

void MeshCommandsBase::commandCheckMeshState() {
    build({{kMeshState, {}}});
    m_flag = 1;
}

void MeshCommandsBase::commandsGetMeshInfo() {
    build({{kMeshInfo, {}}});
    m_flag = 1;
}

void MeshCommandsBase::commandCheckVersion() {
    build({{kVersion, {}}});
    m_flag = 1;
}

void MeshCommandsBase::commandCheckSN() {
    build({{kSerial, {}}});
    m_flag = 1;
}

void MeshCommandsBase::commandCheckUpdateFirmware(int check) {
    build({{kUpdateCheck, {byteOf(check)}}});
    m_flag = 1;
}

void MeshCommandsBase::commandWriteMac() {
    build({{kSetAddress, {wordOf(kMacAddress)}}});
    m_flag = 1;
}

void MeshCommandsBase::commandModifyAddress(int address) {
    build({{kSetAddress, {wordOf(address)}}});
    m_flag = 1;
}

void MeshCommandsBase::commandSetGroup(int groupAddress) {
    build({{kSetGroup, {wordOf(groupAddress)}}});
    m_flag = 1;
}

void MeshCommandsBase::commandSelfOutMesh(bool keep) {
    const int mode = keep ? 0x00 : 0xFF;
    build({{kLeaveMesh, {byteOf(mode), byteOf(mode)}}});
    m_flag = 0;
}
