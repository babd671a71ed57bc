// Reading the picture table and drawing its shapes.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CardChain.h"
#include "PicturePainter.h"
#include "PictureTable.h"

namespace {

using skin::CardChain;
using skin::ChainCard;
using skin::PicturePainter;
using skin::PictureRow;
using skin::PictureTable;

PictureRow rowOf(const std::string& line) {
    PictureTable table;
    table.readText(line, "t.tsv");
    EXPECT_TRUE(table.errors().empty()) << (table.errors().empty() ? "" : table.errors()[0]);
    EXPECT_EQ(table.rows().size(), 1u);
    return table.rows().empty() ? PictureRow() : table.rows()[0];
}

TEST(PictureTableTest, ReadsRowsAndSkipsCommentsAndBlankLines) {
    PictureTable table;
    table.readText(
        "# a comment\n\nskin001/a_button.png\t200\t80\tbutton\t#ff8800\t-\tOK\r\n"
        "skin001/b_icon.png\t64\t64\ticon\t-\t#102030\t-\n",
        "t.tsv");
    ASSERT_TRUE(table.errors().empty());
    ASSERT_EQ(table.rows().size(), 2u);
    const PictureRow& a = table.rows()[0];
    EXPECT_EQ(a.path, "skin001/a_button.png");
    EXPECT_EQ(a.width, 200);
    EXPECT_EQ(a.height, 80);
    EXPECT_EQ(a.shape, "button");
    ASSERT_TRUE(a.fill.has_value());
    EXPECT_EQ(a.fill->r, 0xff);
    EXPECT_EQ(a.fill->g, 0x88);
    EXPECT_EQ(a.fill->b, 0x00);
    EXPECT_FALSE(a.stroke.has_value());
    EXPECT_EQ(a.label, "OK");
    EXPECT_EQ(a.where, "t.tsv:3");
    const PictureRow& b = table.rows()[1];
    EXPECT_FALSE(b.fill.has_value());
    ASSERT_TRUE(b.stroke.has_value());
    EXPECT_EQ(b.stroke->b, 0x30);
    EXPECT_EQ(b.label, "");
}

TEST(PictureTableTest, RowsThatCannotBeReadAreErrorsWithTheirLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"skin001/a.png\t10\t10\trect\t-\t-", "6 columns"},
        {"skin001/aaaa.png\t10\tten\trect\t-\t-\t-", "size"},
        {"skin001/aaaa.png\t0\t10\trect\t-\t-\t-", "size"},
        {"skin001/aaaa.png\t99999\t10\trect\t-\t-\t-", "size"},
        {"skin001/aaaa.png\t10\t10\trect\tred\t-\t-", "colours"},
        {"skin001/aaaa.png\t10\t10\trect\t#12345\t-\t-", "colours"},
        {"../outside.png\t10\t10\trect\t-\t-\t-", "inside the resource folder"},
        {"/abs/file.png\t10\t10\trect\t-\t-\t-", "inside the resource folder"},
        {"skin001/picture.jpg\t10\t10\trect\t-\t-\t-", "inside the resource folder"},
    };
    for (const Case& c : cases) {
        PictureTable table;
        table.readText(std::string("# head\n") + c.line + "\n", "bad.tsv");
        EXPECT_TRUE(table.rows().empty()) << c.line;
        ASSERT_EQ(table.errors().size(), 1u) << c.line;
        EXPECT_NE(table.errors()[0].find("bad.tsv:2"), std::string::npos) << table.errors()[0];
        EXPECT_NE(table.errors()[0].find(c.says), std::string::npos) << table.errors()[0];
    }
}

TEST(PictureTableTest, ALaterRowForThePathWinsWithAWarning) {
    PictureTable table;
    table.readText("p/aaaa.png\t10\t10\trect\t-\t-\t-\n", "one.tsv");
    table.readText("p/aaaa.png\t20\t30\tround\t-\t-\t-\n", "two.tsv");
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_EQ(table.rows()[0].width, 20);
    EXPECT_EQ(table.rows()[0].shape, "round");
    ASSERT_EQ(table.warnings().size(), 1u);
    EXPECT_NE(table.warnings()[0].find("one.tsv:1"), std::string::npos);
}

