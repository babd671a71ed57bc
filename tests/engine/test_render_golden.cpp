// The renderer against pictures kept beside the tests: one small scene per node kind
// and per drawing rule. KIT_REGENERATE_GOLDEN=1 (scripts/regenerate-golden) rewrites
// the pictures when a change of the drawing is intended.
#include <gtest/gtest.h>

#include "engine/GLProgram.h"
#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "KitPaths.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/TransitionMoveInB.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"
#include "engine/render/PictureStore.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using engine::Color4B;
using engine::Color4F;
using engine::Size;
using engine::Vec2;
using engine::render::Image;

// Anti-aliased edges and glyphs may differ by a few levels between library builds.
constexpr int kTolerance = 12;
// The area handed to the renderer, in points. Node y grows upwards while picture rows grow
// downwards, so at scale 1 a point at height y lies on row 64 - y. The positions in the tests are
// chosen for this size, so changing it invalidates the kept pictures.
const Size kArea(96, 64);

// Points into the source tree, not the build directory, so a regenerating run overwrites the
// pictures that are kept with the tests.
std::string goldenPath(const std::string& name) {
    return std::string(KIT_SOURCE_DIR) + "/tests/engine/golden/" + name + ".png";
}

// Paints the small input pictures before each test and offers expectGolden for comparing a drawn
// tree with its kept picture. Tests that need exact pixels or another scale use a SceneRenderer of
// their own instead.
class RenderGoldenTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The store is one shared instance, so it is emptied here to keep one test's pictures and
        // missing names from reaching the next.
        engine::render::PictureStore::getInstance()->clear();
        // A 16x16 picture of four 8x8 quarters: red, green / blue, white (top row first).
        quarters_ = dir_.file("quarters.png");
        paintPicture(quarters_, 16, 16, [](cairo_t* cr) {
            const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
            for (int i = 0; i < 4; ++i) {
                cairo_set_source_rgb(cr, colours[i][0], colours[i][1], colours[i][2]);
                // The remainder picks the column and the quotient the row. Cairo's y grows
                // downwards, so i = 2 lands at (0, 8), the lower left quarter.
                cairo_rectangle(cr, (i % 2) * 8, (i / 2) * 8, 8, 8);
                cairo_fill(cr);
            }
        });
        // A 12x12 frame: a 4-pixel yellow border around a grey centre.
        frame_ = dir_.file("frame.png");
        paintPicture(frame_, 12, 12, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 1, 1, 0);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            // Starting at 4 and being 4 wide leaves four pixels on every side of the 12. The
            // nine-slice test passes the same rectangle as its stretchable middle.
            cairo_rectangle(cr, 4, 4, 4, 4);
            cairo_fill(cr);
        });
        // Digits 0-3 as cells of 8x8, each a bar as tall as its value + 1 quarter.
        digits_ = dir_.file("digits.png");
        paintPicture(digits_, 32, 8, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0, 1, 1);
            for (int i = 0; i < 4; ++i) {
                // The bars stand on the bottom edge of their cells: i = 0 gives y = 6 and height
                // 2, i = 3 gives y = 0 and height 8. Two empty pixels on either side keep
                // neighbouring cells apart, so a wrongly chosen cell shows by its height.
                cairo_rectangle(cr, i * 8 + 2, 8 - 2 * (i + 1), 4, 2 * (i + 1));
                cairo_fill(cr);
            }
        });
        // Soft: alpha rising left to right, for the alpha threshold.
        ramp_ = dir_.file("ramp.png");
        paintPicture(ramp_, 40, 40, [](cairo_t* cr) {
            // The gradient runs over the full width of 40, so alpha is about x / 40 and passes one
            // half at x = 20.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 40, 0);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            // The context holds its own reference to the pattern after cairo_set_source, so this
            // gives back only the one from its creation.
            cairo_pattern_destroy(p);
        });
    }

    // It returns void because ASSERT_TRUE leaves with a plain return. A failed write therefore
    // ends this helper and marks the test as failed, but the caller carries on.
    static void paintPicture(const std::string& path, int w, int h,
                             const std::function<void(cairo_t*)>& paint) {
        Image image(w, h);
        cairo_t* cr = cairo_create(image.surface());
        paint(cr);
        cairo_destroy(cr);
        ASSERT_TRUE(image.writePng(path));
    }

    // Renders `root` and compares it with the kept picture of that name.
    void expectGolden(const std::string& name, engine::Node* root, const Size& area = kArea) {
        engine::render::SceneRenderer renderer(1.0f);
        // Wherever nothing is drawn this grey shows, so it is part of every kept picture made here
        // and cannot change without regenerating them.
        renderer.setClearColor(Color4B(30, 30, 30, 255));
        const Image image = renderer.renderNode(root, area);
        // A failed assertion returns from this helper only. Statements after expectGolden in a
        // test still run, which matters to tests that check or detach something afterwards.
        ASSERT_FALSE(image.empty());
        const char* regenerate = std::getenv("KIT_REGENERATE_GOLDEN");
        // Only the first character is looked at, so any value starting with 1 switches to writing
        // and other values leave the comparison on.
        if (regenerate && *regenerate == '1') {
            // In this mode nothing is compared: the test passes as soon as the picture is written,
            // so the new pictures have to be looked at by eye.
            ASSERT_TRUE(image.writePng(goldenPath(name)));
            return;
        }
        const Image golden = Image::readPng(goldenPath(name));
        ASSERT_FALSE(golden.empty()) << "no kept picture " << goldenPath(name);
        const int difference = engine::render::maxChannelDifference(image, golden);
        // A negative result stands for pictures of different sizes. This is an EXPECT and not an
        // ASSERT, so the block below still saves the picture that was drawn.
        EXPECT_GE(difference, 0) << name << ": size differs";
        // The limit itself is allowed: with a tolerance of 12, a largest channel difference of 12
        // passes and 13 fails.
        if (difference > kTolerance || difference < 0) {
            image.writePng(dir_.file(name + "-actual.png"));
            ADD_FAILURE() << name << ": differs by " << difference << "; got "
                          << dir_.file(name + "-actual.png");
        }
    }

    // Gives a new node without a parent on each call. renderNode takes such a tree directly, so
    // most tests here need no running scene.
    static engine::Node* root() {
        engine::Node* node = engine::Node::create();
        node->setContentSize(kArea);
        return node;
    }

    testsupport::TempDir dir_;
    // Paths of the pictures inside dir_, filled in by SetUp and therefore empty before it has run.
    std::string quarters_, frame_, digits_, ramp_;
};

