// The controller's custom joystick screen: grid geometry, the layout file, placing controls
// by touches, and driving the simulated controller with a saved layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/AdaptUIManager.h"
#include "app/PopMenu.h"
#include "control/ComponentImputValueLayer.h"
#include "control/ComponentSetLayer.h"
#include "control/CustomComponentKinds.h"
#include "control/CustomJoystickGuideLayer.h"
#include "control/CustomJoystickLayer.h"
#include "control/MapCell.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/TouchTarget.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "java/standins/StandIns.h"
#include "screens/ScreensTestKit.h"
#include "engine/ui/Slider.h"

namespace {

// Runs the joystick screen from layout text to layout text: a test writes the file, opens the
// screen, acts on it with simulated touches, and compares the cells, the controls or the file
// written back. The base fixture handles the file, the opening and the dragging; one derived
// fixture starts in edit mode and turns cell indexes into touch points, another changes the
// phone's frame and notch. The car mode, the file and the phone's frame have to be set before the
// screen opens. Some tests skip the screen and use controls straight from the factory.
const std::string kBindings =
    "[{\"ID\":0,\"turnType\":2,\"dirType\":0,\"turnSpeed\":127},{\"ID\":1,\"turnType\":2,\"dirType\":0,"
    "\"turnSpeed\":"
    "127},{\"ID\":2,\"turnType\":2,\"dirType\":0,\"turnSpeed\":127},{\"ID\":3,\"turnType\":2,\"dirType\":0,"
    "\"turnSpeed\":127}]";
// A four-direction pad filling the right grid and a vertical slider on the left grid's right
// column; in a cell, x counts rows and y columns. Member order and spacing are those the screen
// writes, so a saved file can be compared with this text directly.
const std::string kTwoControls =
    "{\"componentArry\":[{\"componentType\":0,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":"
    "1},{\"x\":"
    "1,\"y\":0},{\"x\":1,\"y\":1}],\"data\":{\"0\":" +
    kBindings + ",\"1\":" + kBindings + ",\"2\":" + kBindings + ",\"3\":" + kBindings +
    "}},{\"componentType\":4,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":1},{\"x\":1,\"y\":1}],\"data\":{"
    "\"rudder_id\":"
    "-1,\"rudder_speed\":10,\"rudder_auto_back\":true,\"rudder_auto_minspeed\":-100,\"rudder_auto_manspeed\":"
    "100,"
    "\"rudder_registeNum\":\"\"}}]}";

class CustomScreenTest : public screenstest::ScreensTest {
protected:
    // The guide key is set so that the picture guide counts as read; a test about the first
    // reading sets it back to false itself.
    void SetUp() override {
        ScreensTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
    }
    // The held bindings and the current servo are static, so they are dropped here rather than
    // left to the next test.
    void TearDown() override {
        gf::CustomComponentBase::resetData();
        ScreensTest::TearDown();
    }
    std::string file() const {
        return engine::FileUtils::getInstance()->getWritablePath() + CustomJoystickLayer::kFileName;
    }
    void writeLayout(const std::string& text) {
        engine::FileUtils::getInstance()->writeStringToFile(text, file());
    }
    std::string readLayout() const { return engine::FileUtils::getInstance()->getStringFromFile(file()); }
    // Write the layout and set the car mode before calling this. It returns a value, so it can use
    // EXPECT but not ASSERT, and callers check the pointer again before using it.
    CustomJoystickLayer* openScreen() {
        layer_ = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
        EXPECT_NE(layer_, nullptr);
        return layer_;
    }
    // Drags from a point to another in small steps, as a finger does.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        testsupport::touchBegan(from);
        // Each move covers an eighth of the way, and the eighth lands exactly on the target, so
        // the touch ends where it last moved.
        for (int i = 1; i <= 8; ++i)
            testsupport::touchMoved(from + (to - from) * (static_cast<float>(i) / 8.0f));
        testsupport::touchEnded(to);
        step(1);
    }
    // A point inside the node but off its middle: 40% of the width from the left and 60% of the
    // height from the bottom. The bounding box is in the parent's space, so the parent does the
    // conversion.
    engine::Vec2 worldOf(engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(
            node->getBoundingBox().origin + engine::Vec2(node->getBoundingBox().size.width * 0.4f,
                                                         node->getBoundingBox().size.height * 0.6f));
    }
    CustomJoystickLayer* layer_ = nullptr;
};

TEST_F(CustomScreenTest, GridsFollowTheCellSizeOfTheVisibleScreen) {
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    const float w = 960.0f, h = 540.0f;
    const float list = layer->getListNode()->getBoundingBox().size.width;
    // The smaller of two limits wins. By height a cell may be 540 * 590 / 1080 / 2 = 147.5; by
    // width it is 0.225 of what the two side lists leave free, which takes over once a list is
    // wider than about 152.
    const float c = std::min(h * 590.0f / 1080.0f * 0.5f, (w - 2 * list) * 0.9f * 0.25f);
    EXPECT_FLOAT_EQ(RECT_SIZE.width, c);
    const float x0 = list * 1.15f;
    // A third of the height left over lies above the grid. With cells of 147.5 that is 430 - (430
    // - 295) * 0.33 = 385.45.
    const float top = (h - 110.0f) - (h - 110.0f - 2 * c) * 0.33f;
    // The left grid has indexes 0 to 3 and the right grid 4 to 7, row by row. Index 5 is therefore
    // grid 2, row 0, column 1, and index 3 lies one cell right of index 0 and one below it.
    const auto& cells = layer->getAllMapCellVec();
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_FLOAT_EQ(cells[0]->getPositionX(), x0);
    EXPECT_FLOAT_EQ(cells[0]->getPositionY(), top);
    EXPECT_FLOAT_EQ(cells[3]->getPositionX(), x0 + c);
    EXPECT_FLOAT_EQ(cells[3]->getPositionY(), top - c);
    EXPECT_FLOAT_EQ(cells[4]->getPositionX(), w - 2 * c - x0);
    EXPECT_EQ(cells[5]->getMapIndex(), 2);
    EXPECT_EQ(cells[5]->getMapPos(), engine::Vec2(0, 1));
    EXPECT_TRUE(layer->getComponentVec().empty());
}

