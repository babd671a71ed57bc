// Number texts, controller value decoding and the hexadecimal helpers of GlobalFunction.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "app/base/FixedText.h"
#include "app/GlobalFunction.h"

namespace {

// hi and lo form a signed 16-bit whole part, high byte first, and h is a signed count of
// hundredths that is added to it.
struct ThreeByteCase {
    unsigned char hi, lo, h;
    float expected;
};

class ThreeByteValue : public ::testing::TestWithParam<ThreeByteCase> {};

// Both parts carry their own sign. 0xFF 0xFF 0xCE is -1 and -50 hundredths, giving -1.5, while
// 0x00 0x01 0x7F is 1 + 1.27 = 2.27.
TEST_P(ThreeByteValue, DecodesSignedWholeAndSignedHundredths) {
    const auto& c = GetParam();
    EXPECT_FLOAT_EQ(GlobalFunction::getfloatByChar(c.hi, c.lo, c.h), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ThreeByteValue,
    ::testing::Values(ThreeByteCase{0x00, 0x0C, 0x32, 12.5f}, ThreeByteCase{0xFF, 0xFF, 0xCE, -1.5f},
                      ThreeByteCase{0x80, 0x00, 0x00, -32768.0f}, ThreeByteCase{0x7F, 0xFF, 0x00, 32767.0f},
                      // The hundredths byte is signed: 0x80 is -128.
                      ThreeByteCase{0x00, 0x00, 0x80, -1.28f}, ThreeByteCase{0x00, 0x01, 0x7F, 2.27f}));

// Four bytes make the whole part and the fifth the signed hundredths. In the last case 0x00010000
// is 65536 and 0x80 is -128, so the value is 65536 - 1.28 = 65534.72.
TEST(ControllerValue, FiveByteFormIsBigEndianThirtyTwoBit) {
    EXPECT_FLOAT_EQ(GlobalFunction::getfloatByChar(0x00, 0x00, 0x01, 0x00, 0x05), 256.05f);
    EXPECT_FLOAT_EQ(GlobalFunction::getfloatByChar(0xFF, 0xFF, 0xFF, 0xFF, 0xCE), -1.5f);
    EXPECT_FLOAT_EQ(GlobalFunction::getfloatByChar(0x80, 0x00, 0x00, 0x00, 0x00), -2147483648.0f);
    EXPECT_FLOAT_EQ(GlobalFunction::getfloatByChar(0x00, 0x01, 0x00, 0x00, 0x80), 65534.72f);
}

// These compare exactly, without the tolerance of EXPECT_FLOAT_EQ. Dividing the hundredths first
// and then adding the whole part fixes how the float rounds; another order or a sum in double
// could differ in the last bit.
TEST(ControllerValue, SumIsTakenInSinglePrecisionDivisionFirst) {
    EXPECT_EQ(GlobalFunction::getfloatByChar(0x00, 0x00, 0x01, 0x00, 0x05), 5.0f / 100.0f + 256.0f);
    EXPECT_EQ(GlobalFunction::getfloatByChar(0x00, 0x0C, 0x22), 34.0f / 100.0f + 12.0f);
}

// Whether plain char is signed depends on the platform, so the result must not rest on it: 0x80
// has to read as -128 everywhere.
TEST(ControllerValue, CharIsReadAsSignedByte) {
    EXPECT_EQ(GlobalFunction::getIntByChar(static_cast<char>(0x80)), -128);
    EXPECT_EQ(GlobalFunction::getIntByChar(static_cast<char>(0xFF)), -1);
    EXPECT_EQ(GlobalFunction::getIntByChar(static_cast<char>(0x7F)), 127);
    EXPECT_EQ(GlobalFunction::getIntByChar(0), 0);
}

// Holding the function in the case lets a single test body serve all the formatters that take a
// float and return a text.
struct TextCase {
    std::string (*fn)(float);
    const char* name;
    float x;
    const char* expected;
};

// GoogleTest prints a parameter through this operator, so a failing case shows as a call, such as
// getMaxInt(2.5), and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name << "(" << c.x << ")"; }

class NumberText : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberText, FormatsRangeRoundingAndTrimming) {
    const auto& c = GetParam();
    EXPECT_EQ(c.fn(c.x), c.expected) << c;
}

// The macro takes the function's name once and uses it both as the pointer and, through #f, as the
// printed name, so the two cannot drift apart.
#define CASE(f, x, e) \
    TextCase { &GlobalFunction::f, #f, x, e }

// Both drop the fraction toward zero. getOneInt keeps the sign and stops at 127 either way;
// getUOneInt drops the sign and stops at 255, so -3.9 gives "3". Values like 1e20 must be limited
// before the cast, because converting a float that does not fit an int is undefined.
INSTANTIATE_TEST_SUITE_P(OneByteInts, NumberText,
                         ::testing::Values(CASE(getOneInt, -200.7f, "-127"), CASE(getOneInt, 200.0f, "127"),
                                           CASE(getOneInt, -3.9f, "-3"), CASE(getOneInt, 3.9f, "3"),
                                           CASE(getOneInt, 1e20f, "127"), CASE(getOneInt, -1e20f, "-127"),
                                           CASE(getUOneInt, -3.9f, "3"), CASE(getUOneInt, 300.0f, "255"),
                                           CASE(getUOneInt, 0.99f, "0"), CASE(getUOneInt, 255.9f, "255")));

// The sign is dropped and halves round up, so 2.5 and -2.5 both give "3". The cap is 65535.
INSTANTIATE_TEST_SUITE_P(RoundedInts, NumberText,
                         ::testing::Values(CASE(getMaxInt, 2.5f, "3"), CASE(getMaxInt, -2.5f, "3"),
                                           CASE(getMaxInt, 2.4f, "2"), CASE(getMaxInt, 70000.0f, "65535"),
                                           CASE(getMaxInt, 65535.4f, "65535"), CASE(getMaxInt, 0.0f, "0")));

// The limit applies to the whole part alone and the decimal is kept: 40000.5 becomes "32767.5",
// and -40000.5 becomes "-32768.5", slightly beyond a 16-bit range. A zero decimal is trimmed with
// its point, as 10.04 shows, but the zeros of "100" must stay.
INSTANTIATE_TEST_SUITE_P(OneDecimal, NumberText,
                         ::testing::Values(CASE(getMaxIntAndOneFloat, 12.0f, "12"),
                                           CASE(getMaxIntAndOneFloat, 12.5f, "12.5"),
                                           CASE(getMaxIntAndOneFloat, 10.04f, "10"),
                                           CASE(getMaxIntAndOneFloat, 100.0f, "100"),
                                           CASE(getMaxIntAndOneFloat, -7.5f, "-7.5"),
                                           CASE(getMaxIntAndOneFloat, 40000.5f, "32767.5"),
                                           CASE(getMaxIntAndOneFloat, -40000.5f, "-32768.5")));

// Trimming takes trailing zeros of the fraction only: 12.50 becomes "12.5", while the inner zero
// of "12.05" stays. As with one decimal, the whole part is limited and the fraction kept, so
// 40000.25 gives "32767.25".
INSTANTIATE_TEST_SUITE_P(TwoDecimals, NumberText,
                         ::testing::Values(CASE(getMaxIntAndTwoFloat, 12.0f, "12"),
                                           CASE(getMaxIntAndTwoFloat, 12.5f, "12.5"),
                                           CASE(getMaxIntAndTwoFloat, 12.05f, "12.05"),
                                           CASE(getMaxIntAndTwoFloat, 100.0f, "100"),
                                           CASE(getMaxIntAndTwoFloat, 0.25f, "0.25"),
                                           CASE(getMaxIntAndTwoFloat, 40000.25f, "32767.25"),
                                           CASE(getMaxIntAndTwoFloat, -40000.25f, "-32768.25")));

// The sign is dropped, 182 is the upper limit, and one decimal is written even when it is zero.
// 181.96 reaches "182.0" by rounding, 182.3 by the limit.
INSTANTIATE_TEST_SUITE_P(
    MotorAngle, NumberText,
    ::testing::Values(CASE(getEMCircleMaxInt, -200.0f, "182.0"), CASE(getEMCircleMaxInt, 12.34f, "12.3"),
                      // 1234.5 hundredths become 1235 first; 12.35 in single precision shows 12.4.
                      CASE(getEMCircleMaxInt, 12.345f, "12.4"), CASE(getEMCircleMaxInt, -12.345f, "12.4"),
                      CASE(getEMCircleMaxInt, 181.96f, "182.0"), CASE(getEMCircleMaxInt, 182.3f, "182.0"),
                      CASE(getEMCircleMaxInt, 0.0f, "0.0")));

// When the whole part passes 6552 it is replaced and the fraction kept: 7000.5 gives "6552.5", and
// 6553.0 gives "6552.0", less than the text for 6552.5. The sign is dropped, and unlike
// getMaxIntAndOneFloat the ".0" is not trimmed.
INSTANTIATE_TEST_SUITE_P(TimeText, NumberText,
                         ::testing::Values(CASE(getMaxIntAndOneFloatToTime, 7000.5f, "6552.5"),
                                           CASE(getMaxIntAndOneFloatToTime, 6552.5f, "6552.5"),
                                           CASE(getMaxIntAndOneFloatToTime, 6553.0f, "6552.0"),
                                           CASE(getMaxIntAndOneFloatToTime, -3.5f, "3.5"),
                                           CASE(getMaxIntAndOneFloatToTime, 2.0f, "2.0")));

#undef CASE

// NaN passes ordinary limit comparisons, since they are all false for it, and converting it to an
// int is undefined, so it needs its own answer: zero. Infinity takes the upper limit and counts as
// having no fraction, hence "32767" and "6552.0".
TEST(NumberText, NonFiniteInputsGiveBoundedTexts) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(GlobalFunction::getOneInt(nan), "0");
    EXPECT_EQ(GlobalFunction::getMaxInt(inf), "65535");
    EXPECT_EQ(GlobalFunction::getEMCircleMaxInt(nan), "0.0");
    EXPECT_EQ(GlobalFunction::getEMCircleMaxInt(inf), "182.0");
    EXPECT_EQ(GlobalFunction::getMaxIntAndTwoFloat(inf), "32767");
    EXPECT_EQ(GlobalFunction::getMaxIntAndOneFloatToTime(inf), "6552.0");
}

TEST(NumberText, IntByMinAndMaxClampsToTheRange) {
    EXPECT_EQ(GlobalFunction::getIntByMinAndMax(5, 10, 20), "10");
    EXPECT_EQ(GlobalFunction::getIntByMinAndMax(25, 10, 20), "20");
    EXPECT_EQ(GlobalFunction::getIntByMinAndMax(15, 10, 20), "15");
    EXPECT_EQ(GlobalFunction::getIntByMinAndMax(-5, -10, 20), "-5");
}

TEST(MotorSpeed, PercentMapsToSpeedByte) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"100", 255}, {"0", 128},  {"-100", 1},  {"50", 191}, {"-50", 64},  {"150", 255},
        {"-150", 0},  {"-101", 0}, {"abc", 128}, {"", 128},   {"nan", 128}, {"12.5", 143}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(GlobalFunction::getEMSpeed(text), expected) << text;
}

