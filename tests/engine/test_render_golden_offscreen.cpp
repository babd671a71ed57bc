// What lies outside the image is skipped, never what reaches into it: each scene is
// drawn into the image, and again shifted into the middle of an image three times
// as large, where nothing of it lies outside. The middle of the large picture must
// be the small one, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Node.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::Size;
using engine::Vec2;
using engine::render::Image;

// Builds small node trees from a table of cases and renders each one twice through draw(), once at
// the origin into a 96 by 64 image and once moved up and right by one image size into a 288 by 192
// image. The test then walks the small image and the middle tile of the large one together and
// keeps the largest channel difference it meets. Both draws and the comparison loops take their
// sizes from the area below, and the coordinates in the table are picked against the same numbers,
// so changing it means reworking the cases.
const Size kArea(96, 64);
// Antialiased edges that cross the image's border may differ by a few levels.
constexpr int kTolerance = 12;

// The test calls the builder twice, once for each picture, so it must create fresh nodes on each
// call and give the same tree both times. The name appears in failure messages, not in the test's
// own name.
struct Case {
    const char* name;
    // Builds the content under `top`, whose origin is the image's lower left.
    std::function<void(engine::Node* top)> build;
};

engine::LayerColor* bar(float w, float h, const Color4B& colour = Color4B(240, 200, 40, 255)) {
    return engine::LayerColor::create(colour, w, h);
}

// The table is filled on the first call, while tests are being registered and before a fixture has
// set up the engine. That is why a case holds a function that creates nodes later, and not the
// nodes themselves.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"a bar off the left edge turned into the image about its far end",
         [](engine::Node* top) {
             auto* b = bar(120, 8);
             b->setIgnoreAnchorPointForPosition(false);
             b->setAnchorPoint(Vec2(0.0f, 0.5f));
             b->setPosition(Vec2(-60.0f, -30.0f));
             // Unturned, the bar lies below the image at heights -34 to -26. Turned, its far end
             // comes to about (-60 + 120 cos 40, -30 + 120 sin 40) = (32, 47), and it crosses the
             // left edge near height 20.
             b->setRotation(-40.0f);
             top->addChild(b);
         }},
        {"a small square below the image scaled up into it",
         [](engine::Node* top) {
             auto* b = bar(4, 4);
             b->setIgnoreAnchorPointForPosition(false);
             b->setAnchorPoint(Vec2(0.5f, 0.5f));
             b->setPosition(Vec2(40.0f, -10.0f));
             // Scaling about the centre makes the square 36 wide, so it spans heights -28 to 8 and
             // its top 8 rows enter the image; unscaled it would end at -8.
             b->setScale(9.0f);
             top->addChild(b);
         }},
        {"a square placed by its top right corner, past the edge, over the image",
         [](engine::Node* top) {
             auto* b = bar(30, 30);
             b->setIgnoreAnchorPointForPosition(false);
             // An anchor outside 0 to 1 puts the square away from its own position: the lower left
             // corner is -50 + 1.5 * 30 = -5 across and -25 + 30 = 5 up, so it covers (-5, 5) to
             // (25, 35).
             b->setAnchorPoint(Vec2(-1.5f, -1.0f));
             b->setPosition(Vec2(-50.0f, -25.0f));
             top->addChild(b);
         }},
        {"children reaching far outside a parent that lies outside the image",
         [](engine::Node* top) {
             auto* parent = bar(10, 10, Color4B(200, 40, 40, 255));
             parent->setPosition(Vec2(-80.0f, -50.0f));
             top->addChild(parent);
             auto* child = bar(20, 12);
             // Relative to the parent at (-80, -50) this lands at (30, 20). Skipping the parent's
             // whole subtree because the parent is outside would lose it.
             child->setPosition(Vec2(110.0f, 70.0f));
             parent->addChild(child);
             auto* grandchild = bar(8, 8, Color4B(40, 200, 220, 255));
             grandchild->setPosition(Vec2(-12.0f, 20.0f));
             // It ends up at (18, 40), inside the image. The order of -1 has it drawn before its
             // own parent, so children on that side are covered as well.
             child->addChild(grandchild, -1);
         }},
        {"a centred text whose box is outside the image and whose lines are not",
         [](engine::Node* top) {
             auto* label = engine::Label::createWithSystemFont("Overhanging words", "", 14);
             label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
             // The box is 4 wide at -6, so it ends left of the image whatever its anchor; the
             // words are much wider and spill out of it on both sides.
             label->setContentSize(Size(4, 4));
             label->setPosition(Vec2(-6.0f, 30.0f));
             top->addChild(label);
         }},
        {"a text right-aligned in a box past the right edge",
         [](engine::Node* top) {
             auto* label = engine::Label::createWithSystemFont("Reaching back", "", 16);
             label->setHorizontalAlignment(engine::TextHAlignment::RIGHT);
             // The box runs from 100 to 102, beyond the width of 96, and the text grows leftwards
             // from its right end back over the border.
             label->setContentSize(Size(2, 20));
             label->setAnchorPoint(Vec2(0.0f, 0.0f));
             label->setPosition(Vec2(100.0f, 20.0f));
             top->addChild(label);
         }},
        {"a text widget's label above the image, its lines below its box",
         [](engine::Node* top) {
             auto* text = engine::ui::Text::create("one\ntwo\nthree", "", 14);
             text->getLabel()->setVerticalAlignment(engine::TextVAlignment::TOP);
             // The box is 2 high and sits near height 80, above the image's 64. Three lines of
             // size 14 hang some 42 or more below its top, which brings the later ones into view.
             text->getLabel()->setContentSize(Size(40, 2));
             text->setPosition(Vec2(30.0f, 80.0f));
             top->addChild(text);
         }},
        {"a thick segment and a dot whose points lie outside the image",
         [](engine::Node* top) {
             auto* draw = engine::DrawNode::create();
             // With 24 as the radius the segment reaches from -44 to 4 and shows in the first few
             // columns; the dot below reaches from 90 to 130 and shows in the last six.
             draw->drawSegment(Vec2(-20.0f, -10.0f), Vec2(-20.0f, 90.0f), 24.0f,
                               Color4F(0.2f, 0.9f, 0.3f, 1.0f));
             draw->drawDot(Vec2(110.0f, 30.0f), 20.0f, Color4F(0.9f, 0.3f, 0.9f, 1.0f));
             top->addChild(draw);
         }},
        {"a clipping node outside the image whose stencil and children are in it",
         [](engine::Node* top) {
             auto* stencil = engine::DrawNode::create();
             stencil->drawSolidCircle(Vec2(235.0f, 30.0f), 25.0f, Color4F(1, 1, 1, 1));
             auto* clip = engine::ClippingNode::create(stencil);
             // The stencil and the child move with the node: the circle's centre comes to (35, 30)
             // and the bar to (0, 20), so they overlap inside the image though the node itself is
             // at -200.
             clip->setPosition(Vec2(-200.0f, 0.0f));
             top->addChild(clip);
             auto* inside = bar(80, 20);
             inside->setPosition(Vec2(200.0f, 20.0f));
             clip->addChild(inside);
         }},
        {"an inverted clipping node whose stencil lies outside the image",
         [](engine::Node* top) {
             auto* stencil = engine::DrawNode::create();
             stencil->drawSolidCircle(Vec2(-50.0f, 15.0f), 25.0f, Color4F(1, 1, 1, 1));
             auto* clip = engine::ClippingNode::create(stencil);
             // Inverted, the node shows what the stencil does not cover. The circle ends at -25,
             // so the whole bar must appear; leaving out the stencil must not leave out the
             // children too.
             clip->setInverted(true);
             top->addChild(clip);
             auto* inside = bar(60, 30);
             inside->setPosition(Vec2(10.0f, 10.0f));
             clip->addChild(inside);
         }},
        {"a clipping frame that cuts away a child reaching into the image",
         [](engine::Node* top) {
             auto* frame = engine::ui::Layout::create();
             frame->setContentSize(Size(40, 40));
             frame->setClippingEnabled(true);
             frame->setPosition(Vec2(-60.0f, 10.0f));
             top->addChild(frame);
             auto* child = bar(120, 20);
             // The child would reach from -60 to 60, but the frame ends at -20 at the latest, so
             // none of it may show in the image.
             child->setPosition(Vec2(0.0f, 10.0f));
             frame->addChild(child);
             // Without this second bar the image would hold nothing but background and the test's
             // uniformity check would fail.
             auto* outside = bar(20, 20, Color4B(40, 200, 220, 255));
             outside->setPosition(Vec2(70.0f, 0.0f));
             top->addChild(outside);
         }},
        {"a chain of nested nodes that leaves the image and comes back",
         [](engine::Node* top) {
             engine::Node* last = top;
             for (int i = 0; i < 40; ++i) {
                 auto* link = bar(6, 6, Color4B(static_cast<std::uint8_t>(60 + i * 4), 120, 200, 255));
                 // Down and out for twenty links, then back up into the image.
                 link->setPosition(Vec2(2.0f, i < 20 ? -9.0f : 9.0f));
                 // Link 0 starts at (10, 50). Links 1 to 19 go down to 50 - 19 * 9 = -121, and
                 // links 20 to 39 climb 180 back to 59, where the last one stands at (88, 59).
                 if (i == 0) link->setPosition(Vec2(10.0f, 50.0f));
                 last->addChild(link);
                 last = link;
             }
         }},
    };
    return table;
}

class RenderOffscreenTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<Case> {};

// The shift goes on the top node, so the builders know nothing of it. At scale 1 a design unit is
// one pixel, which makes a shift by the image size a whole number of pixels.
Image draw(const Case& c, const Vec2& shift, const Size& area) {
    engine::Node* top = engine::Node::create();
    top->setPosition(shift);
    c.build(top);
    engine::render::SceneRenderer renderer(1.0f);
    renderer.setClearColor(Color4B(30, 30, 30, 255));
    return renderer.renderNode(top, area);
}

TEST_P(RenderOffscreenTest, WhatReachesIntoTheImageIsDrawn) {
    const Case& c = GetParam();
    const Image small = draw(c, Vec2(0, 0), kArea);
    const Image large = draw(c, Vec2(kArea.width, kArea.height), Size(kArea.width * 3, kArea.height * 3));
    ASSERT_FALSE(small.empty());
    ASSERT_FALSE(large.empty());
    // Two pictures of bare background would agree perfectly, so a case that misses the image has
    // to fail here.
    EXPECT_FALSE(small.isUniform()) << c.name << ": the case draws nothing into the image";
    int worst = 0;
    int atX = 0, atY = 0;
    const int w = static_cast<int>(kArea.width), h = static_cast<int>(kArea.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::render::Pixel a = small.pixel(x, y);
            // The large area is three images high and the content is moved up by one, so the
            // middle tile starts at row 64 whether rows count from the top or the bottom.
            const engine::render::Pixel b = large.pixel(x + w, y + h);
            const int d = std::max(
                {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d > worst) {
                worst = d;
                atX = x;
                atY = y;
            }
        }
    }
    EXPECT_LE(worst, kTolerance) << c.name << ": differs at (" << atX << ", " << atY << ") by " << worst;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderOffscreenTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Test names may hold letters, digits and underscores, which the case
                             // names do not keep to. The index follows the table's order, so
                             // inserting a case renumbers those after it.
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace
