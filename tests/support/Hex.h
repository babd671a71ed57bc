#pragma once
// The one way tests write bytes: "A7 05 05 00" in, the same text out.
// A malformed expectation (odd digit count, a non-hex token, a wrong byte count) fails the test
// that wrote it instead of quietly padding or cutting.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace testhex {

using Bytes = std::vector<unsigned char>;

inline int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Space-separated pairs of hex digits; any other text is a fault in the test.
inline Bytes bytes(const std::string& text) {
    Bytes out;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const int high = digitValue(text[at]);
        const int low = at + 1 < text.size() ? digitValue(text[at + 1]) : -1;
        const bool endsPair = at + 2 >= text.size() || text[at + 2] == ' ';
        if (high < 0 || low < 0 || !endsPair) {
            ADD_FAILURE() << "malformed hex text \"" << text << "\" at " << at;
            return {};
        }
        out.push_back(static_cast<unsigned char>(high * 16 + low));
        at += 2;
    }
    return out;
}

// Exactly `count` bytes; a different count fails the test.
inline Bytes bytes(const std::string& text, std::size_t count) {
    Bytes out = bytes(text);
    if (out.size() != count) {
        ADD_FAILURE() << "hex text \"" << text << "\" has " << out.size() << " bytes, expected " << count;
        out.resize(count);
    }
    return out;
}

template <std::size_t N>
std::array<unsigned char, N> array(const std::string& text) {
    const Bytes parsed = bytes(text, N);
    std::array<unsigned char, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = parsed[i];
    return out;
}

// Upper-case pairs separated by single spaces.
inline std::string text(const unsigned char* data, std::size_t count) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

template <typename Container>
std::string text(const Container& bytes) {
    return text(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

}  // namespace testhex
