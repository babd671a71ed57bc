// The component settings pop-ups and the value picker: what they show on opening, how a
// typed number is bounded, and how a choice is written into the edited binding.
#include <gtest/gtest.h>

#include <string>

#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "control/ComponentImputValueLayer.h"
#include "control/ComponentSetLayer.h"
#include "control/CustomComponentKinds.h"
#include "control/WirelessCarComponentSetLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/sensors/SensorTool.h"
#include "screens/ScreensTestKit.h"

namespace {

// Each test starts in kit-robot mode with the shared component data reset. The car tests switch
// the mode themselves before they make their first car component, so a test that needs another
// mode must do the same.
class SettingsTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
        gf::CustomComponentBase::resetData();
    }
    void TearDown() override {
        // The component data and the sensor list are reached through statics and a singleton, so
        // they outlive a test. Both are emptied here so that one test's servos can't become
        // another test's first connected servo.
        gf::CustomComponentBase::resetData();
        SensorTool::getInstance()->getSensorList().clear();
        ScreensTest::TearDown();
    }
    // Creates a component and hangs it in the running scene. A failed creation is recorded and
    // null is returned, because gtest's ASSERT macros can't be used in a function that returns a
    // value.
    gf::CustomComponentBase* make(gf::CustomCompType type) {
        gf::CustomComponentBase* component = gf::CustomComponentBase::createCustomComponentByType(type);
        EXPECT_NE(component, nullptr);
        if (component) director()->getRunningScene()->addChild(component);
        return component;
    }
    // Opens a settings pop-up of class T on a component. Order 10 places it above the component,
    // which make() adds without an order. Like make(), it records a failure and returns null if
    // creation fails.
    template <typename T>
    T* openOn(gf::CustomComponentBase* component) {
        T* popup = T::create(component);
        EXPECT_NE(popup, nullptr);
        if (popup) director()->getRunningScene()->addChild(popup, 10);
        return popup;
    }
    // Expected labels go through the same string lookup by key, so the tests don't depend on the
    // wording of a language.
    static std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
    static engine::ui::CheckBox* box(engine::Node* parent, const char* name) {
        return parent->getChildByName<engine::ui::CheckBox*>(name);
    }
    static std::string shown(engine::Node* parent, const char* name) {
        auto* label = parent->getChildByName<engine::ui::Text*>(name);
        return label ? label->getString() : "<none>";
    }
    // Returns the first direct child of the running scene that is a T, in child order, or null if
    // there is none. Nested nodes are not searched, and with two pop-ups of one class the earlier
    // child is the one returned.
    template <typename T>
    T* topmost() const {
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // Builds a list entry that differs only in register id, number and name. The number is what a
    // binding later holds as rudder_id, and the register id is what it holds as rudder_registeNum.
    static Sensor servo(const char* reg, int number, const char* name) {
        Sensor sensor;
        sensor.typeText = "0x8b";
        sensor.registerId = reg;
        sensor.number = number;
        sensor.name = name;
        return sensor;
    }
};

// A pad opens on left if it has sides, otherwise on up: the vertical pad hides its left box and so
// starts on gf::Top.
TEST_F(SettingsTest, APadPopUpOpensOnItsFirstDirectionWithTheBoxesOfItsKind) {
    struct Case {
        gf::CustomCompType type;
        int direction;
        bool sidesShown, upDownShown;
    };
    for (const Case& c : {Case{gf::FourDir, gf::Left, true, true}, Case{gf::HorDir, gf::Left, true, false},
                          Case{gf::VerDir, gf::Top, false, true}}) {
        ComponentSetLayer* popup = openOn<ComponentSetLayer>(make(c.type));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getSelectDir(), c.direction);
        engine::Node* dirs = popup->getDirNode();
        EXPECT_EQ(box(dirs, "CheckBox_left")->isVisible(), c.sidesShown);
        EXPECT_EQ(box(dirs, "CheckBox_up")->isVisible(), c.upDownShown);
        const char* selected = c.direction == gf::Top ? "CheckBox_up" : "CheckBox_left";
        EXPECT_TRUE(box(dirs, selected)->isSelected());
        // The box of the current direction takes no touch, so a second tap can't clear it and
        // leave the pad without a chosen direction.
        EXPECT_FALSE(box(dirs, selected)->isTouchEnabled());
        // This has to be an ASSERT, since the next checks index into the panels.
        ASSERT_EQ(popup->getMotorPanels().size(), 4u);
        EXPECT_EQ(shown(popup->getMotorPanels()[2], "Text_dianji"), text("CustomJoystick_mortor2"));
        EXPECT_EQ(shown(popup->getMotorPanels()[0], "Text_type"), text("Forward1"));
        // The pop-up is removed before the next kind is opened, so pop-ups don't pile up in the
        // scene over the loop.
        popup->removeFromParent();
    }
}

