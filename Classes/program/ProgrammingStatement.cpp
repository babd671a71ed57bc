#include "program/ProgrammingStatement.h"

#include "app/base/SingletonRegistry.h"
#include "link/commands/QVCommand.h"
#include "program/InstructionFormat.h"

#include <memory>

namespace {

using Fmt = InstructionFormat;

inline unsigned char low8(int value) { return static_cast<unsigned char>(value & 0xFF); }

constexpr int kFrameLength = 20;

// A count at bytes 2-3; byte 4 says whether it names a register instead.
void putCount(unsigned char* b, int count, int registerFlag) {
    Fmt::putU16(count, b + 2);
    b[4] = low8(registerFlag);
}

// A register and a sensor: the register at byte 2, the sensor id at 3 and
// the kind of reading at 5, whichever way the value goes.
void putRegisterSensor(unsigned char* b, char reg, char sensorId, char kind) {
    b[2] = low8(reg);
    b[3] = low8(sensorId);
    b[5] = low8(kind);
}

// The device form: three values at bytes 2-4, the spare device id at 9.
void putDeviceValues(unsigned char* b, char value1, char value2, char value3, char spareId) {
    b[2] = low8(value1);
    b[3] = low8(value2);
    b[4] = low8(value3);
    b[9] = low8(spareId);
}

// The phone's answer to the controller's value request: header 55 02 06 00,
// zeros up to the payload the caller writes.
void startReplyFrame(unsigned char* frame) {
    for (int i = 0; i < kFrameLength; ++i) {
        frame[i] = 0;
    }
    const QVFrameKind kind = QVCommand::kindOf(eStateSensorStateCommand);
    frame[0] = QVCommand::kStartByte;
    frame[1] = kind.group;
    frame[2] = kind.command;
    frame[3] = kind.subCommand;
}

void finishReplyFrame(unsigned char* frame) { QVCommand::seal(frame); }

}  // namespace

ProgrammingStatement* ProgrammingStatement::m_programmingStatement = nullptr;

ProgrammingStatement* ProgrammingStatement::getInstance() {
    if (m_programmingStatement == nullptr) {
        m_programmingStatement =
            SingletonRegistry::joined(new ProgrammingStatement(), &deleteProgrammingStatement);
    }
    return m_programmingStatement;
}

void ProgrammingStatement::deleteProgrammingStatement() {
    if (m_programmingStatement != nullptr) {
        delete m_programmingStatement;
        m_programmingStatement = nullptr;
    }
}

ProgrammingStatement::~ProgrammingStatement() = default;

std::vector<unsigned char*>& ProgrammingStatement::getVecBYTE() { return m_vecBYTE; }

void ProgrammingStatement::reserve(std::size_t instructions) {
    m_vecBYTE.reserve(instructions);
    m_slabs.reserve((instructions + kSlabInstructions - 1) / kSlabInstructions);
}

unsigned char* ProgrammingStatement::append(unsigned char op, unsigned char sub, int next, int second) {
    if (m_slabUsed == kSlabInstructions) {
        m_slabs.emplace_back(new unsigned char[kSlabInstructions * Fmt::kLength]());
        m_slabUsed = 0;
    }
    unsigned char* bytes = m_slabs.back().get() + m_slabUsed * Fmt::kLength;
    m_vecBYTE.push_back(bytes);
    ++m_slabUsed;
    bytes[0] = op;
    bytes[1] = sub;
    Fmt::putTargets(bytes, next, second);
    return bytes;
}

unsigned char* ProgrammingStatement::appendTwoOperand(unsigned char op, unsigned char sub, int kinds, float x,
                                                      float y, unsigned char byte9, int next, int second) {
    unsigned char* b = append(op, sub, next, second);
    b[2] = low8(kinds);
    Fmt::putTruncatedNumber(x, b + 3);
    Fmt::putTruncatedNumber(y, b + 6);
    b[9] = byte9;
    return b;
}

// ---- Flow ----

unsigned char* ProgrammingStatement::begin(char mode, int next, int second) {
    return append(Fmt::kStart, low8(mode), next, second);
}

unsigned char* ProgrammingStatement::end(int next, int second) {
    return append(Fmt::kEnd, 0x00, next, second);
}

