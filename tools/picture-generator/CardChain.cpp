/*
 * Turns a line of text into a tree of cards and draws that tree with cairo. CardChain::parse runs
 * the recursive Reader, which checks each card against the table in looks(), and then walks the
 * tree for the rule about the first card. CardChain::paint lays the ground, parses the text
 * itself, measures the tree in rows with extentOf and picks one scale for ChainPainter. The
 * measuring functions and the painter add up the same constants separately, so a size changed in
 * one must change in the other. Both look cards up and read their slots unchecked, relying on
 * parse having accepted the tree.
 */
#include "CardChain.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace skin {

namespace {

struct Colour {
    double r, g, b;
};

// Splits 0xRRGGBB into cairo's 0..1 range: 0x4a90d9 gives 74/255, 144/255 and 217/255, about 0.29,
// 0.56 and 0.85.
Colour hex(unsigned v) {
    return Colour{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
// `k` is the share taken away, so 0.35 leaves 65 per cent of each channel.
Colour darker(const Colour& c, double k) { return Colour{c.r * (1 - k), c.g * (1 - k), c.b * (1 - k)}; }
void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

enum class Symbol {
    Flag,              // the start card
    Drive,             // drive for a time
    Rotate,            // turn on the spot
    Steer,             // drive a curve
    Clock,             // wait
    Note,              // play a sound
    Forever,           // repeat for ever
    Count,             // repeat a number of times
    Fork,              // if-else
    SetVariable,       // a variable takes a number
    Dice,              // a random number into a variable
    CompareVariables,  // a variable against a variable
    CompareNumber,     // a variable against a number
};

// What the picture needs of a card: its body colour (the card's own picture in the card
// editor), its symbol and how it links.
struct CardLook {
    // The table in looks() fills these fields by position, so a field moved or inserted here
    // silently shifts the meaning of its rows.
    Colour body;
    Symbol symbol;
    // An exact number, not a limit: Reader::one refuses a card written with more or fewer
    // brackets.
    int mouths = 0;          // bracket mouths holding chains
    bool slot = false;       // a condition slot in its head
    bool condition = false;  // goes into a condition slot
    bool top = true;         // may hang below another card
    bool bottom = true;      // takes a card below it
};

// These are set up at program start and copied into the table when looks() is first called, so
// looks() must not be reached from another file's static initialiser.
const Colour kMotion = hex(0x4a90d9), kFlow = hex(0xc77700), kSound = hex(0xc46f00), kData = hex(0x9b59b6),
             kSlot = hex(0x4d8a12);

// The cards of the lessons' answers.
const std::map<int, CardLook>& looks() {
    // Fields left out of a row keep their defaults: card 2 has no mouths and no slot and links
    // both ways. A new card with a new symbol also needs a width in symbolWidth and a case in
    // paintSymbol.
    static const std::map<int, CardLook> table = {
        {1, {kMotion, Symbol::Flag, 0, false, false, false, true}},
        {2, {kMotion, Symbol::Drive}},
        {5, {kFlow, Symbol::Fork, 2, true}},
        {6, {kFlow, Symbol::Forever, 1, false, false, true, false}},
        {7, {kFlow, Symbol::Count, 1}},
        {12, {kFlow, Symbol::Clock}},
        {17, {kData, Symbol::SetVariable}},
        {18, {kFlow, Symbol::CompareVariables, 0, false, true}},
        {19, {kFlow, Symbol::CompareNumber, 0, false, true}},
        {21, {kSound, Symbol::Note}},
        {30, {kMotion, Symbol::Rotate}},
        {31, {kMotion, Symbol::Steer}},
        {35, {kData, Symbol::Dice}},
    };
    return table;
}

// A recursive-descent reader: chain() calls one() for each card, and one() calls chain() again for
// each mouth. They share the single cursor `at_`, which is not wound back on failure, so a reader
// that has failed cannot be used again.
class Reader {
public:
    explicit Reader(const std::string& text) : text_(text) {}

    // Reads cards up to `close`, which is left for take() to consume. The outermost chain passes
    // 0, which asks for no closing bracket; a stray ']' there ends up in one(), which reports that
    // a card index is expected.
    bool chain(std::vector<ChainCard>* cards, char close, std::string* error) {
        // Blanks are skipped before the first test and after each card, so "[ 21 ]" reads like
        // "[21]" and one() starts on a character that is not a blank.
        for (skipBlanks(); at_ < text_.size() && text_[at_] != close; skipBlanks()) {
            ChainCard card;
            if (!one(&card, error)) return false;
            const CardLook& look = looks().at(card.index);
            // one() accepts condition cards because it also reads the inside of a slot, so they
            // are turned away here, where the card would join a chain.
            if (look.condition)
                return fail(error, "card " + std::to_string(card.index) + " goes into a slot ( )");
            // Tested only once a further card has been read: "6[2]" passes, while "6[2] 2" fails
            // and the message names card 6.
            if (!cards->empty() && !looks().at(cards->back().index).bottom)
                return fail(error, "card " + std::to_string(cards->back().index) + " takes no card below it");
            cards->push_back(std::move(card));
        }
        if (close != 0 && !take(close)) return fail(error, std::string("a '") + close + "' is missing");
        return true;
    }

    bool atEnd() {
        skipBlanks();
        return at_ == text_.size();
    }

private:
    // Reads an index, then an optional slot, then the mouths. The brackets must follow directly:
    // in "5 (18)[21][21]" the blank hides the slot, and the count check at the end fails.
    bool one(ChainCard* card, std::string* error) {
        const std::size_t from = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
        // At most four digits, leading zeros included, which keeps std::stoi below from
        // overflowing an int.
        if (at_ == from || at_ - from > 4)
            return fail(error, "a card index is expected at \"" + text_.substr(from) + "\"");
        card->index = std::stoi(text_.substr(from, at_ - from));
        // Indices outside the table are refused here, so looks().at() cannot throw for a card that
        // has been read successfully.
        const auto found = looks().find(card->index);
        if (found == looks().end())
            return fail(error, "card " + std::to_string(card->index) + " has no picture");
        const CardLook& look = found->second;
        if (take('(')) {
            skipBlanks();
            ChainCard inner;
            if (!one(&inner, error)) return false;
            if (!looks().at(inner.index).condition)
                return fail(error, "card " + std::to_string(inner.index) + " is no condition card");
            card->slot.push_back(std::move(inner));
            skipBlanks();
            // In "(18 19)" the reader stands on the 1 of 19 instead of ')', so a second card in
            // the slot is refused here.
            if (!take(')')) return fail(error, "a slot holds one card and ends with ')'");
        }
        // The pointer to the new mouth stays valid during the recursion, because the nested call
        // fills that mouth and does not grow this card's own list. An empty "[]" is accepted as a
        // mouth without cards.
        while (take('[')) {
            card->mouths.emplace_back();
            if (!chain(&card->mouths.back(), ']', error)) return false;
        }
        // "5(18)[21]" arrives with one slot and one mouth; card 5 asks for two mouths, so it is
        // refused.
        if (card->slot.size() != (look.slot ? 1u : 0u) || int(card->mouths.size()) != look.mouths)
            return fail(error, "card " + std::to_string(card->index) + " has " + (look.slot ? "one" : "no") +
                                   " slot ( ) and " + std::to_string(look.mouths) + " mouths [ ]");
        return true;
    }
    void skipBlanks() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    // Moves the cursor only on a match and skips no blanks itself, so callers decide where blanks
    // are allowed.
    bool take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Keeps the first message, so an outer level cannot replace the more exact one from the card
    // inside. It relies on `error` being empty at the start, which parse sees to.
    static bool fail(std::string* error, const std::string& what) {
        if (error->empty()) *error = what;
        return false;
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& text_;
    std::size_t at_ = 0;
};

// Sizes in rows: a plain card is one row tall.
constexpr double kCardWidth = 6.0;
constexpr double kGap = 0.1;         // between cards, and round a mouth's chain
constexpr double kArm = 0.55;        // a bracket's side
// Counted once for each mouth, in extentOf and again in ChainPainter::card.
constexpr double kBar = 0.4;         // a bracket's foot, and the bar between two mouths
constexpr double kBarWidth = 3.2;    // how far the foot reaches
constexpr double kSlotHead = 1.35;   // the head of a card with a condition slot
constexpr double kEmptyMouth = 0.6;  // a mouth with nothing in it
constexpr double kPill = 0.8;        // a condition card
constexpr double kSymbol = 0.6;      // a symbol on a card
constexpr double kPillSymbol = 0.5;  // a symbol on a condition card

// A symbol's width for a height of one.
double symbolWidth(Symbol s) {
    // These widths must cover what paintSymbol draws: the Count symbol's number starts at 1.1 and
    // is 0.65 wide, which gives 1.75. The layout uses them for condition cards and for the head of
    // a card with a slot.
    switch (s) {
        case Symbol::Flag:
        case Symbol::Note:
            return 0.8;
        case Symbol::Drive:
        case Symbol::Fork:
            return 1.1;
        case Symbol::Forever:
            return 1.6;
        case Symbol::Count:
            return 1.75;
        case Symbol::SetVariable:
        case Symbol::CompareVariables:
        case Symbol::CompareNumber:
            return 2.1;
        default:
            return 1.0;
    }
}

struct Extent {
    double w = 0, h = 0;
};

// The 0.6 is 0.3 of padding at each end. A comparison symbol gives 2.1 * 0.5 + 0.6 = 1.65 rows.
Extent pillExtent(const ChainCard& card) {
    return {symbolWidth(looks().at(card.index).symbol) * kPillSymbol + 0.6, kPill};
}

// Declared ahead because a chain's size needs its cards' sizes, and a card's size needs the chains
// in its mouths.
Extent extentOf(const std::vector<ChainCard>& chain);

double headHeight(const CardLook& look) { return look.slot ? kSlotHead : 1.0; }

// An empty mouth is 0.6 tall; one holding a single plain card is 1 + 2 * 0.1 = 1.2.
double mouthHeight(const std::vector<ChainCard>& chain) {
    return chain.empty() ? kEmptyMouth : extentOf(chain).h + 2 * kGap;
}

// For "5(18)[21][21]" the height is 1.35 for the head, 2 * 0.4 for the bars and 2 * 1.2 for the
// mouths, 4.55 in all. The width is 0.55 + 0.1 + 6 = 6.65, since the head needs only 3.66.
Extent extentOf(const ChainCard& card) {
    const CardLook& look = looks().at(card.index);
    if (look.mouths == 0) return {kCardWidth, 1.0};
    double width = kCardWidth;
    if (look.slot)
        width = std::max(width,
                         0.35 + symbolWidth(look.symbol) * kSymbol + 0.5 + pillExtent(card.slot[0]).w + 0.5);
    double height = headHeight(look) + kBar * double(card.mouths.size());
    for (const auto& mouth : card.mouths) {
        // Each level of nesting adds 0.65 to the width, so deep programs are drawn smaller.
        width = std::max(width, kArm + kGap + extentOf(mouth).w);
        height += mouthHeight(mouth);
    }
    return {width, height};
}

Extent extentOf(const std::vector<ChainCard>& chain) {
    Extent all;
    for (const ChainCard& card : chain) {
        const Extent one = extentOf(card);
        all.w = std::max(all.w, one.w);
        all.h += one.h;
    }
    // Gaps lie only between cards: three plain cards are 3.2 tall. The test for an empty chain
    // matters because size() - 1 is unsigned and would wrap.
    all.h += kGap * double(chain.empty() ? 0 : chain.size() - 1);
    return all;
}

// A closed polygon whose corners are rounded by up to `r`.
void roundedPolygon(cairo_t* cr, const std::vector<std::pair<double, double>>& p, double r) {
    // Each corner is cut `k` before and after its point and bridged by a curve with both control
    // points on the corner, which serves inward corners as well as outward ones. Neighbouring
    // points must differ, because the edge lengths are divisors.
    const std::size_t n = p.size();
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = p[(i + n - 1) % n];
        const auto& b = p[i];
        const auto& c = p[(i + 1) % n];
        const double la = std::hypot(a.first - b.first, a.second - b.second);
        const double lc = std::hypot(c.first - b.first, c.second - b.second);
        // Half an edge is the most a corner may take, so the curves at both ends of a short edge
        // cannot overlap.
        const double k = std::min({r, la / 2, lc / 2});
        const double x0 = b.first + (a.first - b.first) / la * k,
                     y0 = b.second + (a.second - b.second) / la * k;
        const double x1 = b.first + (c.first - b.first) / lc * k,
                     y1 = b.second + (c.second - b.second) / lc * k;
        if (i == 0)
            cairo_move_to(cr, x0, y0);
        else
            cairo_line_to(cr, x0, y0);
        cairo_curve_to(cr, b.first, b.second, b.first, b.second, x1, y1);
    }
    cairo_close_path(cr);
}

void box(cairo_t* cr, double x, double y, double w, double h, double r) {
    roundedPolygon(cr, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, r);
}

// Uses up the current path: the fill preserves it for the edge, and the stroke then clears it. The
// edge is centred on the path, so half its width lies outside the shape.
void fillAndEdge(cairo_t* cr, const Colour& body, double line) {
    setColour(cr, body);
    cairo_fill_preserve(cr);
    setColour(cr, darker(body, 0.35));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// An open ring turning clockwise, its head a filled point just short of the top.
void ringArrow(cairo_t* cr, double cx, double cy, double r) {
    // cairo's y axis points down, so growing angles run clockwise and -M_PI / 2 is the top. The
    // ring starts 0.7 radians past the top and stops 0.55 short of it, leaving the gap for the
    // head.
    const double from = -M_PI / 2 + 0.7, to = 1.5 * M_PI - 0.55;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, from, to);
    cairo_stroke(cr);
    const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
    // The direction of travel at the ring's end; (dy, -dx) is at right angles to it and gives the
    // two rear corners of the head.
    const double dx = -std::sin(to), dy = std::cos(to);
    const double ahead = 0.26, side = 0.2;
    cairo_move_to(cr, ex + dx * ahead, ey + dy * ahead);
    cairo_line_to(cr, ex + dy * side, ey - dx * side);
    cairo_line_to(cr, ex - dy * side, ey + dx * side);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A symbol in white, its box `u` tall at (x, y), in its own units of one.
void paintSymbol(cairo_t* cr, Symbol symbol, double x, double y, double u) {
    // The save and restore pair keeps the scale, the white and the round caps from reaching the
    // next card. The path is not part of cairo's saved state, so every case must end by filling or
    // stroking what it built.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, u, u);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The width is in scaled units: at `u` = 10 it is 0.14, which comes out as 1.4, and from about
    // 12 upwards the 0.12 takes over and the line grows with the symbol.
    cairo_set_line_width(cr, std::max(1.4 / u, 0.12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto line = [cr](std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (const auto& p : points) {
            if (first)
                cairo_move_to(cr, p.first, p.second);
            else
                cairo_line_to(cr, p.first, p.second);
            first = false;
        }
        cairo_stroke(cr);
    };
    auto variable = [cr](double left) {
        cairo_rectangle(cr, left, 0.15, 0.65, 0.7);
        cairo_stroke(cr);
    };
    auto number = [cr](double left) {
        box(cr, left, 0.28, 0.65, 0.44, 0.1);
        cairo_fill(cr);
    };
    switch (symbol) {
        case Symbol::Flag:
            line({{0.15, 0.05}, {0.15, 0.95}});
            cairo_move_to(cr, 0.15, 0.06);
            cairo_line_to(cr, 0.78, 0.29);
            cairo_line_to(cr, 0.15, 0.52);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
            break;
        case Symbol::Drive:
            line({{0.08, 0.5}, {0.98, 0.5}});
            line({{0.66, 0.2}, {0.98, 0.5}, {0.66, 0.8}});
            break;
        case Symbol::Rotate:
            ringArrow(cr, 0.5, 0.5, 0.38);
            cairo_arc(cr, 0.5, 0.5, 0.1, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Symbol::Steer:
            cairo_new_sub_path(cr);
            // Runs from (0.23, 0.95) up to (0.95, 0.23), the point where the arrowhead below has
            // its tip.
            cairo_arc(cr, 0.95, 0.95, 0.72, M_PI, 1.5 * M_PI);
            cairo_stroke(cr);
            line({{0.72, 0.02}, {0.95, 0.23}, {0.72, 0.44}});
            break;
        case Symbol::Clock:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
            cairo_stroke(cr);
            line({{0.5, 0.24}, {0.5, 0.5}, {0.7, 0.5}});
            break;
        case Symbol::Note:
            // A unit circle under a turned, uneven scale makes the slanted oval. The path keeps
            // its shape after the restore, which comes before the stem so that its pen is not
            // squashed too.
            cairo_save(cr);
            cairo_translate(cr, 0.3, 0.78);
            cairo_rotate(cr, -0.4);
            cairo_scale(cr, 0.21, 0.15);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
            line({{0.49, 0.74}, {0.49, 0.06}});
            cairo_move_to(cr, 0.49, 0.06);
            cairo_curve_to(cr, 0.6, 0.2, 0.8, 0.22, 0.76, 0.46);
            cairo_stroke(cr);
            break;
        case Symbol::Forever:
            // A lemniscate round (0.8, 0.5) reaching 0.74 to each side, so it spans 0.06 to 1.54
            // of the symbol's 1.6. The last step, 64, lands on the start again.
            for (int i = 0; i <= 64; ++i) {
                const double t = 2 * M_PI * i / 64, d = 1 + std::sin(t) * std::sin(t);
                const double px = 0.8 + 0.74 * std::cos(t) / d,
                             py = 0.5 + 0.74 * std::sin(t) * std::cos(t) / d;
                if (i == 0)
                    cairo_move_to(cr, px, py);
                else
                    cairo_line_to(cr, px, py);
            }
            cairo_close_path(cr);
            cairo_stroke(cr);
            break;
        case Symbol::Count:
            ringArrow(cr, 0.5, 0.5, 0.38);
            number(1.1);
            break;
        case Symbol::Fork:
            line({{0.05, 0.5}, {0.42, 0.5}, {1.02, 0.12}});
            line({{0.42, 0.5}, {1.02, 0.88}});
            break;
        case Symbol::SetVariable:
            variable(0.05);
            line({{1.32, 0.5}, {0.9, 0.5}});
            line({{1.08, 0.3}, {0.9, 0.5}, {1.08, 0.7}});
            number(1.42);
            break;
        case Symbol::Dice:
            box(cr, 0.08, 0.08, 0.84, 0.84, 0.18);
            cairo_stroke(cr);
            for (double p : {0.3, 0.5, 0.7}) {
                // Without a new sub-path, cairo_arc would draw a line from one pip to the next.
                cairo_new_sub_path(cr);
                cairo_arc(cr, p, p, 0.085, 0, 2 * M_PI);
            }
            cairo_fill(cr);
            break;
        case Symbol::CompareVariables:
        case Symbol::CompareNumber:
            variable(0.05);
            line({{0.88, 0.26}, {1.2, 0.5}, {0.88, 0.74}});
            if (symbol == Symbol::CompareVariables)
                variable(1.4);
            else
                number(1.4);
            break;
    }
    cairo_restore(cr);
}

// Positions are in rows throughout and become cairo units only in px() or by multiplying with
// `s_`, so `unit` alone sets the size of the drawing.
class ChainPainter {
public:
    ChainPainter(cairo_t* cr, double unit) : cr_(cr), s_(unit), line_(std::max(1.0, unit * 0.05)) {}

    void chain(const std::vector<ChainCard>& cards, double x, double y) {
        for (const ChainCard& card : cards) {
            // `this->` is needed because the loop variable hides the method of the same name.
            this->card(card, x, y);
            y += extentOf(card).h + kGap;
        }
    }

private:
    void card(const ChainCard& card, double x, double y) {
        const CardLook& look = looks().at(card.index);
        // The early return takes it that a card with a slot also has a mouth, as card 5 does.
        // extentOf makes the same assumption.
        if (look.mouths == 0) {
            box(cr_, px(x), px(y), s_ * kCardWidth, s_, s_ * 0.16);
            fillAndEdge(cr_, look.body, line_);
            symbol(look.symbol, x + 0.35, y + (1 - kSymbol) / 2, kSymbol);
            return;
        }
        const Extent size = extentOf(card);
        const double head = headHeight(look);
        // The bracket: its head, the side down each mouth, a bar after each mouth.
        std::vector<std::pair<double, double>> outline = {
            {px(x), px(y)}, {px(x + size.w), px(y)}, {px(x + size.w), px(y + head)}};
        std::vector<double> tops;
        // Must add up as extentOf does. For "5(18)[21][21]" at y = 0 the mouths run from 1.35 to
        // 2.55 and from 2.95 to 4.15, and the foot ends at 4.55, the measured height.
        double at = y + head;
        for (std::size_t i = 0; i < card.mouths.size(); ++i) {
            outline.push_back({px(x + kArm), px(at)});
            tops.push_back(at);
            at += mouthHeight(card.mouths[i]);
            outline.push_back({px(x + kArm), px(at)});
            outline.push_back({px(x + kBarWidth), px(at)});
            outline.push_back({px(x + kBarWidth), px(at + kBar)});
            at += kBar;
        }
        // The bottom left corner; closing the path draws the left side back up to the start.
        outline.push_back({px(x), px(at)});
        roundedPolygon(cr_, outline, s_ * 0.16);
        fillAndEdge(cr_, look.body, line_);
        symbol(look.symbol, x + 0.35, y + (head - kSymbol) / 2, kSymbol);
        if (look.slot) {
            const Extent pill = pillExtent(card.slot[0]);
            // The slot is 0.1 larger than the pill on every side and ends 0.2 short of the card's
            // right edge. With a head of 1.35 and a pill of 0.8 it sits 0.175 below the top.
            const double sx = x + size.w - pill.w - 0.4, sy = y + (head - pill.h - 0.2) / 2;
            cairo_rectangle(cr_, px(sx), px(sy), s_ * (pill.w + 0.2), s_ * (pill.h + 0.2));
            setColour(cr_, kSlot);
            cairo_fill(cr_);
            const CardLook& condition = looks().at(card.slot[0].index);
            box(cr_, px(sx + 0.1), px(sy + 0.1), s_ * pill.w, s_ * pill.h, s_ * pill.h / 2);
            fillAndEdge(cr_, condition.body, line_);
            symbol(condition.symbol, sx + 0.4, sy + 0.1 + (pill.h - kPillSymbol) / 2, kPillSymbol);
        }
        // The mouths' chains come last, so they lie over the bracket's edge line; `tops` holds
        // where each mouth began.
        for (std::size_t i = 0; i < card.mouths.size(); ++i)
            chain(card.mouths[i], x + kArm + kGap, tops[i] + kGap);
    }

    void symbol(Symbol which, double x, double y, double u) { paintSymbol(cr_, which, px(x), px(y), s_ * u); }
    double px(double rows) const { return rows * s_; }

    cairo_t* cr_;
    double s_;
    double line_;
};

}  // namespace

// On failure `cards` may hold the part read so far, so callers should use it only when the result
// is true.
bool CardChain::parse(const std::string& text, std::vector<ChainCard>* cards, std::string* error) {
    cards->clear();
    error->clear();
    Reader reader(text);
    if (!reader.chain(cards, 0, error)) return false;
    if (cards->empty()) {
        *error = "a chain of cards is expected";
        return false;
    }
    // Only the first card of the program may be one that hangs below nothing.
    std::vector<const std::vector<ChainCard>*> open = {cards};
    // The list grows while it is walked, so it is indexed rather than iterated. The tree itself no
    // longer changes, which keeps the pointers into it valid. "2 1" fails at k = 1 and "6[1]" at i
    // = 1.
    for (std::size_t i = 0; i < open.size(); ++i) {
        for (std::size_t k = 0; k < open[i]->size(); ++k) {
            const ChainCard& card = (*open[i])[k];
            if (!looks().at(card.index).top && (i != 0 || k != 0)) {
                *error = "card " + std::to_string(card.index) + " can only begin the program";
                return false;
            }
            for (const auto& mouth : card.mouths) open.push_back(&mouth);
        }
    }
    return true;
}

void CardChain::paint(cairo_t* cr, double width, double height, const std::optional<Rgb>& ground,
                      const std::optional<Rgb>& edge, const std::string& text) {
    // The edge's width, also counted into the margin when there is no edge: 2 up to a width of
    // 180, then growing, for example 4 at 360.
    const double border = std::max(2.0, width / 90);
    if (ground || edge) {
        // Moved in by half the border so that the stroke, centred on the path, stays inside the
        // picture.
        box(cr, border / 2, border / 2, width - border, height - border, std::min(width, height) * 0.05);
        if (ground) {
            cairo_set_source_rgb(cr, ground->r / 255.0, ground->g / 255.0, ground->b / 255.0);
            cairo_fill_preserve(cr);
        }
        if (edge) {
            cairo_set_source_rgb(cr, edge->r / 255.0, edge->g / 255.0, edge->b / 255.0);
            cairo_set_line_width(cr, border);
            cairo_stroke(cr);
        }
        // With a ground but no edge the preserved path would still be there and would join the
        // first card's outline.
        cairo_new_path(cr);
    }
    std::vector<ChainCard> cards;
    std::string error;
    // The message is dropped and the ground already painted stays. A caller that wants the reason
    // calls parse itself, as PicturePainter::fault does.
    if (!parse(text, &cards, &error)) return;
    const Extent size = extentOf(cards);
    const double margin = border + std::max(6.0, width * 0.03);
    // The tighter direction decides. A chain of 6.65 by 7.85 rows in a 200 by 200 picture has
    // 183.6 left inside the margins, so the height wins with a unit of about 23.4. parse refuses
    // an empty chain, so neither size is zero.
    const double unit = std::min((width - 2 * margin) / size.w, (height - 2 * margin) / size.h);
    // The margin is at least 8 on each side, so a picture 16 or less in either direction has no
    // room for cards.
    if (unit <= 0) return;
    ChainPainter painter(cr, unit);
    // The centring offsets are worked out in picture units and divided by `unit`, because the
    // painter takes rows.
    painter.chain(cards, (width - size.w * unit) / 2 / unit, (height - size.h * unit) / 2 / unit);
}

}  // namespace skin