TEST_F(SettingsTest, ChoosingADirectionRedrawsThePanelsWithItsBindings) {
    auto* pad = static_cast<gf::ComponentPad*>(make(gf::FourDir));
    // Only motor 1 of the right direction gets the unusual speed 42. Seeing 42 in panel 1 after
    // the tap proves that the panels were redrawn from the right direction's bindings, while panel
    // 0 still shows the untouched 127.
    pad->getElectricMachineData(gf::Right, 1)->turnSpeed = 42;
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(pad);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testsupport::tapNode(box(popup->getDirNode(), "CheckBox_right")));
    EXPECT_EQ(popup->getSelectDir(), gf::Right);
    EXPECT_FALSE(box(popup->getDirNode(), "CheckBox_right")->isTouchEnabled());
    EXPECT_EQ(shown(popup->getMotorPanels()[1], "Text_sudu"), "42");
    EXPECT_EQ(shown(popup->getMotorPanels()[0], "Text_sudu"), "127");
}

// One typed entry and its expected result. Field 4 is the servo speed, 6 the minimum and 7 the
// maximum. otherAfter is compared only for 6 and 7, so its value in the field 4 rows has no
// effect.
struct TypedCase {
    int field;
    const char* typed;
    int min, max;       // the range before
    int expectedField;  // the edited field after
    int otherAfter;     // the other limit after
};

TEST_F(SettingsTest, TypedNumbersAreReadLikeAtoiAndBoundedPerField) {
    auto* slider = make(gf::HorRudder);
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(slider);
    ASSERT_NE(popup, nullptr);
    RudderData* servo = slider->getRudderData();
    // Speed is held to 0..256, so "999" gives 256 and "-20" gives 0. A limit is held by the other
    // limit: minimum "150" against maximum 100 becomes 100, and maximum "-170" against minimum
    // -100 becomes -100. Minimum "-160" crosses nothing and is kept. Parsing skips leading spaces
    // and stops at the first character that doesn't fit: "  40x" is 40, "12.5" is 12, and "-" is
    // 0.
    const TypedCase cases[] = {
        {6, "150", -100, 100, 100, 100},   {7, "-170", -100, 100, -100, -100}, {4, "999", -100, 100, 256, 0},
        {4, "-20", -100, 100, 0, 0},       {4, "12.5", -100, 100, 12, 0},      {4, "-", -100, 100, 0, 0},
        {7, "  40x", -100, 100, 40, -100}, {6, "-160", -100, 100, -160, 100},
    };
    for (const TypedCase& c : cases) {
        // All cases edit the same binding, so the range is put back each time. Otherwise the first
        // case would leave the minimum at 100 and shift the bounds of those after it.
        servo->rudder_auto_minspeed = c.min;
        servo->rudder_auto_manspeed = c.max;
        // An edit is handed over in steps: editField names the target, value holds the raw text,
        // setUserObject passes the binding to the pop-up, and refreshShowLayer parses, bounds and
        // stores it. The binding must be filled in before the refresh.
        servo->editField = c.field;
        servo->value = c.typed;
        popup->setUserObject(servo);
        popup->refreshShowLayer();
        const int edited = c.field == 4   ? servo->rudder_speed
                           : c.field == 6 ? servo->rudder_auto_minspeed
                                          : servo->rudder_auto_manspeed;
        EXPECT_EQ(edited, c.expectedField) << c.typed;
        if (c.field == 6) {
            EXPECT_EQ(servo->rudder_auto_manspeed, c.otherAfter) << c.typed;
        }
        if (c.field == 7) {
            EXPECT_EQ(servo->rudder_auto_minspeed, c.otherAfter) << c.typed;
        }
    }
    EXPECT_EQ(shown(popup->getRootNode()->getChildByName("Panel_text")->getChildByName("Image_speed"),
                    "Text_speed"),
              std::to_string(servo->rudder_speed));
}