unsigned char* ProgrammingStatement::loop_forever_begin(int loopId, int next, int second) {
    return append(Fmt::kLoop, low8(loopId), next, second);
}

unsigned char* ProgrammingStatement::loop_forever_end(int loopId, int next, int second) {
    return append(Fmt::kLoop, low8(loopId), next, second);
}

unsigned char* ProgrammingStatement::loop_for_limited_begin(int count, int registerFlag, int loopId, int next,
                                                            int second) {
    unsigned char* b = append(Fmt::kLoop, low8(loopId), next, second);
    putCount(b, count, registerFlag);
    return b;
}

unsigned char* ProgrammingStatement::loop_for_limited_end(int endId, int next, int second) {
    return append(Fmt::kLoop, low8(endId), next, second);
}

unsigned char* ProgrammingStatement::loop_for_time_begin(int tenths, int byte4, int loopId, int byte5,
                                                         int next, int second) {
    unsigned char* b = append(Fmt::kLoop, low8(loopId), next, second);
    Fmt::putU16(tenths, b + 2);
    b[4] = low8(byte4);
    b[5] = low8(byte5);
    return b;
}

unsigned char* ProgrammingStatement::loop_for_time_end(int endId, int next, int second) {
    return append(Fmt::kLoop, low8(endId), next, second);
}

unsigned char* ProgrammingStatement::loop_break(int next, int second) {
    return append(Fmt::kLoop, Fmt::kLoopExit, next, second);
}

unsigned char* ProgrammingStatement::delay_100ms(int count, int registerFlag, int next, int second) {
    unsigned char* b = append(Fmt::kWait, 0x01, next, second);
    putCount(b, count, registerFlag);
    return b;
}

unsigned char* ProgrammingStatement::delay_1s(int count, int registerFlag, int next, int second) {
    unsigned char* b = append(Fmt::kWait, 0x02, next, second);
    putCount(b, count, registerFlag);
    return b;
}

// ---- Variables and arithmetic ----

unsigned char* ProgrammingStatement::assignment_value_all(char dst, float value, int kind, int next,
                                                          int second) {
    unsigned char* b = append(Fmt::kAssign, low8(kind), next, second);
    b[2] = low8(dst);
    if (low8(kind) == 0x04) {
        // Kind 4 copies a register: the value is the source register number.
        b[3] = low8(Fmt::truncateSaturated(value));
    } else {
        Fmt::putTruncatedNumber(value, b + 3);
    }
    return b;
}

unsigned char* ProgrammingStatement::assignment_sensor(char dst, char sensorId, char reading, int next,
                                                       int second) {
    unsigned char* b = append(Fmt::kAssign, 0x02, next, second);
    putRegisterSensor(b, dst, sensorId, reading);
    return b;
}

unsigned char* ProgrammingStatement::sensor_assignment(char src, char sensorId, char outputKind, int next,
                                                       int second) {
    unsigned char* b = append(Fmt::kAssign, 0x03, next, second);
    putRegisterSensor(b, src, sensorId, outputKind);
    return b;
}

unsigned char* ProgrammingStatement::sensor_assignment_value(char sensorId, char outputKind, float value,
                                                             int next, int second) {
    unsigned char* b = append(Fmt::kAssign, 0x06, next, second);
    b[2] = low8(sensorId);
    b[4] = low8(outputKind);
    Fmt::putTruncatedNumber(value, b + 5);
    return b;
}

