// The wireless car's custom joystick by touches on the car's control screen, against
// simulated modules: controls placed and bound to groups, saved, and after the screen is
// built again the modules of those groups carry out what the controls send.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DrivingTestKit.h"
#include "app/root/AppDelegate.h"
#include "app/AdaptUIManager.h"
#include "app/PopMenu.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/CustomComponentKinds.h"
#include "control/MapCell.h"
#include "control/WirelessCarComponentSetLayer.h"
#include "control/WirelessCarCustomJoytickLayer.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/TouchTarget.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

// Works the custom joystick through finger events on the car's control screen. The usual path is
// addCar, linkCar, openJoystickEditor, a drag from the component list onto a grid, then the
// Complete button; the layout file then carries the result to the next screen that is built.
class CarJoystickTest : public drivingtest::DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        ConfigDataManager::getInstance()->setCarMode(CarModeWirelessCar);
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        // 4 is the value the joystick's guide stores after its last step and 2 the one the control
        // screen's guide leaves behind, so neither overlay comes up and lies over the controls a
        // test touches. The guide tests set the first key back to 1.
        settings->setIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, 4);
        settings->setIntegerForKey("CONTROL_KEY_GUIDE", 2);
    }
    void TearDown() override {
        // The controls share touch state through static members such as sCurRudderData, which
        // outlive a screen. Without the reset one case's state could reach the next one.
        gf::CustomComponentBase::resetData();
        CultrureService::destroyInstance();  // a case may have loaded the texts
        DrivingTest::TearDown();
    }
    // A point inside the node given as fractions of its size, turned into screen coordinates
    // through the node's own transform. For a node of 100 by 40, 0.45 and 0.55 mean the local
    // point (45, 22); the defaults give the centre.
    static engine::Vec2 world(engine::Node* node, float fx = 0.5f, float fy = 0.5f) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
    }
    void tapDown(engine::Node* node) {
        engine::Vec2 at;
        // A node without a point a finger can reach fails here. The assertion leaves only this
        // helper, so the calling test carries on with the failure recorded.
        ASSERT_TRUE(testsupport::fingerPointOf(node, &at));
        testsupport::tapAt(at);
        frame();
    }
    // Opens the car's screen, switches to the joystick view and its edit mode by finger, as a
    // person does; null (with a failure) when the joystick view is missing or will not edit.
    WirelessCarCustomJoytickLayer* openJoystickEditor() {
        openScreen();
        // Gives the new screen a second of frames before the joystick layer is looked up and
        // touched.
        run(1.0);
        auto* joystick = dynamic_cast<WirelessCarCustomJoytickLayer*>(layer_->getJoystickLayer());
        EXPECT_NE(joystick, nullptr);
        if (!joystick) return nullptr;
        // The edit button belongs to the joystick view, so the view switch comes first.
        tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
        const bool edited = testsupport::tapNode(joystick->getEditButton());
        EXPECT_TRUE(edited);
        frame();
        return edited ? joystick : nullptr;
    }
    // One finger goes down at `from`, moves in ten equal steps and lifts at `to`. From x = 100 to
    // x = 300 the moves are at 120, 140 and so on; the tenth is already at 300, so the lift adds
    // no further travel.
    void drag(engine::Vec2 from, engine::Vec2 to) {
        testsupport::touchBegan(from);
        for (int i = 1; i <= 10; ++i)
            testsupport::touchMoved(from + (to - from) * (static_cast<float>(i) / 10.0f));
        testsupport::touchEnded(to);
        frame();
    }
    // Grids count from 1 and take four cells each in the flat cell list, so grid 2 starts at index
    // 4. The offset is in cell widths from that first cell's position, columns to the right and
    // rows downwards, hence the minus on y. The width serves for both axes, which takes the cells
    // as square.
    engine::Vec2 gridPoint(WirelessCarCustomJoytickLayer* joystick, int grid, float columns,
                           float rows) const {
        MapCell* first = joystick->getAllMapCellVec()[static_cast<std::size_t>((grid - 1) * 4)];
        const float c = RECT_SIZE.width;
        return joystick->convertToWorldSpace(first->getPosition() + engine::Vec2(columns * c, -rows * c));
    }
    // Looks at the direct children of the running scene, where the pop-up is added. The loop does
    // not stop at a hit, so with several pop-ups the last one added in child order is returned;
    // with none the result is null.
    WirelessCarComponentSetLayer* settingsPopup() const {
        WirelessCarComponentSetLayer* found = nullptr;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* popup = dynamic_cast<WirelessCarComponentSetLayer*>(child)) found = popup;
        return found;
    }
    // The tick box of a group, counted from 1. The panel has to exist, as the result of the first
    // lookup is used unchecked. The box's parent is the whole group panel, which the notch test
    // measures.
    engine::Node* groupBox(WirelessCarComponentSetLayer* popup, int group) const {
        return popup->getGroupNode()
            ->getChildByName("Panel_group_" + std::to_string(group))
            ->getChildByName("CheckBox");
    }
    // The messages sent to a destination since `from`, as hex.
    std::vector<std::string> messagesTo(int destination, std::size_t from) const {
        std::vector<std::string> out;
        const std::vector<std::string> calls = sent();
        // The log writes destinations as signed 16-bit numbers: 0xC002 is 49154, which becomes
        // -16382, so the prefix is "sendData -16382 ". The closing space keeps a longer number
        // that starts with the same digits from matching.
        const std::string prefix = "sendData " + std::to_string(static_cast<std::int16_t>(destination)) + " ";
        // `from` is a count of sent() taken earlier by the test, so older messages to the same
        // destination are left out. What remains after the prefix is the message's hex.
        for (std::size_t i = from; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) out.push_back(calls[i].substr(prefix.size()));
        return out;
    }
    template <typename T>
    static T* tagged(engine::Node* node, int tag) {
        // Depth first, below the node but not the node itself. Both type and tag must match, as a
        // tag alone may be shared by nodes of other types.
        for (engine::Node* child : node->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child); hit && child->getTag() == tag) return hit;
            if (T* deeper = tagged<T>(child, tag)) return deeper;
        }
        return nullptr;
    }
    // By touches: a pad whose left drives group 2 at 50 and a slider steering group 4 are
    // placed and saved, the screen is built again from the file and shows the joystick view.
    void placeBoundPadAndSliderAndBuildAgain(WirelessCarCustomJoytickLayer** built) {
        *built = nullptr;
        addCar();
        // Group n has the address 0xC000 + n. The simulated modules must listen to groups 2 and 4,
        // or the group messages would go out without showing up in actions().
        net().withModule(motorAddress_, [](sim::SimulatedModule& m) { m.subscribe(0xC002); });
        net().withModule(servoAddress_, [](sim::SimulatedModule& m) { m.subscribe(0xC004); });
        linkCar();
        WirelessCarCustomJoytickLayer* joystick = openJoystickEditor();
        // From here on a failed assertion returns with *built still null, which is why the callers
        // check the pointer before they use it.
        ASSERT_NE(joystick, nullptr);
        EXPECT_FALSE(layer_->getButton(WirelessCarControlLayer::kBack)->isVisible());
        // List entry 0 yields a pad and entry 3 a slider. The order of the two drags decides their
        // places in getComponentVec, and the static casts below rely on pad first, slider second.
        drag(world(joystick->getListComponentVec()[0], 0.45f, 0.55f), gridPoint(joystick, 2, 1.0f, 0.5f));
        drag(world(joystick->getListComponentVec()[3], 0.45f, 0.55f), gridPoint(joystick, 1, 1.0f, 1.5f));
        ASSERT_EQ(joystick->getComponentVec().size(), 2u);
        auto* pad = static_cast<gf::ComponentPad*>(joystick->getComponentVec()[0]);
        auto* slider = static_cast<gf::ComponentSlider*>(joystick->getComponentVec()[1]);

        // The pad's left direction drives group 2 at a constant 50.
        ASSERT_TRUE(testsupport::tapNode(pad->getRootNode()->getChildByName("Button_edit")));
        WirelessCarComponentSetLayer* popup = settingsPopup();
        ASSERT_NE(popup, nullptr);
        // The tick binds the group to the direction the pop-up is editing, here Left, at once and
        // before the pop-up is confirmed.
        ASSERT_TRUE(testsupport::tapNode(groupBox(popup, 2)));
        EXPECT_EQ(pad->getGroupIndex(gf::Left), 2);
        // Rows count from 0, so row 1 is the one for group 2.
        ASSERT_TRUE(testsupport::tapNode(popup->getMotorRows()[1]->getChildByName("CheckBox_guding")));
        // The speed is written straight into the pad's data and not set by touch. It has to be
        // there before the layout is completed, so that the file carries the 50 into the screen
        // built next.
        pad->getElectricMachineDataByGroupIndex(gf::Left, 2)->turnSpeed = 50;
        ASSERT_TRUE(testsupport::tapNode(popup->getRootNode()->getChildByName("Button_sure")));
        // The slider steers group 4.
        ASSERT_TRUE(testsupport::tapNode(slider->getRootNode()->getChildByName("Button_edit")));
        popup = settingsPopup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(testsupport::tapNode(groupBox(popup, 4)));
        EXPECT_EQ(slider->getRudderGroupIndex(), 4);
        // The tick has already bound the group, so leaving by the back button keeps it; the check
        // for group 4 after the rebuild relies on this.
        ASSERT_TRUE(testsupport::tapNode(popup->getRootNode()->getChildByName("Button_back")));
        // Complete writes the layout file and ends edit mode, which brings the car screen's own
        // back button into view again.
        ASSERT_TRUE(testsupport::tapNode(joystick->getCompleteButton()));
        EXPECT_TRUE(layer_->getButton(WirelessCarControlLayer::kBack)->isVisible());
        EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(joystick->layoutPath()));

        // Built again from the file.
        openScreen();
        run(0.5);
        // The pointers so far belong to the former screen. Joystick, pad and slider are all
        // fetched anew, so the group checks below read what came from the file and not what was
        // left in memory.
        joystick = dynamic_cast<WirelessCarCustomJoytickLayer*>(layer_->getJoystickLayer());
        ASSERT_NE(joystick, nullptr);
        ASSERT_EQ(joystick->getComponentVec().size(), 2u);
        tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
        pad = static_cast<gf::ComponentPad*>(joystick->getComponentVec()[0]);
        slider = static_cast<gf::ComponentSlider*>(joystick->getComponentVec()[1]);
        EXPECT_EQ(pad->getGroupIndex(gf::Left), 2);
        EXPECT_EQ(slider->getRudderGroupIndex(), 4);
        *built = joystick;
    }
    // First value of each action with this opcode that the module carried out, oldest first.
    // Actions without values are skipped. Callers take back() for the latest state, which needs at
    // least one such action to have arrived.
    std::vector<int> actions(const std::string& address, std::uint8_t opcode) {
        std::vector<int> out;
        for (const sim::ModuleAction& a : net().actionsOf(address))
            if (a.opcode == opcode && !a.values.empty()) out.push_back(a.values[0]);
        return out;
    }
};

