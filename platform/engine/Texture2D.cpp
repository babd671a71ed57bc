/*
 * Learns a picture's pixel size from its header bytes and keeps it with the path. createFromData
 * gets the size from readImageSize, which tries PNG and then JPEG, and passes it through create to
 * init. Sizes are stored in pixels; getContentSize converts to points on every call, so it follows
 * a change of the director's content scale.
 */
#include "engine/Texture2D.h"

#include <cstdint>
#include <cstring>

#include "engine/Director.h"

namespace engine {

namespace {

// Built byte by byte, so neither the machine's byte order nor alignment matters: 00 00 01 02 gives
// 258. The casts come before the shifts so that a high first byte is not shifted into the sign of
// an int.
std::uint32_t readBigEndian32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

int readBigEndian16(const unsigned char* p) { return (p[0] << 8) | p[1]; }

bool readPngSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG opens with 8 signature bytes, then the first chunk's length and, at 12, its type;
    // IHDR's width is at 16 and its height at 20, hence 24 bytes. The size test must come first to
    // keep the comparisons within the data.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    std::uint32_t w = readBigEndian32(data + 16);
    std::uint32_t h = readBigEndian32(data + 20);
    // Anything larger would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// Walks the JPEG segments up to the first start-of-frame marker.
bool readJpegSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    std::size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF) return false;
        unsigned char marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            // One byte only: the second 0xFF may itself be the start of the marker.
            ++pos;
            continue;
        }
        // These markers stand alone, with no length after them, so reading one would take the next
        // marker for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        int length = readBigEndian16(data + pos + 2);
        // The length counts its own two bytes, so anything below 2 is malformed.
        if (length < 2) return false;
        // C4, C8 and CC lie in the same range but do not start a frame, so their segments carry no
        // picture size.
        bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker, length and one precision byte come before the height at 5 and the width at
            // 7, which ends at byte 9.
            if (pos + 9 > size) return false;
            int h = readBigEndian16(data + pos + 5);
            int w = readBigEndian16(data + pos + 7);
            if (w == 0 || h == 0) return false;
            *width = w;
            *height = h;
            return true;
        }
        // The marker's two bytes are not part of the length: a segment at 2 with length 16 is
        // followed by the next marker at 20.
        pos += 2 + static_cast<std::size_t>(length);
    }
    return false;
}

}  // namespace

Texture2D* Texture2D::createFromData(const std::string& path, const unsigned char* data, std::size_t size) {
    int width = 0;
    int height = 0;
    if (!data || !readImageSize(data, size, &width, &height)) return nullptr;
    return create(path, width, height);
}

Texture2D* Texture2D::create(const std::string& path, int pixelsWide, int pixelsHigh) {
    return createAndInit<Texture2D>(path, pixelsWide, pixelsHigh);
}

bool Texture2D::init(const std::string& path, int pixelsWide, int pixelsHigh) {
    if (pixelsWide < 0 || pixelsHigh < 0) return false;
    path_ = path;
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    return true;
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // A scale of zero or less counts as 1, which keeps the division below meaningful.
    if (scale <= 0.0f) scale = 1.0f;
    return Size(static_cast<float>(pixelsWide_) / scale, static_cast<float>(pixelsHigh_) / scale);
}

bool Texture2D::readImageSize(const unsigned char* data, std::size_t size, int* width, int* height) {
    if (!data || !width || !height) return false;
    return readPngSize(data, size, width, height) || readJpegSize(data, size, width, height);
}

}  // namespace engine
