/*
 * Fixes the exact encodings that InstructionFormat gives for numbers, 16-bit fields, jump targets,
 * operand kinds, encoder ports and loop ids. Tables compare single values byte for byte, and a
 * sweep reads encoded numbers back through GlobalFunction, so the encoder and that decoder must
 * change together. Further cases cover NaN, infinities and loop indexes out of range. The tests
 * share no state and can run in any order.
 */
#include "program/InstructionFormat.h"

#include "app/GlobalFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The buffer starts as EE, a value that occurs in no expected result, so a byte the encoder failed
// to write would show.
std::vector<int> truncatedBytes(float value) {
    unsigned char out[3] = {0xEE, 0xEE, 0xEE};
    InstructionFormat::putTruncatedNumber(value, out);
    return {out[0], out[1], out[2]};
}

struct NumberCase {
    float value;
    std::vector<int> bytes;
};

// gtest runs the TEST_P body once for each NumberCase listed below, so one wrong value does not
// hide the others.
class TruncatedNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TruncatedNumber, WritesWholePartThenSignedHundredths) {
    EXPECT_EQ(truncatedBytes(GetParam().value), GetParam().bytes) << "value " << GetParam().value;
}

// The sign sits in both parts. -1.5 is FF FF CE, meaning -1 and -50 hundredths. -0.5 has the whole
// part 0, so only the CE tells it from 0.5.
INSTANTIATE_TEST_SUITE_P(
    Values, TruncatedNumber,
    ::testing::Values(NumberCase{1.5f, {0x00, 0x01, 0x32}}, NumberCase{12.0f, {0x00, 0x0C, 0x00}},
                      NumberCase{300.25f, {0x01, 0x2C, 0x19}}, NumberCase{-2.5f, {0xFF, 0xFE, 0xCE}},
                      NumberCase{-0.5f, {0x00, 0x00, 0xCE}},
                      // The hundredths may reach 100 without carrying into the whole part.
                      NumberCase{0.996f, {0x00, 0x00, 0x64}}, NumberCase{0.999f, {0x00, 0x00, 0x64}},
                      NumberCase{-0.999f, {0x00, 0x00, 0x9C}},
                      // Outside the 16-bit range only the low 16 bits of the whole part stay.
                      NumberCase{40000.0f, {0x9C, 0x40, 0x00}}, NumberCase{70000.5f, {0x11, 0x70, 0x32}},
                      NumberCase{-1.5f, {0xFF, 0xFF, 0xCE}}, NumberCase{-32768.0f, {0x80, 0x00, 0x00}},
                      // Single precision: 116.39 - 116 is 0.38999..., rounding to 39.
                      NumberCase{116.39f, {0x00, 0x74, 0x27}}, NumberCase{0.0f, {0x00, 0x00, 0x00}},
                      // A register operand travels as 00 r 00.
                      NumberCase{5.0f, {0x00, 0x05, 0x00}}));

