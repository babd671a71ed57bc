#pragma once
// Well-formed UTF-8, decided in one place: the bridge turns texts into Java's
// UTF-16 by it, and the stores refuse what Java would not carry back unchanged.
// Inline: both read long, mostly ASCII texts a byte at a time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace utf8 {

// The length of the run of ASCII without NUL at p, a word at a time.
inline std::size_t asciiRun(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        const bool high = (word & 0x8080808080808080ull) != 0;
        const bool zero = ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
        if (high || zero) break;
    }
    while (i < n && p[i] - 1u < 0x7Fu) ++i;
    return i;
}

// Length of the valid sequence at p[i] of p[0..n) (1 to 4), with *cp its code
// point; 0 when none starts there, with *bad the bytes that one replacement
// character stands for: the longest start of a valid sequence, at least one
// byte. Overlong forms, surrogates and code points above U+10FFFF are no
// valid sequence; a NUL byte is one (of length 1).
inline std::size_t validSequence(const unsigned char* p, std::size_t n, std::size_t i, char32_t* cp,
                                 std::size_t* bad) {
    const unsigned char c = p[i];
    *bad = 1;
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        *cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        *cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        *cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= n) return 0;
        const unsigned char b = p[i + k];
        if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) return 0;
        *cp = (*cp << 6) | (b & 0x3F);
        *bad = k + 1;
    }
    return length;
}

// Well-formed UTF-8 without NUL bytes: what a Java string carries unchanged.
inline bool isWellFormedWithoutNul(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        i += asciiRun(p + i, n - i);
        if (i == n) return true;
        if (p[i] == 0) return false;
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t length = validSequence(p, n, i, &cp, &bad);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

}  // namespace utf8
