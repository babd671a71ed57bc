#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// One 20-byte frame of the controller link: 0x55, group, command, sub-command,
// 14 payload bytes, XOR of bytes 0-17, 0xAA. The same layout runs both ways.
class WireFrame {
public:
    static constexpr std::size_t kSize = 20;
    static constexpr std::size_t kPayloadSize = 14;
    static constexpr std::uint8_t kStart = 0x55;
    static constexpr std::uint8_t kEnd = 0xAA;

    using Bytes = std::array<std::uint8_t, kSize>;
    using Payload = std::array<std::uint8_t, kPayloadSize>;

    // Start and end bytes set, everything else 0 (checksum not filled in).
    WireFrame();

    // A sealed frame: header, payload from byte 4 on (missing bytes are 0).
    static WireFrame make(std::uint8_t group, std::uint8_t command, std::uint8_t sub,
                          std::initializer_list<std::uint8_t> payload = {});
    static WireFrame make(std::uint8_t group, std::uint8_t command, std::uint8_t sub, const Payload& payload);

    // Copies exactly 20 bytes as they are; none when the length is not 20.
    static std::optional<WireFrame> fromBytes(const std::uint8_t* data, std::size_t length);

    // XOR of bytes 0 to 17.
    static std::uint8_t checksumOf(const std::uint8_t* bytes);

    std::uint8_t group() const { return bytes_[1]; }
    std::uint8_t command() const { return bytes_[2]; }
    std::uint8_t sub() const { return bytes_[3]; }
    bool is(std::uint8_t group, std::uint8_t command, std::uint8_t sub) const;

    std::uint8_t operator[](std::size_t index) const { return bytes_.at(index); }
    std::uint8_t& operator[](std::size_t index) { return bytes_.at(index); }

    Payload payload() const;
    // Big-endian 32-bit number at frame byte `at` (at + 3 must be below 18).
    std::uint32_t be32(std::size_t at) const;
    void setBe32(std::size_t at, std::uint32_t value);

    // Writes the checksum of bytes 0 to 17 into byte 18.
    WireFrame& seal();

    bool hasValidStart() const { return bytes_[0] == kStart; }
    bool hasValidEnd() const { return bytes_[19] == kEnd; }
    bool hasValidChecksum() const { return bytes_[18] == checksumOf(bytes_.data()); }
    bool valid() const { return hasValidStart() && hasValidEnd() && hasValidChecksum(); }

    const Bytes& bytes() const { return bytes_; }
    std::vector<std::uint8_t> toVector() const;
    // "55 01 02 00 ..." for messages.
    std::string hex() const;

    bool operator==(const WireFrame& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const WireFrame& other) const { return bytes_ != other.bytes_; }

private:
    Bytes bytes_{};
};

}  // namespace sim
