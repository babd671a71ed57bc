#pragma once
// Fixture of the widget tests: a fresh engine, a temporary folder that is the
// only resource search path, and helpers to put pictures and layouts there.
#include <cstdint>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace widgetstest {

// The first bytes of a PNG file of the given pixel size: all the engine reads.
inline std::string pngHeader(int width, int height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0d", 4);
    bytes += "IHDR";
    auto be32 = [&](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    };
    be32(static_cast<std::uint32_t>(width));
    be32(static_cast<std::uint32_t>(height));
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0');  // CRC, not checked
    return bytes;
}

class WidgetsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        engine::Log::clearRecent();
        // Pictures of an earlier test's folder are not this test's.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->clearRequestedNames();
    }

    // A picture of the given pixel size; the design uses content scale 2, so
    // it measures half that in points.
    void writePicture(const std::string& name, int width, int height) {
        ASSERT_TRUE(dir_.write(name, pngHeader(width, height)));
    }
    void writeFile(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(dir_.write(name, bytes));
    }

    testsupport::TempDir dir_;
};

}  // namespace widgetstest