// A control's settings pop-up, opened by its edit button in the car's joystick, closes on the
// back key as its back button does; the car's screen stays in edit mode and asks nothing
// (its own back key would ask to leave).
TEST_F(CarJoystickTest, TheBackKeyClosesAControlsSettingsAndTheCarScreenStays) {
    addCar();
    linkCar();
    WirelessCarCustomJoytickLayer* joystick = openJoystickEditor();
    ASSERT_NE(joystick, nullptr);
    drag(world(joystick->getListComponentVec()[0], 0.45f, 0.55f), gridPoint(joystick, 2, 1.0f, 0.5f));
    ASSERT_EQ(joystick->getComponentVec().size(), 1u);
    engine::Scene* scene = director()->getRunningScene();
    // Both rounds run on the same screen: the second adds a slider beside the pad, so back() picks
    // the control that was placed last.
    for (const char* kind : {"pad", "servo"}) {
        SCOPED_TRACE(kind);
        if (std::string(kind) == "servo") {
            drag(world(joystick->getListComponentVec()[3], 0.45f, 0.55f), gridPoint(joystick, 1, 1.0f, 1.5f));
            ASSERT_EQ(joystick->getComponentVec().size(), 2u);
        }
        gf::CustomComponentBase* control = joystick->getComponentVec().back();
        ASSERT_TRUE(testsupport::tapNode(control->getRootNode()->getChildByName("Button_edit")));
        ASSERT_NE(settingsPopup(), nullptr);
        testsupport::sendBackKey();
        frame();
        EXPECT_EQ(settingsPopup(), nullptr);
        EXPECT_EQ(director()->getRunningScene(), scene);
        EXPECT_EQ(testsupport::findNode(scene, "popscene"), nullptr);
        // A std::function and not auto, because the lambda calls itself by name. It searches the
        // whole tree, so a dialog nested below the car's layer would be found too and not only one
        // lying directly on the scene.
        std::function<bool(engine::Node*)> anyDialog = [&](engine::Node* node) {
            if (dynamic_cast<PopMenu*>(node)) return true;
            for (engine::Node* child : node->getChildren())
                if (anyDialog(child)) return true;
            return false;
        };
        EXPECT_FALSE(anyDialog(scene));
        EXPECT_EQ(joystick->getState(), CustomJoystickEditor::EditMode);
    }
}