// Alpha and colour of one pixel, from the top left.
struct Pixel {
    int a, r, g, b;
};

class Drawn {
public:
    explicit Drawn(const PictureRow& row) : surface_(PicturePainter::paint(row)) {}
    ~Drawn() { cairo_surface_destroy(surface_); }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    Pixel at(int x, int y) const {
        std::uint32_t v;
        std::memcpy(
            &v, cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + 4 * x,
            4);
        return Pixel{int(v >> 24), int((v >> 16) & 0xff), int((v >> 8) & 0xff), int(v & 0xff)};
    }

private:
    cairo_surface_t* surface_;
};

TEST(PicturePainterTest, EveryShapeOfTheHouseRulesIsDrawnAtItsSize) {
    for (const char* shape :
         {"rect", "round", "pill", "circle", "frame", "button", "switch_on", "switch_off", "slider_track",
          "slider_ball", "arrow_left", "arrow_right", "tick", "cross", "icon"}) {
        EXPECT_TRUE(PicturePainter::knows(shape)) << shape;
        PictureRow row = rowOf(std::string("x/shape.png\t90\t44\t") + shape + "\t#3366cc\t#112233\tGo\n");
        Drawn drawn(row);
        EXPECT_EQ(drawn.width(), 90) << shape;
        EXPECT_EQ(drawn.height(), 44) << shape;
        int opaque = 0;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 90; ++x) opaque += drawn.at(x, y).a > 0;
        EXPECT_GT(opaque, 30) << shape << " draws nothing";
    }
}

// A number drawn from the map shows one cell per character: each cell holds its own
// character whole, on a clear ground.
TEST(PicturePainterTest, ACharacterMapCentresEachCharacterInItsOwnCell) {
    EXPECT_TRUE(PicturePainter::knows("charmap"));
    Drawn drawn(rowOf("x/digits.png\t280\t58\tcharmap\t#ffffff\t-\t0123456789\n"));
    const int cell = 28;
    for (int i = 0; i < 10; ++i) {
        int inked = 0, onEdge = 0, left = cell, right = -1;
        for (int y = 0; y < 58; ++y)
            for (int x = i * cell; x < (i + 1) * cell; ++x) {
                if (drawn.at(x, y).a == 0) continue;
                ++inked;
                left = std::min(left, x - i * cell);
                right = std::max(right, x - i * cell);
                onEdge += x == i * cell || x == (i + 1) * cell - 1;
            }
        EXPECT_GT(inked, 40) << "cell " << i << " holds no character";
        EXPECT_EQ(onEdge, 0) << "cell " << i << " runs into its neighbour";
        EXPECT_LE(std::abs((left + right) - (cell - 1)), 5) << "cell " << i << " off centre";
    }
}

// The ink of one cell of a character map: its box, rows and columns counted from the top left
// of the cell; empty when the cell holds nothing.
struct Ink {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
};

