#pragma once
// The numbers of the controller's file transfer and a time helper, shared by the
// sources of the simulated controller.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "controller/WireFrame.h"

namespace sim {
namespace wire {

constexpr std::uint8_t kFirmwareGroup = 1;
constexpr std::uint8_t kVoiceLibraryGroup = 2;
constexpr std::uint8_t kMainDevice = 0xC8;
constexpr std::uint8_t kBalanceDevice = 0xCA;
constexpr std::uint8_t kVoiceDevice = 0xCB;
constexpr std::uint8_t kFileGroupMark = 2;  // b4 of a file's start and end frames
constexpr std::size_t kLongSize = 200;
constexpr std::size_t kShortFileBytes = 14;
constexpr std::size_t kLongFileBytes = 194;

inline bool isLongPieceStart(const std::uint8_t* data, std::size_t length) {
    return length == WireFrame::kSize && data[0] == WireFrame::kStart && data[1] == 0x01 && data[2] == 0x03 &&
           data[3] == 0x02;
}

inline std::int64_t toMicros(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds > 1e9) seconds = 1e9;
    return std::llround(seconds * 1e6);
}

}  // namespace wire
}  // namespace sim