// A slider's settings, opened by its edit button, keep the left edge clear of a notch: the
// slider picture, the lines beside it and the group boxes move in by the notch, so the boxes
// no longer cover the picture on a wide phone.
TEST_F(CarJoystickTest, ASlidersSettingsKeepTheirLeftEdgeClearOfTheNotch) {
    // `inset` is how far the pop-up's left side is expected to move in, in design units and not in
    // pixels of the frame.
    struct Phone {
        const char* name;
        float width;
        bool notch;
        float inset;
    };
    for (const Phone& phone : {Phone{"design screen", 1920.0f, false, 0.0f},
                               Phone{"wide phone with a notch", 2160.0f, true, 64.0f}}) {
        SCOPED_TRACE(phone.name);
        engine::GLView* view = director()->getOpenGLView();
        view->setFrameSize(phone.width, 1080.0f);
        // With the height fixed at 540, a frame 1080 high is scaled by 2, so the visible width is
        // 960 for the first phone and 1080 for the second.
        view->setDesignResolutionSize(960.0f, 540.0f, engine::ResolutionPolicy::FIXED_HEIGHT);
        java_->haveNotch().setHasNotch(phone.notch);
        // Dropped after the frame size and the notch are set, so the screen opened below works
        // with a manager built for this phone and not with one kept from the round before.
        AdaptUIManager::deleteAdaptUIManager();
        // The link lasts from one round to the next; only the first round has to add the car and
        // link it.
        if (!service()->getCurConnectDevice()) {
            addCar();
            linkCar();
        }
        WirelessCarCustomJoytickLayer* joystick = openJoystickEditor();
        ASSERT_NE(joystick, nullptr);
        // The vertical slider, last in the list.
        drag(world(joystick->getListComponentVec()[4], 0.45f, 0.55f), gridPoint(joystick, 1, 0.5f, 1.0f));
        ASSERT_EQ(joystick->getComponentVec().size(), 1u);
        ASSERT_EQ(joystick->getComponentVec()[0]->getType(), gf::WirelessCarVerRudder);
        ASSERT_TRUE(testsupport::tapNode(
            joystick->getComponentVec()[0]->getRootNode()->getChildByName("Button_edit")));
        WirelessCarComponentSetLayer* popup = settingsPopup();
        ASSERT_NE(popup, nullptr);
        engine::Node* root = popup->getRootNode();
        // Distances count from the visible left edge, as the visible area need not start at x = 0.
        const float left = director()->getVisibleOrigin().x;
        // Centres as distances from the left edge without a notch. On the notched phone 64 is
        // added to each: the slider is expected at 55 + 64 = 119 and the lines at 110 + 64 = 174.
        const std::pair<const char*, float> centres[] = {{"slider", 55.0f},
                                                         {"new_line_4_0", 110.0f},
                                                         {"new_line_4_1", 110.0f},
                                                         {"new_line_4_0_0", 110.0f},
                                                         {"Image_slider_bg", 55.0f}};
        for (const auto& [name, distance] : centres) {
            engine::Node* node = root->getChildByName(name);
            ASSERT_NE(node, nullptr) << name;
            EXPECT_NEAR(engine::TouchTarget::worldRect(node).getMidX() - left, phone.inset + distance, 0.5f)
                << name;
        }
        const engine::Rect slider = engine::TouchTarget::worldRect(root->getChildByName("slider"));
        const engine::Rect group = engine::TouchTarget::worldRect(popup->getGroupNode());
        // The group boxes start where the lines stand, 110 from the edge plus the inset, so lines
        // and boxes must move together.
        EXPECT_NEAR(group.getMinX() - left, phone.inset + 110.0f, 0.5f);
        // In this pop-up the slider is a picture of the control being set up, and touches must not
        // move it.
        EXPECT_FALSE(root->getChildByName<engine::ui::Widget*>("slider")->isTouchEnabled());
        // The backing reaches over the lines' whole height.
        const engine::Rect backing = engine::TouchTarget::worldRect(root->getChildByName("Image_slider_bg"));
        for (const char* name : {"new_line_4_0", "new_line_4_0_0"}) {
            const engine::Rect line = engine::TouchTarget::worldRect(root->getChildByName(name));
            EXPECT_LE(backing.getMinY(), line.getMinY()) << name;
            EXPECT_GE(backing.getMaxY(), line.getMaxY()) << name;
        }
        // No group box covers the slider picture.
        for (int i = 1; i <= 6; ++i) {
            // The tick box's parent is measured, since the panel around the box is wider than the
            // tick itself and is what could reach over the picture.
            const engine::Rect box = engine::TouchTarget::worldRect(groupBox(popup, i)->getParent());
            EXPECT_GE(box.getMinX(), slider.getMaxX()) << "group " << i;
        }
        ASSERT_TRUE(testsupport::tapNode(root->getChildByName("Button_back")));
        ASSERT_TRUE(testsupport::tapNode(joystick->getCompleteButton()));
        // Complete has just saved the layout. If the file stayed, the next round would open with
        // this slider already placed and the count of 1 after its drag would fail.
        engine::FileUtils::getInstance()->removeFile(joystick->layoutPath());
    }
    // Leaves no manager behind that was built for the notched phone.
    AdaptUIManager::deleteAdaptUIManager();
}