Ink inkOfCell(const Drawn& drawn, int cell, int i) {
    Ink ink;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = i * cell; x < (i + 1) * cell; ++x) {
            if (drawn.at(x, y).a < 128) continue;
            ink.left = std::min(ink.left, x - i * cell);
            ink.right = std::max(ink.right, x - i * cell);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// The firmware progress reads "47.35%" from the map: its characters stand on one baseline as
// in print (the point low beside the digits, the comma reaching below), the digits fill most of
// their cells so a number does not fall apart into single figures, and the wide per cent sign
// still keeps to its own cell.
TEST(PicturePainterTest, ACharacterMapStandsItsCharactersOnOneBaseline) {
    const std::string chars = "%&'()*+,-./0123456789";
    Drawn drawn(rowOf("x/progress.png\t1596\t174\tcharmap\t#ffffff\t-\t" + chars + "\n"));
    const int cell = 76;
    auto ink = [&](char c) { return inkOfCell(drawn, cell, int(chars.find(c))); };
    const Ink zero = ink('0');
    ASSERT_FALSE(zero.empty());
    for (char digit : std::string("123456789")) {
        const Ink d = ink(digit);
        EXPECT_LE(std::abs(d.bottom - zero.bottom), 2) << digit << " stands on the digits' baseline";
        EXPECT_LE(std::abs(d.top - zero.top), 2) << digit << " is as tall as the other digits";
    }
    const Ink point = ink('.');
    const int middle = (zero.top + zero.bottom) / 2;
    EXPECT_LE(std::abs(point.bottom - zero.bottom), 2) << "the point sits on the baseline";
    EXPECT_GT(point.top, middle) << "the point is in the lower half of the digits";
    EXPECT_GT(ink(',').bottom, zero.bottom + 4) << "the comma reaches below the baseline";
    EXPECT_LT(ink('-').bottom, zero.bottom - 20) << "the minus stays above the baseline";
    EXPECT_GE(ink('8').width(), cell * 3 / 4) << "a digit fills most of its cell";
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const Ink c = inkOfCell(drawn, cell, int(i));
        ASSERT_FALSE(c.empty()) << chars[i];
        EXPECT_GT(c.left, 0) << chars[i] << " runs into the cell before";
        EXPECT_LT(c.right, cell - 1) << chars[i] << " runs into the cell after";
        EXPECT_GT(c.top, 0) << chars[i] << " is cut at the top";
        EXPECT_LT(c.bottom, 173) << chars[i] << " is cut at the foot";
    }
}