// Nothing is changed between Edit and Complete, so a difference in the text would come from
// reading or writing alone.
TEST_F(CustomScreenTest, ASavedLayoutIsPlacedAndWrittenBackByteForByte) {
    writeLayout(kTwoControls);
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    EXPECT_EQ(layer->getComponentVec()[0]->getType(), gf::FourDir);
    // The slider's first cell is row 0, column 1 of grid 1, which is index 1.
    EXPECT_EQ(layer->getComponentVec()[1]->getMapCellVec().front(), layer->getAllMapCellVec()[1]);
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    step(1);
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::EditMode);
    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    step(1);
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::PlayMode);
    EXPECT_EQ(readLayout(), kTwoControls);
}

// The text breaks off in the middle of an entry, so nothing can be placed. Complete then writes an
// empty list, and the unreadable text is found beside it under the .bad name instead of being
// lost.
TEST_F(CustomScreenTest, AnEmptyScreenWritesAnEmptyListAndABrokenFileIsKeptAside) {
    writeLayout("{\"componentArry\":[{\"componentType\":0,");
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getComponentVec().empty());
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    EXPECT_EQ(readLayout(), "{\"componentArry\":[]}");
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(file() + ".bad"),
              "{\"componentArry\":[{\"componentType\":0,");
}

TEST_F(CustomScreenTest, ReadingTakesDefaultsForAbsentMembersAndSkipsWhatNamesNoCell) {
    // One entry of the three is usable. The second names grid 7, where there are 1 and 2, and the
    // third is of kind 12, past the last kind, 9. The first has no data member, so its servo
    // fields have to come out as zero, false and empty.
    writeLayout(
        "{\"componentArry\":[{\"componentType\":3,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,"
        "\"y\":1}]},{\"componentType\":1,\"mapIndex\":7,\"mapcells\":[{\"x\":0,\"y\":0}]},{\"componentType\":"
        "12,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0}]}]}");
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getComponentVec().size(), 1u);
    RudderData* servo = layer->getComponentVec()[0]->getRudderData();
    ASSERT_NE(servo, nullptr);
    EXPECT_EQ(servo->rudder_id, 0);
    EXPECT_EQ(servo->rudder_speed, 0);
    EXPECT_FALSE(servo->rudder_auto_back);
    EXPECT_EQ(servo->rudder_auto_minspeed, 0);
    EXPECT_EQ(servo->rudder_auto_manspeed, 0);
    EXPECT_EQ(servo->rudder_registeNum, "");
}

TEST_F(CustomScreenTest, ControlsOnTakenMissingOrRepeatedCellsAreSkippedAndTheRestIsSavedAsShown) {
    // The opening text up to and including the bracket is 18 characters long, so the pad starts at
    // 18 and runs to the comma before the slider.
    const std::string pad = kTwoControls.substr(18, kTwoControls.find(",{\"componentType\":4") - 18);
    // The slider starts one comma after the pad, at 19 plus its length. Leaving off the closing
    // bracket and brace as well makes the 21 subtracted from the total.
    const std::string slider = kTwoControls.substr(19 + pad.size(), kTwoControls.size() - 21 - pad.size());
    const char* hostile[] = {
        // a second pad on the cells of the first
        "{\"componentType\":0,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":1},{\"x\":1,"
        "\"y\":0},"
        "{\"x\":1,\"y\":1}]}",
        // a slider reaching below its grid
        "{\"componentType\":4,\"mapIndex\":1,\"mapcells\":[{\"x\":1,\"y\":0},{\"x\":2,\"y\":0}]}",
        // a slider naming one cell twice
        "{\"componentType\":4,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":0}]}",
        // a pad naming only its first cell, and one naming a cell outside its shape
        "{\"componentType\":0,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0}]}",
        "{\"componentType\":3,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":1,\"y\":0}]}",
        // a slider on a grid that does not exist
        "{\"componentType\":4,\"mapIndex\":3,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":1,\"y\":0}]}",
    };
    // The unusable entries stand between the pad and the slider, so the slider is placed only if
    // reading carries on after a skipped entry.
    std::string fitting = "{\"componentArry\":[" + pad;
    for (const char* entry : hostile) fitting += std::string(",") + entry;
    fitting += "," + slider;
    // Entries past what the grids hold, each on cells already taken: no screen writes such a
    // list, so the file is kept aside before it is first rewritten.
    std::string pastTheGrids = fitting;
    // Slider and pad alternate, starting with the slider; both name cells that the first pad and
    // slider already hold.
    for (int i = 0; i < 1000; ++i) pastTheGrids += "," + (i % 2 ? pad : slider);
    struct Case {
        const char* name;
        std::string text;
        bool keptAside;
    };
    // The first text has 1 + 6 + 1 = 8 entries, as many as there are cells, and the second has
    // 1008. Skipped entries alone do not cause a copy to be kept; a count above the number of
    // cells does.
    const Case cases[] = {{"as many entries as cells", fitting + "]}", false},
                          {"more entries than cells", pastTheGrids + "]}", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLayout(c.text);
        CustomJoystickLayer* layer = openScreen();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getComponentVec().size(), 2u);
        EXPECT_EQ(layer->getComponentVec()[0]->getType(), gf::FourDir);
        EXPECT_EQ(layer->getComponentVec()[1]->getType(), gf::VerRudder);
        // A skipped entry must leave no trace: a cell marked as used has exactly one owner, and an
        // unmarked cell has none. This would catch a cell reserved for an entry that was then
        // dropped, as well as two controls sharing one.
        for (MapCell* cell : layer->getAllMapCellVec()) {
            const auto& placed = layer->getComponentVec();
            const auto owners =
                std::count_if(placed.begin(), placed.end(), [cell](gf::CustomComponentBase* c) {
                    // Here c is the control, not the case of the outer loop. The local keeps begin
                    // and end on one and the same vector.
                    const auto cells = c->getMapCellVec();
                    return std::find(cells.begin(), cells.end(), cell) != cells.end();
                });
            EXPECT_EQ(owners, cell->getIsUsed() ? 1 : 0);
        }
        EXPECT_EQ(readLayout(), c.text);  // opening rewrites nothing
        ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
        step(1);
        ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
        step(1);
        // What is saved is what was placed, so both texts shrink to the pad and the slider.
        EXPECT_EQ(readLayout(), kTwoControls);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        EXPECT_EQ(files->isFileExist(file() + ".bad"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(files->getStringFromFile(file() + ".bad"), c.text);
        }
        // Saved again, the file it wrote is its own: nothing more is kept aside.
        ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
        step(1);
        ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
        step(1);
        EXPECT_FALSE(files->isFileExist(file() + ".bad.1"));
        EXPECT_EQ(files->isFileExist(file() + ".bad"), c.keptAside);
        // The result is not checked, because the first case leaves no such file.
        files->removeFile(file() + ".bad");
    }
}