// The argument is taken by reference and changed. At 39 or above the old value is returned and the
// variable ends at 39; below that the answer is 0 and the variable stays. So 40 answers 40 and
// becomes 39, while 12 answers 0 and remains 12.
TEST(SpareRegister, CapsAtThirtyNineAndAnswersTheOldValue) {
    int reg = 40;
    EXPECT_EQ(GlobalFunction::getSpareReg(reg), 40);
    EXPECT_EQ(reg, 39);
    reg = 39;
    EXPECT_EQ(GlobalFunction::getSpareReg(reg), 39);
    EXPECT_EQ(reg, 39);
    reg = 12;
    EXPECT_EQ(GlobalFunction::getSpareReg(reg), 0);
    EXPECT_EQ(reg, 12);
}

// 0x55 ^ 0x01 ^ 0x02 ^ 0x00 is 0x56. The second frame shows why the bytes are widened as unsigned:
// as signed values, 0xF0 and 0x0F would give -1 instead of 255. A null frame or a count of zero or
// less gives 0.
TEST(XorChecksum, XorOfBytesAsUnsigned) {
    char frame[] = {0x55, 0x01, 0x02, 0x00};
    EXPECT_EQ(GlobalFunction::getXor(frame, 4), 0x56);
    char high[] = {static_cast<char>(0xF0), static_cast<char>(0x0F)};
    EXPECT_EQ(GlobalFunction::getXor(high, 2), 0xFF);
    EXPECT_EQ(GlobalFunction::getXor(frame, 0), 0);
    EXPECT_EQ(GlobalFunction::getXor(frame, -3), 0);
    EXPECT_EQ(GlobalFunction::getXor(nullptr, 4), 0);
}