unsigned char* ProgrammingStatement::assignment_slave_value(char reg, char exchangeKind, int next,
                                                            int second) {
    unsigned char* b = append(Fmt::kAssign, 0x05, next, second);
    b[2] = low8(reg);
    b[3] = low8(exchangeKind);
    return b;
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_all(float x, float y, char dst, int op, int kinds,
                                                              int next, int second) {
    return appendTwoOperand(Fmt::kArithmetic, low8(op), kinds, x, y, low8(dst), next, second);
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_sub(float x, float y, char dst, int kinds, int next,
                                                              int second) {
    return appendTwoOperand(Fmt::kArithmetic, 0x02, kinds, x, y, low8(dst), next, second);
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_incrementOrDecrement(char op, char reg, int next,
                                                                               int second) {
    unsigned char* b = append(Fmt::kArithmetic, low8(op), next, second);
    b[2] = low8(reg);
    return b;
}

unsigned char* ProgrammingStatement::algorithm_relation_all(float x, float y, int op, int kinds, int next,
                                                            int second) {
    return appendTwoOperand(Fmt::kCompare, low8(op), kinds, x, y, 0x00, next, second);
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_trig(float x, char dst, int function, int kind,
                                                               int next, int second) {
    unsigned char* b = append(Fmt::kFunction, low8(function), next, second);
    b[2] = low8(kind);
    Fmt::putTruncatedNumber(x, b + 3);
    b[9] = low8(dst);
    return b;
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_round(float x, float y, char dst, int kinds,
                                                                int next, int second) {
    return appendTwoOperand(Fmt::kTwoOperand, 0x01, kinds, x, y, low8(dst), next, second);
}

unsigned char* ProgrammingStatement::algorithm_arithmetic_twoAll(float x, float y, char dst, int function,
                                                                 int kinds, int next, int second) {
    return appendTwoOperand(Fmt::kTwoOperand, low8(function), kinds, x, y, low8(dst), next, second);
}

unsigned char* ProgrammingStatement::app_displayVar(char screen, char reg, int next, int second) {
    unsigned char* b = append(Fmt::kShowOnScreen, low8(screen), next, second);
    b[2] = 0x02;
    b[3] = low8(reg);
    return b;
}

// ---- Motors and sound ----

unsigned char* ProgrammingStatement::equip_motor_control(int forward, int turn, int amount, int registerFlags,
                                                         int isDelayed, int kind, int next, int second) {
    unsigned char* b = append(Fmt::kDrive, 0x00, next, second);
    b[2] = low8(forward);
    Fmt::putU16(turn, b + 3);
    b[5] = low8(registerFlags);
    Fmt::putU16(amount, b + 6);
    b[8] = low8(isDelayed);
    b[9] = low8(kind);
    return b;
}

unsigned char* ProgrammingStatement::equip_motor_alone_control(int opcode, char portBit, int speed,
                                                               int amount, int registerFlags, int isDelayed,
                                                               int kind, int next, int second) {
    unsigned char* b = append(low8(opcode), low8(portBit), next, second);
    b[2] = low8(speed);
    Fmt::putU16(amount, b + 3);
    b[5] = low8(registerFlags);
    b[6] = low8(isDelayed);
    b[7] = low8(kind);
    b[8] = 0x00;  // drives a motor; 01 would be an encoder operation
    return b;
}

unsigned char* ProgrammingStatement::getOrReset_EM(char portAndReading, char reset, char reg, int next,
                                                   int second) {
    unsigned char* b = append(Fmt::kMotor, low8(portAndReading), next, second);
    b[2] = low8(reset);
    b[3] = low8(reg);
    b[8] = 0x01;
    return b;
}

unsigned char* ProgrammingStatement::reset_EM(char port, int byte2, int next, int second) {
    unsigned char* b = append(Fmt::kMotor, low8(port), next, second);
    b[2] = low8(byte2);
    b[8] = 0x01;
    return b;
}

unsigned char* ProgrammingStatement::equip_voice_control(char byte2, char byte3, char byte4, char byte5,
                                                         int next, int second) {
    unsigned char* b = append(Fmt::kVoice, 0x00, next, second);
    b[2] = low8(byte2);
    b[3] = low8(byte3);
    b[4] = low8(byte4);
    b[5] = low8(byte5);
    return b;
}

unsigned char* ProgrammingStatement::equip_midi_control(char instrument, char note, char channel,
                                                        char /*unused*/, int next, int second) {
    unsigned char* b = append(Fmt::kMidi, 0x00, next, second);
    b[2] = low8(instrument);
    b[3] = low8(note);
    b[4] = 0x7F;
    b[5] = low8(channel);
    return b;
}

unsigned char* ProgrammingStatement::equip_precussion_control(char note, int next, int second) {
    return equip_midi_control(0, note, 0x09 /* drum channel */, 0, next, second);
}

unsigned char* ProgrammingStatement::equip_midi_switch_control(char sub, int next, int second) {
    return append(Fmt::kMidi, low8(sub), next, second);
}

// ---- Device forms ----

unsigned char* ProgrammingStatement::equip_count_control(char timer, char operation, char reg, char unit,
                                                         int next, int second) {
    unsigned char* b = append(Fmt::kTimer, low8(timer), next, second);
    b[2] = low8(operation);
    b[3] = low8(reg);
    b[4] = low8(unit);
    return b;
}

unsigned char* ProgrammingStatement::equip_sensor_get(char reg1, char reg2, char reg3, char deviceId,
                                                      char operation, char spareId, int next, int second) {
    unsigned char* b = append(low8(deviceId), low8(operation), next, second);
    putDeviceValues(b, reg1, reg2, reg3, spareId);
    return b;
}

unsigned char* ProgrammingStatement::equip_sensor_set(char value1, char value2, char value3, char deviceId,
                                                      char operation, char registerFlag, char spareId,
                                                      int next, int second) {
    unsigned char* b = append(low8(deviceId), low8(operation), next, second);
    putDeviceValues(b, value1, value2, value3, spareId);
    b[5] = low8(registerFlag);
    return b;
}

unsigned char* ProgrammingStatement::board_sensor(char deviceId, char operation, char value1, char value2,
                                                  char value3, char registerFlag, char spareId, int next,
                                                  int second) {
    return equip_sensor_set(value1, value2, value3, deviceId, operation, registerFlag, spareId, next, second);
}

unsigned char* ProgrammingStatement::sensorHIDMouse_assignment(char b0, char b1, char b2, char b3, char b4,
                                                               char b5, char b6, char b7, char b8, int next,
                                                               int second) {
    unsigned char* b = append(low8(b0), low8(b1), next, second);
    b[2] = low8(b2);
    b[3] = low8(b3);
    b[4] = low8(b4);
    b[5] = low8(b5);
    b[6] = low8(b6);
    b[7] = low8(b7);
    b[8] = low8(b8);
    return b;
}

unsigned char* ProgrammingStatement::resetStep(char sensorId, int next, int second) {
    unsigned char* b = append(low8(sensorId), 0xFF, next, second);
    b[2] = 0x01;
    return b;
}

unsigned char* ProgrammingStatement::assignment_master_slave_value(char reg, char slaveId, int next,
                                                                   int second) {
    unsigned char* b = append(low8(slaveId), 0x00, next, second);
    b[3] = low8(reg);
    b[5] = 0x01;
    b[6] = 0xFF;
    return b;
}

unsigned char* ProgrammingStatement::initByte() { return append(0x00, 0x00, 0, 0); }

// ---- Helpers ----

void ProgrammingStatement::addEndByte(unsigned char* instruction, int next, int second) {
    if (instruction == nullptr) {
        return;
    }
    Fmt::putTargets(instruction, next, second);
}

unsigned char ProgrammingStatement::getEMBYTE(std::string port) {
    if (port == "A") return 1;
    if (port == "B") return 2;
    if (port == "C") return 4;
    if (port == "D") return 8;
    return 1;
}

unsigned char ProgrammingStatement::getVariableBYTE(std::string name) {
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'N') {
        return static_cast<unsigned char>(name[0] - 'A');
    }
    return 15;
}

void ProgrammingStatement::IntChangeChar(int value, unsigned char& high, unsigned char& low) {
    unsigned char bytes[2];
    Fmt::putU16(value, bytes);
    high = bytes[0];
    low = bytes[1];
}

void ProgrammingStatement::floatChangeChar(float value, unsigned char& high, unsigned char& low,
                                           unsigned char& hundredths) {
    unsigned char bytes[3];
    Fmt::putTruncatedNumber(value, bytes);
    high = bytes[0];
    low = bytes[1];
    hundredths = bytes[2];
}

unsigned char* ProgrammingStatement::getGPSVirtualSensor(unsigned char* frame, char registerId, float value) {
    if (frame == nullptr) {
        return nullptr;
    }
    startReplyFrame(frame);
    frame[4] = low8(registerId);
    Fmt::putTruncatedNumber(value, frame + 5);
    finishReplyFrame(frame);
    return frame;
}

unsigned char* ProgrammingStatement::getGPSVirtualSensor(unsigned char* frame, char b4, char b5, char b6,
                                                         char b7) {
    if (frame == nullptr) {
        return nullptr;
    }
    startReplyFrame(frame);
    frame[4] = low8(b4);
    frame[5] = low8(b5);
    frame[6] = low8(b6);
    frame[7] = low8(b7);
    finishReplyFrame(frame);
    return frame;
}
