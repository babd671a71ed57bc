// The star sparkle layer and the carousel menu.
#include "SettingsTestKit.h"

#include <cmath>

#include "app/RotateMenu.h"
#include "app/StarAniLayer.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

namespace {

using settingstest::SettingsTest;

// Fixture for tests that may replace the global random source, with a helper to reach the stars
// now on the layer.
class MotionTest : public SettingsTest {
protected:
    // The random source outlives a single test, so it is reset here. TearDown also runs after a
    // failed ASSERT, which keeps the constant 0.5 out of later tests.
    void TearDown() override {
        engine::Random::setSource(nullptr);
        SettingsTest::TearDown();
    }
    // Lists the sprites attached to the layer, in child order. Finished stars have been detached
    // and are missing, and the tests rely on the order: front() is the earliest star, back() the
    // newest.
    static std::vector<engine::Sprite*> flying(StarAniLayer* layer) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* star = dynamic_cast<engine::Sprite*>(child)) out.push_back(star);
        }
        return out;
    }
};

TEST_F(MotionTest, StarsStartInTheBandAndAreReused) {
    // A constant source makes each random value the middle of its range, so positions, scale and
    // opacity can be checked exactly.
    engine::Random::setSource([] { return 0.5; });
    engine::Node* area = engine::Node::create();
    area->setContentSize(engine::Size(400.0f, 100.0f));
    StarAniLayer* stars = StarAniLayer::create(area);
    // The centre lies below the area, at half its width; a radius of 250 straight up from it gives
    // -160 + 250 = 90.
    EXPECT_EQ(stars->getCentre(), engine::Vec2(200.0f, -160.0f));
    ASSERT_EQ(stars->getStarCount(), 30u);
    engine::Sprite* first = flying(stars).front();
    // v = B / 2: radius 250 straight above the centre, scale 1.1, opacity 127.
    EXPECT_FLOAT_EQ(first->getPositionY(), 90.0f);
    EXPECT_FLOAT_EQ(first->getScale(), 1.1f);
    EXPECT_EQ(first->getOpacity(), 127);
    show(stars);
    advance(0.5f);
    // Two ticks came before the first flights ended; later ones reuse finished stars.
    EXPECT_EQ(stars->getStarCount(), 32u);
    advance(2.0f);
    // The count includes pooled stars, so it stays at 32 while launches go on from the pool.
    EXPECT_EQ(stars->getStarCount(), 32u);
    EXPECT_FALSE(stars->getPool().empty());
}

TEST_F(MotionTest, ANewStarRisesOneHeightInTwoThirdsOfASecond) {
    engine::Random::setSource([] { return 0.5; });
    engine::Node* area = engine::Node::create();
    area->setContentSize(engine::Size(400.0f, 100.0f));
    StarAniLayer* stars = show(StarAniLayer::create(area));
    advance(0.125f);  // the first tick launched a new star at (200, 40)
    ASSERT_EQ(stars->getStarCount(), 31u);
    engine::Sprite* star = flying(stars).back();
    EXPECT_NEAR(star->getPositionX(), 200.0f, 1e-3f);
    // At 150 units per second a star covers at most 18.75 in the 0.125 seconds waited, so it is
    // still below 60.
    EXPECT_LT(star->getPositionY(), 60.0f);
    EXPECT_GE(star->getPositionY(), 40.0f);
    // Frame by frame until the flight ends and the star goes to the pool.
    int frames = 0;
    // A star that has lost its parent has finished its flight. The limit of 120 frames stops the
    // loop if that never happens; the expected flight is 100 / 150 of a second, or 40 frames, give
    // or take three.
    while (star->getParent() && frames < 120) {
        step(1);
        ++frames;
    }
    // The flight starts at 40 and rises by the area's height of 100.
    EXPECT_NEAR(star->getPositionY(), 140.0f, 1e-3f);
    // The tick launched it during the last frames of the wait above.
    EXPECT_NEAR(frames / 60.0f, 100.0f / 150.0f, 0.05f);
    // The vector (3, 4) has length 5, so reaching length 10 doubles both parts.
    EXPECT_EQ(StarAniLayer::getVByVecAndDis(engine::Vec2(3.0f, 4.0f), 10.0f), engine::Vec2(6.0f, 8.0f));
}

