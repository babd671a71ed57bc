// One sensor row: what it shows from the registry's status events, locating, deleting and
// the tap threshold; and the sensor record's move.
#include <gtest/gtest.h>

#include "SensorScreensTestKit.h"
#include "app/GameSceneManager.h"
#include "program/ProgrammingData.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "sensors/ShowDataPhySensorLayer.h"
#include "support/EngineFixture.h"

namespace {

using namespace sensortest;

// A record as the registry would send it, with numbers held as text: a battery of 80.000000 is
// shown as 80%. The state 00 lets status events through to the labels, and the id becomes the end
// of the event names.
Sensor wiredSensor(const std::string& type, const std::string& id = "5") {
    Sensor sensor;
    sensor.registerId = id;
    sensor.typeText = type;
    sensor.name = "Sensor " + id;
    sensor.kind = "00";
    sensor.workStates = "00";
    sensor.batteryText = "80.000000";
    sensor.stateText = "00";
    return sensor;
}

class Row : public SensorScreenTest {
protected:
    // Puts a new list holding one row on the running scene. Tests that call it in a loop have to
    // take list_ off the scene themselves, because the next call only overwrites the pointer.
    SensorNode* makeRow(const Sensor& sensor) {
        engine::Scene* scene = director()->getRunningScene();
        // The manager's current scene is made the one that holds the list, which is also where the
        // tests look for dialogs and panels.
        GameSceneManager::getInstance()->curScene = scene;
        list_ = engine::ui::ListView::create();
        list_->setTag(502);
        list_->setContentSize(engine::Size(900.0f, 300.0f));
        list_->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
        list_->setPosition(engine::Vec2(20.0f, 100.0f));
        scene->addChild(list_);
        SensorNode* row = SensorNode::create(sensor, list_, 0);
        EXPECT_NE(row, nullptr);
        row->setContentSize(engine::Size(180.0f, 0.0f));
        list_->pushBackCustomItem(row);
        step(1);
        return row;
    }
    // Hidden and missing labels give the same marker, so a label that keeps an old text while
    // invisible is not mistaken for one on display.
    static std::string shown(SensorNode* row, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(row->getLayoutRoot()->getChildByName(name));
        return text && text->isVisible() ? text->getString() : "<hidden>";
    }
    // Sends the record under the event name of its own id. The listener gets a pointer to a copy,
    // so a test can go on changing its record and send it again.
    void status(const Sensor& record) {
        Sensor copy = record;
        director()->getEventDispatcher()->dispatchCustomEvent("sensorStatus" + record.registerId, &copy);
    }
    engine::ui::ListView* list_ = nullptr;
};

TEST_F(Row, AColourSensorShowsItsReadingByMode) {
    // The setup screen localises the colour names when it is built.
    ProgrammingData::getInstance()->refreshTextData();
    // Has to run before the colour names are read further down, as they come from the table it
    // fills.
    SensorNode* row = makeRow(wiredSensor("0x52"));
    EXPECT_EQ(shown(row, "batteryNum"), "80%");
    // A new row starts in the grey mode with a zero, before any status has arrived.
    EXPECT_EQ(shown(row, "batteryNum_1"), text("Gray scale") + "：0");
    Sensor record = wiredSensor("0x52");
    record.batteryText = "64.000000";
    // The channel text picks the line to show: 02 the three colour values, 01 the grey level, 00
    // the colour name.
    record.channelText = "02";
    record.value1Text = "12";
    record.value2Text = "200";
    record.value3Text = "7";
    status(record);
    EXPECT_EQ(shown(row, "batteryNum_2"), "R:12 G:200 B:7");
    EXPECT_EQ(shown(row, "batteryNum"), "64%");
    // The three readings share one line: the other two give way to the mode's own.
    EXPECT_EQ(shown(row, "batteryNum_1"), "<hidden>");
    EXPECT_EQ(shown(row, "batteryNum_0"), "<hidden>");
    // The R, G and B values stay in the record, but the mode now points at the grey level. Its
    // 33.000000 is shown without decimals.
    record.channelText = "01";
    record.valueText = "33.000000";
    status(record);
    EXPECT_EQ(shown(row, "batteryNum_1"), text("Gray scale") + "：33");
    EXPECT_EQ(shown(row, "batteryNum_2"), "<hidden>");
    record.channelText = "00";
    // The colour mode reads a field of its own and uses it as an index into the list of names: 3
    // gives the fourth entry.
    record.valueText2 = "3";
    status(record);
    const std::vector<std::string>& colours = ProgrammingData::getInstance()->getVecColorText();
    // Stops the test before index 3 is read from a list that is too short.
    ASSERT_GT(colours.size(), 3u);
    EXPECT_EQ(shown(row, "batteryNum_0"), colours[3]);
    EXPECT_EQ(shown(row, "batteryNum_1"), "<hidden>");
}

TEST_F(Row, TheDevelopmentBoardShowsThreeChannelsAndNoBattery) {
    SensorNode* row = makeRow(wiredSensor("0x8a"));
    EXPECT_EQ(shown(row, "batteryNum_2"), "A:0 B:0 C:0");
    // The record does carry a battery of 80, so it is the type that hides the label, and a status
    // event must not bring it back.
    EXPECT_EQ(shown(row, "batteryNum"), "<hidden>");
    Sensor record = wiredSensor("0x8a");
    record.value1Text = "1";
    record.value2Text = "2";
    record.value3Text = "3";
    status(record);
    EXPECT_EQ(shown(row, "batteryNum_2"), "A:1 B:2 C:3");
    EXPECT_EQ(shown(row, "batteryNum"), "<hidden>");
}

// Two conditions hold the display back: a state other than 00 in the event, and a search running
// on the row. In both cases the level is stored, first 30 and then 20, while the label stays at
// 80%.
TEST_F(Row, StatusWhileLocatingOrSignallingChangesOnlyTheBattery) {
    SensorNode* row = makeRow(wiredSensor("0x52"));
    Sensor record = wiredSensor("0x52");
    record.batteryText = "30";
    record.stateText = "01";
    status(record);
    EXPECT_EQ(row->getBatteryLevel(), 30);
    EXPECT_EQ(shown(row, "batteryNum"), "80%");
    row->setIsSearching(true);
    // The state is back to 00 here, so the search flag alone has to keep the label unchanged.
    record.stateText = "00";
    record.batteryText = "20";
    status(record);
    EXPECT_EQ(row->getBatteryLevel(), 20);
    EXPECT_EQ(shown(row, "batteryNum"), "80%");
}

// A rise is animated over time, but a fall is not. After an event reporting 10 the bar goes from
// 0.80 down one step to 0.79 and rests there, however long the wait, until another event comes.
TEST_F(Row, TheBatteryBarClimbsOnItsOwnAndFallsOneStepPerEvent) {
    SensorNode* row = makeRow(wiredSensor("0x50"));
    ASSERT_NE(row->getActiveDial(), nullptr);
    advance(10.0f);
    // The row's bar fills to the full level, 80 giving 0.80, unlike the layer form, which stops at
    // three quarters.
    EXPECT_NEAR(row->getActiveDial()->getValue(), 0.80f, 0.011f);
    Sensor record = wiredSensor("0x50");
    record.batteryText = "10";
    status(record);
    EXPECT_NEAR(row->getActiveDial()->getValue(), 0.79f, 0.011f);
    advance(2.0f);
    EXPECT_NEAR(row->getActiveDial()->getValue(), 0.79f, 0.011f);
}

TEST_F(Row, LocatingAsksOnceAndFailsAfterFiveSeconds) {
    // Marks the link as ready by hand, since no simulated controller is connected in this test.
    BlueService::getInstance()->setIsShakeHands(true);
    for (const auto& [type, key] :
         {std::pair<const char*, const char*>{"0x50", "SearchSucceed"}, {"0x8b", "SearchDuoJi"}}) {
        SensorNode* row = makeRow(wiredSensor(type));
        engine::Scene* scene = director()->getRunningScene();
        ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorSearchBt")));
        step(1);
        EXPECT_TRUE(row->getIsSearching());
        EXPECT_TRUE(showsDialog(scene, key)) << type;
        // The dialogs are counted because the first one is still open: looking for its text again
        // could not tell one dialog from two.
        const std::size_t open = dialogs(scene).size();
        ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorSearchBt")));
        step(1);
        EXPECT_EQ(dialogs(scene).size(), open) << "a second tap while locating does nothing";
        // Just past the five-second limit, with no answer from a controller.
        advance(5.1f);
        EXPECT_TRUE(showsDialog(scene, "SearchFailed"));
        // The failure message does not end the search by itself: the row still counts as locating.
        EXPECT_TRUE(row->getIsSearching());
        // Both passes share one scene. Dialogs left open would satisfy the next pass's checks, and
        // the old list would stay beside the new one.
        closeDialogs(scene);
        list_->removeFromParent();
        step(1);
    }
}

TEST_F(Row, TheControllersAnswerEndsLocating) {
    SensorNode* row = makeRow(wiredSensor("0x50"));
    ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorSearchBt")));
    step(1);
    // The answer has its own event name, with a capital S and the sensor's id at the end. It needs
    // no data.
    director()->getEventDispatcher()->dispatchCustomEvent("SensorSearch5", nullptr);
    EXPECT_FALSE(row->getIsSearching());
    // Six seconds pass the five-second limit, so this also shows that the answer cancels the
    // pending failure and does not merely reset the flag.
    advance(6.0f);
    EXPECT_FALSE(showsDialog(director()->getRunningScene(), "SearchFailed"));
}

TEST_F(Row, ADragPastFivePointsNeitherLocatesNorDeletes) {
    struct Case {
        float distance;
        bool tap;
    };
    // The limit itself still counts as a tap: 5.0 points lead to the delete question, 5.5 points
    // do not.
    for (const Case& c : {Case{5.0f, true}, Case{5.5f, false}}) {
        SensorNode* row = makeRow(wiredSensor("0x50"));
        engine::Node* del = row->getLayoutRoot()->getChildByName("sensorDelete");
        engine::Vec2 at;
        // The point is worked out from the button as it lies on the screen. If none can be found
        // the test stops, as the touches below would land somewhere else.
        ASSERT_TRUE(testsupport::fingerPointOf(del, &at));
        testsupport::touchBegan(at, 0);
        testsupport::touchMoved(engine::Vec2(at.x + c.distance, at.y), 0);
        EXPECT_EQ(row->getTapFlag(), c.tap) << c.distance;
        testsupport::touchEnded(engine::Vec2(at.x + c.distance, at.y), 0);
        step(1);
        EXPECT_EQ(showsDialog(director()->getRunningScene(), "isDeleteSensor"), c.tap) << c.distance;
        closeDialogs(director()->getRunningScene());
        list_->removeFromParent();
        step(1);
    }
}

// Find and Delete of a wired row do only their own thing; the picture opens the live values.
TEST_F(Row, AWiredRowsButtonsNeverAlsoOpenTheLivePanel) {
    // Panels are recognised by their base class among the scene's direct children, so the count
    // covers every kind of live panel.
    auto panelsOnScreen = [this] {
        int count = 0;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (dynamic_cast<ShowDataPhySensorLayer*>(child)) ++count;
        return count;
    };
    for (const char* type : {"0x51", "0x55", "0x72"}) {
        SCOPED_TRACE(type);
        SensorNode* row = makeRow(wiredSensor(type));
        engine::Node* root = row->getLayoutRoot();
        ASSERT_TRUE(tap(root->getChildByName("sensorDelete")));
        step(1);
        EXPECT_TRUE(showsDialog(director()->getRunningScene(), "isDeleteSensor"));
        EXPECT_EQ(panelsOnScreen(), 0);
        // Closed before the next tap, so that the tap meets the row and not an open dialog.
        closeDialogs(director()->getRunningScene());
        ASSERT_TRUE(tap(root->getChildByName("sensorSearchBt")));
        step(1);
        EXPECT_EQ(panelsOnScreen(), 0);
        closeDialogs(director()->getRunningScene());
        // The picture itself still opens them.
        if (row->getLayoutRoot()->getChildByName("sensorBt")->isVisible()) {
            engine::Node* picture = root->getChildByName("sensorBt");
            const engine::Rect box = picture->getBoundingBox();
            // The box is given in the coordinates of the picture's parent, so root converts it and
            // not the picture. The point lies on the vertical middle line, 10 points below the top
            // edge.
            testsupport::tapAt(root->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMaxY() - 10.0f)));
            step(1);
            EXPECT_EQ(panelsOnScreen(), 1);
        }
        // The panels are gathered first, because removing a child changes the very list the loop
        // would be walking through.
        std::vector<engine::Node*> panels;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (dynamic_cast<ShowDataPhySensorLayer*>(child)) panels.push_back(child);
        for (engine::Node* panel : panels) panel->removeFromParent();
        list_->removeFromParent();
        step(1);
    }
}

