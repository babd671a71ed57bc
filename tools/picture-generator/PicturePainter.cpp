#include "PicturePainter.h"

#include "CardChain.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace skin {

namespace {

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};

Colour colourOf(const Rgb& c) { return Colour{c.r / 255.0, c.g / 255.0, c.b / 255.0, 1.0}; }

Colour shade(const Colour& c, double k) {
    // k > 0 lightens towards white, k < 0 darkens towards black.
    auto mix = [k](double v) { return k >= 0 ? v + (1 - v) * k : v * (1 + k); };
    return Colour{mix(c.r), mix(c.g), mix(c.b), c.a};
}

double luminance(const Colour& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

const Colour kWhite{1, 1, 1, 1};
const Colour kInk{0.2, 0.22, 0.25, 1};
const Colour kTrackOff{0.74, 0.76, 0.79, 1};
const Colour kSwitchOn{0.22, 0.72, 0.42, 1};

struct Canvas {
    cairo_t* cr;
    double w, h;
    const PictureRow& row;
    double line;  // the stroke width that suits the picture's size

    bool hasFill() const { return row.fill.has_value(); }
    bool hasStroke() const { return row.stroke.has_value(); }
    Colour fill(const Colour& fallback) const { return row.fill ? colourOf(*row.fill) : fallback; }
    Colour stroke(const Colour& fallback) const { return row.stroke ? colourOf(*row.stroke) : fallback; }
};

void roundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path with the row's fill and outlines it with its stroke.
void fillAndStroke(Canvas& c, const Colour& fallbackFill, bool fillAlways = false) {
    if (c.hasFill() || fillAlways) {
        setColour(c.cr, c.fill(fallbackFill));
        if (c.hasStroke())
            cairo_fill_preserve(c.cr);
        else
            cairo_fill(c.cr);
    }
    if (c.hasStroke()) {
        setColour(c.cr, c.stroke(kInk));
        cairo_set_line_width(c.cr, c.line);
        cairo_stroke(c.cr);
    }
    cairo_new_path(c.cr);
}

// The labels' font, loaded once from a file (no font lookup service, whose caches
// outlive the program).
constexpr const char* kLabelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

cairo_font_face_t* labelFace() {
    static cairo_font_face_t* face = []() -> cairo_font_face_t* {
        static FT_Library library = nullptr;
        static FT_Face ft = nullptr;
        if (FT_Init_FreeType(&library) != 0) return nullptr;
        if (FT_New_Face(library, kLabelFont, 0, &ft) != 0) return nullptr;
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}

// The row's word, centred in the box and shrunk until it fits.
void paintLabel(Canvas& c, double x, double y, double w, double h, const Colour& background) {
    if (c.row.label.empty() || w < 4 || h < 4) return;
    cairo_t* cr = c.cr;
    cairo_font_face_t* face = labelFace();
    if (!face) return;
    cairo_set_font_face(cr, face);
    // A word is capped so that big pictures keep a readable caption; a lone symbol is the
    // picture's drawing and grows with it.
    const std::string& label = c.row.label;
    std::size_t codePoints = 0;
    for (unsigned char byte : label) codePoints += (byte & 0xC0) != 0x80;
    const bool symbol = codePoints == 1 && static_cast<unsigned char>(label[0]) >= 0x80;
    double size = symbol ? h * 0.5 : std::min(h * 0.5, 40.0);
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, c.row.label.c_str(), &ext);
        if (ext.x_advance <= w * 0.86 || size <= 6) break;
        size *= 0.92;
    }
    setColour(cr, luminance(background) < 0.6 ? kWhite : kInk);
    cairo_move_to(cr, x + (w - ext.x_advance) / 2, y + h / 2 - (ext.y_bearing + ext.height / 2));
    cairo_show_text(cr, c.row.label.c_str());
    cairo_new_path(cr);
}

void paintRect(Canvas& c) {
    const double i = c.hasStroke() ? c.line / 2 : 0;
    cairo_rectangle(c.cr, i, i, c.w - 2 * i, c.h - 2 * i);
    fillAndStroke(c, kWhite);
    paintLabel(c, 0, 0, c.w, c.h, c.fill(kWhite));
}

void paintRounded(Canvas& c, double radius) {
    const double i = c.hasStroke() ? c.line / 2 : 0;
    roundedPath(c.cr, i, i, c.w - 2 * i, c.h - 2 * i, radius);
    fillAndStroke(c, kWhite);
    paintLabel(c, 0, 0, c.w, c.h, c.fill(kWhite));
}

// A card that shows what it stands for in its upper part and leaves its middle and foot for
// the texts laid over it.
void paintCard(Canvas& c) {
    const double i = c.hasStroke() ? c.line / 2 : 0;
    roundedPath(c.cr, i, i, c.w - 2 * i, c.h - 2 * i, std::min(c.w, c.h) * 0.22);
    fillAndStroke(c, kWhite);
    paintLabel(c, 0, c.h * 0.06, c.w, c.h * 0.34, c.fill(kWhite));
}