// Group numbers are held to 1 to 6 on pads and sliders alike: 9 becomes 6 and 0 becomes 1. A
// slider further needs an entry for its group, or it has no servo record.
TEST_F(CustomScreenTest, CarPadGroupsAreClampedAndCarSlidersFollowTheirGroupIndex) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    // The factory returns the base type; the cast relies on the kind asked for being a pad.
    auto* pad = static_cast<gf::ComponentPad*>(
        gf::CustomComponentBase::createCustomComponentByType(gf::WirelessCarHorDir));
    ASSERT_NE(pad, nullptr);
    rapidjson::Document entry;
    entry.Parse(
        "{\"componentType\":6,\"data\":{\"0\":[{\"ID\":3,\"turnType\":1,\"dirType\":1,\"turnSpeed\":40,"
        "\"motorName\":\"m\",\"meshID\":7}],\"group_0\":9,\"1\":[{\"ID\":2}],\"group_1\":0}}");
    pad->readJsonData(entry);
    EXPECT_EQ(pad->getGroupIndex(gf::Left), 6);
    EXPECT_EQ(pad->getGroupIndex(gf::Right), 1);
    // The lookup goes by the number passed in, not by the selected group: motor 3 is found
    // although the left group was just held to 6.
    ElectricMachineData* left = pad->getElectricMachineDataByGroupIndex(gf::Left, 3);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->meshID, 7);
    // The entry carries a name, yet the field is expected to stay empty after reading.
    EXPECT_EQ(left->motorName, "");
    // This binding was read without a meshID, so it has the default 999.
    EXPECT_EQ(pad->getElectricMachineDataByGroupIndex(gf::Right, 2)->meshID, 999);

    auto* slider = static_cast<gf::ComponentSlider*>(
        gf::CustomComponentBase::createCustomComponentByType(gf::WirelessCarVerRudder));
    ASSERT_NE(slider, nullptr);
    entry.Parse(
        "{\"componentType\":9,\"data\":{\"1\":{\"rudder_id\":1},\"3\":{\"rudder_id\":3,\"rudder_auto_"
        "manspeed\":50},\"group_index\":3}}");
    slider->readJsonData(entry);
    ASSERT_NE(slider->getRudderData(), nullptr);
    // Groups 1 and 3 are both in the entry; group_index 3 makes the third one current.
    EXPECT_EQ(slider->getRudderData()->rudder_auto_manspeed, 50);
    entry.Parse("{\"componentType\":9,\"data\":{\"1\":{\"rudder_id\":1},\"group_index\":2}}");
    slider->readJsonData(entry);
    // group_index 2 names a group that this entry does not hold, so there is no current record,
    // and callers have to expect null.
    EXPECT_EQ(slider->getRudderData(), nullptr);
    slider->setGroupIndex(0);
    EXPECT_EQ(slider->getRudderGroupIndex(), 1);
    slider->setGroupIndex(8);
    EXPECT_EQ(slider->getRudderGroupIndex(), 6);
}