// The upper bound depends on the kind of pop-up: 127 for the kit robot, 100 for the wireless car,
// with 0 as the lower bound in both. So "300" is stored as 127, and "150" on the car as 100.
TEST_F(SettingsTest, MotorSpeedsAreBoundedToTheModesRange) {
    auto* pad = static_cast<gf::ComponentPad*>(make(gf::HorDir));
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(pad);
    ElectricMachineData* data = pad->getElectricMachineData(gf::Left, 0);
    for (const auto& [typed, stored] : {std::make_pair("300", 127), {"-5", 0}, {"64", 64}}) {
        data->editField = 2;
        data->value = typed;
        popup->setUserObject(data);
        popup->refreshShowLayer();
        EXPECT_EQ(data->turnSpeed, stored) << typed;
    }
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* carPad = static_cast<gf::ComponentPad*>(make(gf::WirelessCarHorDir));
    WirelessCarComponentSetLayer* carPopup = openOn<WirelessCarComponentSetLayer>(carPad);
    ASSERT_NE(carPopup, nullptr);
    ElectricMachineData* carData = carPad->getElectricMachineDataByGroupIndex(gf::Left, 1);
    for (const auto& [typed, stored] : {std::make_pair("150", 100), {"-3", 0}}) {
        carData->editField = 2;
        carData->value = typed;
        carPopup->setUserObject(carData);
        carPopup->refreshShowLayer();
        EXPECT_EQ(carData->turnSpeed, stored) << typed;
    }
}

TEST_F(SettingsTest, AServoPopUpTakesTheBoundServoOrTheFirstConnectedOne) {
    auto& sensors = SensorTool::getInstance()->getSensorList();
    // The binding below names register "a", which neither servo has, so opening the pop-up must
    // rebind it to the first entry, "b" with number 11.
    sensors = {servo("b", 11, "Servo B"), servo("c", 12, "Servo C")};
    gf::CustomComponentBase::refreshDuojiVec();
    auto* slider = make(gf::VerRudder);
    slider->getRudderData()->rudder_registeNum = "a";
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(slider);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(slider->getRudderData()->rudder_id, 11);
    EXPECT_EQ(slider->getRudderData()->rudder_registeNum, "b");
    EXPECT_EQ(shown(popup->getRootNode()->getChildByName("Panel_text")->getChildByName("Image_rudder"),
                    "Text_rudder"),
              "Servo B");
    popup->removeFromParent();

    // With nothing connected there is no servo to fall back on: the id becomes -1, but the
    // register id stays as it was.
    sensors.clear();
    gf::CustomComponentBase::refreshDuojiVec();
    // The first opening overwrote the register id with "b", so it is set back to "a" before the
    // second one.
    slider->getRudderData()->rudder_registeNum = "a";
    popup = openOn<ComponentSetLayer>(slider);
    EXPECT_EQ(slider->getRudderData()->rudder_id, -1);
    EXPECT_EQ(slider->getRudderData()->rudder_registeNum, "a");
    EXPECT_EQ(shown(popup->getRootNode()->getChildByName("Panel_text")->getChildByName("Image_rudder"),
                    "Text_rudder"),
              text("CustomJoystick_no_steering"));
}

