/*
 * Builds, reads and prints the fixed 20-byte frames of the controller link. Both make overloads
 * end in the same path, which fills the header and payload and then seals the frame. Frames copied
 * from raw bytes are not checked on the way in, so callers ask valid() for that. A change made
 * after sealing leaves the checksum stale until seal() runs again.
 */
#include "controller/WireFrame.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace sim {

WireFrame::WireFrame() {
    bytes_[0] = kStart;
    bytes_[19] = kEnd;
}

WireFrame WireFrame::make(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                          std::initializer_list<std::uint8_t> payload) {
    if (payload.size() > kPayloadSize) throw std::invalid_argument("payload longer than 14 bytes");
    Payload p{};
    std::size_t i = 0;
    for (std::uint8_t b : payload) p[i++] = b;
    return make(group, command, sub, p);
}

WireFrame WireFrame::make(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                          const Payload& payload) {
    WireFrame f;
    f.bytes_[1] = group;
    f.bytes_[2] = command;
    f.bytes_[3] = sub;
    std::memcpy(f.bytes_.data() + 4, payload.data(), kPayloadSize);
    // Must come last, since the checksum covers header and payload. For 02 02 05 with an empty
    // payload it is 55 ^ 02 ^ 02 ^ 05 = 50 in hex.
    f.seal();
    return f;
}

std::optional<WireFrame> WireFrame::fromBytes(const std::uint8_t* data, std::size_t length) {
    if (data == nullptr || length != kSize) return std::nullopt;
    WireFrame f;
    std::memcpy(f.bytes_.data(), data, kSize);
    return f;
}

std::uint8_t WireFrame::checksumOf(const std::uint8_t* bytes) {
    std::uint8_t x = 0;
    for (std::size_t i = 0; i < 18; ++i) x ^= bytes[i];
    return x;
}

bool WireFrame::is(std::uint8_t g, std::uint8_t c, std::uint8_t s) const {
    return bytes_[1] == g && bytes_[2] == c && bytes_[3] == s;
}

WireFrame::Payload WireFrame::payload() const {
    Payload p{};
    std::memcpy(p.data(), bytes_.data() + 4, kPayloadSize);
    return p;
}

std::uint32_t WireFrame::be32(std::size_t at) const {
    // The last position that fits is 14, covering bytes 14 to 17; 15 would run into the checksum
    // at byte 18 and throws.
    if (at < 4 || at + 3 > 17) throw std::out_of_range("32-bit field outside the payload");
    return (std::uint32_t(bytes_[at]) << 24) | (std::uint32_t(bytes_[at + 1]) << 16) |
           (std::uint32_t(bytes_[at + 2]) << 8) | std::uint32_t(bytes_[at + 3]);
}

void WireFrame::setBe32(std::size_t at, std::uint32_t value) {
    if (at < 4 || at + 3 > 17) throw std::out_of_range("32-bit field outside the payload");
    bytes_[at] = std::uint8_t(value >> 24);
    bytes_[at + 1] = std::uint8_t(value >> 16);
    bytes_[at + 2] = std::uint8_t(value >> 8);
    bytes_[at + 3] = std::uint8_t(value);
}

WireFrame& WireFrame::seal() {
    bytes_[18] = checksumOf(bytes_.data());
    return *this;
}

std::vector<std::uint8_t> WireFrame::toVector() const {
    return std::vector<std::uint8_t>(bytes_.begin(), bytes_.end());
}

std::string WireFrame::hex() const {
    std::string out;
    out.reserve(kSize * 3);
    // Room for two digits, a space and the terminating null. The last byte gets no space, so the
    // text is 59 characters long.
    char buf[4];
    for (std::size_t i = 0; i < kSize; ++i) {
        std::snprintf(buf, sizeof buf, i + 1 < kSize ? "%02X " : "%02X", bytes_[i]);
        out += buf;
    }
    return out;
}

}  // namespace sim