TEST_F(CustomScreenTest, ACarSliderSendsTheCentreMinusItsAngle) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* slider = static_cast<gf::ComponentSlider*>(
        gf::CustomComponentBase::createCustomComponentByType(gf::WirelessCarHorRudder));
    ASSERT_NE(slider, nullptr);
    // The slider's travel of 0 to 100 percent stands for angles from -100 to 100, and 173 minus
    // that angle is stored: 173 + 100 = 273 at the left end, 173 - 100 = 73 at the right. The
    // first pair is spelled out so that the braces after it take its type.
    for (const auto& [percent, angle] : {std::make_pair(0, 273.0f), {50, 173.0f}, {100, 73.0f}}) {
        slider->getSlider()->setPercent(percent);
        slider->sliderEvent(static_cast<int>(engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED));
        EXPECT_FLOAT_EQ(slider->getRudderData()->curAngle, angle);
    }
    // The range now runs from 0 to 100. On release the slider goes to its middle, 50, which gives
    // 173 - 50 = 123.
    slider->getRudderData()->rudder_auto_minspeed = 0;
    slider->sliderEvent(static_cast<int>(engine::ui::Slider::EventType::ON_SLIDEBALL_UP));
    EXPECT_FLOAT_EQ(slider->getRudderData()->curAngle, 123.0f);
    // The auto-return map holds the centre value 173 under key 1, not the 123 just stored in the
    // record, and no servo remains current after the release.
    EXPECT_EQ(gf::CustomComponentBase::sAutoBackDuoJiMeshAddMap, (std::map<int, int>{{1, 173}}));
    EXPECT_EQ(gf::CustomComponentBase::sCurRudderData, nullptr);
}

// Two left/right pads on the left grid's rows and an up/down pad on the right grid.
const std::string kThreePads =
    "{\"componentArry\":[{\"componentType\":1,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":"
    "1}]},"
    "{\"componentType\":1,\"mapIndex\":1,\"mapcells\":[{\"x\":1,\"y\":0},{\"x\":1,\"y\":1}]},"
    "{\"componentType\":2,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":1,\"y\":0}]}]}";

// Starts tests in edit mode and names places by cell index, so a drag can be written as going from
// one cell to another.
class PlacementTest : public CustomScreenTest {
protected:
    // Returns null when the screen did not open; the EXPECT has then already recorded the failure,
    // so callers only need to stop.
    CustomJoystickLayer* editing(const std::string& layout) {
        writeLayout(layout);
        CustomJoystickLayer* layer = openScreen();
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        EXPECT_TRUE(testsupport::tapNode(layer->getEditButton()));
        step(1);
        return layer;
    }
    // The world point of the middle of a cell, or of a point `dx`, `dy` cells from its top-left.
    engine::Vec2 cellPoint(CustomJoystickLayer* layer, int index, float dx = 0.5f, float dy = 0.5f) const {
        // A cell's position is its top-left corner and y grows upwards, hence the minus sign.
        // Fractions above 1 are allowed and reach past the cell.
        MapCell* cell = layer->getAllMapCellVec()[static_cast<std::size_t>(index)];
        const float c = RECT_SIZE.width;
        return layer->convertToWorldSpace(cell->getPosition() + engine::Vec2(dx * c, -dy * c));
    }
    // Where a finger holds a placed control: inside its first cell.
    engine::Vec2 grip(CustomJoystickLayer* layer, gf::CustomComponentBase* component) const {
        const auto& cells = layer->getAllMapCellVec();
        // The control's first cell is looked up by pointer to get its index, so the control has to
        // be one that is placed on the grids.
        const auto first =
            std::find(cells.begin(), cells.end(), component->getMapCellVec().front()) - cells.begin();
        // Drops in these tests use the same 0.3, 0.3 offset within the target cell, so such a drag
        // shifts a control by whole cells.
        return cellPoint(layer, static_cast<int>(first), 0.3f, 0.3f);
    }
    static std::vector<MapCell*> cellsOf(const std::vector<MapCell*>& all,
                                         std::initializer_list<int> indexes) {
        std::vector<MapCell*> out;
        for (int i : indexes) out.push_back(all[static_cast<std::size_t>(i)]);
        return out;
    }
};

TEST_F(PlacementTest, ANewControlReplacesWhatItCoversAndAMisfitIsDiscarded) {
    CustomJoystickLayer* layer = editing(kThreePads);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getComponentVec().size(), 3u);
    // A vertical slider dropped on the left grid's right column covers both pads.
    gf::CustomComponentBase* vertical = layer->getListComponentVec()[4];
    // Half a cell across and one full cell down from the corner of cell 1 is the middle of the
    // two-cell column 1 and 3, where a tall control belongs.
    drag(worldOf(vertical), cellPoint(layer, 1, 0.5f, 1.0f));
    // The new slider takes cell 1 from one pad and cell 3 from the other, and both pads go: 3 - 2
    // + 1 = 2. Their other cells, 0 and 2, have to be free again.
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    gf::CustomComponentBase* slider = layer->getComponentVec().back();
    EXPECT_EQ(slider->getType(), gf::VerRudder);
    const auto& cells = layer->getAllMapCellVec();
    EXPECT_EQ(slider->getMapCellVec(), cellsOf(cells, {1, 3}));
    EXPECT_FALSE(cells[0]->getIsUsed());
    EXPECT_FALSE(cells[2]->getIsUsed());
    // A four-direction pad whose top-left cell would be a right column has no room: discarded.
    drag(worldOf(layer->getListComponentVec()[2]), cellPoint(layer, 5, 1.3f, 1.2f));
    EXPECT_EQ(layer->getComponentVec().size(), 2u);
    // The list of cells marked as the landing place has to be empty too, or the discarded control
    // would leave its preview behind.
    EXPECT_TRUE(layer->getPlaceMapCellVec().empty());
}