// A strip of characters for a number drawn from pictures: each character of the word centred
// in its own cell of equal width, as the strip is cut.
void paintStrip(Canvas& c) {
    const std::string& label = c.row.label;
    if (label.empty()) return;
    const Colour base = c.fill(Colour{0, 0, 0, 0});
    if (c.hasFill()) {
        cairo_rectangle(c.cr, 0, 0, c.w, c.h);
        setColour(c.cr, base);
        cairo_fill(c.cr);
    }
    cairo_font_face_t* face = labelFace();
    if (!face) return;
    cairo_set_font_face(c.cr, face);
    const double cell = c.w / static_cast<double>(label.size());
    cairo_set_font_size(c.cr, std::min(c.h * 0.8, cell * 1.4));
    setColour(c.cr, c.hasFill() && luminance(base) >= 0.6 ? kInk : kWhite);
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char one[2] = {label[i], 0};
        cairo_text_extents_t ext;
        cairo_text_extents(c.cr, one, &ext);
        cairo_move_to(c.cr, cell * i + (cell - ext.x_advance) / 2,
                      c.h / 2 - (ext.y_bearing + ext.height / 2));
        cairo_show_text(c.cr, one);
    }
    cairo_new_path(c.cr);
}

void paintCircle(Canvas& c) {
    const double r = std::min(c.w, c.h) / 2 - (c.hasStroke() ? c.line / 2 : 0);
    cairo_arc(c.cr, c.w / 2, c.h / 2, std::max(r, 0.5), 0, 2 * M_PI);
    fillAndStroke(c, kWhite);
    paintLabel(c, c.w / 2 - r * 0.75, c.h / 2 - r * 0.75, r * 1.5, r * 1.5, c.fill(kWhite));
}

// A panel: a rounded box with a clear border, its inside left for the screen's content.
void paintFrame(Canvas& c) {
    const double border = std::max(2.0, c.line * 1.5);
    roundedPath(c.cr, border / 2, border / 2, c.w - border, c.h - border, std::min(c.w, c.h) * 0.08);
    if (c.hasFill()) {
        setColour(c.cr, c.fill(kWhite));
        cairo_fill_preserve(c.cr);
    }
    setColour(c.cr, c.stroke(kInk));
    cairo_set_line_width(c.cr, border);
    cairo_stroke(c.cr);
    paintLabel(c, 0, 0, c.w, c.h, c.fill(kWhite));
}

// A raised button: a lighter top, a darker lip at the bottom, its word in the middle.
void paintButton(Canvas& c) {
    const Colour base = c.fill(Colour{0.96, 0.62, 0.12, 1});
    const double lip = std::max(1.0, std::round(c.h * 0.07));
    const double r = std::min(c.h * 0.3, c.w * 0.3);
    roundedPath(c.cr, 0, lip, c.w, c.h - lip, r);
    setColour(c.cr, shade(base, -0.35));
    cairo_fill(c.cr);
    roundedPath(c.cr, 0, 0, c.w, c.h - lip, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.h - lip);
    const Colour top = shade(base, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, base.r, base.g, base.b);
    cairo_set_source(c.cr, g);
    cairo_fill_preserve(c.cr);
    cairo_pattern_destroy(g);
    if (c.hasStroke()) {
        setColour(c.cr, c.stroke(kInk));
        cairo_set_line_width(c.cr, c.line);
        cairo_stroke(c.cr);
    }
    cairo_new_path(c.cr);
    paintLabel(c, 0, 0, c.w, c.h - lip, base);
}

void paintSwitch(Canvas& c, bool on) {
    const Colour track = c.fill(on ? kSwitchOn : kTrackOff);
    const double th = std::min(c.h, c.w / 1.6);
    const double y = (c.h - th) / 2;
    roundedPath(c.cr, 0, y, c.w, th, th / 2);
    setColour(c.cr, track);
    cairo_fill(c.cr);
    const double kr = th / 2 - std::max(2.0, th * 0.1);
    const double kx = on ? c.w - th / 2 : th / 2;
    cairo_arc(c.cr, kx, c.h / 2, kr, 0, 2 * M_PI);
    setColour(c.cr, kWhite);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(shade(track, -0.3)));
    cairo_set_line_width(c.cr, std::max(1.0, c.line / 2));
    cairo_stroke(c.cr);
    // The word sits on the side the knob left free.
    if (on)
        paintLabel(c, 0, y, c.w - th, th, track);
    else
        paintLabel(c, th, y, c.w - th, th, track);
}

void paintSliderTrack(Canvas& c) {
    const double th = std::max(4.0, std::min(c.h, std::max(c.h * 0.4, 6.0)));
    const double i = c.hasStroke() ? c.line / 2 : 0;
    roundedPath(c.cr, i, (c.h - th) / 2 + i, c.w - 2 * i, th - 2 * i, th / 2);
    fillAndStroke(c, kTrackOff, true);
}

