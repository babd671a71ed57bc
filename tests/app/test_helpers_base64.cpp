// The base-64 codec in the build's digit order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/base/Base64.h"

namespace {

// Digits by their index, so the expectations hold for any alphabet order.
std::string digits(std::initializer_list<int> indexes) {
    std::string s;
    for (int i : indexes) s += orl_alphabet[i];
    return s;
}

// The encoder allocates the buffer and hands it over, so it is released with free after the text
// is copied. Its return value goes out through `reserved`, apart from the text. EXPECT_NE does not
// stop the helper, hence the guard against building a string from null.
std::string encode(const std::string& bytes, int* reserved = nullptr) {
    char* out = nullptr;
    const int n = orl_base64Encode(bytes.data(), static_cast<unsigned int>(bytes.size()), &out);
    if (reserved) *reserved = n;
    EXPECT_NE(out, nullptr);
    std::string text = out ? out : "";
    std::free(out);
    return text;
}

// Decoded bytes; ok is false when the decoder refused the text.
struct Decoded {
    bool ok;
    std::string bytes;
};

// Refusal is read from the pointer, not from the count: the pointer starts null and stays or
// becomes null when the text is refused. The bytes are copied by count, so zero bytes inside the
// result survive.
Decoded decode(const std::string& text) {
    unsigned char* out = nullptr;
    const int n = orl_base64Decode(text.data(), static_cast<unsigned int>(text.size()), &out);
    if (out == nullptr) return {false, ""};
    std::string bytes(reinterpret_cast<char*>(out), static_cast<size_t>(n));
    std::free(out);
    return {true, bytes};
}

// The 65th character must be the terminator for strlen to give 64. '=' has to stay out of the
// alphabet, or padding could not be told from a digit.
TEST(Base64Alphabet, HoldsSixtyFourDistinctDigitsAndAZero) {
    EXPECT_EQ(std::strlen(orl_alphabet), 64u);
    EXPECT_EQ(orl_alphabet[64], '\0');
    const std::set<char> distinct(orl_alphabet, orl_alphabet + 64);
    EXPECT_EQ(distinct.size(), 64u);
    EXPECT_EQ(distinct.count('='), 0u);
}

TEST(Base64Encode, GroupsOfThreeBytesGiveFourDigits) {
    // "f", "fo", "foo", "foob": 0x66 0x6F 0x6F 0x62.
    EXPECT_EQ(encode("f"), digits({25, 32}) + "==");
    // 0x66 0x6F is 011001 100110 1111; two zero bits fill the last digit to 111100, which is 60.
    // With a third byte the same place holds 111101, 61.
    EXPECT_EQ(encode("fo"), digits({25, 38, 60}) + "=");
    EXPECT_EQ(encode("foo"), digits({25, 38, 61, 47}));
    EXPECT_EQ(encode("foob"), digits({25, 38, 61, 47, 24, 32}) + "==");
    EXPECT_EQ(encode(std::string("\0\0\0", 3)), digits({0, 0, 0, 0}));
    EXPECT_EQ(encode("\xff\xff\xff"), digits({63, 63, 63, 63}));
    EXPECT_EQ(encode(""), "");
}

// The expected sizes fit four thirds of the length, rounded down, plus 4 when the length is no
// multiple of 3. For 100 bytes that is 133 + 4 = 137, while the text has 4 * 34 = 136 digits. A
// caller must not take the returned number for the text's length.
TEST(Base64Encode, ReturnsTheReservedSizeNotTheTextLength) {
    struct Case {
        size_t length;
        int reserved;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 5}, Case{2, 6}, Case{3, 4}, Case{4, 9}, Case{5, 10}, Case{6, 8},
                          Case{100, 137}}) {
        int reserved = -1;
        const std::string text = encode(std::string(c.length, 'x'), &reserved);
        EXPECT_EQ(reserved, c.reserved) << c.length;
        EXPECT_EQ(text.size(), 4 * ((c.length + 2) / 3)) << c.length;
    }
}

TEST(Base64Encode, EncoderProperFillsTheGivenBuffer) {
    // Four bytes give eight digits, and the ninth place is for the terminator. The buffer is
    // filled with 'X' first, so the comparison holds only if the encoder writes that zero itself.
    char out[9];
    std::memset(out, 'X', sizeof out);
    _base64Encode_orl("foob", 4, out);
    EXPECT_EQ(std::string(out), digits({25, 38, 61, 47, 24, 32}) + "==");
}