TEST_F(PlacementTest, AMovedControlSwapsOnlyWithOneOfItsSizeAndOtherwiseReturns) {
    CustomJoystickLayer* layer = editing(kThreePads);
    ASSERT_NE(layer, nullptr);
    gf::CustomComponentBase* upper = layer->getComponentVec()[0];
    gf::CustomComponentBase* lower = layer->getComponentVec()[1];
    gf::CustomComponentBase* tall = layer->getComponentVec()[2];
    const auto& cells = layer->getAllMapCellVec();
    // Onto the other left/right pad's first cell: they change places.
    drag(grip(layer, upper), cellPoint(layer, 2, 0.3f, 0.3f));
    EXPECT_EQ(upper->getMapCellVec(), cellsOf(cells, {2, 3}));
    EXPECT_EQ(lower->getMapCellVec(), cellsOf(cells, {0, 1}));
    EXPECT_EQ(lower->getPosition(), cells[0]->getPosition());
    EXPECT_FLOAT_EQ(upper->getScaleX(), 1.0f);
    // Onto the up/down pad (another size): back to its own cells.
    drag(grip(layer, upper), cellPoint(layer, 4, 0.3f, 0.3f));
    EXPECT_EQ(upper->getMapCellVec(), cellsOf(cells, {2, 3}));
    EXPECT_EQ(upper->getPosition(), cells[2]->getPosition());
    EXPECT_EQ(tall->getMapCellVec(), cellsOf(cells, {4, 6}));
    // Into free cells: it moves.
    drag(grip(layer, tall), cellPoint(layer, 5, 0.3f, 0.3f));
    EXPECT_EQ(tall->getMapCellVec(), cellsOf(cells, {5, 7}));
    EXPECT_FALSE(cells[4]->getIsUsed());
    EXPECT_TRUE(cells[7]->getIsUsed());
}

TEST_F(PlacementTest, OnlyADropWellInsideTheBinDeletes) {
    CustomJoystickLayer* layer = editing(kThreePads);
    ASSERT_NE(layer, nullptr);
    engine::Node* bin = layer->getDeleteIcon();
    const engine::Rect box = bin->getBoundingBox();
    // Measures in bin widths from the bin's centre. A zone 4 widths across reaches 2 to each side
    // and one of 2.5 widths reaches 1.25, so 1.0 lies in both, 1.5 only in the outer one, and 0.5
    // well inside both.
    auto binPoint = [&](float widths) {
        return bin->getParent()->convertToWorldSpace(
            engine::Vec2(box.getMidX() + widths * box.size.width, box.getMidY()));
    };
    gf::CustomComponentBase* tall = layer->getComponentVec()[2];
    // 1.5 widths from the centre: inside the 4x feedback zone, outside the 2.5x drop zone.
    testsupport::touchBegan(grip(layer, tall));
    // The finger first enters the drop zone and then backs out of it, which shows that the point
    // of release decides and not the path.
    testsupport::touchMoved(binPoint(1.0f));
    testsupport::touchMoved(binPoint(1.5f));
    // The control already shows its delete state here, although letting go at this point keeps it.
    EXPECT_EQ(tall->getComponentState(), gf::ToDelete);
    EXPECT_EQ(bin->getOpacity(), CustomJoystickEditor::kDeleteFaded);
    testsupport::touchEnded(binPoint(1.5f));
    ASSERT_EQ(layer->getComponentVec().size(), 3u);
    EXPECT_EQ(tall->getComponentState(), gf::Normal);
    EXPECT_EQ(bin->getOpacity(), 255);
    drag(grip(layer, tall), binPoint(0.5f));
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    // Cell 4 was the control's first cell; deleting has to release it as well as remove the
    // control.
    EXPECT_FALSE(layer->getAllMapCellVec()[4]->getIsUsed());
}

// A layout that cannot be written (a folder stands where the file goes) is reported, and the
// screen stays in edit mode with what was placed; once the file can be written, Complete saves.
TEST_F(PlacementTest, ALayoutThatCannotBeWrittenIsReportedAndTheScreenStaysInEditMode) {
    CustomJoystickLayer* layer = editing(kThreePads);
    ASSERT_NE(layer, nullptr);
    // The new slider replaces both left pads, so the screen holds something that the file does not
    // have yet.
    drag(worldOf(layer->getListComponentVec()[4]), cellPoint(layer, 1, 0.5f, 1.0f));
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->removeFile(file()));
    // A folder under the file's own name makes the write fail, and the file put inside it keeps
    // the folder from being an empty one that could simply be replaced.
    ASSERT_TRUE(files->createDirectory(file()));
    ASSERT_TRUE(files->writeStringToFile("x", file() + "/keep"));

    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    step(2);
    engine::Scene* scene = director()->getRunningScene();
    PopMenu* dialog = childOfKind<PopMenu>(scene);
    ASSERT_NE(dialog, nullptr) << "the failed save was not reported";
    auto* message = findTagged<engine::ui::Text>(dialog, PopMenu::kMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "The joystick layout could not be saved; the saved layout is unchanged");
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::EditMode);
    // The visible button has to agree with the state: while editing goes on, Complete shows and
    // Edit does not.
    EXPECT_TRUE(layer->getCompleteButton()->isVisible());
    EXPECT_FALSE(layer->getEditButton()->isVisible());
    ASSERT_TRUE(confirm(dialog));
    EXPECT_EQ(childOfKind<PopMenu>(scene), nullptr);
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::EditMode);
    // Closing the message must not reload the layout, which would bring back the three pads.
    EXPECT_EQ(layer->getComponentVec().size(), 2u);

    ASSERT_TRUE(files->removeDirectory(file() + "/"));
    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    step(2);
    EXPECT_EQ(childOfKind<PopMenu>(scene), nullptr);
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::PlayMode);
    // The three pads contain no kind 4, so finding it shows that the edited layout was written and
    // not the one read at the start.
    EXPECT_NE(readLayout().find("\"componentType\":4"), std::string::npos) << readLayout();
}

