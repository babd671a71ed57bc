// Text measurement: real advances from the installed fonts, by code point,
// the same on every call; wrapping at a width; fallbacks without fonts.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/FontMetrics.h"

namespace {

using engine::FontMetrics;
using engine::Size;

constexpr const char* kFont = "fonts/SourceHanSansCN-Normal.ttf";  // a name as the screens give it

class FontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
        ASSERT_TRUE(FontMetrics::hasLatinFont())
            << FontMetrics::kDefaultLatinFont << " (installed by the set-up)";
        ASSERT_TRUE(FontMetrics::hasCjkFont())
            << FontMetrics::kDefaultCjkFont << " (installed by the set-up)";
    }
    static float width(const std::string& text, float size = 20.0f) {
        return FontMetrics::measure(text, kFont, size).width;
    }
};

TEST_F(FontMetricsTest, AdvancesAreTheFontsOwn) {
    // DejaVu Sans: 'W' is 2025 and 'i' 569 of 2048 units per em.
    EXPECT_FLOAT_EQ(FontMetrics::advance('W', kFont, 2048.0f), 2025.0f);
    EXPECT_FLOAT_EQ(FontMetrics::advance('i', kFont, 2048.0f), 569.0f);
    EXPECT_FLOAT_EQ(FontMetrics::advance(' ', kFont, 20.0f), FontMetrics::advance(' ', "other.ttf", 20.0f));
    // Advances scale with the size.
    EXPECT_FLOAT_EQ(FontMetrics::advance('W', kFont, 40.0f), 2.0f * FontMetrics::advance('W', kFont, 20.0f));
    // Han characters come from the CJK font, a full em wide.
    EXPECT_FLOAT_EQ(FontMetrics::advance(U'\u4E2D', kFont, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(FontMetrics::advance('\n', kFont, 20.0f), 0.0f);
}

TEST_F(FontMetricsTest, WidthIsTheSumOfAdvancesByCodePoint) {
    const std::string text = "Wi \xe4\xb8\xad\xe6\x96\x87!";  // "Wi 中文!"
    float sum = 0.0f;
    for (char32_t c : FontMetrics::decodeUtf8(text)) sum += FontMetrics::advance(c, kFont, 20.0f);
    Size size = FontMetrics::measure(text, kFont, 20.0f);
    EXPECT_FLOAT_EQ(size.width, sum);
    EXPECT_FLOAT_EQ(size.height, FontMetrics::lineHeight(kFont, 20.0f));
    EXPECT_EQ(FontMetrics::decodeUtf8(text).size(), 6u);
    // The same text measures the same every time.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(FontMetrics::measure(text, kFont, 20.0f).width, size.width);
}

TEST_F(FontMetricsTest, OneLineOfAsciiMeasuresAsItsLaidOutLine) {
    // Plain one-line texts take a shorter road than wrapped or non-ASCII ones;
    // both must give the same figures.
    for (const std::string text : {"a", "Wi ", "  lead", "1.5s", "tab\there", "bell\x07", "W i d e ~!"}) {
        const std::vector<FontMetrics::Line> lines = FontMetrics::layoutLines(text, kFont, 20.0f);
        ASSERT_EQ(lines.size(), 1u) << text;
        float sum = 0.0f;
        for (char c : text) sum += FontMetrics::advance(static_cast<unsigned char>(c), kFont, 20.0f);
        const Size size = FontMetrics::measure(text, kFont, 20.0f);
        EXPECT_EQ(size.width, lines[0].width) << text;
        EXPECT_EQ(size.width, sum) << text;
        EXPECT_EQ(size.height, FontMetrics::lineHeight(kFont, 20.0f)) << text;
    }
}

TEST_F(FontMetricsTest, LineHeightComesFromTheFont) {
    // DejaVu Sans line spacing: 2384 of 2048 units.
    EXPECT_FLOAT_EQ(FontMetrics::lineHeight(kFont, 2048.0f), 2384.0f);
    Size two = FontMetrics::measure("ab\ncdef", kFont, 20.0f);
    EXPECT_FLOAT_EQ(two.height, 2.0f * FontMetrics::lineHeight(kFont, 20.0f));
    EXPECT_FLOAT_EQ(two.width, width("cdef"));
    EXPECT_FLOAT_EQ(FontMetrics::measure("a\n", kFont, 20.0f).height,
                    2.0f * FontMetrics::lineHeight(kFont, 20.0f));
    Size empty = FontMetrics::measure("", kFont, 20.0f);
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
}

TEST_F(FontMetricsTest, WrapsAtSpacesThenInsideWords) {
    const float size = 20.0f;
    float limit = width("hello world", size) - 1.0f;  // one word per line
    std::vector<FontMetrics::Line> lines = FontMetrics::layoutLines("hello world", kFont, size, limit);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "hello");
    EXPECT_EQ(lines[1].text, "world");
    EXPECT_FLOAT_EQ(lines[0].width, width("hello", size));

    // A word wider than the limit is cut where it overflows.
    lines = FontMetrics::layoutLines("abcdefgh", kFont, size, width("abcd", size) + 0.5f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "abcd");
    EXPECT_EQ(lines[1].text, "efgh");

    // Spaces at a break neither start nor widen a line.
    lines = FontMetrics::layoutLines("aa     bb", kFont, size, width("aa", size) + 1.0f);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "aa");
    EXPECT_EQ(lines[1].text, "bb");

    Size wrapped = FontMetrics::measure("hello world", kFont, size, limit);
    EXPECT_FLOAT_EQ(wrapped.width, width("world", size) > width("hello", size) ? width("world", size)
                                                                               : width("hello", size));
    EXPECT_FLOAT_EQ(wrapped.height, 2.0f * FontMetrics::lineHeight(kFont, size));
}