// The depth is the point here: a walk that called itself once per level would need a hundred
// thousand nested calls to reach the coloured end.
TEST_F(RenderGoldenTest, AChainOfAHundredThousandNestedNodesIsDrawnToItsFarEnd) {
    // Each a child of the one before and a little further right (20 points in all), as the
    // blocks of a long program hang; only the far end has a colour.
    engine::Node* top = root();
    engine::Node* last = top;
    for (int i = 0; i < 100000; ++i) {
        engine::Node* next = engine::Node::create();
        // The first link adds nothing and the other 99,999 add 0.0002 each, which makes 19.9998,
        // or nearly 20 points.
        next->setPosition(engine::Vec2(i == 0 ? 0.0f : 0.0002f, 0.0f));
        last->addChild(next);
        last = next;
    }
    auto* end = engine::LayerColor::create(Color4B(255, 0, 0, 255), 20, 20);
    // Together with the 20 points of the chain this puts the square at x 60..80 and y 40..60.
    end->setPosition(engine::Vec2(40, 40));
    last->addChild(end);
    engine::render::SceneRenderer renderer(1.0f);
    const Image image = renderer.renderNode(top, kArea);
    ASSERT_FALSE(image.empty());
    // Reads the middle of the square, point (70, 50), which is row 64 - 50 = 14. Ten points of
    // room on each side absorb the rounding that adds up along the chain.
    const auto pixel = image.pixel(50 + 20, static_cast<int>(kArea.height) - 50);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
}

TEST_F(RenderGoldenTest, SpritesWithRectFlipAndScale) {
    engine::Node* top = root();
    engine::Sprite* whole = engine::Sprite::create(quarters_);
    ASSERT_NE(whole, nullptr);
    whole->setPosition(14, 46);
    whole->setScale(1.5f);
    top->addChild(whole);
    // The top right quarter, flipped both ways: still green.
    engine::Sprite* part = engine::Sprite::create(quarters_, engine::Rect(8, 0, 8, 8));
    part->setPosition(44, 46);
    part->setScale(2.0f);
    top->addChild(part);
    engine::Sprite* flipped = engine::Sprite::create(quarters_);
    // Swaps left and right only: the top row now reads green, red and the bottom row white, blue.
    // The four different quarters make any wrong flip visible.
    flipped->setFlippedX(true);
    flipped->setPosition(76, 46);
    top->addChild(flipped);
    engine::Sprite* stretched = engine::Sprite::create(quarters_);
    // Unequal factors show that width and height are scaled separately.
    stretched->setScale(4.0f, 1.0f);
    stretched->setPosition(48, 14);
    top->addChild(stretched);
    expectGolden("sprites", top);
}

// A frame packed a quarter turn clockwise is turned back: the stored top row
// (red, green) becomes the left column read upwards.
TEST_F(RenderGoldenTest, ARotatedFrameIsTurnedBackAQuarter) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(quarters_);
    ASSERT_NE(texture, nullptr);
    // The size in points need not equal the 16 pixels of the file, so the rectangle, the position
    // and the renderer's scale below are all derived from it.
    const Size points = texture->getContentSize();
    engine::Sprite* sprite =
        engine::Sprite::createWithTexture(texture, engine::Rect(0, 0, points.width, points.height), true);
    ASSERT_NE(sprite, nullptr);
    engine::Node* top = engine::Node::create();
    // The sprite is placed by its centre, which here is the middle of an area twice its size. In
    // the 32x32 picture it covers pixels 8 to 24 both ways.
    sprite->setPosition(points.width, points.height);
    top->addChild(sprite);
    // A width of 16 points gives scale 1 and a width of 8 gives scale 2. In both cases the drawn
    // area comes to 32 pixels across.
    const float scale = 16.0f / points.width;  // the sprite covers 16x16 pixels
    engine::render::SceneRenderer renderer(scale);
    const Image image = renderer.renderNode(top, Size(points.width * 2, points.height * 2));
    // The sample positions below are fixed pixel numbers and mean something only at this width, so
    // a mismatch ends the test here.
    ASSERT_EQ(image.width(), 32);
    // Integer division turns a channel into 1 only at the full 255; even 254 becomes 0. The
    // samples are the centres of the four quarters, well away from blended edges.
    auto colour = [&](int x, int y) {
        const engine::render::Pixel p = image.pixel(x, y);
        return std::to_string(p.r / 255) + std::to_string(p.g / 255) + std::to_string(p.b / 255);
    };
    // A quarter turn anticlockwise takes the stored top right to the top left, the bottom right to
    // the top right, the top left to the bottom left and the bottom left to the bottom right.
    EXPECT_EQ(colour(12, 12), "010");  // top left: green
    EXPECT_EQ(colour(20, 12), "111");  // top right: white
    EXPECT_EQ(colour(12, 20), "100");  // bottom left: red
    EXPECT_EQ(colour(20, 20), "001");  // bottom right: blue
}