// A card chain is drawn as the cards a child lays, each in its family's colour (the colours of
// the cards' own pictures): walking down a column of the chain meets the cards in program
// order, a bracket's side runs unbroken from its head past the cards in its mouth, and every
// card carries a white symbol.
TEST(PicturePainterTest, ACardChainDrawsItsCardsInOrderInTheirFamiliesColours) {
    EXPECT_TRUE(PicturePainter::knows("cards"));
    const int blue = 0x4a90d9, flow = 0xc77700, sound = 0xc46f00, data = 0x9b59b6, ground = 0x1c2530;
    struct Case {
        const char* chain;
        std::vector<int> down;  // the card colours met down the column at 60 % of the chain's width
    };
    const Case cases[] = {
        {"1 2 12 21", {blue, blue, flow, sound}},
        {"1 6[2 31]", {blue, flow, blue, blue}},
        {"1 17 17 5(18)[21][21]", {blue, data, data, flow, sound, sound}},
        {"1 6[35 5(19)[21 2][21 2]]", {blue, flow, data, flow, sound, blue, sound, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        Drawn drawn(rowOf(std::string("x/chain.png\t320\t360\tcards\t#1c2530\t#2d3e50\t") + c.chain + "\n"));
        auto rgb = [&drawn](int x, int y) {
            const Pixel p = drawn.at(x, y);
            return p.a == 255 ? (p.r << 16) | (p.g << 8) | p.b : -1;
        };
        EXPECT_EQ(rgb(8, 180), ground) << "the chain lies on the canvas colour";
        int left = 320, right = -1;
        for (int y = 6; y < 354; ++y)
            for (int x = 6; x < 314; ++x)
                if (rgb(x, y) != ground && rgb(x, y) != -1) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LT(left, right);
        // Runs of one card colour down the column; edges, symbols and the canvas between part them.
        auto runs = [&](int x) {
            std::vector<std::pair<int, std::pair<int, int>>> out;  // colour, first and last row
            for (int y = 0, run = 0; y < 360; ++y) {
                const int here = rgb(x, y);
                const bool card = here == blue || here == flow || here == sound || here == data;
                run = card && y > 0 && rgb(x, y - 1) == here ? run + 1 : (card ? 1 : 0);
                if (run == 3) out.push_back({here, {y - 2, y}});
                if (run >= 3) out.back().second.second = y;
            }
            return out;
        };
        std::vector<int> met;
        for (const auto& run : runs(left + (right - left) * 6 / 10)) met.push_back(run.first);
        EXPECT_EQ(met, c.down);
        // A symbol on every card: white ink in the card's left part.
        for (const auto& run : runs(left + (right - left) * 6 / 10)) {
            int white = 0;
            for (int y = run.second.first; y <= run.second.second; ++y)
                for (int x = left; x < left + (right - left) / 3; ++x) white += rgb(x, y) == 0xffffff;
            EXPECT_GT(white, 4) << "a card without its symbol at row " << run.second.first;
        }
        // A bracket's side: one flow run down the outer column from its head past its mouths.
        if (c.down[1] == flow && std::string(c.chain).find('[') != std::string::npos) {
            const auto side = runs(left + 3);
            ASSERT_GE(side.size(), 2u);
            EXPECT_EQ(side[1].first, flow);
            const auto inside = runs(left + (right - left) * 6 / 10);
            EXPECT_GT(side[1].second.second, inside.back().second.second)
                << "the side reaches past the mouth";
        }
    }
}

// A chain the generator cannot draw as meant is a fault of its row, named with its line, so
// the build stops; a good chain reads into its tree.
TEST(PicturePainterTest, ACardChainThatCannotBeReadIsAFaultOfItsRow) {
    const std::pair<const char*, const char*> bad[] = {
        {"1 44", "card 44 has no picture"},
        {"1 6", "mouths"},                      // a loop without its mouth
        {"1 5[21][21]", "slot"},                // an if-else without its condition
        {"1 5(21)[21][21]", "no condition"},    // a sound card in the slot
        {"1 18", "goes into a slot"},           // a condition in the chain
        {"1 6[2] 2", "takes no card below"},    // below a loop that never ends
        {"2 1", "can only begin"},              // the start card under another
        {"1 6[2 31", "']' is missing"},         // an open bracket
        {"1 2 x", "card index is expected"},    // no index
        {"-", "a chain of cards is expected"},  // nothing
    };
    for (const auto& [chain, why] : bad) {
        SCOPED_TRACE(chain);
        PictureTable table;
        table.readText(std::string("x/chain.png\t320\t200\tcards\t-\t-\t") + chain + "\n", "t.tsv");
        ASSERT_EQ(table.rows().size(), 1u);
        const std::string fault = PicturePainter::fault(table.rows()[0]);
        EXPECT_NE(fault.find("t.tsv:1"), std::string::npos) << fault;
        EXPECT_NE(fault.find(why), std::string::npos) << fault;
    }
    EXPECT_EQ(PicturePainter::fault(rowOf("x/chain.png\t320\t200\tcards\t-\t-\t1 2 12 21\n")), "");
    EXPECT_EQ(PicturePainter::fault(rowOf("x/frame.png\t320\t200\tframe\t-\t-\t1 44\n")), "");
    std::vector<ChainCard> cards;
    std::string error;
    ASSERT_TRUE(CardChain::parse("1  6[35 5(19)[21 2][ ]]", &cards, &error)) << error;
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].index, 1);
    ASSERT_EQ(cards[1].mouths.size(), 1u);
    const std::vector<ChainCard>& body = cards[1].mouths[0];
    ASSERT_EQ(body.size(), 2u);
    EXPECT_EQ(body[0].index, 35);
    EXPECT_EQ(body[1].index, 5);
    ASSERT_EQ(body[1].slot.size(), 1u);
    EXPECT_EQ(body[1].slot[0].index, 19);
    ASSERT_EQ(body[1].mouths.size(), 2u);
    EXPECT_EQ(body[1].mouths[0].size(), 2u);
    EXPECT_TRUE(body[1].mouths[1].empty()) << "an empty mouth";
    // A chain's label is its program, not a word on the picture.
    EXPECT_FALSE(PicturePainter::showsLabel("cards"));
    EXPECT_TRUE(PicturePainter::showsLabel("charmap"));
}