// A wired row's picture sits between its locate and delete buttons (for the colour sensors
// its own picture, for the others the line picture): it covers neither.
TEST_F(Row, AWiredRowsPictureCoversNeitherOfItsButtons) {
    for (const char* type : {"0x52", "0x72", "0x50", "0x55"}) {
        SCOPED_TRACE(type);
        SensorNode* row = makeRow(wiredSensor(type));
        engine::Node* root = row->getLayoutRoot();
        // Which sprite is the picture depends on the type, so it is found by its place: the
        // visible sprite that stands exactly where sensorNormal does.
        const engine::Vec2 at = root->getChildByName("sensorNormal")->getPosition();
        engine::Node* picture = nullptr;
        for (engine::Node* node : root->getChildren())
            if (dynamic_cast<engine::Sprite*>(node) && node->isVisible() && node->getPosition() == at)
                picture = node;
        ASSERT_NE(picture, nullptr);
        const engine::Rect drawn = picture->getBoundingBox();
        // An empty picture would make the overlap checks below meaningless.
        EXPECT_GT(drawn.size.width, 0.0f);
        for (const char* name : {"sensorSearchBt", "sensorDelete"}) {
            engine::Node* button = root->getChildByName(name);
            ASSERT_NE(button, nullptr) << name;
            // Picture and buttons are children of the same root, so their boxes share one
            // coordinate system and can be compared directly.
            EXPECT_FALSE(drawn.intersectsRect(button->getBoundingBox()))
                << name << " under a picture " << drawn.size.width << " wide";
        }
        list_->removeFromParent();
        step(1);
    }
}