TEST_F(SettingsTest, TheTurningDirectionPickerChoosesAndClosesOnOneTouch) {
    auto* pad = static_cast<gf::ComponentPad*>(make(gf::FourDir));
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(pad);
    ASSERT_NE(popup, nullptr);
    // The tap makes the pop-up open the picker as a child of the scene, where topmost() finds it.
    ASSERT_TRUE(testsupport::tapNode(popup->getMotorPanels()[3]->getChildByName("Image_type")));
    auto* picker = topmost<ComponentImputValueLayer>();
    ASSERT_NE(picker, nullptr);
    engine::Node* panel = picker->getRoot()->getChildByName("img_imputEMBg");
    EXPECT_TRUE(box(panel, "CheckBox_dir_adjctive")->isSelected());
    ASSERT_TRUE(testsupport::tapNode(box(panel, "CheckBox_dir_wise")));
    // The choice lands in motor 3 of the left direction, the one the pop-up opened on. Panel 2 is
    // checked below to show that its neighbour kept its own direction.
    EXPECT_EQ(pad->getElectricMachineData(gf::Left, 3)->dirType, 1);
    EXPECT_EQ(topmost<ComponentImputValueLayer>(), nullptr);
    EXPECT_EQ(shown(popup->getMotorPanels()[3], "Text_type"), text("Reverse1"));
    EXPECT_EQ(shown(popup->getMotorPanels()[2], "Text_type"), text("Forward1"));
}

TEST_F(SettingsTest, TheServoPickerMarksAndCopiesTheChosenServoWithoutClosing) {
    SensorTool::getInstance()->getSensorList() = {servo("1a", 3, "First"), servo("2b", 4, "Second")};
    gf::CustomComponentBase::refreshDuojiVec();
    auto* slider = make(gf::HorRudder);
    ComponentSetLayer* popup = openOn<ComponentSetLayer>(slider);
    // The picker is created directly here and receives only the pop-up, so the binding it is to
    // edit must already be set as the pop-up's user object.
    popup->setUserObject(slider->getRudderData());
    auto* picker = ComponentImputValueLayer::create(InputRudderSelect, popup);
    ASSERT_NE(picker, nullptr);
    director()->getRunningScene()->addChild(picker, 10);
    const auto& rows = picker->getList()->getItems();
    ASSERT_EQ(rows.size(), 2u);
    // The first row is marked because the pop-up, on opening, bound the slider to the first
    // connected servo.
    EXPECT_TRUE(rows[0]->getChildByName("Image_select")->isVisible());
    ASSERT_TRUE(testsupport::tapNode(rows[1]->getChildByName("Text_1")));
    EXPECT_EQ(slider->getRudderData()->rudder_registeNum, "2b");
    EXPECT_EQ(slider->getRudderData()->rudder_id, 4);
    EXPECT_EQ(slider->getRudderData()->rudderName, "Second");
    EXPECT_FALSE(rows[0]->getChildByName("Image_select")->isVisible());
    EXPECT_TRUE(rows[1]->getChildByName("Image_select")->isVisible());
    // Unlike the turning direction picker, this one stays open after a choice, so another servo
    // can still be tapped.
    EXPECT_EQ(topmost<ComponentImputValueLayer>(), picker);
}

TEST_F(SettingsTest, TheModulePickerWithNoModuleShowsItsTipAndMarksUndefined) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* slider = make(gf::WirelessCarHorRudder);
    WirelessCarComponentSetLayer* popup = openOn<WirelessCarComponentSetLayer>(slider);
    ASSERT_NE(popup, nullptr);
    popup->setUserObject(slider->getRudderData());
    auto* picker = ComponentImputValueLayer::create(InputRudderDevice, popup);
    ASSERT_NE(picker, nullptr);
    // The list is hidden but not empty: it still holds one row, labelled as undefined, with the
    // value 999, and that row carries the mark.
    EXPECT_FALSE(picker->getList()->isVisible());
    engine::Node* panel = picker->getRoot()->getChildByName("img_imputEMBg");
    EXPECT_TRUE(panel->getChildByName("Text_tip")->isVisible());
    EXPECT_EQ(shown(panel, "Text_tip"), text("CustomJoystick_no_steering"));
    EXPECT_EQ(picker->getRudderValues(), std::vector<int>{999});
    EXPECT_EQ(shown(picker->getList()->getItem(0), "Text_1"), text("Undefined"));
    EXPECT_TRUE(picker->getList()->getItem(0)->getChildByName("Image_select")->isVisible());
}

