// The custom joystick by touches, from placing and binding controls to driving the simulated
// controller with the saved layout: the controller takes exactly the rocker frames the
// bindings call for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/root/AppDelegate.h"
#include "control/ComponentImputValueLayer.h"
#include "control/ComponentSetLayer.h"
#include "control/CustomComponentKinds.h"
#include "control/CustomJoystickLayer.h"
#include "control/MapCell.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "link/SimulatedLinkKit.h"
#include "link/sensors/SensorTool.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"

namespace {

class CustomEndToEnd : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
        ConfigDataManager::getInstance()->setCarMode(CarModeKitRobot);
        sim_ = std::make_unique<simlink::SimulatedLink>();
        ASSERT_TRUE(sim_->connect());
        sim_->run(0.5);
        Sensor servo;
        servo.typeText = "0x8b";
        servo.registerId = "12";
        servo.number = 7;
        servo.name = "Servo";
        SensorTool::getInstance()->getSensorList() = {servo};
    }
    void TearDown() override {
        gf::CustomComponentBase::resetData();
        SensorTool::getInstance()->getSensorList().clear();
        sim_.reset();
        BlueService::getInstance()->resetVariable();
        ScreensTest::TearDown();
    }
    // Every rocker frame (group 2, command 2) the controller took since `from`, all 20 bytes.
    std::vector<std::string> rockers(size_t from) {
        return sim_->controller([&](sim::SimulatedController& ctl) {
            std::vector<std::string> out;
            const auto& received = ctl.received();
            for (size_t i = from; i < received.size(); ++i) {
                const auto& f = received[i].frame;
                if (f.group() == 2 && f.command() == 2) out.push_back(testhex::text(f.bytes().data(), 20));
            }
            return out;
        });
    }
    size_t receivedCount() {
        return sim_->controller([](sim::SimulatedController& ctl) { return ctl.received().size(); });
    }
    static engine::Vec2 world(engine::Node* node, float fx = 0.5f, float fy = 0.5f) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
    }
    void drag(engine::Vec2 from, engine::Vec2 to) {
        testsupport::touchBegan(from);
        for (int i = 1; i <= 10; ++i)
            testsupport::touchMoved(from + (to - from) * (static_cast<float>(i) / 10.0f));
        testsupport::touchEnded(to);
        step(1);
    }
    // Drags the list's template of `slot` so that its centre lands on `to`.
    void place(CustomJoystickLayer* layer, int slot, engine::Vec2 to) {
        engine::Node* item = layer->getListComponentVec()[static_cast<std::size_t>(slot)];
        drag(world(item, 0.45f, 0.55f), to);
    }
    // A cell's corner point in world space: the grid's left edge plus `columns` cells, its top
    // minus `rows` cells.
    static engine::Vec2 gridPoint(CustomJoystickLayer* layer, int grid, float columns, float rows) {
        MapCell* first = layer->getAllMapCellVec()[static_cast<std::size_t>((grid - 1) * 4)];
        const float c = RECT_SIZE.width;
        return layer->convertToWorldSpace(first->getPosition() + engine::Vec2(columns * c, -rows * c));
    }
    template <typename T>
    T* topmost() const {
        T* found = nullptr;
        for (engine::Node* child : director()->getRunningScene()->getChildren())
            if (auto* popup = dynamic_cast<T*>(child)) found = popup;
        return found;
    }
    void tapKeypad(const std::vector<int>& keys) {
        step(20);  // the keypad grows into place
        engine::Node* pad = testsupport::findNode("Panel_number");
        ASSERT_NE(pad, nullptr);
        for (int key : keys) {
            engine::Node* button = nullptr;
            for (engine::Node* child : pad->getChildren())
                if (child->getTag() == key) button = child;
            ASSERT_TRUE(testsupport::tapNode(button));
        }
        ASSERT_TRUE(testsupport::tapNode(testsupport::findNode("btn_ok")));
        step(20);
    }
    // Sets a motor panel's turning direction through the picker.
    void chooseTurn(ComponentSetLayer* popup, int panel, const char* box) {
        ASSERT_TRUE(testsupport::tapNode(
            popup->getMotorPanels()[static_cast<std::size_t>(panel)]->getChildByName("Image_type")));
        auto* picker = topmost<ComponentImputValueLayer>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(
            testsupport::tapNode(picker->getRoot()->getChildByName("img_imputEMBg")->getChildByName(box)));
    }
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

const char* kIdleFrame = "55 02 02 00 80 00 80 00 00 80 80 FF 00 00 00 00 00 00";

