#pragma once

#include <cstdint>
#include <string>

// Layout and field encodings of one 14-byte controller instruction.
//
// Bytes 0-9 carry the opcode and its arguments; bytes 10-11 the second target
// and bytes 12-13 the next statement, both unsigned 16-bit, high byte first.
// Statement numbers are positions in the compiled list, from 0.
class InstructionFormat {
public:
    static constexpr int kLength = 14;
    static constexpr int kSecondTargetOffset = 10;
    static constexpr int kNextOffset = 12;
    // The jump fields are 16 bits wide, so a list may hold at most this many
    // instructions before statement numbers wrap.
    static constexpr int kMaxStatementCount = 65536;

    // Byte 0 of the operation forms (device forms carry a register id instead).
    enum Opcode : unsigned char {
        kStart = 0xA1,
        kEnd = 0xA2,
        kLoop = 0xA3,
        kWait = 0xA4,
        kAssign = 0xA5,
        kArithmetic = 0xA6,
        kCompare = 0xA7,
        kFunction = 0xA8,
        kTwoOperand = 0xA9,
        kShowOnScreen = 0xD1,
        kDrive = 0x29,
        kVoice = 0x2A,
        kMidi = 0x2B,
        kMotor = 0x2C,
        kMotorKD = 0x2E,
        kTimer = 0x32,
    };

    // Operand-kind byte of the two-operand forms (A6 with an operator, A7, A9):
    // which of x (bytes 3-5) and y (bytes 6-8) are registers.
    static constexpr unsigned char kNumberNumber = 7;
    static constexpr unsigned char kRegisterNumber = 5;
    static constexpr unsigned char kNumberRegister = 9;
    static constexpr unsigned char kRegisterRegister = 4;
    static unsigned char operandKinds(bool xIsRegister, bool yIsRegister);

    // Operand kind of the one-operand form A8.
    static constexpr unsigned char kOneNumber = 3;
    static constexpr unsigned char kOneRegister = 2;

    // Loop ids: each kind owns 32 head ids; an end carries its head's id + 0x80.
    enum class LoopKind { Forever, Counted, Timed };
    static constexpr int kLoopIdsPerKind = 32;
    static constexpr unsigned char kLoopEndBit = 0x80;
    static constexpr unsigned char kLoopExit = 0x61;
    // Head id of the ordinal-th loop (from 0) of a kind in one compilation, or
    // -1 once the kind's ids are used up (a further id would collide with the
    // next kind's range, so the caller must refuse the program).
    static int loopHeadId(LoopKind kind, int ordinal);
    static int loopEndId(int headId);

    // The emitter's 3-byte number: the whole part truncated toward zero (low 16
    // bits, high byte first), then the hundredths rounded half away from zero
    // in single precision as a signed byte, so both parts carry the value's
    // sign (-2.5 -> FF FE CE). Not the statement compiler's floored form.
    static void putTruncatedNumber(float value, unsigned char* out);

    // Float to 32-bit integer toward zero that never overflows: NaN gives 0,
    // values beyond the range give the nearest limit.
    static int32_t truncateSaturated(float value);

    // Low 16 bits of value, high byte first.
    static void putU16(int value, unsigned char* out);

    // Writes the second target into bytes 10-11 and the next statement into
    // bytes 12-13 of an instruction.
    static void putTargets(unsigned char* instruction, int next, int second);

    // Port index of the encoder-motor form: "A" 0, "B" 1, "C" 2, "D" 3, any
    // other text 0.
    static unsigned char encoderPortIndex(const std::string& port);
};