// A layout that cannot be written (a folder stands where the file goes) is reported, and the
// joystick stays in edit mode with the car screen's own buttons still hidden; once the file
// can be written, Complete saves and brings them back.
TEST_F(CarJoystickTest, ALayoutThatCannotBeWrittenIsReportedAndTheJoystickStaysInEditMode) {
    CultrureService::getInstance()->init("skin001/en/data.xml");  // the texts the app loads at its start
    addCar();
    linkCar();
    WirelessCarCustomJoytickLayer* joystick = openJoystickEditor();
    ASSERT_NE(joystick, nullptr);
    drag(world(joystick->getListComponentVec()[0], 0.45f, 0.55f), gridPoint(joystick, 2, 1.0f, 0.5f));
    ASSERT_EQ(joystick->getComponentVec().size(), 1u);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = joystick->layoutPath();
    // The name must be free before a folder can take it. The file put inside keeps the folder from
    // being empty, so a plain remove of the path cannot clear the way for the save either.
    files->removeFile(path);
    ASSERT_TRUE(files->createDirectory(path));
    ASSERT_TRUE(files->writeStringToFile("x", path + "/keep"));
    engine::Scene* scene = director()->getRunningScene();
    // Searches afresh at each call, so the same lambda tells both that the dialog has come up and,
    // after its button, that it is gone.
    auto dialog = [scene]() -> PopMenu* {
        for (engine::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<PopMenu*>(child)) return found;
        return nullptr;
    };

    ASSERT_TRUE(testsupport::tapNode(joystick->getCompleteButton()));
    frame();
    PopMenu* shown = dialog();
    ASSERT_NE(shown, nullptr) << "the failed save was not reported";
    auto* message = tagged<engine::ui::Text>(shown, PopMenu::kMessageTag);
    ASSERT_NE(message, nullptr);
    // Compared with the English wording itself, which is why this case loads the texts at its
    // start.
    EXPECT_EQ(message->getString(), "The joystick layout could not be saved; the saved layout is unchanged");
    EXPECT_EQ(joystick->getState(), CustomJoystickEditor::EditMode);
    EXPECT_FALSE(layer_->getButton(WirelessCarControlLayer::kBack)->isVisible());
    ASSERT_TRUE(testsupport::tapNode(tagged<engine::ui::Button>(shown, PopMenu::kFirstButtonTag)));
    frame();
    EXPECT_EQ(dialog(), nullptr);
    // Closing the message must not end editing: the placed pad is not saved yet and the user has
    // to be able to try again.
    EXPECT_EQ(joystick->getState(), CustomJoystickEditor::EditMode);
    EXPECT_EQ(director()->getRunningScene(), scene);

    // Removes the folder, so the second press of Complete can create the file under the same name.
    ASSERT_TRUE(files->removeDirectory(path + "/"));
    ASSERT_TRUE(testsupport::tapNode(joystick->getCompleteButton()));
    frame();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(joystick->getState(), CustomJoystickEditor::PlayMode);
    EXPECT_TRUE(layer_->getButton(WirelessCarControlLayer::kBack)->isVisible());
    // The pad was dropped on grid 2, so its index in the file shows that the layout held during
    // the failed save is the one written now.
    EXPECT_NE(files->getStringFromFile(path).find("\"mapIndex\":2"), std::string::npos)
        << files->getStringFromFile(path);
}

