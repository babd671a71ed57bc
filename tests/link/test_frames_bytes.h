#pragma once
// Frame helpers shared by the frame tests.
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "link/commands/QVCommand.h"

namespace frametest {

using Bytes = std::array<unsigned char, 20>;

// "55 01 ..." with exactly twenty bytes.
inline Bytes hex(const std::string& text) {
    Bytes bytes{};
    std::istringstream in(text);
    std::string token;
    std::size_t count = 0;
    while (in >> token) {
        if (count < bytes.size()) {
            bytes[count] = static_cast<unsigned char>(std::strtoul(token.c_str(), nullptr, 16));
        }
        ++count;
    }
    if (count != bytes.size()) std::abort();  // a malformed expectation in a test
    return bytes;
}

inline Bytes bufferOf(const QVCommand& command) {
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = command.getMESSY()[i];
    return bytes;
}

inline std::string show(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

inline unsigned char xorOf(const Bytes& bytes) {
    unsigned char sum = 0;
    for (int i = 0; i < 18; ++i) sum ^= bytes[i];
    return sum;
}

}  // namespace frametest