TEST_F(RenderGoldenTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    engine::Node* top = root();
    engine::Scale9Sprite* nine =
        engine::Scale9Sprite::create(frame_, engine::Rect(0, 0, 12, 12), engine::Rect(4, 4, 4, 4));
    ASSERT_NE(nine, nullptr);
    // With edges of 4 on each side, the middle grows from 4x4 to 72x32 while the corners keep
    // their 4x4. Corners scaled with the rest would show as a thicker yellow border.
    nine->setContentSize(Size(80, 40));
    nine->setPosition(48, 32);
    top->addChild(nine);
    expectGolden("nine_slice", top);
}

TEST_F(RenderGoldenTest, ANineSliceStretchedToAFractionalSizeShowsNoSeams) {
    // A flat picture stretched by default thirds to a size and place that put the cuts
    // between pixels: every pixel of the inside keeps the picture's colour.
    const std::string flat = dir_.file("flat.png");
    paintPicture(flat, 30, 30, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.2, 0.6, 1.0);
        cairo_paint(cr);
    });
    engine::Node* top = root();
    engine::Scale9Sprite* nine = engine::Scale9Sprite::create(flat);
    ASSERT_NE(nine, nullptr);
    nine->setScale9Enabled(true);
    // With the position below, the sprite spans x 10.25..81.75 and y 8.6..55.9, so none of its
    // outer edges falls on a whole pixel either.
    nine->setContentSize(Size(71.5f, 47.3f));
    nine->setAnchorPoint(Vec2::ZERO);
    nine->setPosition(10.25f, 8.6f);
    top->addChild(nine);
    engine::render::SceneRenderer renderer(1.0f);
    // Against black, a pixel that the slices cover only in part comes out darker than its
    // neighbours, which is what the loop looks for.
    renderer.setClearColor(Color4B(0, 0, 0, 255));
    const Image image = renderer.renderNode(top, kArea);
    ASSERT_FALSE(image.empty());
    // The reference is taken from the drawing itself, so the rounding of 0.2 and 0.6 to channel
    // levels plays no part.
    const auto expected = image.pixel(40, 30);
    // The sprite covers about rows 8 to 55 and columns 10 to 81. Scanning rows 12..51 and columns
    // 12..79 leaves out its blended outer edge.
    for (int y = 12; y < 52; ++y) {
        for (int x = 12; x < 80; ++x) {
            const auto p = image.pixel(x, y);
            // The limit of 6 is for the three channel differences added together. ASSERT stops at
            // the first bad pixel, so a seam gives one message and not one per pixel.
            ASSERT_LE(std::abs(int(p.r) - int(expected.r)) + std::abs(int(p.g) - int(expected.g)) +
                          std::abs(int(p.b) - int(expected.b)),
                      6)
                << "seam at " << x << "," << y;
        }
    }
}

TEST_F(RenderGoldenTest, LabelsAlignWrapAndTakeTheirColour) {
    engine::Node* top = root();
    engine::Label* left = engine::Label::createWithTTF("Left", "fonts/arial.ttf", 12);
    // With the anchor at the lower left, the position marks where the text begins, whatever its
    // measured width. The second label keeps its anchor and is placed by it in mid-picture.
    left->setAnchorPoint(Vec2::ZERO);
    left->setPosition(2, 48);
    top->addChild(left);
    engine::Label* wrapped = engine::Label::createWithSystemFont("wraps at a width", "Arial", 11, Size(60, 0),
                                                                 engine::TextHAlignment::CENTER);
    // Only this label gets a colour, so the picture also shows that the colour stays with the one
    // label.
    wrapped->setColor(engine::Color3B(255, 200, 0));
    wrapped->setPosition(48, 24);
    top->addChild(wrapped);
    expectGolden("labels", top);
}

TEST_F(RenderGoldenTest, ChineseTextDrawsWithTheCjkFont) {
    engine::Node* top = root();
    // A CJK glyph is about as wide as the font size, so four at 18 come to about 72. The bound of
    // 60 below leaves room for differences between fonts.
    engine::Label* text = engine::Label::createWithSystemFont("蓝牙连接", "", 18);
    text->setPosition(48, 32);
    top->addChild(text);
    // As wide as the measurement says: four wide glyphs.
    EXPECT_GT(text->getContentSize().width, 60.0f);
    expectGolden("cjk_text", top);
}

TEST_F(RenderGoldenTest, AtlasLabelDrawsOneCellPerCharacter) {
    engine::Node* top = root();
    // The last argument is the character of the first cell, so '3' takes cell 3. The text \"3120\"
    // gives bars 8, 4, 6 and 2 pixels high before scaling, and only 0 to 3 have a cell in this
    // picture.
    engine::LabelAtlas* atlas = engine::LabelAtlas::create("3120", digits_, 8, 8, '0');
    ASSERT_NE(atlas, nullptr);
    atlas->setScale(2.0f);
    atlas->setPosition(16, 24);
    top->addChild(atlas);
    expectGolden("atlas", top);
}