TEST_F(SettingsTest, ACarPadPopUpDimsTheRowsOfOtherGroupsAndRefusesTheirEdits) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* pad = static_cast<gf::ComponentPad*>(make(gf::WirelessCarVerDir));
    WirelessCarComponentSetLayer* popup = openOn<WirelessCarComponentSetLayer>(pad);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSelectDir(), gf::Top);
    ASSERT_EQ(popup->getMotorRows().size(), 6u);
    // Groups count from 1 and rows from 0, so group 3 lights row 2 and leaves row 0 dimmed. The
    // choice is also written into the pad for the direction being edited.
    popup->setSelectGroupIndex(3);
    popup->updateGroupLayout(3);
    EXPECT_EQ(pad->getGroupIndex(gf::Top), 3);
    EXPECT_EQ(popup->getMotorRows()[2]->getChildByName("Image_sudu")->getOpacity(), 255);
    EXPECT_EQ(popup->getMotorRows()[0]->getChildByName("Image_sudu")->getOpacity(),
              WirelessCarComponentSetLayer::kDimmed);
    engine::ui::CheckBox* group3 = box(popup->getGroupNode()->getChildByName("Panel_group_3"), "CheckBox");
    EXPECT_TRUE(group3->isSelected());
    EXPECT_FALSE(group3->isTouchEnabled());

    // A touch on a dimmed row's constant-speed box: the prompt, the box as it was, no change.
    engine::ui::CheckBox* constant = box(popup->getMotorRows()[0], "CheckBox_guding");
    ASSERT_TRUE(testsupport::tapNode(constant));
    EXPECT_FALSE(constant->isSelected());
    // Both the touched row's group and the selected group are checked, so a refused edit can't
    // slip into either binding.
    EXPECT_EQ(pad->getElectricMachineDataByGroupIndex(gf::Top, 1)->turnType, 2);
    EXPECT_EQ(pad->getElectricMachineDataByGroupIndex(gf::Top, 3)->turnType, 2);
    EXPECT_NE(topmost<PopMenu>(), nullptr);
}

TEST_F(SettingsTest, ACarServoRowNamesItsModuleOrSaysThereIsNone) {
    ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
    auto* slider = make(gf::WirelessCarVerRudder);
    // Set before the pop-up opens, because the row text is built from it: group 2 is row 1, whose
    // label ends in "3".
    slider->getRudderDataByroupIndex(2)->meshID = 3;
    WirelessCarComponentSetLayer* popup = openOn<WirelessCarComponentSetLayer>(slider);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->getServoRows().size(), 6u);
    EXPECT_EQ(shown(popup->getServoRows()[1]->getChildByName("Image_rudder"), "Text_rudder"),
              text("CustomJoystick_Steering") + "3");
    // A changed binding shows up only once its row is updated. updateComponentRudder takes the
    // group number, so 1 redraws row 0.
    slider->getRudderDataByroupIndex(1)->rudder_id = -1;
    popup->updateComponentRudder(1);
    EXPECT_EQ(shown(popup->getServoRows()[0]->getChildByName("Image_rudder"), "Text_rudder"),
              text("CustomJoystick_no_steering"));
    // Minimum and maximum are independent here.
    RudderData* servo = slider->getRudderData();
    // A maximum of 100 puts the typed 150 above it. ComponentSetLayer would store 100 for the same
    // entry, while this pop-up keeps 150 and leaves the maximum alone.
    servo->rudder_auto_manspeed = 100;
    servo->editField = 6;
    servo->value = "150";
    popup->setUserObject(servo);
    popup->refreshShowLayer();
    EXPECT_EQ(servo->rudder_auto_minspeed, 150);
    EXPECT_EQ(servo->rudder_auto_manspeed, 100);
}

}  // namespace