// The controller's resting poses: lying flat (logo or labelled back up) its box stands lower
// over the table than on an edge (turned forward, or ports up); the arrow over it is drawn in
// the stroke colour, the box in shades of the fill.
TEST(PicturePainterTest, TheControllerPosesLieFlatOrStandOnAnEdge) {
    const std::pair<const char*, bool> poses[] = {{"controller_logo_up", false},
                                                  {"controller_turned_forward", true},
                                                  {"controller_label_up", false},
                                                  {"controller_ports_up", true}};
    int lowestStanding = 0, highestFlat = 300;
    for (const auto& [shape, standing] : poses) {
        SCOPED_TRACE(shape);
        EXPECT_TRUE(PicturePainter::knows(shape));
        Drawn drawn(rowOf(std::string("x/pose.png\t440\t300\t") + shape + "\t#5c636e\t#c77700\t-\n"));
        // The highest row of the box: a grey pixel (the arrow and the logo are orange).
        int top = -1, arrow = 0;
        for (int y = 0; y < 300 && top < 0; ++y) {
            for (int x = 0; x < 440; ++x) {
                const auto p = drawn.at(x, y);
                if (p.a < 250) continue;
                if (p.r > p.b + 60) {
                    ++arrow;
                } else if (std::abs(p.r - p.b) < 40) {
                    top = y;
                    break;
                }
            }
        }
        ASSERT_GT(top, 0) << "no box";
        EXPECT_GT(arrow, 100) << "no arrow above the box";
        if (standing) {
            lowestStanding = std::max(lowestStanding, top);
        } else {
            highestFlat = std::min(highestFlat, top);
        }
    }
    EXPECT_LT(lowestStanding + 20, highestFlat);
}

TEST(PicturePainterTest, AnUnknownShapeIsDrawnAsAPlainBox) {
    EXPECT_FALSE(PicturePainter::knows("hexagon"));
    Drawn drawn(rowOf("x/shape.png\t20\t10\thexagon\t#ff0000\t-\t-\n"));
    EXPECT_EQ(drawn.at(0, 0).a, 255);
    EXPECT_EQ(drawn.at(0, 0).r, 255);
    EXPECT_EQ(drawn.at(19, 9).a, 255);
}

TEST(PicturePainterTest, AButtonIsRoundedAndCarriesItsWord) {
    Drawn drawn(rowOf("x/ok_button.png\t200\t80\tbutton\t#2080e0\t-\tOpen\n"));
    EXPECT_EQ(drawn.at(0, 0).a, 0) << "corners are rounded off";
    EXPECT_EQ(drawn.at(199, 79).a, 0);
    EXPECT_EQ(drawn.at(10, 40).a, 255);
    // The word is drawn in white across the middle of the dark-enough face.
    int white = 0;
    for (int x = 40; x < 160; ++x) white += drawn.at(x, 36).r > 230 && drawn.at(x, 36).b > 230;
    EXPECT_GT(white, 5);
    // Without a word the same band keeps the face colour.
    Drawn bare(rowOf("x/ok_button.png\t200\t80\tbutton\t#2080e0\t-\t-\n"));
    for (int x = 40; x < 160; ++x) EXPECT_LT(bare.at(x, 36).r, 200) << x;
}

TEST(PicturePainterTest, ASwitchShowsItsKnobOnTheSideOfItsState) {
    Drawn on(rowOf("x/s_on.png\t100\t50\tswitch_on\t-\t-\t-\n"));
    Drawn off(rowOf("x/s_off.png\t100\t50\tswitch_off\t-\t-\t-\n"));
    const Pixel onRight = on.at(75, 25), onLeft = on.at(25, 25);
    EXPECT_GT(onRight.r + onRight.g + onRight.b, 740) << "white knob on the right when on";
    EXPECT_LT(onLeft.r, 100) << "green track on the left when on";
    const Pixel offLeft = off.at(25, 25), offRight = off.at(75, 25);
    EXPECT_GT(offLeft.r + offLeft.g + offLeft.b, 740);
    EXPECT_LT(offRight.r + offRight.g + offRight.b, 640);
}

TEST(PicturePainterTest, ABlockShowsWhereItJoins) {
    // A 120x60 block: the notch is cut into the top and the tab hangs below, both
    // within the left third that the nine-slice keeps.
    Drawn block(rowOf("x/block.png\t120\t60\tblock\t#e04040\t-\t-\n"));
    const int depth = 7;  // 12% of the height
    EXPECT_EQ(block.at(20, 2).a, 0) << "the notch is open at the top";
    EXPECT_EQ(block.at(60, 2).a, 255) << "the top is solid past the notch";
    EXPECT_EQ(block.at(20, 60 - depth + 3).a, 255) << "the tab hangs below the body";
    EXPECT_EQ(block.at(60, 60 - depth + 3).a, 0) << "nothing hangs past the tab";
    Drawn start(rowOf("x/block.png\t120\t60\tblock_start\t#e04040\t-\t-\n"));
    EXPECT_EQ(start.at(20, 2).a, 255) << "a first block has no notch";
    Drawn last(rowOf("x/block.png\t120\t60\tblock_end\t#e04040\t-\t-\n"));
    EXPECT_EQ(last.at(20, 60 - depth + 3).a, 0) << "a last block has no tab";
}