TEST_F(CustomScreenTest, ACarLayoutWithEveryDirectionGroupedIsWrittenBackAsItWasRead) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* pad = static_cast<gf::ComponentPad*>(
        gf::CustomComponentBase::createCustomComponentByType(gf::WirelessCarHorDir));
    ASSERT_NE(pad, nullptr);
    // Turns a control's saved members into text. The members are made with the document's
    // allocator, so the document has to stay alive until the writer is done.
    auto text = [](const gf::CustomComponentBase* component) {
        rapidjson::Document entry(rapidjson::kObjectType);
        component->dataToJson(entry, entry.GetAllocator());
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        entry.Accept(writer);
        return std::string(buffer.GetString());
    };
    // A two-button pad has groups for its own directions only: the others are written 0.
    const std::string fresh = text(pad);
    // A new pad writes group 1 for a direction it has and 0 for one it lacks, and its motors start
    // with speed 100 and meshID 999.
    EXPECT_NE(fresh.find("\"group_0\":1"), std::string::npos);
    EXPECT_NE(fresh.find("\"group_2\":0"), std::string::npos);
    EXPECT_NE(
        fresh.find(
            "{\"ID\":6,\"turnType\":2,\"dirType\":0,\"turnSpeed\":100,\"motorName\":\"\",\"meshID\":999}"),
        std::string::npos);
    // The four directions get groups 2, 3, 4 and 5, including the two for which this pad has no
    // button. After this the Top direction has a motor 4 to look up, which the next statement
    // relies on.
    for (int dir = gf::Left; dir <= gf::Bottom; ++dir)
        pad->setGroupIndex(static_cast<gf::ComponentType>(dir), dir + 2);
    pad->getElectricMachineDataByGroupIndex(gf::Top, 4)->meshID = 12;
    const std::string written = text(pad);
    rapidjson::Document entry;
    // Dropping the first character removes the opening brace, so that the kind can be put in front
    // of the members already written.
    entry.Parse(("{\"componentType\":6," + written.substr(1)).c_str());
    ASSERT_FALSE(entry.HasParseError());
    auto* copy = static_cast<gf::ComponentPad*>(
        gf::CustomComponentBase::createCustomComponentByType(gf::WirelessCarHorDir));
    copy->readJsonData(entry);
    // Comparing texts covers the members of each motor at once, among them the meshID of 12 set
    // above.
    EXPECT_EQ(text(copy), written);
    EXPECT_EQ(copy->getGroupIndex(gf::Bottom), 5);
}

TEST_F(CustomScreenTest, AControlThatGoesWhileHeldLeavesNothingBehindForTheNextSend) {
    BlueService::getInstance()->setIsShakeHands(true);
    engine::RefPtr<gf::CustomComponentBase> pad(
        gf::CustomComponentBase::createCustomComponentByType(gf::HorDir));
    ASSERT_NE(pad.get(), nullptr);
    engine::RefPtr<gf::CustomComponentBase> slider(
        gf::CustomComponentBase::createCustomComponentByType(gf::VerRudder));
    // The Left list of a new pad concerns a single motor, so one entry is expected.
    gf::CustomComponentBase::allTouchElectricVecAddData(pad->electricList(gf::Left));
    gf::CustomComponentBase::setCurRudderData(slider->getRudderData());
    ASSERT_EQ(gf::CustomComponentBase::mAllTouchElectricVec.size(), 1u);
    // Letting go of the pointers does not free the controls yet: the factory's objects are also
    // held by the autorelease pool, which is emptied at the end of a frame.
    pad.reset();
    slider.reset();
    step(1);  // the autorelease pool lets them go
    // The held list and the current servo are static and outlive the controls, so a control that
    // goes away has to take its own bindings out of them.
    EXPECT_TRUE(gf::CustomComponentBase::mAllTouchElectricVec.empty());
    EXPECT_EQ(gf::CustomComponentBase::sCurRudderData, nullptr);
    gf::CustomComponentBase::sendBaoWen();  // reads no freed binding
}