TEST_F(CarJoystickTest, APadAndASliderBoundToGroupsDriveThoseGroupsAfterTheScreenIsBuiltAgain) {
    WirelessCarCustomJoytickLayer* joystick = nullptr;
    placeBoundPadAndSliderAndBuildAgain(&joystick);
    ASSERT_NE(joystick, nullptr);
    auto* pad = static_cast<gf::ComponentPad*>(joystick->getComponentVec()[0]);
    auto* slider = static_cast<gf::ComponentSlider*>(joystick->getComponentVec()[1]);

    // Marks the end of the log, so that messagesTo sees just what this press sends.
    std::size_t before = sent().size();
    const engine::Vec2 left = world(pad->getRootNode()->getChildByName("Button_left"), 0.4f, 0.5f);
    testsupport::touchBegan(left);
    run(0.5);
    EXPECT_TRUE(joystick->isControl());
    // A second finger on the edit button does nothing meanwhile.
    ASSERT_TRUE(testsupport::tapNode(joystick->getEditButton(), 1));
    // The editor must not open under a held pad. The tap uses finger 1 while finger 0 keeps the
    // pad's left pressed.
    EXPECT_EQ(joystick->getState(), CustomJoystickEditor::PlayMode);
    ASSERT_FALSE(messagesTo(0xC002, before).empty());
    EXPECT_EQ(messagesTo(0xC002, before).back(), "010197");  // 50 forward: 151
    // The second look is at the receiving end: the last byte of the message, 0x97, is 151, and the
    // module that joined group 2 must have acted on that same value.
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 151);
    testsupport::touchEnded(left);
    run(0.5);
    EXPECT_FALSE(joystick->isControl());
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 0);  // nothing held: every motor stops

    before = sent().size();
    engine::ui::Slider* bar = slider->getSlider();
    testsupport::touchBegan(world(bar, 0.5f, 0.5f));
    testsupport::touchMoved(world(bar, 0.755f, 0.5f));
    // 0.755 of the width reads as 75, so the fraction is dropped. Aiming inside the step and not
    // at its edge keeps a small rounding error from giving 74.
    EXPECT_EQ(bar->getPercent(), 75);
    run(0.5);
    // 173 - (75 % of -100..100) = 123.
    ASSERT_FALSE(messagesTo(0xC004, before).empty());
    // 75 % lies at +50 on the range from -100 to 100, and 173 - 50 = 123, which is 7B in hex. 3D
    // is the opcode that the module's actions are filtered by below.
    EXPECT_EQ(messagesTo(0xC004, before).back(), "023D007B");
    EXPECT_EQ(actions(servoAddress_, 0x3D).back(), 123);
    testsupport::touchEnded(world(bar, 0.755f, 0.5f));
    run(0.5);
    // Letting go sends the servo back to 173, the value the 50 was taken from, instead of leaving
    // it at the last angle.
    EXPECT_EQ(actions(servoAddress_, 0x3D).back(), 173);
}

// A pad held when the app goes to the background lets go at once and the modules stop though
// no frame runs; the car stays still when the app comes back, until a new press.
TEST_F(CarJoystickTest, APadHeldWhenTheAppGoesToTheBackgroundLetsGoAndTheCarStops) {
    WirelessCarCustomJoytickLayer* joystick = nullptr;
    placeBoundPadAndSliderAndBuildAgain(&joystick);
    ASSERT_NE(joystick, nullptr);
    auto* pad = static_cast<gf::ComponentPad*>(joystick->getComponentVec()[0]);
    const engine::Vec2 left = world(pad->getRootNode()->getChildByName("Button_left"), 0.4f, 0.5f);
    testsupport::touchBegan(left);
    run(0.5);
    // The car must really be driving first, or the stop checked below would prove nothing.
    ASSERT_EQ(actions(motorAddress_, 0x01).back(), 151);

    AppDelegate app;
    app.enterBackground();
    // Checked before another frame runs: the release has to happen within enterBackground itself.
    EXPECT_FALSE(joystick->isControl());
    run(3.0);
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 0);
    app.enterForeground();
    run(1.0);
    // The finger was never lifted in this test, yet coming back must not take up the old press
    // again.
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 0);
    EXPECT_FALSE(joystick->isControl());
    // A new touch at the same point drives again, so going to the background ends the press
    // without leaving the pad blocked.
    testsupport::touchBegan(left);
    run(0.5);
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 151);
    testsupport::touchEnded(left);
    run(0.5);
    EXPECT_EQ(actions(motorAddress_, 0x01).back(), 0);
}

// The cruise box is on the levers' view only: showing the joystick view ends a cruise and the
// car comes to rest, and the levers' view shows it unticked on the way back.
TEST_F(CarJoystickTest, ShowingTheJoystickViewEndsACruise) {
    addCar();
    linkCar();
    openScreen();
    run(1.0);
    ASSERT_NE(layer_->getJoystickLayer(), nullptr);
    // The box is ticked before the lever is used, so that the release below holds the speed.
    ASSERT_TRUE(tap(layer_->getCruiseBox()));
    press(true, 1.0f);
    release(true, 1.0f);
    run(0.5);
    // Still 200 half a second after the release, which shows the cruise is on. Without this the 0
    // further down could come from the lever alone.
    ASSERT_EQ(speedActions().back(), 200);
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    ASSERT_FLOAT_EQ(layer_->getControlRoot()->getPositionY(), 9999.0f);  // the levers are off the screen
    run(1.0);
    EXPECT_EQ(speedActions().back(), 0);
    EXPECT_FALSE(layer_->getIsCruise());
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    EXPECT_FALSE(layer_->getCruiseBox()->isSelected());
    // The knob must be back home as well. If it still stood at full, the view would show a speed
    // the car no longer has.
    EXPECT_EQ(layer_->getSpeedKnob()->getPosition(), layer_->getSpeedKnobHome());
    run(1.0);
    EXPECT_EQ(speedActions().back(), 0);
}

// The car batch as the modules' air carries it, one message a pump tick.
class CarBatchTest : public CarJoystickTest {
protected:
    // Replaces the stored mesh with six devices, one to each group, so the batch finds motor
    // groups 1 to 3 and servo groups 4 to 6. The devices get the unicast addresses 11 to 16.
    void SetUp() override {
        CarJoystickTest::SetUp();
        // Motor modules in groups 1 to 3, servo modules in 4 to 6.
        std::string json = R"({"Devices":[)";
        for (int group = 1; group <= 6; ++group) {
            const sim::ModuleConfig c = group <= 3 ? meshtest::motor(group, true, 10 + group)
                                                   : meshtest::servo(group, true, 10 + group);
            json += (group > 1 ? "," : "") + meshtest::storedJson(c, group);
        }
        // The order matters: the file is written first, then loaded into the device list, and the
        // group map is brought up to date from that list last.
        dir().write(WirelessBlueService::kStoreFile, json + "]}");
        service()->loadInMeshDeviceFromJson();
        service()->updateGroupMap();
        addCar();
        linkCar();
    }
    // The fixture holds one reference to each data object it made and gives it up here. servo_
    // stays null in the cases that need no rudder.
    void TearDown() override {
        for (ElectricMachineData* data : made_) data->release();
        if (servo_) servo_->release();
        CarJoystickTest::TearDown();
    }
    // Stands in for a held control's data for one group. With turnType 1, a speed of 50 goes out
    // as 010197. made_ keeps the object for the release in TearDown, and its last entry is the
    // newest one.
    ElectricMachineData* motorOf(int group, int speed) {
        auto* data = new ElectricMachineData(group);
        data->turnType = 1;
        data->turnSpeed = speed;
        made_.push_back(data);
        return data;
    }
    // "destination bytes" of the next `count` messages on the air.
    std::vector<std::string> next(int count) {
        // Counts from the end of the log as it is now, so a test must call this before the
        // expected messages have gone out.
        const std::size_t from = sent().size();
        std::vector<std::string> out;
        // Stops after 200 frames even if too few messages came. The result is then shorter than
        // `count`, and the comparison in the test fails instead of the loop hanging.
        for (int i = 0; i < 200 && static_cast<int>(sent().size() - from) < count; ++i) frame();
        const std::vector<std::string> calls = sent();
        // "sendData " has nine characters; cutting them leaves the destination and the hex, the
        // form that to() builds. Messages beyond `count` sent in the last frame are not returned.
        for (std::size_t i = from; i < calls.size() && out.size() < static_cast<std::size_t>(count); ++i)
            out.push_back(calls[i].substr(9));
        return out;
    }
    // Expected text for one message in the log's form: to(0xC002, "010197") gives "-16382 010197".
    static std::string to(int destination, const std::string& hex) {
        return std::to_string(static_cast<std::int16_t>(destination)) + " " + hex;
    }
    std::vector<ElectricMachineData*> made_;
    RudderData* servo_ = nullptr;
};

