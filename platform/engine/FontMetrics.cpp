#include "engine/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {

constexpr float kFallbackLineHeight = 1.2f;  // in font sizes
constexpr char32_t kReplacement = 0xFFFD;

struct Face {
    FT_Face face = nullptr;
    float unitsPerEm = 0.0f;
    float lineSpacing = 0.0f;  // in ems
};

struct State {
    std::mutex mutex;
    FT_Library library = nullptr;
    bool loaded = false;
    std::string latinPath = FontMetrics::kDefaultLatinFont;
    std::string cjkPath = FontMetrics::kDefaultCjkFont;
    Face latin;
    Face cjk;
    std::unordered_map<char32_t, float> advances;  // in ems
    std::atomic<unsigned long> generation{0};
    // ASCII advances, in ems; negative until looked up.
    float ascii[128];

    State() { clearAscii(); }
    void clearAscii() {
        for (float& a : ascii) a = -1.0f;
    }

    void unload() {
        if (latin.face) FT_Done_Face(latin.face);
        if (cjk.face) FT_Done_Face(cjk.face);
        latin = Face();
        cjk = Face();
        advances.clear();
        clearAscii();
        loaded = false;
    }

    static Face open(FT_Library library, const std::string& path) {
        Face result;
        FT_Face face = nullptr;
        if (!library || path.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) return result;
        if (face->units_per_EM == 0) {
            FT_Done_Face(face);
            return result;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        result.face = face;
        result.unitsPerEm = static_cast<float>(face->units_per_EM);
        result.lineSpacing = static_cast<float>(face->height) / result.unitsPerEm;
        return result;
    }

    // Caller holds the mutex.
    void ensureLoaded() {
        if (loaded) return;
        loaded = true;
        if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
        latin = open(library, latinPath);
        cjk = open(library, cjkPath);
    }
};

State& state() {
    static State* s = new State();  // FreeType stays up until the process ends
    return *s;
}

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool isSpace(char32_t c) { return c == ' ' || c == 0x3000; }

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

bool glyphAdvance(const Face& face, char32_t c, float* ems) {
    if (!face.face) return false;
    FT_UInt index = FT_Get_Char_Index(face.face, static_cast<FT_ULong>(c));
    if (index == 0) return false;
    FT_Fixed units = 0;
    if (FT_Get_Advance(face.face, index, FT_LOAD_NO_SCALE, &units) != 0) return false;
    *ems = static_cast<float>(units) / face.unitsPerEm;
    return true;
}

// Caller holds the mutex.
float advanceEms(State& s, char32_t c) {
    if (isControl(c)) return 0.0f;
    auto it = s.advances.find(c);
    if (it != s.advances.end()) return it->second;
    float ems = 0.0f;
    if (!glyphAdvance(s.latin, c, &ems) && !glyphAdvance(s.cjk, c, &ems)) ems = isWide(c) ? 1.0f : 0.5f;
    s.advances.emplace(c, ems);
    return ems;
}

struct Glyph {
    char32_t code;
    std::size_t begin;  // byte range in the text
    std::size_t end;
    float advance;
};

// Decodes with byte positions; malformed input gives U+FFFD per bad byte.
std::vector<Glyph> decode(const std::string& text) {
    std::vector<Glyph> glyphs;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t code = kReplacement;
        std::size_t length = 1;
        if (b < 0x80) {
            code = b;
        } else {
            std::size_t need = 0;
            char32_t min = 0;
            if ((b & 0xE0) == 0xC0) {
                need = 1;
                code = b & 0x1F;
                min = 0x80;
            } else if ((b & 0xF0) == 0xE0) {
                need = 2;
                code = b & 0x0F;
                min = 0x800;
            } else if ((b & 0xF8) == 0xF0) {
                need = 3;
                code = b & 0x07;
                min = 0x10000;
            }
            bool ok = need > 0;
            for (std::size_t k = 1; ok && k <= need; ++k) {
                if (i + k >= n) {
                    ok = false;
                    break;
                }
                unsigned char cb = static_cast<unsigned char>(text[i + k]);
                if ((cb & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                code = (code << 6) | (cb & 0x3F);
            }
            if (ok && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
            if (ok)
                length = need + 1;
            else
                code = kReplacement;
        }
        glyphs.push_back(Glyph{code, i, i + length, 0.0f});
        i += length;
    }
    return glyphs;
}

}  // namespace

std::vector<char32_t> FontMetrics::decodeUtf8(const std::string& utf8) {
    std::vector<char32_t> codes;
    for (const Glyph& g : decode(utf8)) codes.push_back(g.code);
    return codes;
}

float FontMetrics::advance(char32_t codepoint, const std::string& /*fontFile*/, float fontSize) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensureLoaded();
    return advanceEms(s, codepoint) * fontSize;
}

float FontMetrics::lineHeight(const std::string& /*fontFile*/, float fontSize) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensureLoaded();
    return (s.latin.face ? s.latin.lineSpacing : kFallbackLineHeight) * fontSize;
}

void FontMetrics::setFontFiles(const std::string& latinFont, const std::string& cjkFont) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.unload();
    s.latinPath = latinFont;
    s.cjkPath = cjkFont;
    s.generation.fetch_add(1);
}