TEST_F(RenderGoldenTest, OverlapsFollowZOrderThenArrivalWithNegativeBelowTheParent) {
    engine::Node* top = root();
    engine::LayerColor* parent = engine::LayerColor::create(Color4B(200, 200, 200, 255), 40, 40);
    parent->setPosition(28, 12);
    top->addChild(parent);
    engine::LayerColor* below = engine::LayerColor::create(Color4B(255, 0, 0, 255), 30, 30);
    // Relative to the parent at (28, 12), this puts the red square at x 12..42 and y 6..36. It
    // sticks out at the left and bottom, and the parent hides the rest of it.
    below->setPosition(-16, -6);
    parent->addChild(below, -1);
    engine::LayerColor* later = engine::LayerColor::create(Color4B(0, 0, 255, 255), 20, 20);
    later->setPosition(20, 20);
    parent->addChild(later, 2);
    engine::LayerColor* earlier = engine::LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    // Blue covers 20..40 in the parent and green 28..48, so they share 28..40, and there the z
    // order decides which is seen.
    earlier->setPosition(28, 28);
    parent->addChild(earlier, 1);  // lower z: under the blue one though it came later
    engine::LayerColor* sameZ = engine::LayerColor::create(Color4B(255, 255, 0, 255), 12, 12);
    sameZ->setPosition(2, 24);
    parent->addChild(sameZ, 2);  // same z, later: over the blue one
    // As large as the whole area and with the highest z, so it would cover everything else if
    // visibility were ignored.
    engine::LayerColor* hidden = engine::LayerColor::create(Color4B(255, 0, 255, 255), 96, 64);
    hidden->setVisible(false);
    top->addChild(hidden, 9);
    expectGolden("overlaps", top);
}

TEST_F(RenderGoldenTest, DrawNodePrimitives) {
    engine::Node* top = root();
    engine::DrawNode* draw = engine::DrawNode::create();
    draw->drawDot(Vec2(10, 54), 6, Color4F::RED);
    draw->drawSegment(Vec2(22, 54), Vec2(50, 40), 3, Color4F::GREEN);
    draw->drawLine(Vec2(56, 60), Vec2(90, 44), Color4F::WHITE);
    draw->drawSolidRect(Vec2(4, 4), Vec2(24, 24), Color4F(0, 0, 1, 1));
    draw->drawRect(Vec2(30, 4), Vec2(50, 24), Color4F::WHITE);
    // The count passed along with the array must match its length, as the pointer alone carries
    // none.
    const Vec2 triangle[] = {Vec2(56, 4), Vec2(76, 4), Vec2(66, 26)};
    draw->drawPolygon(triangle, 3, Color4F(1, 1, 0, 1), 1.5f, Color4F::RED);
    draw->drawCircle(Vec2(86, 14), 8, Color4F::GREEN);
    // It touches none of the other shapes, so its half alpha blends with the background alone.
    draw->drawSolidCircle(Vec2(36, 36), 5, Color4F(1, 0, 1, 0.5f));
    top->addChild(draw);
    expectGolden("draw_node", top);
}

TEST_F(RenderGoldenTest, ClippingByShapeInvertedAndByAlphaThreshold) {
    engine::Node* top = root();
    // Builds one clip around a disc of radius 12 centred in a 28x28 square. Not inverted, the disc
    // is what shows; inverted, the square shows with a round hole, its edge 2 points from the
    // sides.
    auto makeClip = [&](float x, bool inverted) {
        engine::DrawNode* stencil = engine::DrawNode::create();
        stencil->drawSolidCircle(Vec2(14, 14), 12, Color4F::WHITE);
        // The stencil goes to the clipping node itself and is not added as a child: it gives the
        // shape and is not part of the content.
        engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->setPosition(x, 34);
        clip->addChild(engine::LayerColor::create(Color4B(0, 160, 255, 255), 28, 28));
        top->addChild(clip);
    };
    makeClip(4, false);
    makeClip(36, true);
    // A soft stencil: only the more opaque right half lets the child through.
    engine::Sprite* soft = engine::Sprite::create(ramp_);
    // Puts the stencil's lower left corner on the same point as the child's, so the ramp and the
    // coloured layer line up.
    soft->setAnchorPoint(Vec2::ZERO);
    engine::ClippingNode* byAlpha = engine::ClippingNode::create(soft);
    // The ramp passes 0.5 at its middle, 20 of 40, so the child should show from about x = 52 + 20
    // = 72 onwards.
    byAlpha->setAlphaThreshold(0.5f);
    byAlpha->setPosition(52, 2);
    byAlpha->addChild(engine::LayerColor::create(Color4B(255, 120, 0, 255), 40, 28));
    top->addChild(byAlpha);
    expectGolden("clipping", top);
}

TEST_F(RenderGoldenTest, OpacityCascadesOnlyWhereEnabled) {
    engine::Node* top = root();
    for (int i = 0; i < 2; ++i) {
        engine::LayerColor* parent = engine::LayerColor::create(Color4B(255, 255, 255, 255), 40, 50);
        parent->setPosition(6 + 46 * i, 7);
        // The two parents differ only in position and in these two switches: left off for i = 0,
        // on for i = 1.
        parent->setCascadeOpacityEnabled(i == 1);
        parent->setCascadeColorEnabled(i == 1);
        engine::LayerColor* child = engine::LayerColor::create(Color4B(255, 255, 255, 255), 24, 24);
        child->setPosition(8, 13);
        parent->addChild(child);
        // Opacity and colour are set after the child was added, so they have to reach a child that
        // is already there. With cascading on, its white becomes red at opacity 100; with it off,
        // it stays white and opaque.
        parent->setOpacity(100);
        parent->setColor(engine::Color3B(255, 0, 0));
        top->addChild(parent);
    }
    expectGolden("opacity_cascade", top);
}