TEST_F(CustomEndToEnd, APadAndAServoSliderPlacedBoundAndSavedDriveTheControllerAfterARestart) {
    auto* layer = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    step(1);
    place(layer, 2, gridPoint(layer, 2, 1.0f, 1.0f));  // the four-direction pad fills the right grid
    place(layer, 3,
          gridPoint(layer, 1, 1.0f, 1.5f));  // the horizontal slider takes the left grid's lower row
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    gf::CustomComponentBase* pad = layer->getComponentVec()[0];
    gf::CustomComponentBase* slider = layer->getComponentVec()[1];
    EXPECT_EQ(pad->getMapCellVec().front(), layer->getAllMapCellVec()[4]);
    EXPECT_EQ(slider->getMapCellVec().front(), layer->getAllMapCellVec()[2]);

    // The pad's right direction drives motor A forward at a constant 50, and nothing else.
    ASSERT_TRUE(testsupport::tapNode(pad->getRootNode()->getChildByName("Button_edit")));
    auto* popup = topmost<ComponentSetLayer>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testsupport::tapNode(popup->getDirNode()->getChildByName("CheckBox_right")));
    ASSERT_TRUE(testsupport::tapNode(popup->getMotorPanels()[0]->getChildByName("CheckBox_guding")));
    ASSERT_TRUE(testsupport::tapNode(popup->getMotorPanels()[0]->getChildByName("Image_sudu")));
    tapKeypad({12, 12, 12, 5, 0});
    for (int panel : {1, 2, 3}) chooseTurn(popup, panel, "CheckBox_dir_none");
    ASSERT_TRUE(testsupport::tapNode(popup->getRootNode()->getChildByName("Button_sure")));
    EXPECT_EQ(topmost<ComponentSetLayer>(), nullptr);

    // The slider takes the connected servo when its settings open.
    ASSERT_TRUE(testsupport::tapNode(slider->getRootNode()->getChildByName("Button_edit")));
    popup = topmost<ComponentSetLayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(slider->getRudderData()->rudder_registeNum, "12");
    ASSERT_TRUE(testsupport::tapNode(popup->getRootNode()->getChildByName("Button_back")));

    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    const std::string saved = engine::FileUtils::getInstance()->getStringFromFile(layer->layoutPath());
    EXPECT_NE(
        saved.find("\"1\":[{\"ID\":0,\"turnType\":1,\"dirType\":0,\"turnSpeed\":50},{\"ID\":1,\"turnType\":2,"
                   "\"dirType\":-1,\"turnSpeed\":127}"),
        std::string::npos)
        << saved;

    // Restart: the screen is built again from the file.
    ASSERT_TRUE(manager()->changeCurScene(StateRockerChooseScene, GameSceneManager::kTransitionNone));
    step(2);
    layer = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getComponentVec().size(), 2u);
    pad = layer->getComponentVec()[0];
    slider = layer->getComponentVec()[1];
    sim_->run(0.3);

    size_t before = receivedCount();
    engine::Node* right = pad->getRootNode()->getChildByName("Button_right");
    testsupport::touchBegan(world(right, 0.6f, 0.45f));
    sim_->run(0.5);
    std::vector<std::string> held = rockers(before);
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.back().substr(0, 53), "55 02 02 00 B2 00 80 00 00 80 80 FF 00 00 00 00 00 00");
    testsupport::touchEnded(world(right, 0.6f, 0.45f));
    sim_->run(0.3);
    EXPECT_EQ(rockers(before).back().substr(0, 53), kIdleFrame);

    // The servo at 75 % of -100..100 is at 50 degrees; released, it returns with angle 0 in
    // one frame: the ball going back to the middle sends nothing of its own.
    auto* bar = static_cast<gf::ComponentSlider*>(slider)->getSlider();
    before = receivedCount();
    testsupport::touchBegan(world(bar, 0.5f, 0.5f));
    testsupport::touchMoved(world(bar, 0.755f, 0.5f));
    EXPECT_EQ(bar->getPercent(), 75);
    sim_->run(0.3);
    EXPECT_EQ(rockers(before).back().substr(0, 53), "55 02 02 00 80 00 80 00 00 80 80 01 12 01 00 32 00 00");
    before = receivedCount();
    testsupport::touchEnded(world(bar, 0.755f, 0.5f));
    sim_->run(0.3);
    const std::vector<std::string> released = rockers(before);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].substr(0, 53), "55 02 02 00 80 00 80 00 00 80 80 01 12 01 00 00 00 00");
    EXPECT_EQ(bar->getPercent(), 50);
}