unsigned long FontMetrics::fontGeneration() { return state().generation.load(); }

bool FontMetrics::hasLatinFont() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensureLoaded();
    return s.latin.face != nullptr;
}

bool FontMetrics::hasCjkFont() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.ensureLoaded();
    return s.cjk.face != nullptr;
}

std::vector<FontMetrics::Line> FontMetrics::layoutLines(const std::string& utf8,
                                                        const std::string& /*fontFile*/, float fontSize,
                                                        float maxWidth) {
    std::vector<Line> lines;
    if (utf8.empty()) return lines;
    std::vector<Glyph> glyphs = decode(utf8);
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.ensureLoaded();
        for (Glyph& g : glyphs) g.advance = advanceEms(s, g.code) * fontSize;
    }
    const std::size_t n = glyphs.size();
    auto width = [&](std::size_t from, std::size_t to) {
        float w = 0.0f;
        for (std::size_t k = from; k < to; ++k) w += glyphs[k].advance;
        return w;
    };
    // A wrapped line drops the spaces it broke at; other lines keep them in
    // their text, and in their width unless the text wraps (where spaces
    // hang past the edge).
    auto trimmed = [&](std::size_t from, std::size_t to) {
        while (to > from && isSpace(glyphs[to - 1].code)) --to;
        return to;
    };
    auto push = [&](std::size_t from, std::size_t to, bool wrapped) {
        std::size_t textEnd = wrapped ? trimmed(from, to) : to;
        Line line;
        if (from < textEnd)
            line.text = utf8.substr(glyphs[from].begin, glyphs[textEnd - 1].end - glyphs[from].begin);
        line.width = width(from, maxWidth > 0.0f ? trimmed(from, to) : to);
        lines.push_back(line);
    };
    // A break may come before `p` when the glyph before it is a space or wide,
    // or the glyph at it is wide.
    auto canBreakBefore = [&](std::size_t p) {
        return isSpace(glyphs[p - 1].code) || isWide(glyphs[p - 1].code) || isWide(glyphs[p].code);
    };

    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = glyphs[i].code;
        if (c == '\n') {
            push(start, i, false);
            start = i + 1;
            continue;
        }
        if (maxWidth <= 0.0f || isSpace(c)) continue;  // spaces may hang past the edge
        while (i > start && width(start, i + 1) > maxWidth) {
            std::size_t cut = i;
            while (cut > start + 1 && !canBreakBefore(cut)) --cut;
            if (!canBreakBefore(cut)) cut = i;  // one long word: cut before the glyph that overflows
            push(start, cut, true);
            start = cut;
            while (start < i && isSpace(glyphs[start].code)) ++start;
        }
    }
    push(start, n, false);
    return lines;
}

namespace {

// A thread's copy of the ASCII advances (in ems, negative until looked up) and the
// line spacing of the generation of fonts they were read from; none before the first.
struct AsciiCopy {
    unsigned long generation = ~0UL;
    float lineSpacing = 0.0f;
    float ascii[128] = {};
};

thread_local AsciiCopy t_asciiCopy;

}  // namespace

Size FontMetrics::measure(const std::string& utf8, const std::string& fontFile, float fontSize,
                          float maxWidth) {
    // Every label measures itself on each change; most are one short line of
    // ASCII, which needs no decoding and no line list. The sum runs in the
    // same order as the general path, so both give the same figure.
    if (maxWidth <= 0.0f && !utf8.empty()) {
        bool simple = true;
        for (char ch : utf8) {
            const auto b = static_cast<unsigned char>(ch);
            if (b >= 0x80 || b == '\n') {
                simple = false;
                break;
            }
        }
        if (simple) {
            State& s = state();
            // Once this thread holds the advances of the fonts in use, it measures
            // without taking the lock.
            AsciiCopy& copy = t_asciiCopy;
            bool known = copy.generation == s.generation.load();
            for (char ch : utf8) known = known && copy.ascii[static_cast<unsigned char>(ch)] >= 0.0f;
            if (!known) {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.ensureLoaded();
                for (char ch : utf8) {
                    const auto b = static_cast<unsigned char>(ch);
                    if (s.ascii[b] < 0.0f) s.ascii[b] = advanceEms(s, b);
                }
                // Fonts change only under the lock, with the generation.
                std::copy(std::begin(s.ascii), std::end(s.ascii), std::begin(copy.ascii));
                copy.lineSpacing = s.latin.face ? s.latin.lineSpacing : kFallbackLineHeight;
                copy.generation = s.generation.load();
            }
            float width = 0.0f;
            for (char ch : utf8) width += copy.ascii[static_cast<unsigned char>(ch)] * fontSize;
            return Size(std::max(0.0f, width), copy.lineSpacing * fontSize);
        }
    }
    std::vector<Line> lines = layoutLines(utf8, fontFile, fontSize, maxWidth);
    if (lines.empty()) return Size(0.0f, 0.0f);
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    return Size(widest, lineHeight(fontFile, fontSize) * static_cast<float>(lines.size()));
}

std::string FontMetrics::latinFontFile() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.latinPath;
}

std::string FontMetrics::cjkFontFile() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.cjkPath;
}

}  // namespace engine