void paintSliderBall(Canvas& c) {
    const double r = std::min(c.w, c.h) / 2 - std::max(1.0, c.line / 2);
    const Colour base = c.fill(kWhite);
    cairo_arc(c.cr, c.w / 2, c.h / 2, r, 0, 2 * M_PI);
    setColour(c.cr, base);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(shade(base, -0.4)));
    cairo_set_line_width(c.cr, std::max(1.0, c.line));
    cairo_stroke(c.cr);
    cairo_arc(c.cr, c.w / 2, c.h / 2, r * 0.35, 0, 2 * M_PI);
    setColour(c.cr, shade(base, -0.15));
    cairo_fill(c.cr);
}

// A mark (arrow, tick, cross) on an optional round badge of the fill colour.
void paintMark(Canvas& c, const std::function<void(cairo_t*, double, double, double)>& mark) {
    const double side = std::min(c.w, c.h);
    if (c.hasFill()) {
        roundedPath(c.cr, (c.w - side) / 2, (c.h - side) / 2, side, side, side * 0.22);
        setColour(c.cr, c.fill(kWhite));
        cairo_fill(c.cr);
    }
    const Colour ink = c.hasStroke()
                           ? c.stroke(kInk)
                           : (c.hasFill() ? (luminance(c.fill(kWhite)) < 0.6 ? kWhite : kInk) : kInk);
    setColour(c.cr, ink);
    cairo_set_line_width(c.cr, std::max(2.0, side / 9));
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    mark(c.cr, c.w / 2, c.h / 2, side * 0.3);
    cairo_stroke(c.cr);
}

void paintArrow(Canvas& c, bool right) {
    paintMark(c, [right](cairo_t* cr, double x, double y, double s) {
        const double d = right ? 1 : -1;
        cairo_move_to(cr, x - d * s * 0.45, y - s);
        cairo_line_to(cr, x + d * s * 0.55, y);
        cairo_line_to(cr, x - d * s * 0.45, y + s);
    });
}

void paintArrowVertical(Canvas& c, bool down) {
    paintMark(c, [down](cairo_t* cr, double x, double y, double s) {
        const double d = down ? 1 : -1;
        cairo_move_to(cr, x - s, y - d * s * 0.45);
        cairo_line_to(cr, x, y + d * s * 0.55);
        cairo_line_to(cr, x + s, y - d * s * 0.45);
    });
}

void paintTick(Canvas& c) {
    paintMark(c, [](cairo_t* cr, double x, double y, double s) {
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x - s * 0.3, y + s * 0.7);
        cairo_line_to(cr, x + s, y - s * 0.7);
    });
}

void paintCross(Canvas& c) {
    paintMark(c, [](cairo_t* cr, double x, double y, double s) {
        cairo_move_to(cr, x - s * 0.8, y - s * 0.8);
        cairo_line_to(cr, x + s * 0.8, y + s * 0.8);
        cairo_move_to(cr, x + s * 0.8, y - s * 0.8);
        cairo_line_to(cr, x - s * 0.8, y + s * 0.8);
    });
}

// A square badge with the icon's word, for pictures that stand for a thing.
void paintIcon(Canvas& c) {
    const double side = std::min(c.w, c.h);
    const double x = (c.w - side) / 2, y = (c.h - side) / 2;
    const Colour base = c.fill(Colour{0.35, 0.55, 0.85, 1});
    roundedPath(c.cr, x + c.line / 2, y + c.line / 2, side - c.line, side - c.line, side * 0.25);
    setColour(c.cr, base);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(shade(base, -0.3)));
    cairo_set_line_width(c.cr, c.line);
    cairo_stroke(c.cr);
    paintLabel(c, x, y, side, side, base);
}