TEST_F(RenderGoldenTest, RotationTurnsAboutTheAnchorPoint) {
    engine::Node* top = root();
    engine::LayerColor* pivot = engine::LayerColor::create(Color4B(255, 255, 255, 255), 4, 4);
    // A 4x4 marker from (46, 30) has its centre at (48, 32), exactly the anchor of the turned
    // sprite. Its z of 5 keeps it on top, so a wrong turning point is seen at once.
    pivot->setPosition(46, 30);
    top->addChild(pivot, 5);
    engine::Sprite* corner = engine::Sprite::create(quarters_);
    corner->setScale(2.0f);
    corner->setAnchorPoint(Vec2::ZERO);  // turns about its lower left corner
    corner->setPosition(48, 32);
    corner->setRotation(45);
    top->addChild(corner);
    engine::Sprite* centre = engine::Sprite::create(quarters_);
    // No anchor is set here, so the square turns about its centre and keeps its outline. Only the
    // order of the four colours tells that it was turned.
    centre->setRotation(90);
    centre->setPosition(16, 32);
    top->addChild(centre);
    expectGolden("rotation_anchor", top);
}

TEST_F(RenderGoldenTest, ProgressTimersBarAndRadial) {
    engine::Node* top = root();
    engine::ProgressTimer* radial = engine::ProgressTimer::create(engine::Sprite::create(quarters_));
    radial->setScale(2.5f);
    // Thirty percent of a full turn is 108 degrees, so the cut edge lies on neither an axis nor a
    // diagonal.
    radial->setPercentage(30);
    radial->setPosition(24, 32);
    top->addChild(radial);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(quarters_));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    // Only the width changes with the percentage. With the midpoint at x = 0 the bar fills from
    // the left, so 50 percent leaves the left column, red above blue.
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setScale(2.5f);
    bar->setPosition(72, 32);
    top->addChild(bar);
    expectGolden("progress", top);
}

TEST_F(RenderGoldenTest, ColourShadersGreyAndInverted) {
    engine::Node* top = root();
    const char* kinds[] = {"ColorNormal", "ColorAvgBlackWhite", "ColorContrary"};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* sprite = engine::Sprite::create(quarters_);
        auto* program = new engine::GLProgram();
        // No shader source is given. The name is all that tells the three programs apart, so the
        // drawing has to pick the colour rule by it.
        program->setName(kinds[i]);
        // Hands the reference obtained from new to the autorelease pool, so the test must not
        // delete the program itself.
        program->autorelease();
        sprite->setGLProgram(program);
        sprite->setScale(1.5f);
        sprite->setPosition(16 + 32 * i, 32);
        top->addChild(sprite);
    }
    expectGolden("shaders", top);
}

TEST_F(RenderGoldenTest, WidgetsShowTheirStatePictures) {
    engine::Node* top = root();
    engine::ui::Button* button = engine::ui::Button::create(frame_);
    button->setScale9Enabled(true);
    button->setContentSize(Size(44, 20));
    button->setTitleText("OK");
    button->setTitleColor(engine::Color3B(0, 0, 0));
    button->setPosition(Vec2(26, 50));
    top->addChild(button);
    engine::ui::CheckBox* box = engine::ui::CheckBox::create(frame_, quarters_);
    ASSERT_NE(box, nullptr);
    // Selected, so that both pictures of the box appear: the frame and, over it, the second one.
    box->setSelected(true);
    box->setPosition(Vec2(70, 50));
    top->addChild(box);
    engine::ui::LoadingBar* bar = engine::ui::LoadingBar::create(quarters_, 25);
    bar->setScale9Enabled(true);
    // At 25 percent the filled part of these 80 points is 20 wide.
    bar->setContentSize(Size(80, 8));
    bar->setPosition(Vec2(48, 30));
    top->addChild(bar);
    engine::ui::Slider* slider = engine::ui::Slider::create();
    slider->loadBarTexture(frame_);
    slider->loadBallTextures(quarters_);
    slider->setScale9Enabled(true);
    slider->setContentSize(Size(70, 6));
    // Sixty percent of the 70 points is 42, which puts the ball to the right of the bar's middle.
    slider->setPercent(60);
    slider->setPosition(Vec2(48, 12));
    top->addChild(slider);
    expectGolden("widgets", top);
}

TEST_F(RenderGoldenTest, ScrollViewClipsItsContentToItsFrame) {
    engine::Node* top = root();
    engine::ui::ScrollView* scroll = engine::ui::ScrollView::create();
    scroll->setContentSize(Size(60, 40));
    // The content is three times as high as the frame. The six rows at steps of 20 fill it, and at
    // most 40 points of it can show at once.
    scroll->setInnerContainerSize(Size(60, 120));
    scroll->setClippingEnabled(true);
    scroll->setPosition(Vec2(18, 12));
    for (int i = 0; i < 6; ++i) {
        engine::LayerColor* row =
            engine::LayerColor::create(Color4B(i % 2 ? 255 : 0, 128, i % 2 ? 0 : 255, 255), 80, 18);
        // Rows 80 wide starting at -10 stick out 10 points on both sides of the 60-point frame, so
        // missing clipping shows at the sides as well as above and below.
        row->setPosition(-10, 20.0f * i);
        scroll->addChild(row);
    }
    top->addChild(scroll);
    expectGolden("scroll_clip", top);
}

TEST_F(RenderGoldenTest, MissingPictureShowsABoxAndIsLoggedOnce) {
    engine::Node* top = root();
    for (int i = 0; i < 2; ++i) {
        engine::ui::ImageView* image = engine::ui::ImageView::create("ui_no_such_picture.png");
        // Keeps the size set on the next line instead of taking it from the picture, which has
        // none to give.
        image->ignoreContentAdaptWithSize(false);
        image->setContentSize(Size(80, 24));
        image->setPosition(Vec2(48, 16 + 32 * i));
        top->addChild(image);
    }
    expectGolden("missing_picture", top);
    // This comes after the drawing because drawing is what asks the store for the picture. Both
    // views use the same name, and it must be listed once.
    EXPECT_EQ(engine::render::PictureStore::getInstance()->missingNames().count("ui_no_such_picture.png"),
              1u);
}

