// The layer form of a sensor row: touches only while switched on and inside its area, the
// 5-point tap threshold, the battery gauge of kind 502, the active toggle and deleting with
// the slide of the following rows.
#include <gtest/gtest.h>

#include "SensorScreensTestKit.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "sensors/SensorNodeLayer.h"
#include "support/EngineFixture.h"

namespace {

using namespace sensortest;

// The tests write touches as offsets from this point. With the layer placed here, its area
// starting at (-120, -80) begins at (280, 220) on the screen.
const engine::Vec2 kAt(400.0f, 300.0f);

class RowLayer : public SensorScreenTest {
protected:
    // The chance source is set through a static call and would outlive the test, so it is taken
    // out before the base fixture tears the screens down.
    void TearDown() override {
        engine::Random::setSource(nullptr);
        SensorScreenTest::TearDown();
    }
    // A layer with the battery level the chance source gives (0 -> 1, 0.999 -> 100).
    SensorNodeLayer* make(int kind, double chance = 0.5, engine::Node* parent = nullptr) {
        // This has to come before create, because the battery level is drawn from the source. The
        // lambda holds chance by value, as it is still installed after make has returned.
        engine::Random::setSource([chance] { return chance; });
        SensorNodeLayer* layer = SensorNodeLayer::create("Fire", "b", "c", "d", "e", 2, kind);
        // EXPECT with a return of its own, since the ASSERT macros return without a value and do
        // not compile in a function that returns a pointer.
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        layer->setPosition(kAt);
        (parent ? parent : static_cast<engine::Node*>(director()->getRunningScene()))->addChild(layer);
        step(1);
        return layer;
    }
    // A child that does not exist counts as hidden, so a false result covers both a missing and an
    // invisible node.
    static bool visible(SensorNodeLayer* layer, const char* name) {
        engine::Node* node = layer->getLayoutRoot()->getChildByName(name);
        return node && node->isVisible();
    }
};

TEST_F(RowLayer, TouchesAreTakenOnlyWhenSwitchedOnAndInsideTheArea) {
    SensorNodeLayer* layer = make(502);
    EXPECT_FALSE(layer->getTouchEnabled());
    // Not taken: the move never reaches the layer, so the tap stays.
    testsupport::touchBegan(kAt + engine::Vec2(10.0f, 10.0f));
    // The move is 30 points, six times the tap threshold, so a layer that had claimed the touch
    // would have cleared its flag.
    testsupport::touchMoved(kAt + engine::Vec2(40.0f, 10.0f));
    testsupport::touchEnded(kAt + engine::Vec2(40.0f, 10.0f));
    EXPECT_TRUE(layer->getTapFlag());

    layer->setTouchEnabled(true);
    // Outside the area (-120, -80) 245.5 x 240.
    testsupport::touchBegan(kAt + engine::Vec2(-130.0f, 0.0f));
    // The touch began at x -130, 10 points left of the edge at -120, and now moves inside the
    // area. The flag survives because the claim is decided where the touch begins, not where it
    // goes later.
    testsupport::touchMoved(kAt + engine::Vec2(-100.0f, 0.0f));
    testsupport::touchEnded(kAt + engine::Vec2(-100.0f, 0.0f));
    EXPECT_TRUE(layer->getTapFlag());

    // Inside: exactly 5 points keeps the tap, 5.5 clears it.
    const engine::Vec2 start = kAt + engine::Vec2(100.0f, 100.0f);
    testsupport::touchBegan(start);
    // The diagonal (5, -5) is about 7.07 points long and still counts as a tap, so each axis is
    // compared by itself, and a distance of exactly 5 passes.
    testsupport::touchMoved(start + engine::Vec2(5.0f, -5.0f));
    EXPECT_TRUE(layer->getTapFlag());
    testsupport::touchMoved(start + engine::Vec2(0.0f, 5.5f));
    EXPECT_FALSE(layer->getTapFlag());
    testsupport::touchEnded(start);
}

// A level of 100 fills the gauge to 0.75 of its range. Both gauges climb in step although one of
// them is hidden, so a toggle in the middle of the climb shows the same value.
TEST_F(RowLayer, TheBatteryKindFillsItsGaugeToThreeQuartersOfItsLevel) {
    SensorNodeLayer* layer = make(502, 0.999);
    EXPECT_EQ(layer->getBatteryLevel(), 100);
    engine::ui::ControlPotentiometer* active = layer->getActiveGauge();
    engine::ui::ControlPotentiometer* inactive = layer->getInactiveGauge();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(active->isVisible());
    EXPECT_TRUE(inactive->isVisible());
    EXPECT_FLOAT_EQ(active->getRotation(), -135.0f);
    EXPECT_EQ(active->getPosition(), engine::Vec2(-133.0f, -5.0f));
    EXPECT_TRUE(visible(layer, "batteryNum"));
    EXPECT_TRUE(visible(layer, "sensorBatteryLog"));
    EXPECT_FALSE(visible(layer, "sensorBigDeleteBt"));
    advance(0.5f);
    EXPECT_GT(active->getValue(), 0.05f);
    EXPECT_FLOAT_EQ(active->getValue(), inactive->getValue());
    advance(10.0f);
    // The tolerance of 0.011 leaves room for the climb to end one step of 0.01 away from the
    // target.
    EXPECT_NEAR(active->getValue(), 0.75f, 0.011f);
    EXPECT_NEAR(inactive->getValue(), 0.75f, 0.011f);
}

// Three quarters of level 1 is 0.0075. The gauge moves in steps of 0.01, so its first step already
// passes the target and the climb ends there.
TEST_F(RowLayer, ALevelOfOneStopsAtTheFirstStep) {
    SensorNodeLayer* layer = make(502, 0.0);
    EXPECT_EQ(layer->getBatteryLevel(), 1);
    advance(2.0f);
    EXPECT_FLOAT_EQ(layer->getActiveGauge()->getValue(), 0.01f);
}

TEST_F(RowLayer, TheToggleShowsTheActiveGaugeAndPopsTheMarker) {
    SensorNodeLayer* layer = make(502);
    engine::Node* marker = layer->getLayoutRoot()->getChildByName("sensorActive_3");
    ASSERT_NE(marker, nullptr);
    layer->senorActiveCall(nullptr);
    EXPECT_TRUE(layer->getIsActive());
    EXPECT_TRUE(layer->getActiveGauge()->isVisible());
    EXPECT_FALSE(layer->getInactiveGauge()->isVisible());
    // Switching on sets the marker to a tenth of its size at once and grows it to full size within
    // 0.3 seconds. Switching off shrinks it to zero, so its scale and not its visibility is
    // checked.
    EXPECT_FLOAT_EQ(marker->getScale(), 0.1f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(marker->getScale(), 1.0f);
    layer->senorActiveCall(nullptr);
    EXPECT_FALSE(layer->getIsActive());
    EXPECT_FALSE(layer->getActiveGauge()->isVisible());
    advance(0.3f);
    EXPECT_FLOAT_EQ(marker->getScale(), 0.0f);
}

// For a kind without a gauge the getter returns null, so callers have to check it before use.
TEST_F(RowLayer, OtherKindsHaveNoGaugeNorTheSmallButtons) {
    SensorNodeLayer* layer = make(500);
    EXPECT_EQ(layer->getActiveGauge(), nullptr);
    EXPECT_FALSE(visible(layer, "sensorSearchBt"));
    EXPECT_FALSE(visible(layer, "sensorDelete"));
    EXPECT_FALSE(visible(layer, "batteryNum"));
    auto* name = dynamic_cast<engine::ui::Text*>(layer->getLayoutRoot()->getChildByName("sensorName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Fire");
    EXPECT_EQ(layer->getCurIndex(), 2);
}

TEST_F(RowLayer, DeletingAsksFirstThenSlidesTheFollowingRowsAndLeaves) {
    engine::Node* strip = engine::Node::create();
    director()->getRunningScene()->addChild(strip);
    // Rows tagged by their positions; the layer is the fifth child.
    std::vector<engine::Node*> rows;
    // The tag equals the place in the strip: rows 0 to 3 stand at x 0, 100, 200 and 300, each 100
    // wide.
    for (int tag = 0; tag < 4; ++tag) {
        engine::Node* row = engine::Node::create();
        row->setContentSize(engine::Size(100.0f, 50.0f));
        row->setPosition(engine::Vec2(100.0f * tag, 0.0f));
        row->setTag(tag);
        strip->addChild(row);
        rows.push_back(row);
    }
    SensorNodeLayer* layer = make(500, 0.5, strip);
    // The tag lies outside the rows' 0 to 3, so a lookup by tag cannot take the layer for one of
    // them.
    layer->setTag(9);
    // The row layout leaves the big delete button to the screen that shows the row.
    layer->getLayoutRoot()->getChildByName("sensorBigDeleteBt")->setVisible(true);
    ASSERT_TRUE(tap(layer->getLayoutRoot()->getChildByName("sensorBigDeleteBt")));
    EXPECT_TRUE(dialogs(director()->getRunningScene()).empty());
    // The question appears a short time after the tap, not in the same call, hence the empty check
    // before this wait.
    advance(0.15f);
    ASSERT_TRUE(showsDialog(director()->getRunningScene(), "isDeleteSensor"));
    // Cancel changes nothing.
    PopMenu* dialog = dialogs(director()->getRunningScene()).back();
    ASSERT_TRUE(tap(findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag)));
    advance(0.3f);
    EXPECT_EQ(layer->getParent(), strip);

    // Confirming takes the layer out of the strip, which may drop its last reference. This one
    // keeps the object alive so that its parent can still be read afterwards.
    engine::RefPtr<SensorNodeLayer> keep(layer);
    ASSERT_TRUE(tap(layer->getLayoutRoot()->getChildByName("sensorBigDeleteBt")));
    advance(0.15f);
    dialog = dialogs(director()->getRunningScene()).back();
    ASSERT_TRUE(tap(findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag)));
    advance(0.3f);
    EXPECT_EQ(keep->getParent(), nullptr);
    // Five children: tags 2 and 3 (up to the count minus 1) moved left by their width.
    EXPECT_EQ(rows[0]->getPositionX(), 0.0f);
    EXPECT_EQ(rows[1]->getPositionX(), 100.0f);
    // Row 2 goes from 200 to 100 and row 3 from 300 to 200, while rows 0 and 1 keep their places.
    EXPECT_FLOAT_EQ(rows[2]->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(rows[3]->getPositionX(), 200.0f);
}

}  // namespace