// A padlock, shut or open, on an optional rounded badge of the fill colour (a locked tile
// covers the tile it stands on): a body with a keyhole under a shackle.
void paintPadlock(Canvas& c, bool open) {
    const double side = std::min(c.w, c.h);
    const double x0 = (c.w - side) / 2, y0 = (c.h - side) / 2;
    if (c.hasFill()) {
        roundedPath(c.cr, x0, y0, side, side, side * 0.22);
        setColour(c.cr, c.fill(kWhite));
        cairo_fill(c.cr);
    }
    const Colour ink =
        c.hasStroke() ? c.stroke(kInk) : (c.hasFill() && luminance(c.fill(kWhite)) < 0.6 ? kWhite : kInk);
    const double s = side * (c.hasFill() ? 0.62 : 0.9);  // the lock's own height
    const double cx = c.w / 2, top = c.h / 2 - s / 2;
    const double bodyW = s * 0.78, bodyH = s * 0.52, bodyY = top + s - bodyH;
    const double r = bodyW * 0.3, thick = std::max(2.0, s * 0.11);
    setColour(c.cr, ink);
    cairo_set_line_width(c.cr, thick);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_BUTT);
    const double arcY = top + thick / 2 + r;
    // An open shackle's left leg stops short of the body.
    cairo_move_to(c.cr, cx + r, bodyY);
    cairo_line_to(c.cr, cx + r, arcY);
    cairo_arc_negative(c.cr, cx, arcY, r, 0, M_PI);
    cairo_line_to(c.cr, cx - r, open ? arcY + r * 0.3 : bodyY);
    cairo_stroke(c.cr);
    roundedPath(c.cr, cx - bodyW / 2, bodyY, bodyW, bodyH, bodyW * 0.12);
    cairo_fill(c.cr);
    // The keyhole in the badge's colour, or cut clear.
    const Colour hole = c.hasFill() ? c.fill(kWhite) : Colour{0, 0, 0, 0};
    cairo_set_operator(c.cr, c.hasFill() ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_CLEAR);
    setColour(c.cr, hole);
    cairo_arc(c.cr, cx, bodyY + bodyH * 0.42, bodyH * 0.15, 0, 2 * M_PI);
    cairo_fill(c.cr);
    cairo_rectangle(c.cr, cx - bodyH * 0.06, bodyY + bodyH * 0.42, bodyH * 0.12, bodyH * 0.34);
    cairo_fill(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_OVER);
}

// A hand pointing up, its fingertip near the top-left corner (where the guides anchor it):
// the finger, the folded fingers' knuckles, the palm and the thumb, in the fill colour with
// the stroke round the whole hand.
void paintHand(Canvas& c) {
    const double w = c.w, h = c.h;
    auto parts = [&](cairo_t* cr) {
        roundedPath(cr, w * 0.1, h * 0.03, w * 0.22, h * 0.6, w * 0.11);  // index finger
        for (int k = 0; k < 3; ++k)                                       // knuckles
            roundedPath(cr, w * (0.3 + 0.18 * k), h * 0.36, w * 0.2, h * 0.3, w * 0.1);
        roundedPath(cr, w * 0.1, h * 0.45, w * 0.8, h * 0.52, w * 0.2);  // palm
        roundedPath(cr, w * 0.02, h * 0.5, w * 0.2, h * 0.3, w * 0.1);   // thumb
    };
    const double edge = std::max(2.0, c.line);
    // The outline drawn twice as wide under the fill leaves it only round the outside.
    cairo_save(c.cr);
    cairo_translate(c.cr, edge / 2, edge / 2);
    cairo_scale(c.cr, (w - edge) / w, (h - edge) / h);
    parts(c.cr);
    setColour(c.cr, c.stroke(kInk));
    cairo_set_line_width(c.cr, edge * 2);
    cairo_set_line_join(c.cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(c.cr);
    setColour(c.cr, c.fill(kWhite));
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(c.cr);
    cairo_restore(c.cr);
}

// A steering wheel: a thick rim in the fill colour edged with the stroke, a hub and two level
// spokes (it looks the same turned upside down, as the wheel control shows it).
void paintWheel(Canvas& c) {
    const double side = std::min(c.w, c.h);
    const double cx = c.w / 2, cy = c.h / 2;
    const double outer = side / 2 - c.line, rim = side * 0.1;
    const Colour body = c.fill(Colour{0.2, 0.22, 0.25, 1});
    const Colour edge = c.stroke(shade(body, 0.35));
    auto shape = [&](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, outer, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, outer - rim, 2 * M_PI, 0);
        const double spoke = side * 0.09;
        cairo_rectangle(cr, cx - outer + rim * 0.5, cy - spoke / 2, 2 * (outer - rim * 0.5), spoke);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, side * 0.16, 0, 2 * M_PI);
    };
    cairo_set_fill_rule(c.cr, CAIRO_FILL_RULE_WINDING);
    shape(c.cr);
    setColour(c.cr, body);
    cairo_fill(c.cr);
    // Only the rim's outer edge and the hub are outlined, so the spokes join the rim cleanly.
    setColour(c.cr, edge);
    cairo_set_line_width(c.cr, c.line);
    cairo_arc(c.cr, cx, cy, outer, 0, 2 * M_PI);
    cairo_stroke(c.cr);
    cairo_arc(c.cr, cx, cy, side * 0.16, 0, 2 * M_PI);
    cairo_stroke(c.cr);
    // The grips: a lighter band on the rim where the hands hold it.
    setColour(c.cr, shade(body, 0.25));
    cairo_set_line_width(c.cr, rim * 0.5);
    for (double a : {M_PI * 0.8, M_PI * 1.8}) {
        cairo_arc(c.cr, cx, cy, outer - rim / 2, a, a + M_PI * 0.4);
        cairo_stroke(c.cr);
    }
}