TEST_F(CustomScreenTest, WhileAControlIsHeldTheScreensButtonsWait) {
    // With the link up, pressing a control drives it instead of asking for the link.
    BlueService::getInstance()->setIsShakeHands(true);
    const std::string saved =
        "{\"componentArry\":[{\"componentType\":1,\"mapIndex\":1,\"mapcells\":[{\"x\":0,"
        "\"y\":0},{\"x\":0,\"y\":1}],\"data\":{\"0\":" +
        kBindings + ",\"1\":" + kBindings + "}}]}";
    writeLayout(saved);
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    auto* pad = static_cast<gf::ComponentPad*>(layer->getComponentVec()[0]);
    const engine::Vec2 left = worldOf(pad->getRootNode()->getChildByName("Button_left"));
    // The touch is left open on purpose: the checks that follow need the button to be held.
    testsupport::touchBegan(left);
    step(1);
    EXPECT_EQ(pad->getCurTouchBtn(), pad->getRootNode()->getChildByName("Button_left"));
    // Edit or Return during a drive would leave or change the screen with a motor still running,
    // so both stay disabled until the finger lifts.
    EXPECT_FALSE(layer->getEditButton()->isTouchEnabled());
    EXPECT_FALSE(layer->getReturnButton()->isTouchEnabled());
    testsupport::touchEnded(left);
    step(1);
    EXPECT_TRUE(layer->getEditButton()->isTouchEnabled());
    EXPECT_TRUE(layer->getReturnButton()->isTouchEnabled());
    EXPECT_FALSE(layer->getHelpButton()->isVisible());
    // Return leaves for the chooser without saving what was edited.
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    // Return is pressed in edit mode, without Complete, so the file has to keep the text it was
    // given.
    ASSERT_TRUE(testsupport::tapNode(layer->getReturnButton()));
    step(2);
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
    EXPECT_EQ(readLayout(), saved);
}

TEST_F(CustomScreenTest, AFirstReadingOfThePictureGuideMustReachTheLastPage) {
    // Undoes what SetUp stored, before the guide is created, so that this counts as a first
    // reading.
    engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, false);
    CustomJoystickGuideLayer* guide = CustomJoystickGuideLayer::create();
    ASSERT_NE(guide, nullptr);
    engine::Node* close = guide->getRoot()->getChildByName("Button_close");
    // Pages 1 to 4 have no way out but forward; the close button may appear on the fifth.
    for (int page = 1; page <= 4; ++page) {
        EXPECT_EQ(guide->getPage(), page);
        EXPECT_FALSE(close->isVisible()) << page;
        guide->nextPage();
    }
    EXPECT_EQ(guide->getPage(), 5);
    EXPECT_TRUE(close->isVisible());
    EXPECT_FALSE(guide->getRoot()->getChildByName("Button_next")->isVisible());
    // On the last page a further step forward is ignored, so the page number stays at 5.
    guide->nextPage();
    EXPECT_EQ(guide->getPage(), 5);
    guide->frontPage();
    // Once shown, the close button stays when the reader goes back a page, and the guide is stored
    // as read.
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(CustomJoystickLayer::kGuideKey, false));
}

// In edit mode, the back key goes to the topmost pop-up: the turning-direction picker closes
// and leaves the binding as it was, the servo picker answers as its OK, each settings pop-up
// closes as its back button does, and the picture guide closes as its close button does, only
// once that button shows. The screen stays in edit mode throughout.
TEST_F(CustomScreenTest, TheBackKeyClosesTheTopmostPopUpAsItsButtonDoesAndTheScreenStays) {
    BlueService::getInstance()->setIsShakeHands(true);
    writeLayout(kTwoControls);
    CustomJoystickLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    step(2);
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    engine::Scene* scene = director()->getRunningScene();
    // Two frames pass after the key, so the checks see the scene once the pop-up has gone.
    auto back = [this] {
        testsupport::sendBackKey();
        step(2);
    };
    auto* pad = static_cast<gf::ComponentPad*>(layer->getComponentVec()[0]);
    ASSERT_TRUE(testsupport::tapNode(pad->getRootNode()->getChildByName("Button_edit")));
    auto* settings = childOfKind<ComponentSetLayer>(scene);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(testsupport::tapNode(settings->getMotorPanels()[3]->getChildByName("Image_type")));
    ASSERT_NE(childOfKind<ComponentImputValueLayer>(scene), nullptr);
    // The value is noted before the key is sent, to show that closing this picker chooses nothing.
    const int turning = pad->getElectricMachineData(gf::Left, 3)->dirType;
    back();
    EXPECT_EQ(childOfKind<ComponentImputValueLayer>(scene), nullptr);
    // Comparing with the same pointer shows that one press closed the picker alone, leaving the
    // settings below it open.
    EXPECT_EQ(childOfKind<ComponentSetLayer>(scene), settings);
    EXPECT_EQ(pad->getElectricMachineData(gf::Left, 3)->dirType, turning);
    back();
    EXPECT_EQ(childOfKind<ComponentSetLayer>(scene), nullptr);

    gf::CustomComponentBase* slider = layer->getComponentVec()[1];
    ASSERT_TRUE(testsupport::tapNode(slider->getRootNode()->getChildByName("Button_edit")));
    settings = childOfKind<ComponentSetLayer>(scene);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(testsupport::tapNode(
        settings->getRootNode()->getChildByName("Panel_text")->getChildByName("Image_rudder")));
    ASSERT_NE(childOfKind<ComponentImputValueLayer>(scene), nullptr);
    back();
    EXPECT_EQ(childOfKind<ComponentImputValueLayer>(scene), nullptr);
    EXPECT_EQ(childOfKind<ComponentSetLayer>(scene), settings);
    back();
    EXPECT_EQ(childOfKind<ComponentSetLayer>(scene), nullptr);

    // SetUp marked the guide as read; a first reading is wanted here, where the back key has no
    // effect before the last page.
    engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, false);
    layer->showGuideLayer();
    // The guide is a child of the joystick layer, whereas the settings and pickers are looked up
    // in the scene.
    auto* guide = childOfKind<CustomJoystickGuideLayer>(layer);
    ASSERT_NE(guide, nullptr);
    back();
    EXPECT_EQ(childOfKind<CustomJoystickGuideLayer>(layer), guide)
        << "a first reading goes through the pages";
    // Four presses lead from page 1 to page 5.
    for (int page = 1; page < 5; ++page)
        ASSERT_TRUE(testsupport::tapNode(guide->getRoot()->getChildByName("Button_next")));
    ASSERT_EQ(guide->getPage(), 5);
    back();
    EXPECT_EQ(childOfKind<CustomJoystickGuideLayer>(layer), nullptr);

    // None of the key presses may have reached the screen below: the state, the scene object and
    // the edit mode are the same as before.
    EXPECT_EQ(manager()->getGameState(), StateCustomJoystickLayer);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(layer->getState(), CustomJoystickEditor::EditMode);
}