TEST_F(Row, ConfirmingADeleteRemovesTheSensorAndTheRowSlidesOut) {
    SensorTool* registry = SensorTool::getInstance();
    Sensor sensor = wiredSensor("0x50");
    // The registry must know the sensor, or the empty list after confirming would prove nothing.
    registry->addNewSensor(sensor);
    SensorNode* row = makeRow(sensor);
    ASSERT_TRUE(tap(row->getLayoutRoot()->getChildByName("sensorDelete")));
    step(1);
    std::vector<PopMenu*> open = dialogs(director()->getRunningScene());
    ASSERT_EQ(open.size(), 1u);
    confirm(open[0]);
    // The registry is emptied as soon as the dialog is confirmed. The row needs the following 0.7
    // seconds to slide out before the list drops it.
    EXPECT_TRUE(registry->getSensorList().empty());
    advance(0.7f);
    EXPECT_TRUE(list_->getItems().empty());
}

// A moved-from standard string is valid but its content is not specified, so the empty texts are a
// promise of the record itself. The plain number is copied and stays 7 in the source.
TEST(SensorMove, TheTargetTakesEverythingAndTheSourceKeepsNoTextsOrReadings) {
    Sensor source;
    source.registerId = "5";
    source.name = "Colour 1";
    source.typeText = "0x52";
    source.number = 7;
    source.statusList.resize(3);
    const Sensor before = source;
    Sensor target;
    target.name = "old";
    // The target starts with contents of its own, so the move has to replace them: one reading
    // becomes three, not four.
    target.statusList.resize(1);
    target = std::move(source);
    EXPECT_EQ(target.registerId, before.registerId);
    EXPECT_EQ(target.name, before.name);
    EXPECT_EQ(target.number, 7);
    EXPECT_EQ(target.statusList.size(), 3u);
    EXPECT_TRUE(source.registerId.empty());
    EXPECT_TRUE(source.name.empty());
    EXPECT_TRUE(source.typeText.empty());
    EXPECT_TRUE(source.statusList.empty());
    EXPECT_EQ(source.number, 7);
}

}  // namespace