TEST(HexHelpers, DecimalToHexText) {
    const std::vector<std::pair<int, std::string>> cases = {
        {255, "FF"},
        {16, "10"},
        {1, "1"},
        {0xABCDEF, "ABCDEF"},
        {0x7FFFFFFF, "7FFFFFFF"},
        // A negative value gives its 32-bit two's-complement digits: still a hexadecimal text.
        {-1, "FFFFFFFF"},
        {-2147483647 - 1, "80000000"}};
    for (const auto& [value, text] : cases) {
        // The text starts filled, so the comparison also shows that the old content is replaced
        // and not added to.
        std::string out = "old";
        GlobalFunction::Convert_10_to_16(value, out);
        EXPECT_EQ(out, text);
        EXPECT_EQ(GlobalFunction::Convert_16_to_10(out), value);
    }
    std::string out = "old";
    // Zero has no digits in this form: the text is empty, not "0". Code that joins or shows these
    // texts has to allow for that.
    GlobalFunction::Convert_10_to_16(0, out);
    EXPECT_EQ(out, "");
}

// Either case and one 0x or 0X prefix are accepted. A text with a bad digit, an empty one and a
// bare prefix all give 0, so the result alone does not tell a refused text from a real zero;
// isHexString has to be asked for the first and last of these.
TEST(HexHelpers, HexTextToDecimal) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"ff", 255}, {"0xFF", 255}, {"0X1a", 26}, {"12G", 0}, {"", 0}, {"0x", 0}, {"8c", 140}, {"00ff", 255}};
    for (const auto& [text, value] : cases) EXPECT_EQ(GlobalFunction::Convert_16_to_10(text), value) << text;
}

