/*
 * Paints a block of already split text lines onto a cairo context whose y axis points up. One
 * process-wide set of a Latin and a CJK face is shared by every call; paint() refreshes it first,
 * then places each line's baseline and hands the line to paintLine(). That picks a face per
 * character, gathers glyphs into runs and shows them, while FontMetrics supplies the advances.
 * Since the faces are shared without a lock, calls must not overlap across threads.
 */
#include "engine/render/TextPainter.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "engine/FontMetrics.h"

namespace engine {
namespace render {

namespace {

struct Face {
    FT_Face ft = nullptr;
    cairo_font_face_t* cairo = nullptr;
};

// The paths record what was last asked for, even if opening it failed, so a bad file is not
// retried until its path changes or unload() clears it.
struct Fonts {
    FT_Library library = nullptr;
    std::string latinPath;
    std::string cjkPath;
    Face latin;
    Face cjk;
    float ascent = 0.8f;  // in ems, of the Latin font

    // Gives an empty Face on any failure, which callers detect by a null ft.
    static Face open(FT_Library library, const std::string& path) {
        Face face;
        if (!library || path.empty() || FT_New_Face(library, path.c_str(), 0, &face.ft) != 0) return Face();
        FT_Select_Charmap(face.ft, FT_ENCODING_UNICODE);
        face.cairo = cairo_ft_font_face_create_for_ft_face(face.ft, 0);
        return face;
    }
    static void close(Face& face) {
        if (face.cairo) cairo_font_face_destroy(face.cairo);
        if (face.ft) FT_Done_Face(face.ft);
        face = Face();
    }
    // Reopens both faces when either configured path has changed. The library itself survives
    // unload() and is initialised only once.
    void ensure() {
        const std::string latinNow = FontMetrics::latinFontFile();
        const std::string cjkNow = FontMetrics::cjkFontFile();
        if (library && latinNow == latinPath && cjkNow == cjkPath) return;
        unload();
        if (!library && FT_Init_FreeType(&library) != 0) library = nullptr;
        latinPath = latinNow;
        cjkPath = cjkNow;
        latin = open(library, latinPath);
        cjk = open(library, cjkPath);
        // The guard avoids dividing by zero for a face without an em size; ascent then keeps its
        // value.
        if (latin.ft && latin.ft->units_per_EM) {
            ascent = static_cast<float>(latin.ft->ascender) / latin.ft->units_per_EM;
        }
    }
    void unload() {
        close(latin);
        close(cjk);
        latinPath.clear();
        cjkPath.clear();
    }
};

Fonts& fonts() {
    static Fonts* f = new Fonts();  // lives as long as the process, like the measurement's
    return *f;
}

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }
bool isSpace(char32_t c) { return c == ' ' || c == 0x3000; }

// Neighbouring glyphs that share a face, so that each run needs a single cairo_show_glyphs call.
struct Run {
    cairo_font_face_t* face;
    std::vector<cairo_glyph_t> glyphs;
};

void paintLine(cairo_t* cr, const std::string& text, const std::string& font, float size, float x0,
               float baseline) {
    Fonts& f = fonts();
    std::vector<Run> runs;
    float x = x0;
    for (char32_t c : FontMetrics::decodeUtf8(text)) {
        const float advance = FontMetrics::advance(c, font, size);
        if (!isControl(c) && !isSpace(c)) {
            cairo_font_face_t* face = nullptr;
            FT_UInt index = 0;
            // Latin wins when both fonts have the character; index 0 is FreeType's answer for a
            // missing glyph.
            if (f.latin.ft && (index = FT_Get_Char_Index(f.latin.ft, c)) != 0) {
                face = f.latin.cairo;
            } else if (f.cjk.ft && (index = FT_Get_Char_Index(f.cjk.ft, c)) != 0) {
                face = f.cjk.cairo;
            }
            if (face) {
                if (runs.empty() || runs.back().face != face) runs.push_back(Run{face, {}});
                // Glyph space runs down the page; the node's runs up.
                runs.back().glyphs.push_back(cairo_glyph_t{index, x, -baseline});
            } else if (advance > 0.0f) {
                // No font has it: an empty box of the fallback advance.
                cairo_save(cr);
                // With advance and size both 20, the box starts 3 right of x and is 14 wide and 14
                // high.
                cairo_rectangle(cr, x + advance * 0.15, baseline, advance * 0.7, size * 0.7);
                cairo_set_line_width(cr, size * 0.06);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        }
        x += advance;
    }
    if (runs.empty()) return;
    cairo_save(cr);
    // Flips y so glyphs stand upright; a baseline of 30, stored as -30, lands back on 30.
    cairo_scale(cr, 1.0, -1.0);
    cairo_set_font_size(cr, size);
    for (Run& run : runs) {
        cairo_set_font_face(cr, run.face);
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    }
    cairo_restore(cr);
}

}  // namespace

void TextPainter::paint(cairo_t* cr, const TextBlock& block) {
    const std::vector<FontMetrics::Line>& lines = block.lines;
    if (lines.empty() || block.fontSize <= 0.0f || block.color.a <= 0.0f) return;
    Fonts& f = fonts();
    // Must come before ascent is read and before paintLine(), which uses the faces as they are.
    f.ensure();
    const float lineHeight = FontMetrics::lineHeight(block.font, block.fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = block.box.height;
    if (block.vAlignment == TextVAlignment::CENTER)
        top = (block.box.height + blockHeight) / 2.0f;
    else if (block.vAlignment == TextVAlignment::BOTTOM)
        top = blockHeight;
    cairo_set_source_rgba(cr, block.color.r, block.color.g, block.color.b, block.color.a);
    const float ascent = f.ascent * block.fontSize;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = 0.0f;
        if (block.hAlignment == TextHAlignment::CENTER)
            x = (block.box.width - lines[i].width) / 2.0f;
        else if (block.hAlignment == TextHAlignment::RIGHT)
            x = block.box.width - lines[i].width;
        // Two centred lines of height 20 in a box 100 high give top 70; with an ascent of 16 the
        // baselines are 54 and 34.
        const float baseline = top - lineHeight * static_cast<float>(i) - ascent;
        paintLine(cr, lines[i].text, block.font, block.fontSize, x, baseline);
    }
}

void TextPainter::reset() { fonts().unload(); }

}  // namespace render
}  // namespace engine