TEST_F(MotionTest, CarouselCurrentItemFollowsTheAngle) {
    RotateMenu* menu = show(RotateMenu::create());
    std::vector<engine::MenuItem*> items;
    for (int i = 0; i < 4; ++i) {
        engine::MenuItem* item = engine::MenuItem::create();
        item->setContentSize(engine::Size(100.0f, 100.0f));
        menu->addMenuItem(item);
        items.push_back(item);
    }
    EXPECT_EQ(menu->getCurrentItem(), items[0]);
    // Dragging by half the menu's width equals one step. A positive step brings up the previous
    // item, so from item 0 the index wraps to 3.
    menu->setAngle(menu->disToAngle(menu->getContentSize().width / 2.0f));
    EXPECT_FLOAT_EQ(menu->getAngle(), menu->getUnitAngle());
    EXPECT_EQ(menu->getCurrentItem(), items[3]);
    // Opacity: 255 at item angle 0 either way; at pi 129 placed at once, 135 after the glide.
    menu->setAngle(0.0f);
    menu->updatePosition();
    EXPECT_EQ(items[0]->getOpacity(), 255);
    EXPECT_EQ(items[2]->getOpacity(), 129);
    menu->updatePositionWithAnimation();
    // The glide needs time to finish; the opacity and the selection are read only after it.
    advance(0.5f);
    EXPECT_EQ(items[2]->getOpacity(), 135);
    EXPECT_EQ(menu->getSelectedItem(), items[0]);
    EXPECT_TRUE(items[0]->isSelected());
}

TEST_F(MotionTest, CarouselSnapsToWholeSteps) {
    RotateMenu* menu = RotateMenu::create();
    for (int i = 0; i < 4; ++i) menu->addMenuItem(engine::MenuItem::create());
    const float unit = menu->getUnitAngle();
    // The sums are rounded down: 0.4 + 2/3 is about 1.07 and gives 1, while 0.4 + 1/3 is about
    // 0.73 and gives 0.
    menu->setAngle(unit * 0.4f);
    menu->rectify(true);  // 0.4 + 2/3 rounds up to one step
    EXPECT_FLOAT_EQ(menu->getAngle(), unit);
    menu->setAngle(unit * 0.4f);
    menu->rectify(false);  // 0.4 + 1/3 stays
    EXPECT_FLOAT_EQ(menu->getAngle(), 0.0f);
    menu->setAngle(-unit * 0.5f);
    menu->rectify(false);
    // Here -0.5 + 1/3 is about -0.17, which rounds down to -1. With four items a full turn is four
    // steps, so the angle is kept as 3 instead of a negative value.
    EXPECT_FLOAT_EQ(menu->getAngle(), unit * 3.0f);
}

TEST_F(MotionTest, CarouselIgnoresTouchesOutsideItsAreaAndTheFirstTenthsOfASecond) {
    RotateMenu* menu = show(RotateMenu::create());
    for (int i = 0; i < 4; ++i) menu->addMenuItem(engine::MenuItem::create());
    testsupport::touchBegan({300.0f, 150.0f});
    testsupport::touchMoved({400.0f, 150.0f});
    testsupport::touchEnded({400.0f, 150.0f});
    EXPECT_FLOAT_EQ(menu->getAngle(), 0.0f);  // not listening yet
    advance(0.4f);
    testsupport::touchBegan({600.0f, 150.0f});  // outside the area
    testsupport::touchMoved({650.0f, 150.0f});
    testsupport::touchEnded({650.0f, 150.0f});
    EXPECT_FLOAT_EQ(menu->getAngle(), 0.0f);
    // This repeats the very first gesture, now after the wait, so a drag of 100 turns the menu by
    // the matching angle.
    testsupport::touchBegan({300.0f, 150.0f});
    testsupport::touchMoved({400.0f, 150.0f});
    testsupport::touchEnded({400.0f, 150.0f});
    EXPECT_FLOAT_EQ(menu->getAngle(), menu->disToAngle(100.0f));
}

}  // namespace
