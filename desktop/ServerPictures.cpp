/*
 * Draws small illustrations with cairo and hands them back as PNG bytes in strings: a card for a
 * hall program, and the thumbnail and pages of a model's build manual. The three functions at the
 * end set the layout of each picture and pass a paint callback to draw(), which owns the surface
 * and encodes it once the callback returns. The callbacks put pictures together from small helpers
 * that share one cairo context, so colour, line width and cap style carry over from one helper to
 * the next, and what is painted later covers what is below it. The manuals are driven by the table
 * in stepsOf(): its steps give the number of pages, the parts shown on them and the accent colour.
 */
#include "ServerPictures.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "PicturePainter.h"

namespace serverpictures {

namespace {

// Channels run from 0 to 1, as cairo takes them; rgbOf() turns them into bytes for the skin's
// painter.
struct Colour {
    double r = 0, g = 0, b = 0;
};

// HSV to RGB, with the hue in degrees and any value allowed: the double fmod wraps it, so -30
// becomes 330 and callers may pass hue + 180 as it is. The wrapped hue picks one of six sectors,
// and m lifts the three channels to the wanted brightness. For hue 200, saturation 0.55 and value
// 0.85, h is 3.33, c 0.4675, x 0.312 and m 0.3825; row 3 of the table then gives about 0.38, 0.69,
// 0.85, a light blue.
Colour ofHue(double hue, double saturation, double value) {
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = value - c;
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const double* rgb = table[static_cast<int>(h) % 6];
    return {rgb[0] + m, rgb[1] + m, rgb[2] + m};
}

// Takes 0xRRGGBB; bits above the lower 24 are masked away. 0xf39c2b gives 243/255, 156/255 and
// 43/255.
Colour hex(unsigned value) {
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

// Clamps before scaling, so a channel slightly out of range cannot wrap round in the byte.
// Rounding instead of cutting off brings a colour made by hex() back to the same bytes.
skin::Rgb rgbOf(const Colour& c) {
    auto byte = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

// The colour stays the context's source until something replaces it, for strokes and fills alike;
// that is why outlined shapes call this twice, before the fill and again before the stroke.
void set(cairo_t* cr, const Colour& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

const Colour kInk = hex(0x2b2f36);
const Colour kPaper = hex(0xf6f3ec);
const Colour kWhite = hex(0xffffff);

// Adds the outline to the current path and paints nothing; the caller fills or strokes it. The
// radius is cut to half the shorter side so that the corner arcs cannot overlap. With y pointing
// down, angles grow clockwise: the arcs run from the top right corner round to the top left, and
// cairo joins them with the straight sides.
void rounded(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    // What is already in the path stays there, so a caller with leftovers has to clear them first.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void disc(cairo_t* cr, double x, double y, double r, const Colour& fill) {
    // cairo_arc joins on to an existing current point with a line, so the path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    set(cr, fill);
    cairo_fill(cr);
}

void line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Colour& c) {
    cairo_new_path(cr);
    // The round cap reaches half the width past both ends, and it stays set in the context
    // afterwards. The open arcs of Waves and Balance have round ends because hallPicture() draws
    // the floor with this function before them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    set(cr, c);
    cairo_stroke(cr);
}

void arrow(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Colour& c) {
    line(cr, x1, y1, x2, y2, width, c);
    // The head is a triangle around the end point, not behind it: its tip lies 0.6 of the head's
    // length past x2, y2, and the two back corners are turned 2.4 radians (about 137 degrees) from
    // the direction. With width 14 and an end at x = 470 going right, the head is 42, the tip is
    // at about 495 and the back corners at about 439. Leave room for the tip when placing an
    // arrow.
    const double angle = std::atan2(y2 - y1, x2 - x1), head = width * 3;
    cairo_new_path(cr);
    cairo_move_to(cr, x2 + std::cos(angle) * head * 0.6, y2 + std::sin(angle) * head * 0.6);
    cairo_line_to(cr, x2 + std::cos(angle + 2.4) * head, y2 + std::sin(angle + 2.4) * head);
    cairo_line_to(cr, x2 + std::cos(angle - 2.4) * head, y2 + std::sin(angle - 2.4) * head);
    cairo_close_path(cr);
    set(cr, c);
    cairo_fill(cr);
}

// Encodes the surface in memory; the surface stays the caller's to destroy.
std::string pngOf(cairo_surface_t* surface) {
    std::string bytes;
    cairo_surface_flush(surface);
    cairo_surface_write_to_png_stream(
        surface,
        [](void* out, const unsigned char* data, unsigned int length) {
            // cairo may deliver the PNG in several pieces, so they are appended in order. The
            // length is passed along because the data holds zero bytes. The callback is a plain C
            // function pointer and can capture nothing, hence the string comes in through the
            // `out` pointer.
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// A picture of the size, drawn by `paint`.
std::string draw(int width, int height, const std::function<void(cairo_t*)>& paint) {
    // A new ARGB surface is fully transparent, so whatever `paint` leaves untouched, such as the
    // area outside a card's rounded corners, is transparent in the PNG.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    paint(cr);
    // The context goes first, so that drawing is over before encoding; the surface has its own
    // reference and lives until after pngOf().
    cairo_destroy(cr);
    std::string bytes = pngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// A shape of the skin's picture generator (a badge with a digit, a tick), laid at x, y.
void paintSkinShape(cairo_t* cr, const std::string& shape, int size, const Colour& fill, const Colour& stroke,
                    const std::string& label, double x, double y) {
    skin::PictureRow row;
    row.width = row.height = size;
    row.shape = shape;
    row.fill = rgbOf(fill);
    row.stroke = rgbOf(stroke);
    row.label = label;
    // The painter makes a separate surface of size by size, which this function has to destroy.
    // The context holds its own reference while the surface is its source, so destroying it right
    // after painting is fine.
    cairo_surface_t* badge = skin::PicturePainter::paint(row);
    cairo_set_source_surface(cr, badge, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(badge);
}

// ---- The hall's programs

// A little robot facing right, standing in a box of `size` whose lower left corner is x, y.
void robot(cairo_t* cr, double x, double y, double size, const Colour& body) {
    // Heights are subtracted from y because y is the ground and cairo's axis points down: the body
    // reaches from 0.75 to 0.25 of the size above the ground. The head overlaps it by 0.03 and is
    // painted later, so it sits in front of the body's upper edge.
    const double s = size;
    rounded(cr, x + 0.1 * s, y - 0.75 * s, 0.8 * s, 0.5 * s, 0.1 * s);  // body
    set(cr, body);
    cairo_fill_preserve(cr);
    set(cr, kInk);
    cairo_set_line_width(cr, 0.03 * s);
    cairo_stroke(cr);
    rounded(cr, x + 0.25 * s, y - 0.97 * s, 0.5 * s, 0.25 * s, 0.08 * s);  // head
    set(cr, kWhite);
    cairo_fill_preserve(cr);
    set(cr, kInk);
    // Uses the line width set for the body; nothing in between changes it.
    cairo_stroke(cr);
    // The eyes sit at 0.42 and 0.62, a little right of the head's middle at 0.5, which makes the
    // robot look to the right.
    disc(cr, x + 0.42 * s, y - 0.85 * s, 0.045 * s, kInk);  // eyes
    disc(cr, x + 0.62 * s, y - 0.85 * s, 0.045 * s, kInk);
    for (double wx : {0.3, 0.7}) {  // wheels
        disc(cr, x + wx * s, y - 0.2 * s, 0.17 * s, kInk);
        disc(cr, x + wx * s, y - 0.2 * s, 0.06 * s, hex(0xb8bec8));
    }
}

// What the program does, in the box of `size` at x, y (its upper left corner).
void motif(cairo_t* cr, Motif m, double x, double y, double size, const Colour& accent) {
    // Measures are fractions of the box's side, so a motif scales with `size`. cx, cy is the
    // middle of the box.
    const double s = size, cx = x + s / 2, cy = y + s / 2;
    const Colour light = hex(0xffd23f);
    switch (m) {
        case Motif::Light:
        case Motif::TwoLights: {
            const int lamps = m == Motif::Light ? 1 : 2;
            // Two lamps are smaller so that their rays do not meet: a ray ends 2.1 radii from the
            // centre, 0.19 of the side for a radius of 0.09, while the lamps stand at 0.25 and
            // 0.75, half a side apart.
            const double r = lamps == 1 ? s * 0.14 : s * 0.09;
            for (int i = 0; i < lamps; ++i) {
                const double lx = lamps == 1 ? cx : x + s * (0.25 + 0.5 * i);
                for (int ray = 0; ray < 8; ++ray) {
                    const double a = ray * M_PI / 4;
                    line(cr, lx + std::cos(a) * r * 1.45, cy + std::sin(a) * r * 1.45,
                         lx + std::cos(a) * r * 2.1, cy + std::sin(a) * r * 2.1, s * 0.035, light);
                }
                disc(cr, lx, cy, r, light);
            }
            break;
        }
        case Motif::Colours: {
            const Colour dots[3] = {hex(0xe84545), hex(0x3cc36b), hex(0x3d7be8)};
            for (int i = 0; i < 3; ++i) disc(cr, x + s * (0.2 + 0.3 * i), cy, s * 0.13, dots[i]);
            break;
        }
        case Motif::Waves:
            for (int i = 1; i <= 3; ++i) {
                cairo_new_path(cr);
                // The arcs are centred on the left edge of the box and open to the right, so the
                // waves seem to come from the robot, which hallPicture() puts left of the motif.
                // They fade outwards: opacity 0.8, 0.6, 0.4.
                cairo_arc(cr, x, cy, s * 0.25 * i, -0.6, 0.6);
                cairo_set_line_width(cr, s * 0.05);
                set(cr, kWhite, 1.0 - 0.2 * i);
                cairo_stroke(cr);
            }
            break;
        case Motif::Balance: {
            // Upright on one wheel, leaning a little, with the turns that keep it up.
            const double wx = cx, wy = y + s * 0.82;
            cairo_save(cr);
            // With the origin at the wheel's centre, the rotation tilts the body about the axle. A
            // positive angle turns clockwise here, so 0.14 radians (about 8 degrees) leans the top
            // to the right.
            cairo_translate(cr, wx, wy);
            cairo_rotate(cr, 0.14);
            rounded(cr, -s * 0.1, -s * 0.62, s * 0.2, s * 0.52, s * 0.05);
            set(cr, accent);
            cairo_fill_preserve(cr);
            set(cr, kInk);
            cairo_set_line_width(cr, s * 0.025);
            cairo_stroke(cr);
            disc(cr, 0, -s * 0.5, s * 0.035, kInk);
            cairo_restore(cr);
            // Painted after the restore, in upright coordinates again, and over the body's lower
            // end.
            disc(cr, wx, wy, s * 0.13, kInk);
            disc(cr, wx, wy, s * 0.05, hex(0xb8bec8));
            for (int side : {-1, 1}) {
                cairo_new_path(cr);
                // The two arcs mirror each other: 189 to 234 degrees on the left, -54 to -9 on the
                // right. cairo_arc runs towards growing angles, so the start has to be the smaller
                // one on both sides.
                cairo_arc(cr, wx, y + s * 0.4, s * 0.38, side < 0 ? M_PI * 1.05 : -M_PI * 0.3,
                          side < 0 ? M_PI * 1.3 : -M_PI * 0.05);
                cairo_set_line_width(cr, s * 0.04);
                set(cr, kWhite);
                cairo_stroke(cr);
            }
            break;
        }
        case Motif::Music:
            for (int i = 0; i < 2; ++i) {
                const double nx = x + s * (0.3 + 0.35 * i), ny = y + s * (0.7 - 0.1 * i);
                disc(cr, nx, ny, s * 0.09, kWhite);
                line(cr, nx + s * 0.08, ny, nx + s * 0.08, ny - s * 0.45, s * 0.04, kWhite);
            }
            // The beam joins the tops of the stems. The first note is at 0.3, 0.7 and its stem at
            // 0.38 ends at 0.25; the second is at 0.65, 0.6 and its stem at 0.73 ends at 0.15.
            // Moving a note means moving this line too.
            line(cr, x + s * 0.38, y + s * 0.25, x + s * 0.73, y + s * 0.15, s * 0.07, kWhite);
            break;
        case Motif::Gear:
            for (int tooth = 0; tooth < 8; ++tooth) {
                const double a = tooth * M_PI / 4;
                line(cr, cx + std::cos(a) * s * 0.22, cy + std::sin(a) * s * 0.22,
                     cx + std::cos(a) * s * 0.36, cy + std::sin(a) * s * 0.36, s * 0.12, kWhite);
            }
            // The disc covers the inner ends of the teeth, which start at 0.22, inside its radius
            // of 0.27. The hole in the middle is a disc in the accent colour, not a real gap.
            disc(cr, cx, cy, s * 0.27, kWhite);
            disc(cr, cx, cy, s * 0.1, accent);
            break;
        case Motif::Place:
            cairo_new_path(cr);
            cairo_move_to(cr, cx, y + s * 0.9);
            // Goes from 153 over the top to 387 degrees, leaving the underside open. cairo
            // connects the tip from the move_to to the start of the arc, and closing the path
            // draws the other flank of the pin.
            cairo_arc(cr, cx, y + s * 0.38, s * 0.25, M_PI * 0.85, M_PI * 2.15);
            cairo_close_path(cr);
            set(cr, hex(0xe84545));
            cairo_fill(cr);
            disc(cr, cx, y + s * 0.38, s * 0.1, kWhite);
            break;
        case Motif::Spark:
            cairo_new_path(cr);
            for (int i = 0; i < 8; ++i) {
                // Odd corners lie close to the centre and even ones far out, which makes a star of
                // four points; the quarter turn back puts the first one at the top.
                const double a = i * M_PI / 4 - M_PI / 2, r = i % 2 ? s * 0.13 : s * 0.4;
                cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            }
            cairo_close_path(cr);
            set(cr, light);
            cairo_fill(cr);
            break;
        case Motif::Duel:
        case Motif::Teams: {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, s * 0.45, 0, 2 * M_PI);
            cairo_set_line_width(cr, s * 0.05);
            set(cr, kWhite);
            cairo_stroke(cr);
            const int each = m == Motif::Duel ? 1 : 2;
            for (int i = 0; i < each; ++i) {
                // A single player stands at mid-height; of two, the first is 0.15 of the side
                // above it and the second as far below.
                disc(cr, x + s * 0.3, cy + (each == 1 ? 0 : (i ? 0.15 : -0.15) * s), s * 0.09, hex(0xe84545));
                disc(cr, x + s * 0.7, cy + (each == 1 ? 0 : (i ? 0.15 : -0.15) * s), s * 0.09, hex(0x3d7be8));
            }
            arrow(cr, x + s * 0.42, cy, x + s * 0.52, cy, s * 0.03, kWhite);
            break;
        }
    }
}

// ---- The build manuals' models

// One piece of a model, in a box one unit wide and 0.75 high, y down.
struct Part {
    // The tables in stepsOf() fill the fields by position, so their order here matters. Both axes
    // use the box's width as the unit. Wheels and dots leave h at 0.
    enum Kind { Block, Wheel, Beam, Dot } kind;
    double x, y, w, h;  // a block's corner and size; a wheel's or dot's centre and radius (w);
                        // a beam's two ends (x, y) and (w, h)
    unsigned colour;
};

// Each step adds a few parts.
using Steps = std::vector<std::vector<Part>>;

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. at() throws for a model without a row. The order of the steps is both the order of the
// manual's pages and the order of painting: a later part covers an earlier one.
const Steps& stepsOf(Model model) {
    static const std::map<Model, Steps> table = {
        {Model::Car,
         {{{Part::Block, 0.14, 0.42, 0.72, 0.18, 0x3d7be8}},
          {{Part::Wheel, 0.28, 0.62, 0.11, 0, 0x2b2f36}, {Part::Wheel, 0.72, 0.62, 0.11, 0, 0x2b2f36}},
          {{Part::Block, 0.3, 0.25, 0.4, 0.17, 0xf39c2b}},
          {{Part::Dot, 0.88, 0.5, 0.045, 0, 0xe84545}},
          {{Part::Beam, 0.36, 0.25, 0.3, 0.1, 0x8a93a3}, {Part::Dot, 0.3, 0.1, 0.035, 0, 0x3cc36b}}}},
        {Model::Arm,
         {{{Part::Block, 0.3, 0.6, 0.4, 0.12, 0x3d7be8}},
          {{Part::Beam, 0.5, 0.6, 0.38, 0.3, 0xf39c2b}},
          {{Part::Dot, 0.38, 0.3, 0.05, 0, 0x2b2f36}},
          {{Part::Beam, 0.38, 0.3, 0.72, 0.22, 0xf39c2b}},
          {{Part::Beam, 0.72, 0.22, 0.82, 0.3, 0x8a93a3}, {Part::Beam, 0.72, 0.22, 0.84, 0.15, 0x8a93a3}}}},
        {Model::Balancer,
         {{{Part::Block, 0.4, 0.16, 0.2, 0.46, 0x3d7be8}},
          {{Part::Beam, 0.42, 0.62, 0.58, 0.62, 0x8a93a3}},
          {{Part::Wheel, 0.5, 0.62, 0.12, 0, 0x2b2f36}},
          {{Part::Block, 0.36, 0.3, 0.28, 0.14, 0xf39c2b}},
          {{Part::Dot, 0.5, 0.1, 0.055, 0, 0xe84545}}}},
        {Model::Dog,
         {{{Part::Block, 0.25, 0.34, 0.48, 0.17, 0xf39c2b}},
          {{Part::Beam, 0.31, 0.51, 0.28, 0.69, 0x2b2f36},
           {Part::Beam, 0.41, 0.51, 0.43, 0.69, 0x2b2f36},
           {Part::Beam, 0.59, 0.51, 0.57, 0.69, 0x2b2f36},
           {Part::Beam, 0.68, 0.51, 0.71, 0.69, 0x2b2f36}},
          {{Part::Block, 0.7, 0.2, 0.17, 0.15, 0x3d7be8}},
          {{Part::Dot, 0.82, 0.26, 0.025, 0, 0xffffff}},
          {{Part::Beam, 0.25, 0.37, 0.14, 0.26, 0x8a93a3}}}},
        {Model::Tank,
         {{{Part::Block, 0.1, 0.52, 0.8, 0.16, 0x2b2f36}},
          {{Part::Wheel, 0.22, 0.6, 0.05, 0, 0x8a93a3},
           {Part::Wheel, 0.5, 0.6, 0.05, 0, 0x8a93a3},
           {Part::Wheel, 0.78, 0.6, 0.05, 0, 0x8a93a3}},
          {{Part::Block, 0.18, 0.4, 0.64, 0.12, 0x3cc36b}},
          {{Part::Block, 0.36, 0.28, 0.28, 0.12, 0x2f9a56}},
          {{Part::Beam, 0.64, 0.33, 0.93, 0.3, 0x2f9a56}}}},
    };
    return table.at(model);
}

// The colour of the first part of the first step stands for the model, so a row needs at least one
// step with a part in it.
unsigned accentOf(Model model) { return stepsOf(model).front().front().colour; }

void paintPart(cairo_t* cr, const Part& p, double x, double y, double unit, bool fresh) {
    const Colour c = hex(p.colour);
    const Colour edge = fresh ? hex(0xff7a00) : kInk;
    const double outline = unit * (fresh ? 0.016 : 0.008);
    // rounded() and cairo_arc add to the current path, so anything left in it would be painted
    // with this part.
    cairo_new_path(cr);
    switch (p.kind) {
        case Part::Block:
            rounded(cr, x + p.x * unit, y + p.y * unit, p.w * unit, p.h * unit, unit * 0.02);
            set(cr, c);
            cairo_fill_preserve(cr);
            set(cr, edge);
            cairo_set_line_width(cr, outline);
            cairo_stroke(cr);
            break;
        case Part::Wheel:
        case Part::Dot:
            cairo_arc(cr, x + p.x * unit, y + p.y * unit, p.w * unit, 0, 2 * M_PI);
            set(cr, c);
            cairo_fill_preserve(cr);
            set(cr, edge);
            cairo_set_line_width(cr, outline);
            cairo_stroke(cr);
            if (p.kind == Part::Wheel)
                disc(cr, x + p.x * unit, y + p.y * unit, p.w * unit * 0.35, hex(0xb8bec8));
            break;
        case Part::Beam:
            // A beam is a thick line without an outline of its own. To mark it, a wider line goes
            // underneath first and shows as a rim of 0.0125 units on both sides, about 9 pixels at
            // the 760 of a step page. For beams, w and h are the far end, not a size.
            if (fresh)
                line(cr, x + p.x * unit, y + p.y * unit, x + p.w * unit, y + p.h * unit, unit * 0.07, edge);
            line(cr, x + p.x * unit, y + p.y * unit, x + p.w * unit, y + p.h * unit, unit * 0.045, c);
            break;
    }
}

// The model's first `steps` steps, in a box `unit` wide whose upper left corner is x, y; the
// last of them outlined as the part just added.
void paintModel(cairo_t* cr, Model model, std::size_t steps, double x, double y, double unit, bool markLast) {
    const Steps& all = stepsOf(model);
    for (std::size_t s = 0; s < steps && s < all.size(); ++s) {
        // `steps` is a count, so the last step painted is the one with s + 1 == steps. A count
        // beyond the table paints the whole model and marks nothing.
        for (const Part& part : all[s]) paintPart(cr, part, x, y, unit, markLast && s + 1 == steps);
    }
}

// The parts, as large as fits, centred in the square of `side` at x, y.
void paintAlone(cairo_t* cr, const std::vector<Part>& parts, double x, double y, double side) {
    // Starts inside out, so that the first part sets all four edges.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    // Widens the bounds by a point and a margin around it. The margins cover what is drawn beyond
    // the points: outlines for blocks and wheels, and half the line's thickness with its round
    // ends for beams.
    auto take = [&](double px, double py, double margin) {
        left = std::min(left, px - margin), right = std::max(right, px + margin);
        top = std::min(top, py - margin), bottom = std::max(bottom, py + margin);
    };
    for (const Part& p : parts) {
        if (p.kind == Part::Block) {
            take(p.x, p.y, 0.01);
            take(p.x + p.w, p.y + p.h, 0.01);
        } else if (p.kind == Part::Beam) {
            take(p.x, p.y, 0.04);
            take(p.w, p.h, 0.04);
        } else {
            take(p.x, p.y, p.w + 0.01);
        }
    }
    // A small part is shown larger than on the model, but not as a blot.
    const double unit = std::min({side * 0.8 / (right - left), side * 0.8 / (bottom - top), side * 3});
    // Centres the bounds, then takes off their own left edge, since the parts keep their model
    // coordinates when painted.
    const double ox = x + (side - (right - left) * unit) / 2 - left * unit;
    const double oy = y + (side - (bottom - top) * unit) / 2 - top * unit;
    for (const Part& part : parts) paintPart(cr, part, ox, oy, unit, false);
}

// Covers the whole page, so manual pages are opaque, unlike the thumbnail with its transparent
// corners.
void paintPaper(cairo_t* cr, int width, int height) {
    cairo_rectangle(cr, 0, 0, width, height);
    set(cr, kPaper);
    cairo_fill(cr);
}

}  // namespace

// The robot and the motif's accent take the hue opposite the background's, so they stand out for
// any `hue`.
std::string hallPicture(Motif m, double hue) {
    constexpr int kWidth = 240, kHeight = 200;
    return draw(kWidth, kHeight, [&](cairo_t* cr) {
        const Colour top = ofHue(hue, 0.55, 0.85), bottom = ofHue(hue, 0.75, 0.55);
        cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, kHeight);
        cairo_pattern_add_color_stop_rgb(ground, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(ground, 1, bottom.r, bottom.g, bottom.b);
        rounded(cr, 4, 4, kWidth - 8, kHeight - 8, 24);
        cairo_set_source(cr, ground);
        cairo_fill(cr);
        // The context has its own reference to the gradient, so this gives up just the one made
        // here.
        cairo_pattern_destroy(ground);
        line(cr, 20, 168, 220, 168, 4, kWhite);  // the floor
        // The robot's ground, 166, is the upper edge of the floor line, which is 4 thick around
        // 168.
        robot(cr, 22, 166, 100, ofHue(hue + 180, 0.5, 0.95));
        motif(cr, m, 128, 44, 96, ofHue(hue + 180, 0.5, 0.95));
    });
}

std::string manualThumbnail(Model model) {
    constexpr int kWidth = 240, kHeight = 200;
    return draw(kWidth, kHeight, [&](cairo_t* cr) {
        rounded(cr, 6, 6, kWidth - 12, kHeight - 12, 20);
        set(cr, kPaper);
        cairo_fill(cr);
        // The model's box is 200 wide and 150 high, which keeps it inside the card.
        paintModel(cr, model, stepsOf(model).size(), 20, 30, 200, false);
    });
}

// Returns file names with their PNG bytes in reading order: thumbnail, cover, one page for each
// step, closing page. A model of five steps gives eight files, its step pages named 001.png to
// 005.png.
std::vector<std::pair<std::string, std::string>> manualPages(Model model) {
    constexpr int kWidth = 1280, kHeight = 720;
    const Steps& steps = stepsOf(model);
    const Colour accent = hex(accentOf(model));
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("thumbnail.png", manualThumbnail(model));
    files.emplace_back("Cover_000.png", draw(kWidth, kHeight, [&](cairo_t* cr) {
                           paintPaper(cr, kWidth, kHeight);
                           // The band starts at 518 and is painted before the model, whose box
                           // reaches down to 640, so the model stands in front of it.
                           cairo_rectangle(cr, 0, kHeight * 0.72, kWidth, kHeight * 0.28);
                           set(cr, accent);
                           cairo_fill(cr);
                           paintModel(cr, model, steps.size(), 240, 40, 800, false);
                       }));
    // Counts from 1 because the same number is the file name, the badge's digit and the count of
    // steps paintModel() draws; the step's own parts are therefore at step - 1.
    for (std::size_t step = 1; step <= steps.size(); ++step) {
        char name[16];
        std::snprintf(name, sizeof name, "%03zu.png", step);
        files.emplace_back(name, draw(kWidth, kHeight, [&](cairo_t* cr) {
                               paintPaper(cr, kWidth, kHeight);
                               // The step's number, then the parts it adds, and where they go.
                               paintSkinShape(cr, "circle", 140, accent, kInk, std::to_string(step), 40, 40);
                               rounded(cr, 40, 250, 300, 300, 24);
                               set(cr, kWhite);
                               cairo_fill_preserve(cr);
                               set(cr, hex(0xc9ccd2));
                               cairo_set_line_width(cr, 4);
                               cairo_stroke(cr);
                               paintAlone(cr, steps[step - 1], 40, 250, 300);
                               // Level with the middle of the panel, 250 + 150. The tip ends near
                               // 495, inside the model's box from 460, but the parts in the table
                               // start at 0.1 of its width or further right, that is from 536.
                               arrow(cr, 370, 400, 470, 400, 14, hex(0xff7a00));
                               paintModel(cr, model, step, 460, 90, 760, true);
                           }));
    }
    files.emplace_back("Bottom_000.png", draw(kWidth, kHeight, [&](cairo_t* cr) {
                           paintPaper(cr, kWidth, kHeight);
                           paintModel(cr, model, steps.size(), 240, 60, 800, false);
                           // The tick starts at 1080, right of the model's box, which ends at
                           // 1040.
                           paintSkinShape(cr, "tick", 160, hex(0x3cc36b), kWhite, "", 1080, 40);
                       }));
    return files;
}

}  // namespace serverpictures