// An empty text counts as hexadecimal, but a prefix with nothing behind it does not. Only one
// prefix is set aside, so in "0x0x1" the second 'x' is an ordinary character and fails, as does a
// leading space.
TEST(HexHelpers, IsHexStringSetsAsideOneLeadingPrefix) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},    {"0x", false},   {"0X", false}, {"0x1", true},  {"0X1f", true}, {"12G", false},
        {"x1", false}, {"0xx1", false}, {"00", true},  {"aBcD", true}, {" 1", false},  {"0x0x1", false}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(GlobalFunction::isHexString(text), expected) << text;
}

// 0xB0 is '0' with the high bit set. It must give -1, which shows that the whole value is compared
// and not just its low seven bits.
TEST(HexHelpers, DigitValues) {
    const std::vector<std::pair<int, int>> cases = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15},
                                                    {'A', 10}, {'F', 15}, {'g', -1}, {'G', -1},
                                                    {' ', -1}, {0, -1},   {0xB0, -1}};
    for (const auto& [c, v] : cases) EXPECT_EQ(GlobalFunction::getTrueHexData(c), v) << c;
}

// Digits are paired from the right: with an odd count the first digit stands alone, so "12345"
// becomes 01 23 45. The list starts with old values to show that it is replaced, and a bad digit
// leaves it empty, not partly filled.
TEST(HexHelpers, TextToByteList) {
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"12345", {0x01, 0x23, 0x45}}, {"0x1F", {0x1F}}, {"", {}},     {"ABCD", {0xAB, 0xCD}},
        {"0x123", {0x01, 0x23}},       {"12G", {}},      {"f", {0x0F}}};
    for (const auto& [text, bytes] : cases) {
        std::vector<int> out = {99, 98};
        GlobalFunction::Convert_16_to_buffers(text, out);
        EXPECT_EQ(out, bytes) << text;
    }
}