// A speedometer face: a rounded dial in the fill colour, edged with the stroke, its scale a
// half-circle of ticks (the last ones red) round the needle's pivot, which lies 4/9 of the
// height above the foot; the space below the pivot is left for a bar.
void paintGauge(Canvas& c) {
    const double i = c.hasStroke() ? c.line / 2 : 0;
    roundedPath(c.cr, i, i, c.w - 2 * i, c.h - 2 * i, std::min(c.w, c.h) * 0.22);
    fillAndStroke(c, Colour{0.12, 0.16, 0.21, 1});
    const double px = c.w / 2, py = c.h * 5.0 / 9.0;
    const double r = std::min(py - c.line * 2, c.w * 0.4);
    cairo_set_line_cap(c.cr, CAIRO_LINE_CAP_ROUND);
    const int ticks = 10;
    for (int k = 0; k <= ticks; ++k) {
        const double a = M_PI + M_PI * k / ticks;
        const bool major = k % 5 == 0;
        const double in = r * (major ? 0.74 : 0.84);
        setColour(c.cr, k >= 8 ? Colour{0.86, 0.2, 0.2, 1} : Colour{0.75, 0.78, 0.82, 1});
        cairo_set_line_width(c.cr, std::max(2.0, r * (major ? 0.07 : 0.045)));
        cairo_move_to(c.cr, px + in * std::cos(a), py + in * std::sin(a));
        cairo_line_to(c.cr, px + r * std::cos(a), py + r * std::sin(a));
        cairo_stroke(c.cr);
    }
    setColour(c.cr, Colour{0.75, 0.78, 0.82, 1});
    cairo_arc(c.cr, px, py, std::max(3.0, r * 0.08), 0, 2 * M_PI);
    cairo_fill(c.cr);
}

// A list row: its band with a separating line at the bottom.
void paintRow(Canvas& c) {
    if (c.hasFill()) {
        cairo_rectangle(c.cr, 0, 0, c.w, c.h);
        setColour(c.cr, c.fill(kWhite));
        cairo_fill(c.cr);
    }
    const double line = std::max(1.0, std::round(c.line / 2));
    cairo_rectangle(c.cr, 0, c.h - line, c.w, line);
    setColour(c.cr, c.stroke(Colour{0.8, 0.82, 0.85, 1}));
    cairo_fill(c.cr);
    paintLabel(c, 0, 0, c.w, c.h, c.fill(kWhite));
}

// A text field: a light box with a thin border, nothing inside.
void paintField(Canvas& c) {
    roundedPath(c.cr, 0.5 + c.line / 2, 0.5 + c.line / 2, c.w - 1 - c.line, c.h - 1 - c.line,
                std::min(c.h * 0.2, 10.0));
    setColour(c.cr, c.fill(kWhite));
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(Colour{0.6, 0.63, 0.68, 1}));
    cairo_set_line_width(c.cr, std::max(1.0, c.line / 2));
    cairo_stroke(c.cr);
}

// An empty tick box.
void paintCheckbox(Canvas& c) {
    const double side = std::min(c.w, c.h) * 0.8;
    roundedPath(c.cr, (c.w - side) / 2, (c.h - side) / 2, side, side, side * 0.18);
    setColour(c.cr, c.fill(kWhite));
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(kInk));
    cairo_set_line_width(c.cr, std::max(2.0, side / 12));
    cairo_stroke(c.cr);
}

// A carousel page: a card with a header band in the stroke colour and its word large.
void paintPage(Canvas& c) {
    const Colour base = c.fill(kWhite);
    const double r = std::min(c.w, c.h) * 0.06;
    roundedPath(c.cr, 2, 2, c.w - 4, c.h - 4, r);
    setColour(c.cr, base);
    cairo_fill_preserve(c.cr);
    setColour(c.cr, c.stroke(shade(base, -0.3)));
    cairo_set_line_width(c.cr, 4);
    cairo_stroke(c.cr);
    const double band = c.h * 0.18;
    cairo_save(c.cr);
    roundedPath(c.cr, 2, 2, c.w - 4, c.h - 4, r);
    cairo_clip(c.cr);
    cairo_rectangle(c.cr, 0, c.h - band, c.w, band);
    setColour(c.cr, c.stroke(shade(base, -0.3)));
    cairo_fill(c.cr);
    cairo_restore(c.cr);
    paintLabel(c, 0, c.h * 0.2, c.w, c.h * 0.45, base);
}

// Programming blocks: a body in the family's colour with a notch cut at the top where
// the block above joins and a tab below that the next block fits. Both sit in the left
// third, which the nine-slice keeps, so a stretched block keeps its joins.
struct BlockEnds {
    bool notch;
    bool tab;
};

