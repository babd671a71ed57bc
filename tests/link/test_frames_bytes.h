#pragma once
// Frame helpers shared by the frame tests.
#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "link/commands/QVCommand.h"
#include "support/Hex.h"

namespace frametest {

using Bytes = std::array<unsigned char, 20>;

// "55 01 ..." with exactly twenty bytes.
inline Bytes hex(const std::string& text) { return testhex::array<20>(text); }

inline Bytes bufferOf(const QVCommand& command) {
    Bytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = command.getMESSY()[i];
    return bytes;
}

inline std::string show(const Bytes& bytes) { return testhex::text(bytes); }

inline unsigned char xorOf(const Bytes& bytes) {
    unsigned char sum = 0;
    for (int i = 0; i < 18; ++i) sum ^= bytes[i];
    return sum;
}

}  // namespace frametest