// The two helpers do not round-trip zero: it becomes an empty text, and that becomes no bytes at
// all, not a single 0x00. A caller that needs a zero byte must add it itself.
TEST(HexHelpers, ZeroRoundTripGivesEmptyList) {
    std::string text = "x";
    GlobalFunction::Convert_10_to_16(0, text);
    std::vector<int> out = {1};
    GlobalFunction::Convert_16_to_buffers(text, out);
    EXPECT_TRUE(out.empty());
}

// The list owns buffers made with new[], and the call releases them, so no pointer copied from the
// list may be used afterwards. The capacity of 0 asks for more than clear(), which would keep the
// storage.
TEST(ByteBufferList, SwapVecByteReleasesEveryBufferAndTheStorage) {
    std::vector<unsigned char*> list;
    for (int i = 0; i < 5; ++i) list.push_back(new unsigned char[20]);
    GlobalFunction::swapVecBYTE(list);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.capacity(), 0u);
    GlobalFunction::swapVecBYTE(list);  // an empty list stays empty
    EXPECT_TRUE(list.empty());
}

// The caller receives an array to release with delete[]. Null input also gives an allocated, empty
// text, so the result can be read without a null test but must still be released.
TEST(WideText, ConvertsAndTerminates) {
    wchar_t* w = GlobalFunction::CharChangeToWchar("abc");
    EXPECT_EQ(std::wstring(w), L"abc");
    delete[] w;
    w = GlobalFunction::CharChangeToWchar("");
    EXPECT_EQ(w[0], L'\0');
    delete[] w;
    w = GlobalFunction::CharChangeToWchar(nullptr);
    EXPECT_EQ(w[0], L'\0');
    delete[] w;
}

}  // namespace