void paintBlock(Canvas& c, BlockEnds ends) {
    cairo_t* cr = c.cr;
    const Colour base = c.fill(Colour{0.96, 0.62, 0.12, 1});
    const double depth = std::max(3.0, std::round(c.h * 0.12));
    const double body = c.h - depth;  // the tab hangs in the last rows
    const double nx = std::min(c.w / 3 * 0.35, 14.0);
    // Wide enough that the notch keeps a flat floor, narrow enough to stay in the left third.
    const double nw = std::min(c.w / 3 - nx - 2, std::max(22.0, depth * 3));
    const double r = std::min(8.0, body * 0.15);
    cairo_new_path(cr);
    cairo_move_to(cr, r, 0);
    if (ends.notch) {
        cairo_line_to(cr, nx, 0);
        cairo_line_to(cr, nx + depth, depth);
        cairo_line_to(cr, nx + nw - depth, depth);
        cairo_line_to(cr, nx + nw, 0);
    }
    cairo_line_to(cr, c.w - r, 0);
    cairo_arc(cr, c.w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, c.w - r, body - r, r, 0, M_PI / 2);
    if (ends.tab) {
        cairo_line_to(cr, nx + nw, body);
        cairo_line_to(cr, nx + nw - depth, body + depth);
        cairo_line_to(cr, nx + depth, body + depth);
        cairo_line_to(cr, nx, body);
    }
    cairo_arc(cr, r, body - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    setColour(cr, base);
    cairo_fill_preserve(cr);
    setColour(cr, c.stroke(shade(base, -0.35)));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    paintLabel(c, 0, 0, c.w, body, base);
}

// A character map: the label's characters, one to a cell of equal width (the label's length
// cells across the width), in the fill colour on a clear ground, as a number drawn from the
// map shows them one cell at a time. They stand on one baseline, as in print, so a point sits
// low beside the digits; each is centred in its cell by its own advance. The digits set the
// size, filling most of their cells so a number holds together; a wider character (the per
// cent sign) is narrowed to keep to its cell.
void paintCharMap(Canvas& c) {
    const std::string& chars = c.row.label;
    if (chars.empty()) return;
    cairo_t* cr = c.cr;
    cairo_font_face_t* face = labelFace();
    if (!face) return;
    cairo_set_font_face(cr, face);
    const double cell = c.w / double(chars.size());
    // The digits leave a little air between them; any character keeps clear of its edges.
    const double digitRoom = cell * 0.84, room = cell * 0.9;
    const bool digits =
        std::any_of(chars.begin(), chars.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    auto extents = [cr](char ch) {
        const char one[2] = {ch, 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, one, &ext);
        return ext;
    };
    // The baseline puts the digits' ink (or, without digits, all ink) in the middle.
    double size = c.h * 0.8, baseline = c.h / 2;
    for (;;) {
        cairo_set_font_size(cr, size);
        double widest = 0, top = 0, foot = 0, digitTop = 0, digitFoot = 0;
        for (char ch : chars) {
            const cairo_text_extents_t ext = extents(ch);
            top = std::min(top, ext.y_bearing);
            foot = std::max(foot, ext.y_bearing + ext.height);
            if (!digits || (ch >= '0' && ch <= '9')) {
                widest = std::max(widest, ext.width);
                digitTop = std::min(digitTop, ext.y_bearing);
                digitFoot = std::max(digitFoot, ext.y_bearing + ext.height);
            }
        }
        baseline = c.h / 2 - (digitTop + digitFoot) / 2;
        const bool fits =
            widest <= digitRoom && baseline + top >= c.h * 0.04 && baseline + foot <= c.h * 0.96;
        if (fits || size <= 6) break;
        size *= 0.97;
    }
    setColour(cr, c.fill(kWhite));
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char one[2] = {chars[i], 0};
        const cairo_text_extents_t ext = extents(chars[i]);
        const double narrow = ext.width > room ? room / ext.width : 1.0;
        const double left = cell * double(i);
        double pen = left + (cell - ext.x_advance * narrow) / 2;
        // The ink keeps clear of the cell's edges whatever the glyph's bearings.
        const double inkLeft = pen + ext.x_bearing * narrow, inkRight = inkLeft + ext.width * narrow;
        if (inkLeft < left + 2) pen += left + 2 - inkLeft;
        if (inkRight > left + cell - 2) pen -= inkRight - (left + cell - 2);
        cairo_save(cr);
        cairo_translate(cr, pen, baseline);
        cairo_scale(cr, narrow, 1.0);
        cairo_move_to(cr, 0, 0);
        cairo_show_text(cr, one);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
}

// The main controller in one of the balance calibration's resting poses: a box seen from the
// front, a little from above and from the right, on the table line, the face that is up lit
// and pointed at by an arrow. Its faces are told apart by their marks: the logo (a ring), the
// label on the back (a sticker with lines) and the motor ports (a row of sockets).
enum class Face { Plain, Logo, Label, Ports };

struct Pose {
    double width, height, depth;  // of the box as seen: across, up, and into the picture
    Face front, top;
};

struct Point {
    double x, y;
};

// The face's mark, drawn in the face's own square (0..1 across, 0..1 up) laid onto the
// parallelogram at `origin` spanned by `across` and `up`.
void paintMark(cairo_t* cr, Face face, Point origin, Point across, Point up, const Colour& mark,
               const Colour& dark, const Colour& paper) {
    if (face == Face::Plain) return;
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, across.x, across.y, up.x, up.y, origin.x, origin.y);
    cairo_transform(cr, &m);
    // Sizes in the face's square are stretched with it; a ring stays round enough seen at a slant.
    const double aspect = std::hypot(up.x, up.y) / std::max(1e-6, std::hypot(across.x, across.y));
    switch (face) {
        case Face::Logo: {
            const double r = 0.3;
            cairo_save(cr);
            cairo_translate(cr, 0.5, 0.5);
            cairo_scale(cr, std::min(1.0, aspect), std::min(1.0, 1.0 / aspect));
            cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, mark);
            cairo_fill(cr);
            cairo_save(cr);
            cairo_translate(cr, 0.5, 0.5);
            cairo_scale(cr, std::min(1.0, aspect), std::min(1.0, 1.0 / aspect));
            cairo_arc(cr, 0, 0, r * 0.45, 0, 2 * M_PI);
            cairo_restore(cr);
            setColour(cr, dark);
            cairo_fill(cr);
            break;
        }
        case Face::Label:
            cairo_rectangle(cr, 0.22, 0.2, 0.56, 0.6);
            setColour(cr, paper);
            cairo_fill(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_rectangle(cr, 0.3, 0.3 + 0.14 * i, i == 2 ? 0.24 : 0.4, 0.06);
                setColour(cr, dark);
                cairo_fill(cr);
            }
            break;
        case Face::Ports:
            for (int i = 0; i < 4; ++i) {
                cairo_rectangle(cr, 0.14 + 0.2 * i, 0.22, 0.12, 0.56);
                setColour(cr, dark);
                cairo_fill(cr);
            }
            break;
        case Face::Plain:
            break;
    }
    cairo_restore(cr);
}