// Lengths 0 to 300 pass through all three remainders of division by 3, so each padding form
// occurs. 97 is odd, so from length 256 on the pattern runs through all 256 byte values.
TEST(Base64RoundTrip, EveryLengthAndEveryByteValue) {
    for (size_t length = 0; length <= 300; ++length) {
        std::string bytes(length, '\0');
        for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 97 + length) & 0xFF);
        const Decoded d = decode(encode(bytes));
        ASSERT_TRUE(d.ok) << length;
        EXPECT_EQ(d.bytes, bytes) << length;
    }
}

TEST(Base64Decode, SkipsLineBreaksSpacesAndZeroBytes) {
    const std::string bytes = "The quick brown fox";
    const std::string text = encode(bytes);
    // The second break falls after 13 digits, one digit into a group, so the decoder has to carry
    // a part-read group across the skipped characters.
    std::string broken = text.substr(0, 8) + "\r\n" + text.substr(8, 5) + " \t" + text.substr(13);
    EXPECT_EQ(decode(broken).bytes, bytes);
    std::string withZero = text;
    // The zero sits between the first two groups. The decoder must go by the length it is given,
    // since stopping at a zero would leave just "The".
    withZero.insert(4, 1, '\0');
    EXPECT_EQ(decode(withZero).bytes, bytes);
}

// Two digits carry 12 bits, of which the first 8 make one byte; three carry 18 bits and make two.
// One '=' after two digits is enough, although the encoder writes two.
TEST(Base64Decode, PaddingAfterTwoOrThreeDigitsGivesOneOrTwoBytes) {
    EXPECT_EQ(decode(digits({25, 32}) + "=").bytes, "f");
    EXPECT_EQ(decode(digits({25, 32}) + "==").bytes, "f");
    EXPECT_EQ(decode(digits({25, 38, 60}) + "=").bytes, "fo");
}

TEST(Base64Decode, PaddingAtAGroupStartEndsTheInput) {
    const std::string foo = digits({25, 38, 61, 47});
    EXPECT_EQ(decode(foo + "=" + foo).bytes, "foo");
}

// Digits 24 and 32 would hold the bits of "b", yet without padding the group is not written out
// and the result ends at "foo".
TEST(Base64Decode, UnfinishedGroupWithoutPaddingIsDropped) {
    EXPECT_EQ(decode(digits({25, 38, 61, 47, 24, 32})).bytes, "foo");
    EXPECT_EQ(decode(digits({25})).bytes, "");
}

TEST(Base64Decode, EmptyTextGivesNoBytes) {
    const Decoded d = decode("");
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.bytes, "");
}

// A single digit holds 6 bits, 2 short of a byte, so unlike a missing pad this cannot be read as a
// shorter group.
TEST(Base64Decode, PaddingAfterOneDigitIsAnError) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string text = digits({25, 38, 61, 47, 25}) + "=";
    // The pointer starts at a real address, so a null afterwards shows that the decoder cleared it
    // and did not just leave it alone.
    unsigned char sentinel = 0;
    unsigned char* out = &sentinel;
    EXPECT_EQ(orl_base64Decode(text.data(), static_cast<unsigned int>(text.size()), &out), 0);
    EXPECT_EQ(out, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string std_out = testing::internal::GetCapturedStdout();
    EXPECT_NE(err.find("base64Decode: encoding incomplete: at least 2 bits missing"), std::string::npos);
    EXPECT_NE(std_out.find("Base64Utils: error decoding"), std::string::npos);
}

// The full group before the faulty one is already decoded when the error is found. The result 1
// means failure, but `written` still tells how much of the buffer holds data: 3 bytes, "foo". Its
// starting value 99 shows that it is set on this path too.
TEST(Base64Decode, DecoderProperReportsTheBytesWrittenBeforeAnError) {
    const std::string text = digits({25, 38, 61, 47, 25}) + "=";
    unsigned char out[8] = {};
    unsigned int written = 99;
    testing::internal::CaptureStderr();
    EXPECT_EQ(_base64Decode_orl(text.data(), static_cast<unsigned int>(text.size()), out, &written), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "foo");
}

}  // namespace