// A pad held while the link drops and comes back, or while the app goes to the background and
// returns, lets go: its motors stop, nothing drives the robot again by itself, the finger still
// on the pad starts nothing, the screen's buttons are free, and a new press drives again.
TEST_F(CustomEndToEnd, APadHeldAcrossALinkDropOrTheBackgroundDrivesOnlyWhenPressedAgain) {
    enum class Break { LinkDrop, Background };
    const std::pair<Break, const char*> breaks[] = {{Break::LinkDrop, "the link dropped and came back"},
                                                    {Break::Background, "the app went to the background"}};
    auto* layer = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    step(1);
    place(layer, 2, gridPoint(layer, 2, 1.0f, 1.0f));  // the four-direction pad fills the right grid
    ASSERT_EQ(layer->getComponentVec().size(), 1u);
    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    step(1);
    engine::Node* right = layer->getComponentVec()[0]->getRootNode()->getChildByName("Button_right");
    const engine::Vec2 on = world(right, 0.6f, 0.45f);
    auto driving = [](const std::vector<std::string>& frames) {
        std::size_t n = 0;
        for (const std::string& frame : frames) n += frame.substr(0, 53) != kIdleFrame;
        return n;
    };
    int finger = 1;
    for (const auto& [how, name] : breaks) {
        SCOPED_TRACE(name);
        size_t before = receivedCount();
        testsupport::touchBegan(on, finger);
        sim_->run(0.5);
        ASSERT_GT(driving(rockers(before)), 0u);
        ASSERT_FALSE(layer->getReturnButton()->isTouchEnabled());

        before = receivedCount();
        AppDelegate app;
        switch (how) {
            case Break::LinkDrop:
                sim_->controller([](sim::SimulatedController& c) { return c.dropLink(); });
                sim_->run(1.0);
                ASSERT_FALSE(BlueService::getInstance()->getIsShakeHands());
                before = receivedCount();
                ASSERT_TRUE(sim_->connect());
                sim_->run(1.0);
                EXPECT_EQ(rockers(before), std::vector<std::string>{});
                break;
            case Break::Background:
                app.enterBackground();
                sim_->run(1.0);
                // The motors' stop leaves while the app is away, then nothing more.
                ASSERT_EQ(rockers(before).size(), 1u);
                EXPECT_EQ(rockers(before)[0].substr(0, 53), kIdleFrame);
                before = receivedCount();
                app.enterForeground();
                sim_->run(1.0);
                EXPECT_EQ(rockers(before), std::vector<std::string>{});
                break;
        }
        // The finger that was down moves over the pad and lifts: nothing.
        before = receivedCount();
        testsupport::touchMoved(on + engine::Vec2(2.0f, 0.0f), finger);
        testsupport::touchMoved(on, finger);
        sim_->run(0.3);
        testsupport::touchEnded(on, finger);
        sim_->run(0.3);
        EXPECT_EQ(rockers(before), std::vector<std::string>{});
        EXPECT_TRUE(layer->getReturnButton()->isTouchEnabled());
        EXPECT_TRUE(layer->getEditButton()->isTouchEnabled());

        // A new press drives again; its release stops the motors.
        ++finger;
        before = receivedCount();
        testsupport::touchBegan(on, finger);
        sim_->run(0.3);
        EXPECT_GT(driving(rockers(before)), 0u);
        testsupport::touchEnded(on, finger);
        sim_->run(0.3);
        EXPECT_EQ(rockers(before).back().substr(0, 53), kIdleFrame);
        ++finger;
    }
}

// A servo slider held as the app goes to the background is let go of as a lifted finger would:
// back from the background, the return button is free again and leaves the screen.
TEST_F(CustomEndToEnd, ASliderHeldAsTheAppGoesToTheBackgroundLeavesTheButtonsFree) {
    auto* layer = layerOf<CustomJoystickLayer>(open(StateCustomJoystickLayer));
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(testsupport::tapNode(layer->getEditButton()));
    step(1);
    place(layer, 3, gridPoint(layer, 1, 1.0f, 1.5f));  // the horizontal slider
    ASSERT_EQ(layer->getComponentVec().size(), 1u);
    ASSERT_TRUE(testsupport::tapNode(layer->getCompleteButton()));
    step(1);
    auto* bar = static_cast<gf::ComponentSlider*>(layer->getComponentVec()[0])->getSlider();
    testsupport::touchBegan(world(bar, 0.5f, 0.5f));
    testsupport::touchMoved(world(bar, 0.755f, 0.5f));
    sim_->run(0.3);
    ASSERT_FALSE(layer->getReturnButton()->isTouchEnabled());
    AppDelegate app;
    app.enterBackground();
    sim_->run(0.5);
    app.enterForeground();
    sim_->run(0.5);
    EXPECT_TRUE(layer->getReturnButton()->isTouchEnabled());
    ASSERT_TRUE(testsupport::tapNode(layer->getReturnButton()));
    testsupport::settleScenes();
    step(2);
    EXPECT_EQ(layerOf<CustomJoystickLayer>(director()->getRunningScene()), nullptr);
}

}  // namespace