void paintController(Canvas& c, const Pose& pose) {
    cairo_t* cr = c.cr;
    const Colour body = c.fill(Colour{0.36, 0.39, 0.44, 1});
    const Colour mark = c.stroke(Colour{0.96, 0.62, 0.12, 1});
    const Colour edge = shade(body, -0.55);
    const Colour dark = Colour{0.12, 0.13, 0.15, 1};
    const Colour paper = Colour{0.91, 0.92, 0.93, 1};
    // Depth runs up and to the right.
    const double dx = 0.55, dy = 0.38;
    // The box, its depth and the arrow above it fit the picture with a margin.
    const double spanX = pose.width + pose.depth * dx;
    const double spanY = pose.height + pose.depth * dy + 0.45;
    const double s = std::min(c.w * 0.8 / spanX, c.h * 0.86 / spanY);
    const double floorY = c.h * 0.93;
    const double x0 = (c.w - spanX * s) / 2;
    const double fw = pose.width * s, fh = pose.height * s, ddx = pose.depth * dx * s,
                 ddy = pose.depth * dy * s;
    // The table.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(2.0, c.h / 60));
    cairo_move_to(cr, c.w * 0.06, floorY);
    cairo_line_to(cr, c.w * 0.94, floorY);
    setColour(cr, shade(body, 0.25));
    cairo_stroke(cr);
    const Point a{x0, floorY}, b{x0 + fw, floorY}, at{x0, floorY - fh};
    const Point back{ddx, -ddy};
    auto face = [&](Point p, Point u, Point v, const Colour& fill) {
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, p.x + u.x, p.y + u.y);
        cairo_line_to(cr, p.x + u.x + v.x, p.y + u.y + v.y);
        cairo_line_to(cr, p.x + v.x, p.y + v.y);
        cairo_close_path(cr);
        setColour(cr, fill);
        cairo_fill_preserve(cr);
        setColour(cr, edge);
        cairo_set_line_width(cr, std::max(1.5, c.h / 120));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    };
    // Front, right side and the lit top.
    face(a, {fw, 0}, {0, -fh}, shade(body, -0.1));
    face(b, back, {0, -fh}, shade(body, -0.35));
    face(at, {fw, 0}, back, shade(body, 0.45));
    paintMark(cr, pose.front, a, {fw, 0}, {0, -fh}, mark, dark, paper);
    paintMark(cr, pose.top, at, {fw, 0}, back, mark, dark, paper);
    // The arrow over the middle of the top face.
    const Point top{at.x + fw / 2 + ddx / 2, at.y - ddy / 2};
    const double gap = c.h * 0.05, length = std::max(c.h * 0.18, 0.3 * s);
    const double head = length * 0.35;
    cairo_set_line_width(cr, std::max(3.0, c.h / 40));
    setColour(cr, mark);
    cairo_move_to(cr, top.x, top.y - ddy / 2 - gap);
    cairo_line_to(cr, top.x, top.y - ddy / 2 - gap - length);
    cairo_stroke(cr);
    cairo_move_to(cr, top.x - head * 0.7, top.y - ddy / 2 - gap - length + head);
    cairo_line_to(cr, top.x, top.y - ddy / 2 - gap - length);
    cairo_line_to(cr, top.x + head * 0.7, top.y - ddy / 2 - gap - length + head);
    cairo_stroke(cr);
}

