#pragma once
// Deterministic text measurement by UTF-8 code point with real font metrics:
// advances come from an installed Latin font, then an installed CJK font,
// then a fixed fallback (half the font size, a whole one for wide
// characters) for glyphs neither has or when no font file exists. Every
// font file a screen names maps to these fonts, so text measures the same on
// every machine. No kerning, no hinting. Glyph advances are cached.
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class FontMetrics {
public:
    static constexpr const char* kDefaultLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDefaultCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    struct Line {
        std::string text;  // the line's bytes, without "\n" or the spaces a wrap broke at
        float width = 0.0f;
    };

    // Size of the text: the widest line by the number of lines times the line
    // height. With maxWidth > 0 lines wrap at spaces and around CJK
    // characters, or inside a word that is wider than maxWidth; "\n" always
    // breaks. An empty text measures 0 x 0.
    static Size measure(const std::string& utf8, const std::string& fontFile, float fontSize,
                        float maxWidth = 0.0f);
    static std::vector<Line> layoutLines(const std::string& utf8, const std::string& fontFile, float fontSize,
                                         float maxWidth = 0.0f);
    static float advance(char32_t codepoint, const std::string& fontFile, float fontSize);
    // Height of one line: the Latin font's line spacing, 1.2 x size without it.
    static float lineHeight(const std::string& fontFile, float fontSize);

    // The installed fonts used (tests point them elsewhere); clears the cache.
    static void setFontFiles(const std::string& latinFont, const std::string& cjkFont);
    // Changes whenever setFontFiles runs: what was measured before may differ now.
    static unsigned long fontGeneration();
    static std::string latinFontFile();
    static std::string cjkFontFile();
    // Whether the Latin or CJK font file could be loaded.
    static bool hasLatinFont();
    static bool hasCjkFont();

    // Decodes UTF-8; a byte that does not start a valid sequence gives U+FFFD.
    static std::vector<char32_t> decodeUtf8(const std::string& utf8);
};

}  // namespace engine