TEST_F(FontMetricsTest, CjkTextBreaksBetweenCharacters) {
    const std::string text = "\xe8\xbf\x9e\xe6\x8e\xa5\xe6\x9c\xba\xe5\x99\xa8\xe4\xba\xba";  // 连接机器人
    std::vector<FontMetrics::Line> lines = FontMetrics::layoutLines(text, kFont, 20.0f, 41.0f);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "\xe8\xbf\x9e\xe6\x8e\xa5");
    EXPECT_EQ(lines[2].text, "\xe4\xba\xba");
    EXPECT_FLOAT_EQ(lines[0].width, 40.0f);
    // A single glyph wider than the limit still gets a line of its own.
    EXPECT_EQ(FontMetrics::layoutLines(text, kFont, 20.0f, 5.0f).size(), 5u);
}

TEST_F(FontMetricsTest, MalformedUtf8MeasuresAsReplacementCharacters) {
    std::vector<char32_t> codes = FontMetrics::decodeUtf8(
        "a\xff\xe4\xb8"
        "b\xc0\xaf");
    std::vector<char32_t> expected = {U'a', 0xFFFD, 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD};
    EXPECT_EQ(codes, expected);
    EXPECT_GT(width("\xff"), 0.0f);
}

TEST(FontMetricsFallbackTest, WithoutFontFilesAdvancesAreFixed) {
    FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
    const float withFont = FontMetrics::measure("Wi", kFont, 20.0f).width;
    FontMetrics::setFontFiles("/nonexistent/latin.ttf", "/nonexistent/cjk.ttc");
    EXPECT_FALSE(FontMetrics::hasLatinFont());
    // Nothing measured with the old fonts is kept.
    EXPECT_NE(withFont, 20.0f);
    EXPECT_FLOAT_EQ(FontMetrics::measure("Wi", kFont, 20.0f).width, 20.0f);
    EXPECT_FLOAT_EQ(FontMetrics::measure("Wi", kFont, 20.0f).height, 24.0f);
    EXPECT_FLOAT_EQ(FontMetrics::advance('W', kFont, 20.0f), 10.0f);
    EXPECT_FLOAT_EQ(FontMetrics::advance(U'\u4E2D', kFont, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(FontMetrics::lineHeight(kFont, 20.0f), 24.0f);
    Size size = FontMetrics::measure("ab\xe4\xb8\xad", kFont, 20.0f);
    EXPECT_FLOAT_EQ(size.width, 40.0f);
    EXPECT_FLOAT_EQ(size.height, 24.0f);
    FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
}

TEST(FontMetricsFallbackTest, FontsChangedOnAnotherThreadAreMeasuredWith) {
    FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
    const Size withFont = FontMetrics::measure("Wi", kFont, 20.0f);
    ASSERT_NE(withFont.width, 20.0f);
    std::thread([] { FontMetrics::setFontFiles("/nonexistent/latin.ttf", "/nonexistent/cjk.ttc"); }).join();
    const Size without = FontMetrics::measure("Wi", kFont, 20.0f);
    EXPECT_FLOAT_EQ(without.width, 20.0f);
    EXPECT_FLOAT_EQ(without.height, 24.0f);
    // A thread that measures for the first time gets the same figures.
    Size there;
    std::thread([&there] { there = FontMetrics::measure("Wi", kFont, 20.0f); }).join();
    EXPECT_EQ(there.width, without.width);
    EXPECT_EQ(there.height, without.height);
    std::thread([] {
        FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
    }).join();
    const Size again = FontMetrics::measure("Wi", kFont, 20.0f);
    EXPECT_EQ(again.width, withFont.width);
    EXPECT_EQ(again.height, withFont.height);
}

TEST(FontMetricsFallbackTest, GlyphsNoFontHasGetTheFallbackAdvance) {
    FontMetrics::setFontFiles(FontMetrics::kDefaultLatinFont, FontMetrics::kDefaultCjkFont);
    ASSERT_TRUE(FontMetrics::hasLatinFont() && FontMetrics::hasCjkFont());
    // A private-use code point no installed font draws.
    EXPECT_FLOAT_EQ(FontMetrics::advance(0x10FFFD, kFont, 20.0f), 10.0f);
}

}  // namespace