// The four resting poses of the calibration, in step order (a shape each, below).
const Pose kControllerPoses[] = {
    {1.0, 0.25, 0.7, Face::Ports, Face::Logo},   // flat, the logo up
    {1.0, 0.7, 0.35, Face::Logo, Face::Plain},   // turned forward onto its ports edge: the logo faces you
    {1.0, 0.25, 0.7, Face::Plain, Face::Label},  // flat, the labelled back up
    {1.0, 0.7, 0.35, Face::Label, Face::Ports},  // on its back edge, the motor ports up
};

using Painter = std::function<void(Canvas&)>;

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table = {
        {"rect", paintRect},
        {"round", [](Canvas& c) { paintRounded(c, std::min(c.w, c.h) * 0.22); }},
        {"card", paintCard},
        {"strip", paintStrip},
        {"pill", [](Canvas& c) { paintRounded(c, std::min(c.w, c.h) / 2); }},
        {"circle", paintCircle},
        {"frame", paintFrame},
        {"button", paintButton},
        {"switch_on", [](Canvas& c) { paintSwitch(c, true); }},
        {"switch_off", [](Canvas& c) { paintSwitch(c, false); }},
        {"slider_track", paintSliderTrack},
        {"slider_ball", paintSliderBall},
        {"arrow_left", [](Canvas& c) { paintArrow(c, false); }},
        {"arrow_right", [](Canvas& c) { paintArrow(c, true); }},
        {"arrow_up", [](Canvas& c) { paintArrowVertical(c, false); }},
        {"arrow_down", [](Canvas& c) { paintArrowVertical(c, true); }},
        {"tick", paintTick},
        {"cross", paintCross},
        {"controller_logo_up", [](Canvas& c) { paintController(c, kControllerPoses[0]); }},
        {"controller_turned_forward", [](Canvas& c) { paintController(c, kControllerPoses[1]); }},
        {"controller_label_up", [](Canvas& c) { paintController(c, kControllerPoses[2]); }},
        {"controller_ports_up", [](Canvas& c) { paintController(c, kControllerPoses[3]); }},
        {"icon", paintIcon},
        {"padlock", [](Canvas& c) { paintPadlock(c, false); }},
        {"padlock_open", [](Canvas& c) { paintPadlock(c, true); }},
        {"wheel", paintWheel},
        {"hand", paintHand},
        {"gauge", paintGauge},
        {"row", paintRow},
        {"field", paintField},
        {"checkbox", paintCheckbox},
        {"page", paintPage},
        {"block",
         [](Canvas& c) {
             paintBlock(c, {true, true});
         }},
        {"block_start",
         [](Canvas& c) {
             paintBlock(c, {false, true});
         }},
        {"block_end",
         [](Canvas& c) {
             paintBlock(c, {true, false});
         }},
        {"charmap", paintCharMap},
        {"cards", [](Canvas& c) { CardChain::paint(c.cr, c.w, c.h, c.row.fill, c.row.stroke, c.row.label); }},
    };
    return table;
}

}  // namespace

const std::vector<std::string>& PicturePainter::shapes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : painters()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

bool PicturePainter::knows(const std::string& shape) { return painters().count(shape) != 0; }

std::string PicturePainter::fault(const PictureRow& row) {
    if (row.shape != "cards") return std::string();
    std::vector<ChainCard> cards;
    std::string error;
    if (CardChain::parse(row.label, &cards, &error)) return std::string();
    return row.where + ": the card chain \"" + row.label + "\" cannot be drawn: " + error;
}

bool PicturePainter::showsLabel(const std::string& shape) { return shape != "cards"; }

cairo_surface_t* PicturePainter::paint(const PictureRow& row) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, row.width, row.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    Canvas canvas{cr, double(row.width), double(row.height), row,
                  std::clamp(std::round(std::min(row.width, row.height) / 24.0), 1.0, 4.0)};
    auto found = painters().find(row.shape);
    (found != painters().end() ? found->second : painters().at("rect"))(canvas);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

bool PicturePainter::write(const PictureRow& row, const std::string& file, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    if (ec) {
        *error = file + ": " + ec.message();
        return false;
    }
    cairo_surface_t* surface = paint(row);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *error = file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace skin
