// The car's pop-ups as the running app has them: the library started through the engine's
// load hook and launched, the control screen opened through the scene manager, and nothing
// set by hand on the way.
#include <gtest/gtest.h>

#include <string>

#include "SetupTestKit.h"
#include "app/root/AppDelegate.h"
#include "app/GameSceneManager.h"
#include "control/AllInstructionScene.h"
#include "engine/ActionInstant.h"
#include "engine/Application.h"
#include "engine/UserDefault.h"
#include "java/JavaMachine.h"
#include "mesh/WirelessBlueService.h"
#include "net/screens/WebPageLayer.h"
#include "wireless/NewWirelessCarAutoConfig.h"
#include "wireless/WirelessCarAutoConnectLayer.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessCarSetLayer.h"

namespace {

using Control = WirelessCarControlLayer;

class CarStartUp : public setuptest::SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        ASSERT_TRUE(engine::runLibraryLoadHook(javapart::attachCurrentThread()));
        AppDelegate* app = AppDelegate::heldDelegate();
        ASSERT_NE(app, nullptr);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        frame();
    }
    void TearDown() override {
        SetupTest::TearDown();
        AppDelegate::releaseHeldDelegate();
    }
    // A car saved earlier, on the air: motor unicast 5, servo unicast 6.
    void savedCar(bool silent) {
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(1, true, 5), 2) +
                        "," + meshtest::storedJson(meshtest::servo(1, true, 6), 3) + "]}");
        const int group = service()->getMotorGroupAddress();
        for (sim::SimulatedModule* module :
             {&net().addModule(meshtest::motor(1, true, 5)), &net().addModule(meshtest::servo(1, true, 6))}) {
            module->subscribe(group);
            module->faults().silent = silent;
        }
    }
    // The control screen as the product choice opens it.
    Control* openCarScreen() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateWirelessCarControlLayer,
                                                                    GameSceneManager::kTransitionNone));
        frame();
        frame();
        layer_ = Control::s_pWirelessCarControlLayer;
        return layer_;
    }
    template <typename T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    bool press(engine::Node* parent, const char* name) {
        engine::Node* node = parent ? testsupport::findNode(parent, name) : nullptr;
        EXPECT_NE(node, nullptr) << name;
        return node && tap(node);
    }
    engine::Node* scene() const { return director()->getRunningScene(); }
};

TEST_F(CarStartUp, TheStartButtonShowsTheControlGuideOfTheRunningApp) {
    engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 1);
    savedCar(false);
    ASSERT_NE(openCarScreen(), nullptr);
    ASSERT_NE(connect(), nullptr);
    run(1.0);
    ASSERT_TRUE(press(connect()->getRootNode(), "Button_connect"));
    ASSERT_TRUE(runUntil([this]() { return layer_->getStartOverlay()->isVisible(); }, 12));
    ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
    frame();
    EXPECT_NE(childOf<AllInstructionScene>(scene()), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CONTROL_KEY_GUIDE", 1), 2);
}

TEST_F(CarStartUp, TheClearingPopupsBackKeyOpensTheFirstGenerationConnection) {
    savedCar(true);
    ASSERT_NE(openCarScreen(), nullptr);
    NewWirelessCarAutoConnectLayer* panel = connect();
    ASSERT_NE(panel, nullptr);
    panel->autoCOnnect();
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 6));
    frame();
    // The module holds a mesh but gives none of its data: the pop-up offers to clear it.
    int answered = NewWirelessCarAutoConnectLayer::kMeshStateAnswer;
    raise(meshevent::kSendIsMesh, &answered);
    int other = 0;
    raise(meshevent::kSendMeshState, &other);
    run(0.3);
    confirm(promptSaying(panel, "tip_need_jiebang_2"));
    auto* clear = dynamic_cast<WirelessCarClearConfigLayer*>(layer_->getChildByTag(Control::kClearConfigTag));
    ASSERT_NE(clear, nullptr);
    run(0.2);
    auto* help = childOf<WirelessCarClearConfigHelpLayer>(clear);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
    frame();
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(Control::kClearConfigTag), nullptr);
    EXPECT_NE(dynamic_cast<WirelessCarAutoConnectLayer*>(layer_->getChildByTag(Control::kAutoConnectTag)),
              nullptr);
}