// Drawing only reads: what the tests see of a node is the same afterwards.
TEST_F(RenderGoldenTest, RenderingLeavesTheNodesAsTheyWere) {
    engine::Node* top = root();
    engine::ui::Button* button = engine::ui::Button::create(frame_);
    button->setTitleText("Go");
    button->setPosition(Vec2(30, 30));
    top->addChild(button);
    // Taken before any drawing, as the text to compare with afterwards.
    const std::string before = top->dumpTree();
    const Size size = button->getContentSize();
    engine::render::SceneRenderer renderer(2.0f);
    const Image image = renderer.renderNode(top, kArea);
    EXPECT_EQ(image.width(), 192);
    EXPECT_EQ(image.height(), 128);
    // Guards the checks below: a renderer that drew nothing would also leave the nodes unchanged.
    EXPECT_FALSE(image.isUniform());
    EXPECT_EQ(top->dumpTree(), before);
    EXPECT_EQ(button->getContentSize(), size);
    EXPECT_EQ(button->getRendererNormal()->getOpacity(), 255);
}

TEST_F(RenderGoldenTest, TextWidgetsShowTextPlaceholdersAndCells) {
    engine::Node* top = root();
    engine::ui::Text* text = engine::ui::Text::create("Text", "fonts/arial.ttf", 12);
    text->setPosition(Vec2(20, 54));
    top->addChild(text);
    // The field is given no text of its own, so the picture shows the words passed here, in the
    // placeholder colour.
    engine::ui::TextField* field = engine::ui::TextField::create("type here", "", 11);
    field->setPlaceholderColor(Color4B(150, 150, 150, 255));
    field->setPosition(Vec2(66, 54));
    top->addChild(field);
    engine::ui::EditBox* edit = engine::ui::EditBox::create(Size(80, 18), frame_);
    ASSERT_NE(edit, nullptr);
    edit->setFontColor(Color4B(0, 0, 0, 255));
    edit->setFontSize(11);
    edit->setText("secret");
    // Set after the text, so the flag has to take effect on text that is already in the box.
    edit->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
    edit->setPosition(Vec2(48, 32));
    top->addChild(edit);
    engine::ui::TextAtlas* atlas = engine::ui::TextAtlas::create("0123", digits_, 8, 8, "0");
    ASSERT_NE(atlas, nullptr);
    atlas->setPosition(Vec2(48, 10));
    top->addChild(atlas);
    expectGolden("text_widgets", top);
}

// A box with no background of its own (as the saved-program names are) shows only its text;
// while its keyboard is open the phone shows its field, and a caret after the text.
TEST_F(RenderGoldenTest, AnEditBoxBeingEditedShowsItsFieldAndACaretAfterItsText) {
    engine::Node* top = root();
    engine::Scale9Sprite* none = engine::Scale9Sprite::create(frame_);
    none->setVisible(false);
    engine::ui::EditBox* edit = engine::ui::EditBox::create(Size(80, 20), none);
    ASSERT_NE(edit, nullptr);
    edit->setFontColor(Color4B(255, 255, 255, 255));
    edit->setFontSize(11);
    edit->setText("ooo");
    edit->setAnchorPoint(Vec2::ZERO);
    edit->setPosition(Vec2(8, 22));  // the box covers x 8..88, rows 22..42 of the picture
    top->addChild(edit);
    // Uses a new renderer for each picture, so a difference between two pictures can come only
    // from the state of the box.
    auto draw = [&] {
        engine::render::SceneRenderer renderer(1.0f);
        renderer.setClearColor(Color4B(0, 0, 0, 255));
        return renderer.renderNode(top, kArea);
    };
    auto bright = [](const engine::render::Pixel& p) { return p.r > 180 && p.g > 180 && p.b > 180; };
    // A column whose middle rows are all bright: the caret (the text's letters are lower).
    auto caretColumns = [&](const Image& image) {
        std::vector<int> columns;
        for (int x = 8; x < 88; ++x) {
            bool tall = true;
            // Rows 27 to 37 are eleven pixels around the middle row 32 of the box. One dark pixel
            // among them rules the column out.
            for (int y = 27; y <= 37; ++y) tall &= bright(image.pixel(x, y));
            if (tall) columns.push_back(x);
        }
        return columns;
    };
    // Drawn before the keyboard opens and kept to the end, where the closed box must look the same
    // again.
    const Image closed = draw();
    ASSERT_FALSE(closed.empty());
    EXPECT_TRUE(caretColumns(closed).empty());
    // Right of the text nothing is drawn: no field without the keyboard.
    for (int x = 60; x < 88; ++x) EXPECT_EQ(closed.pixel(x, 32).r, 0) << x;

    edit->openKeyboard();
    const Image open = draw();
    const std::vector<int> caret = caretColumns(open);
    ASSERT_FALSE(caret.empty());
    // Just after the three letters, inside the box's margin.
    const float textEnd = 8.0f + 4.0f + engine::FontMetrics::measure("ooo", "", 11).width;
    // The sum is the box's left edge at 8, a margin of 4 and the measured width of the text. Three
    // pixels either way allow for rounding and a small gap before the caret.
    EXPECT_NEAR(caret.front(), textEnd, 3.0f);
    // The field's plate lies under the rest of the box and stands out from the black around it.
    const engine::render::Pixel plate = open.pixel(70, 32);
    EXPECT_GT(plate.r + plate.g + plate.b, 0);
    // Its border, light on the dark plate, at the box's top and bottom edges.
    auto light = [](const engine::render::Pixel& p) { return p.r > 120 && p.g > 120 && p.b > 120; };
    // The box's top edge at y = 42 falls on row 64 - 42 = 22. Accepting either of two rows allows
    // for how a thin line is rounded to pixels.
    EXPECT_TRUE(light(open.pixel(70, 22)) || light(open.pixel(70, 23)));
    EXPECT_TRUE(light(open.pixel(70, 40)) || light(open.pixel(70, 41)));
    // If the plate itself were light, the two border checks above would pass without any border.
    EXPECT_FALSE(light(plate));

    // Typing moves the caret on; the end of the edit takes field and caret away.
    edit->typeText("oo");
    const std::vector<int> later = caretColumns(draw());
    ASSERT_FALSE(later.empty());
    // Two more letters make the text longer, so the first caret column must lie further right than
    // before.
    EXPECT_GT(later.front(), caret.front());
    edit->closeKeyboard();
    // The typed letters are still in the box after closing, so the earlier text is put back before
    // the pictures are compared.
    edit->setText("ooo");
    // No tolerance is needed here, since both pictures come from the same run and the same
    // libraries.
    EXPECT_EQ(engine::render::maxChannelDifference(draw(), closed), 0);
}