TEST_F(CarBatchTest, HeldGroupsGoFirstThenIdleMotorGroupsStopThenTheServo) {
    // Puts the batch back to its first slot, so the expected order starts at the held group and
    // not somewhere in the middle.
    service()->setCommandsIndex(0);
    servo_ = new RudderData();
    servo_->rudder_id = 5;
    servo_->curAngle = 200.7f;
    // The rudder is in place before the motor data is added, as adding that data is what gets the
    // batch sent here; there is no separate send call.
    gf::CustomComponentBase::sCurRudderData = servo_;
    gf::CustomComponentBase::allTouchElectricVecAddSingleData(motorOf(2, 50));
    // Group 2 is held and leads with 50; motor groups 1 and 3 follow with speed 0; group 5 gets
    // the angle last. 200.7 is cut to 200, which is C8 in hex, and not rounded to 201.
    EXPECT_EQ(next(4), (std::vector<std::string>{to(0xC002, "010197"), to(0xC001, "010100"),
                                                 to(0xC003, "010100"), to(0xC005, "023D00C8")}));
}

// Whichever of the six groups holds motor modules that no control drives, the batch stops it
// and the modules of that group obey.
TEST_F(CarBatchTest, AMotorGroupThatNoControlDrivesIsStoppedUpToTheSixth) {
    const std::string idleMotor = meshtest::motor(3).address;
    // Group 2 is missing from the list because the control drives it, and group 4 because it holds
    // the servo.
    for (int idle : {1, 3, 5, 6}) {
        SCOPED_TRACE(idle);
        // Motor modules in group 2, which a control drives, and in the idle group; a servo in 4.
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(2, true, 12), 2) +
                        "," + meshtest::storedJson(meshtest::motor(3, true, 13), idle) + "," +
                        meshtest::storedJson(meshtest::servo(4, true, 14), 4) + "]}");
        service()->loadInMeshDeviceFromJson();
        service()->updateGroupMap();
        // The module is put on the air once, in the first round; later rounds move the same one to
        // another group.
        if (idle == 1) net().addModule(meshtest::motor(3, true, 13));
        net().withModule(idleMotor, [idle](sim::SimulatedModule& m) {
            // Leaves the module in the idle group alone and forgets the actions of earlier rounds,
            // so a stop found below was sent to this group in this round.
            m.unsubscribeAll();
            m.subscribe(0xC000 + idle);
            m.clearActions();
        });

        service()->setCommandsIndex(0);
        gf::CustomComponentBase::allTouchElectricVecAddSingleData(motorOf(2, 50));
        EXPECT_EQ(next(2), (std::vector<std::string>{to(0xC002, "010197"), to(0xC000 + idle, "010100")}));
        std::vector<int> speeds;
        // The destination is checked too, as a stop that reached the module through another
        // address would not show that its group was stopped.
        for (const sim::ModuleAction& a : net().actionsOf(idleMotor))
            if (a.opcode == 0x01 && a.destination == 0xC000 + idle) speeds.push_back(a.values[0]);
        ASSERT_FALSE(speeds.empty());
        EXPECT_EQ(speeds.back(), 0);
        // Nothing may stay held into the next round. Letting go also queues a stop, and the half
        // second lets it leave before next() starts counting again.
        gf::CustomComponentBase::allTouchElectricVecRemoveSingleData(made_.back());
        run(0.5);
    }
}

TEST_F(CarBatchTest, AnAutoReturnEntryAloneCentresItsGroupAndStopsTheCarsMotors) {
    service()->setCommandsIndex(0);
    gf::CustomComponentBase::sAutoBackDuojiAddNumVecAddData(4, 173);
    // No motor data is added in this case, so the sending has to be started by hand.
    gf::CustomComponentBase::sendBaoWen();
    // The servo group gets its angle, 173 or AD in hex. With no motor group held, one stop to the
    // address shared by the car's motors takes the place of a stop for each group.
    EXPECT_EQ(next(2), (std::vector<std::string>{to(0xC004, "023D00AD"),
                                                 to(service()->getMotorGroupAddress(), "010100")}));
}

TEST_F(CarBatchTest, NothingHeldEmptiesTheBatchAndStopsEveryModule) {
    gf::CustomComponentBase::allTouchElectricVecAddSingleData(motorOf(1, 20));
    ElectricMachineData* held = made_.back();
    gf::CustomComponentBase::allTouchElectricVecRemoveSingleData(held);
    // The stop does not travel in the repeating batch, whose slots are now empty, but as a single
    // entry in the one-shot queue.
    EXPECT_EQ(service()->getCommandsSlotCount(), 0u);
    ASSERT_EQ(service()->getOneShotQueueSize(), 1u);
    const std::vector<std::string> stop = next(1);
    ASSERT_EQ(stop.size(), 1u);
    // 0xFFFF is the mesh address for all nodes and shows as -1 in the log. Only the destination is
    // compared, not the bytes.
    EXPECT_EQ(stop[0].rfind(std::to_string(static_cast<std::int16_t>(0xFFFF)) + " ", 0), 0u) << stop[0];
}