// The sector of a four-direction pad: exactly 180 degrees falls to Right; other boundaries
// belong to the sector that starts there.
// The phone's frame and notch, set before the screen opens, as at the app's start.
class NotchedScreenTest : public CustomScreenTest {
protected:
    void SetUp() override {
        CustomScreenTest::SetUp();
        java_ = &javapart::installStandIns();
    }
    void TearDown() override {
        AdaptUIManager::deleteAdaptUIManager();
        CustomScreenTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    // Call this before opening the screen. The adapter is deleted last, so that the next one is
    // made with the new frame and notch. With the height fixed at 540, a frame 2160 by 1080 shows
    // 2160 / 2 = 1080 units across, and one of 1920 shows 960.
    void usePhone(float width, bool notch) {
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(width, 1080.0f);
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
        java_->haveNotch().setHasNotch(notch);
        AdaptUIManager::deleteAdaptUIManager();
    }
    javapart::StandIns* java_ = nullptr;
};

// A slider's settings, opened by its edit button, put the slider picture and the lines beside
// it in from the left edge by the notch.
TEST_F(NotchedScreenTest, ASlidersSettingsKeepTheirLeftEdgeClearOfTheNotch) {
    // The inset is the shift expected from the notch, in design units and not in frame pixels.
    struct Phone {
        const char* name;
        float width;
        bool notch;
        float inset;
    };
    for (const Phone& phone : {Phone{"design screen", 1920.0f, false, 0.0f},
                               Phone{"wide phone with a notch", 2160.0f, true, 64.0f}}) {
        SCOPED_TRACE(phone.name);
        usePhone(phone.width, phone.notch);
        writeLayout(kTwoControls);
        CustomJoystickLayer* layer = openScreen();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
        step(2);
        ASSERT_EQ(layer->getComponentVec().size(), 2u);
        gf::CustomComponentBase* slider = layer->getComponentVec()[1];
        ASSERT_EQ(slider->getType(), gf::VerRudder);
        ASSERT_TRUE(testsupport::tapNode(slider->getRootNode()->getChildByName("Button_edit")));
        auto* settings = childOfKind<ComponentSetLayer>(director()->getRunningScene());
        ASSERT_NE(settings, nullptr);
        // Distances are measured from the visible left edge rather than from zero, since the two
        // need not coincide.
        const float left = director()->getVisibleOrigin().x;
        const std::pair<const char*, float> centres[] = {{"slider", 55.0f},
                                                         {"new_line_4_0", 110.0f},
                                                         {"new_line_4_1", 110.0f},
                                                         {"new_line_4_0_0", 110.0f}};
        // Distances from the edge without a notch. With the inset of 64 the slider's middle is
        // expected at 119 and the lines at 174.
        for (const auto& [name, distance] : centres) {
            engine::Node* node = settings->getRootNode()->getChildByName(name);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_NEAR(engine::TouchTarget::worldRect(node).getMidX() - left, phone.inset + distance, 0.5f)
                << name;
        }
        // Closing the pop-up leaves the scene without one before the next phone is set up.
        ASSERT_TRUE(testsupport::tapNode(settings->getRootNode()->getChildByName("Button_back")));
        EXPECT_EQ(childOfKind<ComponentSetLayer>(director()->getRunningScene()), nullptr);
    }
}

// Angles are taken around the pad's middle at 150, 150. The sector alone is not enough: the point
// also has to lie on that sector's button, otherwise the answer is null.
TEST_F(CustomScreenTest, TheFourDirectionPadPicksTheButtonOfTheSector) {
    auto* pad =
        static_cast<gf::ComponentPad*>(gf::CustomComponentBase::createCustomComponentByType(gf::FourDir));
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(150, 235))->getTag(), gf::Top);
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(150, 65))->getTag(), gf::Bottom);
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(65, 150)),
              nullptr);  // 180: Right, whose button is not there
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(235, 150))->getTag(), gf::Right);
    // Ten units below the 180 degree line is already inside the Left sector, so the button under
    // the finger is found.
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(65, 140))->getTag(), gf::Left);
    // Right at the sector line between Top and Right, on no button.
    EXPECT_EQ(pad->getTouchDirButton(engine::Vec2(260, 260)), nullptr);
    // The ball follows the finger only up to a limit: for a touch at height 299 it stops at 280 -
    // 32 = 248. Without a button it goes back to the middle.
    pad->resetBallPos(pad->getTouchDirButton(engine::Vec2(150, 235)), engine::Vec2(150, 299));
    EXPECT_EQ(pad->getBall()->getPosition(), engine::Vec2(150, 280 - 32));
    pad->resetBallPos(nullptr, engine::Vec2());
    EXPECT_EQ(pad->getBall()->getPosition(), engine::Vec2(150, 150));
}

}  // namespace
