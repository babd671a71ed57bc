/*
 * Converts between bytes and base-64 text with a digit order chosen at build time. The two orl_
 * functions size and allocate the buffer, then hand over to the underscore routines, which do the
 * bit work on memory they are given and check no capacity. Both directions work on groups of three
 * bytes and four digits, packed in one 32-bit value.
 */
#include "app/base/Base64.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/base/BuildSettings.h"

namespace {

// The alphabet must hold 64 different characters, none of them the padding "=" or a zero.
constexpr bool validAlphabet(const char (&a)[65]) {
    if (a[64] != '\0') return false;
    for (int i = 0; i < 64; ++i) {
        if (a[i] == '\0' || a[i] == '=') return false;
        // Comparing each digit with the later ones covers every pair once; a repeated digit would
        // make decoding ambiguous.
        for (int j = i + 1; j < 64; ++j)
            if (a[i] == a[j]) return false;
    }
    return true;
}
// The check runs at compile time, so a build with an unusable alphabet stops here.
static_assert(validAlphabet(kBase64Alphabet), "kBase64Alphabet needs 64 distinct digits");

constexpr int kNotDigit = -1;

}  // namespace

const char (&orl_alphabet)[65] = kBase64Alphabet;

void _base64Encode_orl(const char* bytes, unsigned int length, char* output) {
    if (output == nullptr) return;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    // A null input counts as empty, and the output is then just the terminating zero.
    if (in == nullptr) length = 0;
    char* out = output;
    unsigned int i = 0;
    for (; i + 3 <= length; i += 3) {
        // Three bytes become 24 bits, cut into four 6-bit indexes. For 0x4D 0x61 0x6E they are 19,
        // 22, 5 and 46, which the standard order writes as TWFu.
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *out++ = orl_alphabet[(v >> 18) & 0x3F];
        *out++ = orl_alphabet[(v >> 12) & 0x3F];
        *out++ = orl_alphabet[(v >> 6) & 0x3F];
        *out++ = orl_alphabet[v & 0x3F];
    }
    // One byte left over fills two digits, the second padded with zero bits: 0x4D gives 19 and 16,
    // written TQ==.
    if (length - i == 1) {
        const uint32_t v = uint32_t(in[i]) << 16;
        *out++ = orl_alphabet[(v >> 18) & 0x3F];
        *out++ = orl_alphabet[(v >> 12) & 0x3F];
        *out++ = '=';
        *out++ = '=';
    } else if (length - i == 2) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8);
        *out++ = orl_alphabet[(v >> 18) & 0x3F];
        *out++ = orl_alphabet[(v >> 12) & 0x3F];
        *out++ = orl_alphabet[(v >> 6) & 0x3F];
        *out++ = '=';
    }
    *out = '\0';
}

int _base64Decode_orl(const char* text, unsigned int length, unsigned char* output,
                      unsigned int* outputLength) {
    // Only the 64 digits count; the alphabet's terminating zero is not one of them, so a
    // zero byte in the input is skipped like any other non-digit.
    int value[256];
    for (int& v : value) v = kNotDigit;
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(orl_alphabet[i])] = i;

    unsigned int written = 0;
    if (text == nullptr || output == nullptr) length = 0;
    uint32_t acc = 0;
    int digits = 0;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '=') {
            // One digit carries 6 bits, too few for a byte.
            if (digits == 1) {
                std::fputs("base64Decode: encoding incomplete: at least 2 bits missing\n", stderr);
                if (outputLength) *outputLength = written;
                return 1;
            }
            // acc holds the digits read so far shifted left by 6 after each one.
            if (digits == 2) {
                // Two digits are 12 bits, shifted up by 6 to 18, so the first byte is the top
                // eight, reached by a shift of 10. For TQ== acc is 1232 * 64 = 78848, and 78848 >>
                // 10 is 77, or 0x4D.
                output[written++] = static_cast<unsigned char>(acc >> 10);
            } else if (digits == 3) {
                output[written++] = static_cast<unsigned char>(acc >> 16);
                output[written++] = static_cast<unsigned char>(acc >> 8);
            }
            // The first "=" ends the decoding, and whatever follows it is ignored.
            break;
        }
        const int v = value[c];
        if (v == kNotDigit) continue;
        // The low six bits are zero at this point, so adding puts the digit in place without a
        // carry.
        acc += static_cast<uint32_t>(v);
        if (++digits < 4) {
            acc <<= 6;
            continue;
        }
        output[written++] = static_cast<unsigned char>(acc >> 16);
        output[written++] = static_cast<unsigned char>(acc >> 8);
        output[written++] = static_cast<unsigned char>(acc);
        acc = 0;
        digits = 0;
    }
    if (outputLength) *outputLength = written;
    return 0;
}

int orl_base64Encode(const char* bytes, unsigned int length, char** output) {
    if (output == nullptr) return 0;
    // This is an upper bound, not the exact size: 4 bytes give 5 + 4 = 9 while the text has 8
    // characters. The 64-bit product cannot overflow for any 32-bit length.
    const uint64_t n = uint64_t(length) * 4 / 3 + (length % 3 != 0 ? 4 : 0);
    // The size is returned as an int, so larger ones are refused before anything is allocated.
    if (n >= static_cast<uint64_t>(INT_MAX)) {
        *output = nullptr;
        return 0;
    }
    *output = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
    // The size is returned even when the allocation failed; callers tell success by the pointer.
    if (*output != nullptr) _base64Encode_orl(bytes, length, *output);
    return static_cast<int>(n);
}

// A result of 0 can also mean that the text held no bytes, in which case *output is not null and
// still has to be freed. No terminating zero is added to the bytes.
int orl_base64Decode(const char* text, unsigned int length, unsigned char** output) {
    if (output == nullptr) return 0;
    // Integer arithmetic gives length * 3 / 4 + 1 exactly; single precision would fall
    // short for inputs past 16 MB and let the decoder write past the buffer.
    const size_t size = static_cast<size_t>(uint64_t(length) * 3 / 4 + 1);
    *output = static_cast<unsigned char*>(std::malloc(size));
    if (*output == nullptr) return 0;
    unsigned int written = 0;
    if (_base64Decode_orl(text, length, *output, &written) != 0) {
        std::printf("Base64Utils: error decoding\n");
        std::fflush(stdout);
        std::free(*output);
        *output = nullptr;
        return 0;
    }
    return static_cast<int>(written);
}