// The three steps of the layer's guide, each shown once over several uses.
TEST_F(CarJoystickTest, TheGuideWalksFromTheEditButtonToTheFirstPlacedControlOnce) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Undoes the 4 from SetUp, so the guide starts from its first step.
    settings->setIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, 1);
    addCar();
    linkCar();
    openScreen();
    run(0.5);
    WirelessCarCustomJoytickLayer* joystick =
        dynamic_cast<WirelessCarCustomJoytickLayer*>(layer_->getJoystickLayer());
    // Returns the number of steps of the guide on the scene and takes it away, or 0 if there is
    // none. Removing it lets the next touches reach the joystick without tapping through the
    // steps.
    auto takeGuide = [this]() -> int {
        for (engine::Node* child : director()->getRunningScene()->getChildren()) {
            if (auto* guide = dynamic_cast<AllInstructionScene*>(child)) {
                EXPECT_EQ(guide->getLocalZOrder(), WirelessCarCustomJoytickLayer::kGuideZ);
                const int steps = guide->getStepCount();
                // The step count is read before the removal, and the lambda returns right after
                // it, as the list being walked has changed.
                guide->removeFromParent();
                return steps;
            }
        }
        return 0;
    };
    // 1 is also what a key that was never written reads as.
    auto key = [settings] { return settings->getIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, 1); };
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    EXPECT_EQ(takeGuide(), 1);
    EXPECT_EQ(key(), 2);
    // Away to the levers and back again: the joystick view is shown a second time and must not
    // bring up its first guide again.
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    EXPECT_EQ(takeGuide(), 0);
    ASSERT_TRUE(testsupport::tapNode(joystick->getEditButton()));
    EXPECT_EQ(takeGuide(), 2);
    EXPECT_EQ(key(), 3);
    // Placing the first control triggers the last guide and moves the key to 4, the value SetUp
    // uses to keep the guide away.
    drag(world(joystick->getListComponentVec()[1], 0.45f, 0.55f), gridPoint(joystick, 1, 0.5f, 1.0f));
    ASSERT_EQ(joystick->getComponentVec().size(), 1u);
    EXPECT_EQ(takeGuide(), 1);
    EXPECT_EQ(key(), 4);
    gf::CustomComponentBase* placed = joystick->getComponentVec()[0];
    // Moves the placed control one column to the right, from 0.5 to 1.5, so its first cell is now
    // index 1 of the cell list. A move after the key has reached 4 must not raise a guide.
    drag(world(placed, 0.3f, 0.7f), gridPoint(joystick, 1, 1.5f, 1.0f));
    EXPECT_EQ(placed->getMapCellVec().front(), joystick->getAllMapCellVec()[1]);
    EXPECT_EQ(takeGuide(), 0);
}

// Each coach mark of the layer's guide stands on the control its step names; in edit
// mode the edit button is hidden and the complete button stands elsewhere.
TEST_F(CarJoystickTest, EachGuideStepPointsAtTheControlItNames) {
    engine::UserDefault::getInstance()->setIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, 1);
    addCar();
    linkCar();
    openScreen();
    run(0.5);
    WirelessCarCustomJoytickLayer* joystick =
        dynamic_cast<WirelessCarCustomJoytickLayer*>(layer_->getJoystickLayer());
    ASSERT_NE(joystick, nullptr);
    // Only looks and removes nothing, unlike takeGuide above, because this case taps through the
    // steps.
    auto guide = [this]() -> AllInstructionScene* {
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<AllInstructionScene*>(child)) return found;
        return nullptr;
    };
    // Walks the shown guide: each step's mark must lie on the visible control named for it.
    auto walk = [&](const std::vector<std::pair<const char*, engine::Node*>>& named) {
        AllInstructionScene* shown = guide();
        // A failed assertion leaves only this lambda; the test then goes on to its next step with
        // the failure recorded.
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->getStepCount(), static_cast<int>(named.size()));
        for (const auto& [name, control] : named) {
            // The same guide object must still be up at each step, so a tap that closes it early
            // is noticed under the name of the step.
            ASSERT_EQ(guide(), shown) << name;
            ASSERT_NE(control, nullptr) << name;
            engine::Node* mark = shown->getHolder()->getChildByName("highlight");
            ASSERT_NE(mark, nullptr) << name;
            // The mark's position is in its holder's coordinates. It goes to world space and from
            // there into the control's own space, where lying on the control means between 0 and
            // its width and height.
            const engine::Vec2 at = shown->getHolder()->convertToWorldSpace(mark->getPosition());
            const engine::Vec2 local = control->convertToNodeSpace(at);
            const engine::Size size = control->getContentSize();
            EXPECT_TRUE(local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height)
                << name << " mark at (" << at.x << ", " << at.y << ")";
            EXPECT_TRUE(control->isVisible()) << name;
            const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
            // A tap in the middle of the screen, away from the mark, moves the guide on by one
            // step; after the last one it has to be gone.
            testsupport::tapAt(engine::Vec2(screen.width / 2.0f, screen.height / 2.0f));
            frame();
        }
        EXPECT_EQ(guide(), nullptr);
    };
    tapDown(layer_->getButton(WirelessCarControlLayer::kViewSwitch));
    walk({{"edit", joystick->getEditButton()}});
    ASSERT_TRUE(testsupport::tapNode(joystick->getEditButton()));
    // The pairs stand in the order of the guide's steps: first the complete button, then the
    // delete icon.
    walk({{"complete", joystick->getCompleteButton()}, {"delete", joystick->getDeleteIcon()}});
    drag(world(joystick->getListComponentVec()[1], 0.45f, 0.55f), gridPoint(joystick, 1, 0.5f, 1.0f));
    ASSERT_EQ(joystick->getComponentVec().size(), 1u);
    gf::CustomComponentBase* placed = joystick->getComponentVec()[0];
    walk({{"placed edit", placed->getRootNode()->getChildByName("Button_edit")}});
}

}  // namespace