TEST(PicturePainterTest, APadlockShowsAShackleOverItsBodyShutOrOpen) {
    // On its badge: the badge's corners are rounded, the shackle's top and the body are ink.
    Drawn shut(rowOf("x/lock.png\t120\t120\tpadlock\t#4a4f58\t#c5cad2\t-\n"));
    EXPECT_EQ(shut.at(0, 0).a, 0) << "a rounded badge";
    EXPECT_EQ(shut.at(10, 60).r, 0x4a) << "the badge's own colour beside the lock";
    const int top = 60 - 37 + 4;  // the shackle's crown, 0.62 of the side tall
    EXPECT_GT(shut.at(60, top).r, 0xb0) << "the shackle's crown";
    EXPECT_EQ(shut.at(60, top + 14).r, 0x4a) << "the shackle is open inside";
    EXPECT_GT(shut.at(45, 84).r, 0xb0) << "the body";
    EXPECT_LT(shut.at(60, 80).r, 0x60) << "the keyhole";
    // Shut, both legs reach the body; open, the left leg stops short of it.
    const int leftLeg = 43, justAbove = 54;
    Drawn open(rowOf("x/lock.png\t120\t120\tpadlock_open\t#4a4f58\t#c5cad2\t-\n"));
    EXPECT_GT(shut.at(leftLeg, justAbove).r, 0xb0);
    EXPECT_EQ(open.at(leftLeg, justAbove).r, 0x4a);
    EXPECT_GT(open.at(77, justAbove).r, 0xb0);
}

TEST(PicturePainterTest, AWheelIsARimWithSpokesAndClearBetween) {
    Drawn wheel(rowOf("x/wheel.png\t300\t300\twheel\t#3a4a5c\t#7fd3ff\t-\n"));
    EXPECT_EQ(wheel.at(150, 150).a, 255) << "the hub";
    EXPECT_EQ(wheel.at(150, 90).a, 0) << "clear between hub and rim";
    EXPECT_EQ(wheel.at(150, 12).a, 255) << "the rim";
    EXPECT_EQ(wheel.at(60, 150).a, 255) << "a spoke";
    EXPECT_EQ(wheel.at(150, 210).a, 0) << "the same clear below";
}

TEST(PicturePainterTest, AGaugeShowsItsScaleOverThePivot) {
    // 360x180: the pivot at (180, 100); the scale's ticks stand on a half-circle over it.
    Drawn gauge(rowOf("x/gauge.png\t360\t180\tgauge\t#1f2a36\t#3a4a5c\t-\n"));
    int light = 0;
    for (int y = 0; y < 100; ++y) light += gauge.at(180, y).g > 150;
    EXPECT_GT(light, 8) << "the top tick";
    int red = 0;
    for (int x = 180; x < 360; ++x) red += gauge.at(x, 100).r > 180 && gauge.at(x, 100).g < 100;
    EXPECT_GT(red, 4) << "the last tick, level with the pivot, is red";
    EXPECT_EQ(gauge.at(180, 150).g, 0x2a) << "the face below the pivot is left for a bar";
}

TEST(PicturePainterTest, AHandPointsUpWithItsFingertipNearTheTopLeft) {
    Drawn hand(rowOf("x/hand.png\t90\t110\thand\t#ffffff\t#333a44\t-\n"));
    EXPECT_EQ(hand.at(19, 20).r, 255) << "the raised finger";
    EXPECT_EQ(hand.at(70, 20).a, 0) << "clear beside the finger";
    EXPECT_EQ(hand.at(50, 80).r, 255) << "the palm";
    EXPECT_LT(hand.at(19, 2).r, 0x80) << "the outline round the fingertip";
}

}  // namespace