// Converting a float outside the range of int is undefined in C++, so the value must be clamped
// first. 3.0e9 becomes 0x7FFFFFFF, whose low 16 bits are FF FF; -3.0e9 becomes 0x80000000, whose
// low 16 bits are 00 00. NaN gives 0.
TEST(TruncatedNumberLimits, ValuesBeyondIntegerRangeSaturateInsteadOfOverflowing) {
    EXPECT_EQ(truncatedBytes(std::numeric_limits<float>::quiet_NaN()), (std::vector<int>{0, 0, 0}));
    // The whole part saturates at the 32-bit limits; no fraction is left at that size.
    EXPECT_EQ(truncatedBytes(3.0e9f), (std::vector<int>{0xFF, 0xFF, 0x00}));
    EXPECT_EQ(truncatedBytes(std::numeric_limits<float>::infinity()), (std::vector<int>{0xFF, 0xFF, 0x00}));
    EXPECT_EQ(truncatedBytes(-3.0e9f), (std::vector<int>{0x00, 0x00, 0x00}));
    EXPECT_EQ(truncatedBytes(-std::numeric_limits<float>::infinity()), (std::vector<int>{0x00, 0x00, 0x00}));

    // Cut toward zero; rounding down would give -8.
    EXPECT_EQ(InstructionFormat::truncateSaturated(-7.9f), -7);
    EXPECT_EQ(InstructionFormat::truncateSaturated(1.0e20f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(InstructionFormat::truncateSaturated(-1.0e20f), std::numeric_limits<int32_t>::min());
}

TEST(TruncatedNumberLimits, ReadsBackThroughTheControllerValueDecoder) {
    // Covers -300.00 to 300.00. As 7 shares no factor with 100, the steps reach each possible pair
    // of decimals.
    for (int hundredths = -30000; hundredths <= 30000; hundredths += 7) {
        const float value = static_cast<float>(hundredths) / 100.0f;
        unsigned char b[3];
        InstructionFormat::putTruncatedNumber(value, b);
        // Rounding to hundredths can lose up to 0.005; the rest of the tolerance allows for
        // single-precision error.
        EXPECT_NEAR(GlobalFunction::getfloatByChar(b[0], b[1], b[2]), value, 0.0051f) << "value " << value;
    }
}

TEST(InstructionFields, SixteenBitFieldsKeepTheLowBitsHighByteFirst) {
    struct Case {
        int value;
        int high;
        int low;
    };
    // -1 and 65535 give the same two bytes, so the field alone cannot tell them apart.
    const Case cases[] = {
        {300, 0x01, 0x2C}, {70000, 0x11, 0x70}, {-1, 0xFF, 0xFF}, {65535, 0xFF, 0xFF}, {0, 0, 0}};
    for (const Case& c : cases) {
        unsigned char out[2] = {0xEE, 0xEE};
        InstructionFormat::putU16(c.value, out);
        EXPECT_EQ(out[0], c.high) << c.value;
        EXPECT_EQ(out[1], c.low) << c.value;
    }
}

TEST(InstructionFields, TargetsGoSecondThenNext) {
    unsigned char b[14] = {};
    // The arguments come as next, second, while the bytes hold second in 10-11 and next in 12-13.
    InstructionFormat::putTargets(b, 0x0102, 0x0304);
    EXPECT_EQ(b[10], 0x03);
    EXPECT_EQ(b[11], 0x04);
    EXPECT_EQ(b[12], 0x01);
    EXPECT_EQ(b[13], 0x02);
    // The instruction's own fields, bytes 0-9, must stay untouched.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(b[i], 0) << i;
    }
}

// The first flag stands for the left operand, the second for the right. The values are codes and
// not bits to combine: 5 and 9 do not add up to the 4 for two registers.
TEST(InstructionFields, OperandKindByteNamesWhichOperandsAreRegisters) {
    EXPECT_EQ(InstructionFormat::operandKinds(false, false), 7);
    EXPECT_EQ(InstructionFormat::operandKinds(true, false), 5);
    EXPECT_EQ(InstructionFormat::operandKinds(false, true), 9);
    EXPECT_EQ(InstructionFormat::operandKinds(true, true), 4);
}

TEST(InstructionFields, EncoderPortIndexDefaultsToZero) {
    EXPECT_EQ(InstructionFormat::encoderPortIndex("A"), 0);
    EXPECT_EQ(InstructionFormat::encoderPortIndex("B"), 1);
    EXPECT_EQ(InstructionFormat::encoderPortIndex("C"), 2);
    EXPECT_EQ(InstructionFormat::encoderPortIndex("D"), 3);
    // Lower case, empty and longer names give 0, the same as port A.
    EXPECT_EQ(InstructionFormat::encoderPortIndex("d"), 0);
    EXPECT_EQ(InstructionFormat::encoderPortIndex(""), 0);
    EXPECT_EQ(InstructionFormat::encoderPortIndex("AB"), 0);
}

// An id is the first id of its kind plus the index: Counted with index 31 is 0x21 + 31 = 0x40,
// right below the first Timed id. The highest end id, 0xE0, still fits in a byte.
TEST(LoopIds, EachKindOwnsThirtyTwoHeadsAndEndsAddEighty) {
    using K = InstructionFormat::LoopKind;
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Forever, 0), 0x01);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Forever, 31), 0x20);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Counted, 0), 0x21);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Counted, 31), 0x40);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Timed, 0), 0x41);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Timed, 31), 0x60);

    EXPECT_EQ(InstructionFormat::loopEndId(0x01), 0x81);
    EXPECT_EQ(InstructionFormat::loopEndId(0x21), 0xA1);
    EXPECT_EQ(InstructionFormat::loopEndId(0x40), 0xC0);
    EXPECT_EQ(InstructionFormat::loopEndId(0x60), 0xE0);
}

TEST(LoopIds, ThirtyThirdLoopOfAKindHasNoId) {
    using K = InstructionFormat::LoopKind;
    // A 33rd id would be the next kind's first (or the loop exit 0x61).
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Forever, 32), -1);
    // A caller has to check for -1 before storing the id, as its low eight bits would be written
    // as FF.
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Counted, 32), -1);
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Timed, 32), -1);
    // Without this check Timed with index -1 would give 0x40, the last Counted id.
    EXPECT_EQ(InstructionFormat::loopHeadId(K::Timed, -1), -1);
}

}  // namespace