TEST_F(RenderGoldenTest, ControlsSwitchDialAndSlider) {
    engine::Node* top = root();
    // The parts are cut so that they can be told apart: the whole frame, the red quarter, the
    // white quarter and a 4x4 piece of the green one.
    engine::ui::ControlSwitch* toggle =
        engine::ui::ControlSwitch::create(engine::Sprite::create(frame_, engine::Rect(0, 0, 12, 12)),
                                          engine::Sprite::create(quarters_, engine::Rect(0, 0, 8, 8)),
                                          engine::Sprite::create(quarters_, engine::Rect(8, 8, 8, 8)),
                                          engine::Sprite::create(quarters_, engine::Rect(8, 0, 4, 4)));
    ASSERT_NE(toggle, nullptr);
    toggle->setPosition(Vec2(16, 48));
    toggle->setScale(2.0f);
    top->addChild(toggle);
    engine::ui::ControlPotentiometer* dial =
        engine::ui::ControlPotentiometer::create(frame_, quarters_, digits_);
    ASSERT_NE(dial, nullptr);
    dial->setValue(0.4f);
    dial->setPosition(Vec2(64, 46));
    top->addChild(dial);
    engine::ui::ControlSlider* slider = engine::ui::ControlSlider::create(frame_, quarters_, digits_);
    ASSERT_NE(slider, nullptr);
    slider->setValue(0.5f);
    slider->setPosition(Vec2(20, 12));
    top->addChild(slider);
    expectGolden("controls", top);
}

// Rows of a table view drawn by a data source: one colour per row.
class Rows : public engine::ui::TableViewDataSource {
public:
    Size tableCellSizeForIndex(engine::ui::TableView*, long) override { return Size(40, 10); }
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, long idx) override {
        // Gives a cell that is free for reuse, or null when there is none, in which case a new one
        // is made.
        engine::ui::TableViewCell* cell = table->dequeueCell();
        if (!cell) cell = engine::ui::TableViewCell::create();
        // A reused cell still holds the coloured layer of its earlier row; without this, layers
        // would pile up in it.
        cell->removeAllChildren();
        cell->addChild(
            engine::LayerColor::create(Color4B(idx % 2 ? 255 : 60, 60, idx % 2 ? 60 : 255, 255), 40, 9));
        return cell;
    }
    // Eight rows of 10 make 80 points in a table 36 high, so only part of them fits and the rest
    // has to be clipped.
    long numberOfCellsInTableView(engine::ui::TableView*) override { return 8; }
};

TEST_F(RenderGoldenTest, ListPageAndTableViewsClipTheirItems) {
    engine::Node* top = root();
    engine::ui::ListView* list = engine::ui::ListView::create();
    list->setContentSize(Size(24, 40));
    list->setClippingEnabled(true);
    for (int i = 0; i < 5; ++i) {
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setBackgroundColorType(engine::ui::Layout::BackgroundColorType::SOLID);
        item->setBackgroundColor(engine::Color3B(i % 2 ? 255 : 0, 200, 80));
        // Five items of 12 make 60 points in a list 40 high, so the list must cut some of them
        // off.
        item->setContentSize(Size(24, 12));
        list->pushBackCustomItem(item);
    }
    list->setPosition(Vec2(4, 12));
    top->addChild(list);
    engine::ui::PageView* pages = engine::ui::PageView::create();
    pages->setContentSize(Size(20, 20));
    pages->setClippingEnabled(true);
    for (int i = 0; i < 2; ++i) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setBackgroundColorType(engine::ui::Layout::BackgroundColorType::GRADIENT);
        page->setBackgroundColor(engine::Color3B(255, 0, 0), engine::Color3B(0, 0, 255));
        // As large as the page view itself, so one page fills it and the other must be clipped
        // away.
        page->setContentSize(Size(20, 20));
        pages->addPage(page);
    }
    pages->setPosition(Vec2(32, 22));
    top->addChild(pages);
    // Lives on the stack, and the table below is given only its address, so it has to outlast the
    // table's use of it.
    Rows rows;
    engine::ui::TableView* table = engine::ui::TableView::create(&rows, Size(40, 36));
    ASSERT_NE(table, nullptr);
    table->reloadData();
    table->setPosition(Vec2(54, 14));
    top->addChild(table);
    expectGolden("list_views", top);
    // Takes the table out of the tree while its data source still exists, since the nodes need not
    // end together with this function's locals.
    table->removeFromParent();
}