// The product choice's privacy page moves the shared opening panel on; the car's hub still
// opens on its first panel, the personal centre.
TEST_F(CarStartUp, AfterThePrivacyPageTheCarsSettingsOpenOnThePersonalCentre) {
    savedCar(false);
    ASSERT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateSelectModeScene,
                                                                GameSceneManager::kTransitionNone));
    frame();
    engine::CallFunc* back = engine::CallFunc::create([] {});
    back->retain();  // the page owns it
    NewUserWebView* privacy = NewUserWebView::create(t("PrivacyPolicy"), "http://127.0.0.1:9/privacy", back);
    ASSERT_NE(privacy, nullptr);
    scene()->addChild(privacy, 100);
    frame();
    ASSERT_NE(openCarScreen(), nullptr);
    if (connect()) {
        ASSERT_TRUE(press(connect()->getRootNode(), "Button_connect"));
        ASSERT_TRUE(runUntil([this]() { return layer_->getStartOverlay()->isVisible(); }, 12));
        ASSERT_TRUE(press(layer_->getStartOverlay(), "Button_start"));
        frame();
    }
    ASSERT_TRUE(tap(layer_->getButton(Control::kSettings)));
    frame();
    auto* hub = dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(Control::kSettingsTag));
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getShownPanel(), nullptr);
    EXPECT_EQ(hub->getShownPanel()->getTag(), WirelessCarSetLayer::kUserCenter);
}

// The air the desktop app puts up: the automatic configuration takes the new car, whose modules
// are nodes of a mesh, and never links to the modules fresh from the factory.
TEST_F(CarStartUp, TheKitsNewCarIsFoundConfiguredAndHandedToTheControlScreen) {
    net().addCarModules();
    ASSERT_NE(openCarScreen(), nullptr);
    NewWirelessCarAutoConfig* screen = config();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntil(
        [screen]() { return screen->getChildByName(NewWirelessCarAutoConfig::kFoundPanelName); }, 6));
    auto* found = dynamic_cast<PopMenu*>(screen->getChildByName(NewWirelessCarAutoConfig::kFoundPanelName));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_titleText->getString(), "Modules found");
    confirm(found);

    ASSERT_TRUE(runUntil([this]() { return service()->getInMeshDeviceVec().size() == 2; }, 40));
    EXPECT_EQ(service()->getInMeshDeviceVec()[0]->deviceName, "Pelfin_XL_M");
    EXPECT_EQ(service()->getInMeshDeviceVec()[0]->deviceBDAddr, "5C:0A:00:00:00:03");
    EXPECT_EQ(service()->getInMeshDeviceVec()[1]->deviceName, "Pelfin_St_M");
    EXPECT_EQ(service()->getInMeshDeviceVec()[1]->deviceBDAddr, "5C:0A:00:00:00:04");
    ASSERT_TRUE(runUntil([this]() { return config() == nullptr; }, 4));
    EXPECT_EQ(callsStarting("connect 5C:0A:00:00:00:01").size(), 0u);
    EXPECT_EQ(callsStarting("connect 5C:0A:00:00:00:02").size(), 0u);
    const int group = service()->getMotorGroupAddress() & 0xFFFF;
    for (const char* address : {"5C:0A:00:00:00:03", "5C:0A:00:00:00:04"}) {
        bool subscribed = false;
        EXPECT_TRUE(
            net().withModule(address, [&](sim::SimulatedModule& m) { subscribed = m.subscribed(group); }));
        EXPECT_TRUE(subscribed) << address;
    }
}

// Modules fresh from the factory are joined only by the first generation's screens: the search
// of a new car counts none of them.
TEST_F(CarStartUp, ModulesFreshFromTheFactoryAreNotTakenForANewCar) {
    struct Case {
        sim::ModuleConfig added;
        const char* title;
        bool servoShown;
    };
    // The fresh pair first; then a servo that is a node of a mesh joins them.
    const Case cases[] = {{meshtest::motor(1), "No module found", false},
                          {meshtest::servo(1), "No module found", false},
                          {meshtest::servo(2, true, 2), "Module missing", true}};
    ASSERT_NE(openCarScreen(), nullptr);
    NewWirelessCarAutoConfig* screen = config();
    ASSERT_NE(screen, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added.name);
        net().addModule(c.added);
        if (PopMenu* again = prompts(screen).empty() ? nullptr : prompts(screen)[0]) confirm(again);
        ASSERT_TRUE(screen->isScheduled(NewWirelessCarAutoConfig::kSearchKey));
        run(15.2);
        ASSERT_EQ(prompts(screen).size(), 1u);
        EXPECT_EQ(prompts(screen)[0]->m_titleText->getString(), c.title);
        EXPECT_FALSE(screen->getMotorImage()->isVisible());
        EXPECT_EQ(screen->getSteerImage()->isVisible(), c.servoShown);
        EXPECT_EQ(callsStarting("connect ").size(), 0u);
    }
}

}  // namespace
