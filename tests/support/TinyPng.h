#pragma once
// Whole pictures for download tests: a 1x1 PNG, worked out by hand (signature, IHDR, one
// IDAT, IEND), labelled copies of it, and a JPEG's first and last bytes around a filler.
#include <string>

namespace testsupport {

inline std::string tinyPng() {
    static const unsigned char bytes[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,                                // signature
        0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01,        // IHDR 1 x
        0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89,  // 1, RGBA
        0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01,  // IDAT
        0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4,                          //
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82,        // IEND
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The tiny PNG with the label's bytes before its last chunk, so that pictures differ.
inline std::string pngNamed(const std::string& label) {
    const std::string png = tinyPng();
    return png.substr(0, png.size() - 12) + label + png.substr(png.size() - 12);
}

inline std::string jpegLike() { return std::string("\xFF\xD8\xFF\xE0 filler \xFF\xD9", 14); }

}  // namespace testsupport