// Mid-way through a move-in, both scenes show: the new one sliding over the old.
TEST_F(RenderGoldenTest, ATransitionInProgressShowsBothScenes) {
    engine::Scene* first = engine::Scene::create();
    first->addChild(engine::LayerColor::create(Color4B(255, 0, 0, 255)));
    director()->replaceScene(first);
    // The first scene has to be running before the next replacement, or the transition would have
    // no old scene to slide over.
    ASSERT_TRUE(testsupport::settleScenes());
    engine::Scene* second = engine::Scene::create();
    second->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    director()->replaceScene(engine::TransitionMoveInB::create(0.15f, second));
    step(5);
    // Five steps must end within the 0.15 seconds of the transition. This stops the test if it is
    // already over, as only one scene would show then.
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(director()->getRunningScene()), nullptr);
    // A twentieth of the full size is enough, as the test looks only for large areas of plain
    // colour.
    engine::render::SceneRenderer renderer(0.05f);
    const Image image = renderer.renderRunningScene();
    ASSERT_FALSE(image.empty());
    bool red = false, blue = false;
    for (int y = 0; y < image.height(); ++y) {
        // The new scene moves vertically, so one column down the middle crosses both scenes
        // wherever the boundary is at this moment.
        const engine::render::Pixel p = image.pixel(image.width() / 2, y);
        // A pixel that mixes both colours at the boundary fails both conditions and counts for
        // neither scene.
        red |= p.r > 200 && p.b < 50;
        blue |= p.b > 200 && p.r < 50;
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

}  // namespace

namespace {

// A node scaled to nothing hides itself and its children, and what follows it still draws.
TEST_F(RenderGoldenTest, ANodeScaledToNothingHidesOnlyItself) {
    engine::Node* top = engine::Node::create();
    top->setContentSize(Size(20, 10));
    auto* hidden = engine::LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    // A zero scale has no inverse. A cairo context given such a matrix enters an error state and
    // ignores later drawing, which is why a visible node follows in the tree.
    hidden->setScale(0.0f);
    auto* child = engine::LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    hidden->addChild(child);
    top->addChild(hidden);
    auto* after = engine::LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
    after->setPosition(10, 0);
    top->addChild(after);
    engine::render::SceneRenderer renderer(1.0f);
    renderer.setClearColor(Color4B(0, 0, 0, 255));
    const Image image = renderer.renderNode(top, Size(20, 10));
    ASSERT_EQ(image.width(), 20);
    const engine::render::Pixel left = image.pixel(5, 5);
    const engine::render::Pixel right = image.pixel(15, 5);
    // The hidden node and its child are both red and would both cover this pixel, so one check
    // serves for the two.
    EXPECT_EQ(left.r, 0);
    EXPECT_EQ(right.b, 255);
}

}  // namespace

namespace {

// A picture that is not there is drawn as a box with its file name, whatever asks for it.
class MissingPictures : public RenderGoldenTest {
protected:
    // The box's colour is there and the name was reported.
    void expectPlaceholder(engine::Node* node, const std::string& file) {
        // The node was created before this call, so clearing here means the name must be reported
        // again by the drawing below, not just by the creation.
        engine::render::PictureStore::getInstance()->clear();
        node->setPosition(engine::Vec2(48, 32));
        engine::Node* top = root();
        top->addChild(node);
        engine::render::SceneRenderer renderer(1.0f);
        // Black keeps the background from passing the colour test below, so a match has to come
        // from the node.
        renderer.setClearColor(Color4B(0, 0, 0, 255));
        const Image image = renderer.renderNode(top, kArea);
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(engine::render::PictureStore::getInstance()->missingNames().count(file), 1u) << file;
        bool boxed = false;
        for (int y = 0; y < image.height() && !boxed; ++y) {
            for (int x = 0; x < image.width() && !boxed; ++x) {
                const auto p = image.pixel(x, y);
                // Looks for strong red and blue with little green. One such pixel is enough, and
                // both loops stop at it.
                boxed = p.r > 100 && p.b > 100 && p.g < 100;
            }
        }
        EXPECT_TRUE(boxed) << file << ": no box drawn";
    }
};

TEST_F(MissingPictures, AreDrawnAsLabelledBoxesByEveryKindOfNode) {
    const std::string gone = "gone/";
    expectPlaceholder(engine::ui::ImageView::create(gone + "image.png"), gone + "image.png");
    expectPlaceholder(engine::ui::Button::create(gone + "button.png"), gone + "button.png");
    // Only the box picture is asked about, since the check box is not selected and its tick need
    // not be drawn.
    expectPlaceholder(engine::ui::CheckBox::create(gone + "box.png", gone + "tick.png"), gone + "box.png");
    expectPlaceholder(engine::ui::LoadingBar::create(gone + "bar.png", 50.0f), gone + "bar.png");
    auto* slider = engine::ui::Slider::create();
    slider->loadBarTexture(gone + "track.png");
    expectPlaceholder(slider, gone + "track.png");
    auto* layout = engine::ui::Layout::create();
    // The missing picture cannot supply a size, so the layout is given one for the box to fill.
    layout->setContentSize(engine::Size(30, 20));
    layout->setBackgroundImage(gone + "back.png");
    expectPlaceholder(layout, gone + "back.png");
    engine::Sprite* sprite = engine::Sprite::create();
    // Setting the picture reports failure, yet the node must remember the name: the store is
    // cleared afterwards and the drawing still has to report it.
    EXPECT_FALSE(sprite->setTexture(gone + "sprite.png"));
    expectPlaceholder(sprite, gone + "sprite.png");
    engine::Scale9Sprite* nine = engine::Scale9Sprite::create();
    EXPECT_FALSE(nine->setTexture(gone + "nine.png"));
    nine->setContentSize(engine::Size(30, 20));
    expectPlaceholder(nine, gone + "nine.png");
}

}  // namespace
