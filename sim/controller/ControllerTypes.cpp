/*
 * Packs the controller's plain values into wire frames, reads sensor reports back, and builds
 * ready-made settings. Each frame() starts from WireFrame::make with three header bytes, fills its
 * payload and ends with seal(), so every payload byte must be written before that last call.
 * SensorReport::fromFrame mirrors the offsets of SensorReport::frame(), and a change to one needs
 * the same change in the other.
 */
#include "controller/ControllerTypes.h"

#include <cstdio>

namespace sim {

// of(2, 3, 1) gives lo = 3 and hi = (2 << 1) | 1 = 5; text() turns that back into "2.3.1".
VersionBytes VersionBytes::of(int major, int minor, int patch) {
    VersionBytes v;
    v.lo = std::uint8_t(minor & 0x0F);
    v.hi = std::uint8_t(((major & 0x7F) << 1) | (patch & 1));
    return v;
}

std::string VersionBytes::text() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d.%d.%d", hi >> 1, lo & 0x0F, hi & 1);
    return buf;
}

WireFrame LiveValue::frame() const {
    WireFrame f = WireFrame::make(0x02, 0x06, 0x00);
    f[4] = reg;
    f[5] = valueHigh;
    f[6] = valueLow;
    f[7] = hundredths;
    f[8] = batteryHigh;
    f[9] = batteryLow;
    f[10] = workState;
    f[11] = channel;
    f[17] = state;
    return f.seal();
}

WireFrame SensorReport::frame() const {
    WireFrame f = WireFrame::make(0x05, 0x00, 0x00);
    f[4] = reg;
    f[5] = type;
    for (std::size_t i = 0; i < serial.size(); ++i) f[6 + i] = serial[i];
    f[11] = channel;
    f[14] = version.lo;
    f[15] = version.hi;
    f[16] = workState;
    f[17] = kind;
    return f.seal();
}

// Checks neither header nor checksum, so the caller picks the right frame. batteryMillivolts keeps
// its default, as no byte carries it.
SensorReport SensorReport::fromFrame(const WireFrame& f) {
    SensorReport r;
    r.reg = f[4];
    r.type = f[5];
    for (std::size_t i = 0; i < r.serial.size(); ++i) r.serial[i] = f[6 + i];
    r.channel = f[11];
    r.version.lo = f[14];
    r.version.hi = f[15];
    r.workState = f[16];
    r.kind = f[17];
    return r;
}

double PhoneAnswer::number() const {
    // Both parts carry their own sign: FF FF CE reads as -1 and -50 hundredths, giving -1.5.
    const auto whole = std::int16_t(std::uint16_t((frame[5] << 8) | frame[6]));
    const auto hundredths = std::int8_t(frame[7]);
    return double(whole) + double(hundredths) / 100.0;
}

void addBuiltInSensors(ControllerConfig& config) {
    constexpr std::uint8_t kFirstType = 0x33;
    constexpr std::uint8_t kFirstRegister = 0xC1;
    constexpr std::uint8_t kAccelerationZ = 0x35;
    for (std::uint8_t i = 0; i < 7; ++i) {
        SensorReport sensor;
        sensor.reg = std::uint8_t(kFirstRegister + i);
        sensor.type = std::uint8_t(kFirstType + i);
        sensor.version = config.versions.firmware;
        sensor.kind = 0x02;
        config.builtInSensors.push_back(sensor);
        LiveValue reading;
        reading.reg = sensor.reg;
        if (sensor.type == kAccelerationZ) {
            // 980 is 0x03D4, sent as 03 D4; with 66 hundredths the reading is 980.66.
            reading.valueHigh = 980 >> 8;
            reading.valueLow = 980 & 0xFF;
            reading.hundredths = 66;
        }
        config.liveValues.push_back(reading);
    }
}

ChunkPolicy ChunkPolicy::wholeFrames() { return ChunkPolicy{}; }

ChunkPolicy ChunkPolicy::fixed(std::size_t size) {
    ChunkPolicy p;
    p.kind = Kind::Fixed;
    // A size of 0 would keep takeChunks() from ever moving forward.
    p.size = size == 0 ? 1 : size;
    return p;
}

ChunkPolicy ChunkPolicy::random(std::uint32_t seed, std::size_t minSize, std::size_t maxSize) {
    ChunkPolicy p;
    p.kind = Kind::Random;
    p.seed = seed;
    p.minSize = minSize == 0 ? 1 : minSize;
    // Keeps the range non-empty: limits 5 and 2 become 5 to 5.
    p.maxSize = maxSize < p.minSize ? p.minSize : maxSize;
    return p;
}

}  // namespace sim