namespace {

std::string printed(double value, int decimals) {
    // The longest text is that of 1e300: 301 digits, a point and three decimals, 305 characters
    // and the terminator.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// Fixed-decimal texts are written without printf; they must be printf's own,
// ties and signs included.
TEST(FixedDecimalText, IsWhatPrintfWrites) {
    // The list mixes exact ties (0.25, 0.125, 2.5), decimals whose double lies slightly off the
    // tie (1.005, 2.675), and negatives that round to zero, where the sign must remain: -0.04 with
    // one decimal is "-0.0". The large, tiny and non-finite values lie at the ends of what a
    // double holds.
    const double chosen[] = {0.0,
                             -0.0,
                             0.25,
                             0.35,
                             2.5,
                             3.5,
                             0.05,
                             0.15,
                             1e-9,
                             -1e-9,
                             -0.04,
                             -0.05,
                             -0.25,
                             6552.95,
                             6553.0,
                             32767.45,
                             1.005,
                             2.675,
                             99.995,
                             0.125,
                             -12.3456,
                             1e14 + 0.5,
                             999999999999999.9,
                             1e15,
                             -1e15,
                             1e300,
                             5e-324,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::nan("")};
    for (double v : chosen) {
        for (int decimals = 0; decimals <= 3; ++decimals)
            EXPECT_EQ(fixedtext::format(v, decimals), printed(v, decimals)) << v << " " << decimals;
    }
    // printf rounds in the current mode, and so must the texts.
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (double v : chosen) {
            for (int decimals = 0; decimals <= 2; ++decimals)
                EXPECT_EQ(fixedtext::format(v, decimals), printed(v, decimals))
                    << v << " " << decimals << " " << mode;
        }
        // The rounding mode belongs to the thread and would go on to affect later arithmetic. The
        // comparisons above do not leave the loop on failure, so this line is still reached.
        std::fesetround(FE_TONEAREST);
    }
    // Floats as the blocks hold them, and halves of hundredths on both sides.
    unsigned state = 12345u;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        // The shift leaves 24 bits, which fit an int. The remainder less 1000000 runs from
        // -1000000 to 999999, so the quotient stays within about 7299.3 either way.
        const float f = static_cast<float>(static_cast<int>(state >> 8) % 2000000 - 1000000) / 137.0f;
        // This gives steps of 0.005 from -500 to 500. A remainder of 100001 gives 0.005, halfway
        // between 0.00 and 0.01, where the stored double decides the rounding.
        const double halves = (static_cast<double>(static_cast<int>(state % 200001u)) - 100000.0) / 200.0;
        for (double v : {static_cast<double>(f), halves}) {
            for (int decimals = 1; decimals <= 2; ++decimals)
                ASSERT_EQ(fixedtext::format(v, decimals), printed(v, decimals)) << v << " " << decimals;
        }
    }
}

}  // namespace

namespace {

// Number texts are read without strtod where that is safe; they must read as
// atof reads them, whatever the text holds.
TEST(FixedDecimalText, ReadsWhatAtofReads) {
    const std::string chosen[] = {"",
                                  "1",
                                  "1.5",
                                  "-0",
                                  "-0.0",
                                  "-.5",
                                  ".5",
                                  "5.",
                                  "1e3",
                                  "1E-2",
                                  "1e",
                                  "1e+",
                                  "12abc",
                                  "1,5",
                                  "00012.50",
                                  "-",
                                  ".",
                                  "-.",
                                  "1.5.2",
                                  " 1",
                                  "\t2",
                                  "+3",
                                  "0x1p3",
                                  "-0x10",
                                  "0X1A",
                                  "inf",
                                  "-inf",
                                  "nan",
                                  "-nan",
                                  "infinity",
                                  "1e-400",
                                  "1e400",
                                  "-1e400",
                                  "5e-324",
                                  "2e-320",
                                  "6553.5",
                                  "0.15",
                                  "2.675",
                                  std::string("1\0 2", 4),
                                  "99999999999999999999",
                                  "0.1000000000000000055511151231257827"};
    // The text "1", zero, " 2" is four characters long, but atof sees a C string and stops at the
    // zero. parse gets the whole string and must stop there too, giving 1.
    for (const std::string& text : chosen) {
        const double expected = std::atof(text.c_str());
        const double got = fixedtext::parse(text);
        // NaN is unequal even to itself, so it is tested by kind, with its sign compared apart for
        // "-nan".
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << text;
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
        } else {
            EXPECT_EQ(got, expected) << text;
            // -0.0 == 0.0 is true, so the comparison above would not notice a lost minus sign in
            // "-0" or "-0.0".
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
        }
    }
    // Decimals as the blocks write them, and long ones.
    unsigned state = 777u;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        char text[64];
        // The shift leaves 20 bits and the result runs from -35000 to 34999.
        const int whole = static_cast<int>(state >> 12) % 70000 - 35000;
        // Odd rounds write the fraction unpadded and even ones with at least two digits, so a
        // fraction of 5 reads as .5 in one and .05 in the other. The longest text, such as
        // "-35000.999999", has 13 characters.
        std::snprintf(text, sizeof text, i % 2 ? "%d.%u" : "%d.%02u", whole, (state >> 4) % 1000000u);
        ASSERT_EQ(fixedtext::parse(text), std::atof(text)) << text;
    }
}

}  // namespace
