#include "program/InstructionFormat.h"

#include <cmath>
#include <limits>

unsigned char InstructionFormat::operandKinds(bool xIsRegister, bool yIsRegister) {
    if (xIsRegister) {
        return yIsRegister ? kRegisterRegister : kRegisterNumber;
    }
    return yIsRegister ? kNumberRegister : kNumberNumber;
}

int InstructionFormat::loopHeadId(LoopKind kind, int ordinal) {
    if (ordinal < 0 || ordinal >= kLoopIdsPerKind) {
        return -1;
    }
    int first = 1;
    switch (kind) {
        case LoopKind::Forever:
            first = 1;
            break;
        case LoopKind::Counted:
            first = 33;
            break;
        case LoopKind::Timed:
            first = 65;
            break;
    }
    return first + ordinal;
}

int InstructionFormat::loopEndId(int headId) { return (headId + kLoopEndBit) & 0xFF; }

int32_t InstructionFormat::truncateSaturated(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2^31 is exactly representable; every float below it converts safely.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

void InstructionFormat::putTruncatedNumber(float value, unsigned char* out) {
    const int32_t whole = truncateSaturated(value);
    int hundredths = 0;
    if (std::isfinite(value) && value < 2147483648.0f && value >= -2147483648.0f) {
        // Single precision on purpose: 116.39 must give 39, 0.996 gives 100.
        const float fraction = (value - static_cast<float>(whole)) * 100.0f;
        hundredths = static_cast<int>(std::round(fraction));
    }
    const uint32_t bits = static_cast<uint32_t>(whole);
    out[0] = static_cast<unsigned char>((bits >> 8) & 0xFF);
    out[1] = static_cast<unsigned char>(bits & 0xFF);
    out[2] = static_cast<unsigned char>(hundredths & 0xFF);
}

void InstructionFormat::putU16(int value, unsigned char* out) {
    const uint32_t bits = static_cast<uint32_t>(value);
    out[0] = static_cast<unsigned char>((bits >> 8) & 0xFF);
    out[1] = static_cast<unsigned char>(bits & 0xFF);
}

void InstructionFormat::putTargets(unsigned char* instruction, int next, int second) {
    putU16(second, instruction + kSecondTargetOffset);
    putU16(next, instruction + kNextOffset);
}

unsigned char InstructionFormat::encoderPortIndex(const std::string& port) {
    if (port == "A") return 0;
    if (port == "B") return 1;
    if (port == "C") return 2;
    if (port == "D") return 3;
    return 0;
}
