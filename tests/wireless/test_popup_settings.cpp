// The control screen's buttons for the advanced settings and the settings hub, the back key's
// routing to the pop-ups that take it, the view switch and the one-time guide.
#include <gtest/gtest.h>

#include "support/FakedHook.h"
#include "PopupTestKit.h"
#include "engine/UserDefault.h"
#include "engine/Label.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "screens/settings/LanguageConfigScene.h"
#include "wireless/AdvanceSetLayer.h"
#include "wireless/WirelessBackKeyTarget.h"
#include "wireless/WirelessCarSetLayer.h"
#include "net/screens/WebPageLayer.h"
#include "update/VersioninformationScene.h"
#include "engine/Scene.h"

namespace {

using popuptest::PopupTest;

class SettingsPopups : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        addCar();
        ConfigDataManager::getInstance()->setIsEnterOtherScene(false);
        // The hub's own rows are under test here; the car's panels are the app's, back after.
        savedPanels_ = WirelessCarSetLayer::carPanels();
        WirelessCarSetLayer::carPanels() = {};
    }
    void TearDown() override {
        WirelessCarSetLayer::carPanels() = savedPanels_;
        PopupTest::TearDown();
    }
    WirelessCarSetLayer::CarPanels savedPanels_;
    template <typename T>
    T* childOf(engine::Node* parent) const {
        for (engine::Node* child : parent->getChildren())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    AdvanceSetLayer* openAdvanced() {
        EXPECT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kAdvanced)));
        frame();
        return childOf<AdvanceSetLayer>(layer_);
    }
    // A finger on the slider at the percent (the middle of that percent's strip).
    static engine::Vec2 sliderPoint(engine::ui::Slider* slider, int percent) {
        const engine::Size size = slider->getContentSize();
        return slider->convertToWorldSpace(
            engine::Vec2(size.width * (percent + 0.5f) / 100.0f, size.height / 2.0f));
    }
    void slide(engine::ui::Slider* slider, int from, int to) {
        testsupport::touchBegan(sliderPoint(slider, from));
        testsupport::touchMoved(sliderPoint(slider, to));
        testsupport::touchEnded(sliderPoint(slider, to));
        frame();
    }
};

TEST_F(SettingsPopups, TheServoCentreAndItsSliderPercentConvertBothWays) {
    const std::pair<int, int> toPercent[] = {{173, 50}, {200, 20}, {150, 76}, {128, 100}, {218, 0}};
    for (auto [centre, percent] : toPercent)
        EXPECT_EQ(AdvanceSetLayer::percentOfCentre(centre), percent) << centre;
    const std::pair<int, int> toCentre[] = {{33, 188}, {0, 218}, {100, 128}, {50, 173}};
    for (auto [percent, centre] : toCentre)
        EXPECT_EQ(AdvanceSetLayer::centreOfPercent(percent), centre) << percent;
}

TEST_F(SettingsPopups, TheAdvancedSettingsShowTheStoredValuesAndTheScreenStoresEachChange) {
    engine::UserDefault::getInstance()->setIntegerForKey("wireless_speed_mode", 1);
    engine::UserDefault::getInstance()->setIntegerForKey("wireless_baseRotate", 200);
    engine::UserDefault::getInstance()->setIntegerForKey("wireless_throttle_dr", 30);
    linkCar();
    open();
    AdvanceSetLayer* advanced = openAdvanced();
    ASSERT_NE(advanced, nullptr);
    EXPECT_EQ(advanced->getLocalZOrder(), WirelessCarControlLayer::kPopupZ);
    EXPECT_EQ(advanced->getRoot()->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_TRUE(advanced->getLowBox()->isSelected());
    EXPECT_FALSE(advanced->getLowBox()->isTouchEnabled());
    EXPECT_EQ(advanced->getTurnSlider()->getPercent(), 20);
    EXPECT_EQ(advanced->getSpeedSlider()->getPercent(), 30);

    slide(advanced->getTurnSlider(), 20, 33);
    EXPECT_EQ(layer_->getBaseRotate(), 188);
    slide(advanced->getSpeedSlider(), 30, 80);
    EXPECT_EQ(layer_->getThrottleDr(), 80);
    // Released near the middle, both snap to it.
    slide(advanced->getTurnSlider(), 33, 47);
    EXPECT_EQ(advanced->getTurnSlider()->getPercent(), 50);
    EXPECT_EQ(layer_->getBaseRotate(), 173);
    slide(advanced->getSpeedSlider(), 80, 53);
    EXPECT_EQ(advanced->getSpeedSlider()->getPercent(), 50);
    EXPECT_EQ(layer_->getThrottleDr(), 50);
    slide(advanced->getSpeedSlider(), 50, 55);
    EXPECT_EQ(layer_->getThrottleDr(), 55);

    ASSERT_TRUE(tap(advanced->getHighBox()));
    EXPECT_EQ(layer_->getSpeedMode(), 2);
    EXPECT_FALSE(advanced->getHighBox()->isTouchEnabled());
    EXPECT_FALSE(advanced->getLowBox()->isSelected());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("wireless_speed_mode", 0), 2);

    // A tap on the panel keeps it; a tap on the dimmed area outside closes it.
    ASSERT_TRUE(tap(advanced->getRoot()));
    EXPECT_EQ(childOf<AdvanceSetLayer>(layer_), advanced);
    testsupport::tapAt(engine::Vec2(5.0f, 5.0f));
    frame();
    EXPECT_EQ(childOf<AdvanceSetLayer>(layer_), nullptr);
}

// The back key closes the advanced settings as a touch outside them does, with or without a
// module; it neither asks to leave nor leaves the screen.
TEST_F(SettingsPopups, TheBackKeyClosesTheAdvancedSettingsAndNothingElse) {
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "no module");
        if (linked) linkCar();
        open();
        if (!linked) run(1.0);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ASSERT_NE(openAdvanced(), nullptr);
        testsupport::sendBackKey();
        run(1.0);
        EXPECT_EQ(childOf<AdvanceSetLayer>(layer_), nullptr);
        EXPECT_TRUE(dialogsOf(layer_).empty());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
        EXPECT_EQ(WirelessCarControlLayer::s_pWirelessCarControlLayer, layer_);
    }
}

TEST_F(SettingsPopups, WithoutAModuleTheServoCentreStaysAndTheBallExplainsOnce) {
    open();
    AdvanceSetLayer* advanced = openAdvanced();
    ASSERT_NE(advanced, nullptr);
    engine::ui::Slider* turn = advanced->getTurnSlider();
    testsupport::touchBegan(sliderPoint(turn, 20));
    testsupport::touchMoved(sliderPoint(turn, 10));
    EXPECT_EQ(turn->getPercent(), 50);
    EXPECT_EQ(layer_->getBaseRotate(), 173);
    testsupport::touchEnded(sliderPoint(turn, 10));
    frame();
    ASSERT_EQ(dialogsOf(advanced).size(), 1u);
    EXPECT_EQ(messageOf(dialogsOf(advanced)[0]), text("tip_no_device"));
    testsupport::touchBegan(sliderPoint(turn, 80));
    testsupport::touchCancelled(sliderPoint(turn, 80));
    EXPECT_EQ(dialogsOf(advanced).size(), 1u);
}

TEST_F(SettingsPopups, TheHubShowsItsRowsPanelsAndLeavesByBackKey) {
    linkCar();
    open();
    int made = 0;
    WirelessCarSetLayer::carPanels().create = [&made](int row) -> engine::Node* {
        ++made;
        engine::Node* panel = engine::Node::create();
        panel->setName("car panel " + std::to_string(row));
        return panel;
    };
    bool busy = true;
    WirelessCarSetLayer::carPanels().isConnecting = [&busy](engine::Node*) { return busy; };
    ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kSettings)));
    frame();
    auto* hub =
        dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getCurIndex(), 0);
    ASSERT_NE(hub->getShownPanel(), nullptr);
    EXPECT_EQ(hub->getShownPanel()->getTag(), 0);
    EXPECT_EQ(hub->getListView()->getItems().size(), 7u);

    hub->selectCategory(WirelessCarSetLayer::kSound);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsEnterOtherScene());  // the sound row leaves it
    EXPECT_EQ(hub->getShownPanel()->getName(), "car panel 4");
    EXPECT_EQ(hub->getShownPanel()->getTag(), 4);
    hub->selectCategory(WirelessCarSetLayer::kSound);
    EXPECT_EQ(made, 1);
    hub->selectCategory(WirelessCarSetLayer::kAbout);
    EXPECT_TRUE(ConfigDataManager::getInstance()->getIsEnterOtherScene());
    EXPECT_EQ(hub->getShownPanel()->getDescription(), "AboutUsScene");
    EXPECT_EQ(hub->getShownPanel()->getLocalZOrder(), 90);

    // The response-order panel holds the key while it connects.
    hub->selectCategory(WirelessCarSetLayer::kPriority);
    ConfigDataManager::getInstance()->setPercentscene(3);
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag), hub);
    busy = false;
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag), nullptr);
    EXPECT_EQ(ConfigDataManager::getInstance()->getPercentscene(), 0);
    EXPECT_TRUE(dialogsOf(layer_).empty());  // the key went to the hub, not to the back button
}

TEST_F(SettingsPopups, TheHubsBackKeyClosesWhatItOpenedFirst) {
    open();
    ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kSettings)));
    frame();
    auto* hub =
        dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag));
    ASSERT_NE(hub, nullptr);
    // The pages keep their own back-key listeners; the hub's order is what is checked here.
    engine::Scene* scene = director()->getRunningScene();
    UserWebView* page = UserWebView::create("title", "about:blank", nullptr);
    ASSERT_NE(page, nullptr);
    scene->addChild(page, 10, WirelessCarSetLayer::kWebViewTag);
    VersioninformationScene* version = VersioninformationScene::create();
    ASSERT_NE(version, nullptr);
    scene->addChild(version, 10, WirelessCarSetLayer::kVersionTag);
    engine::Node* group = engine::Node::create();  // the group selection pop-up
    scene->addChild(group, 10, WirelessCarSetLayer::kSelectGroupTag);
    hub->keyBackReleased();
    frame();
    EXPECT_EQ(scene->getChildByTag(WirelessCarSetLayer::kVersionTag), version);
    ASSERT_NE(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag), nullptr);
    EXPECT_EQ(dynamic_cast<UserWebView*>(scene->getChildByTag(WirelessCarSetLayer::kWebViewTag)), nullptr);
    hub->keyBackReleased();
    frame();
    EXPECT_EQ(scene->getChildByTag(WirelessCarSetLayer::kVersionTag), nullptr);
    ASSERT_NE(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag), nullptr);
    hub->keyBackReleased();
    frame();
    EXPECT_EQ(scene->getChildByTag(WirelessCarSetLayer::kSelectGroupTag), nullptr);
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag), nullptr);
}

TEST_F(SettingsPopups, InEnglishTheAdvancedSettingsLabelsAreDrawnSmaller) {
    open();
    const eLanguageType before = ConfigDataManager::getInstance()->getLanguageType();
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    AdvanceSetLayer* english = AdvanceSetLayer::create();
    ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
    AdvanceSetLayer* chinese = AdvanceSetLayer::create();
    ConfigDataManager::getInstance()->setLanguageType(before);
    ASSERT_TRUE(english && chinese);
    for (const char* name : {"text_turn", "text_speed", "text_speed_mode"}) {
        EXPECT_FLOAT_EQ(english->getRoot()->getChildByName(name)->getScaleX(),
                        0.7f * chinese->getRoot()->getChildByName(name)->getScaleX())
            << name;
    }
    engine::Node* modes = english->getRoot()->getChildByName("Panel_speed_mode");
    EXPECT_FLOAT_EQ(modes->getChildByName("Text_high")->getScaleX(), 0.7f);
}

// The car's hub shows the same language panel: another row chosen right after the language
// must not stop the switch screen.
TEST_F(SettingsPopups, AnotherRowChosenRightAfterTheLanguageStillSwitches) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    struct Restore {
        ConfigDataManager* config;
        eLanguageType language = config->getLanguageType();
        int carMode = config->getCarMode();
        ~Restore() {
            config->setLanguageType(language);
            config->setCarMode(static_cast<eCarMode>(carMode));
            CultrureService::getInstance()->init("skin001/en/data.xml");
        }
    } restore{config};
    // The product choice picked the car; the phone is set to Chinese.
    config->setCarMode(CarModeWirelessCar);
    config->setLanguageType(LanguageChinese);
    CultrureService::getInstance()->init("skin001/ch/data.xml");
    open();
    ASSERT_TRUE(tap(layer_->getButton(WirelessCarControlLayer::kSettings)));
    frame();
    auto* hub =
        dynamic_cast<WirelessCarSetLayer*>(layer_->getChildByTag(WirelessCarControlLayer::kSettingsTag));
    ASSERT_NE(hub, nullptr);
    // The list shows four rows: a finger pushes it up to the last ones first.
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(hub->getListView()->getItem(0)->getChildren().front(), &at));
    const float rowHeight = hub->getListView()->getItem(0)->getContentSize().height;
    testsupport::touchBegan(at);
    for (int i = 1; i <= 8; ++i) {
        testsupport::touchMoved(at + engine::Vec2(0.0f, rowHeight * 0.5f * i));
        frame();
    }
    testsupport::touchEnded(at + engine::Vec2(0.0f, rowHeight * 4.0f));
    run(0.5);
    ASSERT_TRUE(tap(hub->getListView()->getItem(WirelessCarSetLayer::kLanguage)->getChildren().front()));
    frame();
    auto* panel = dynamic_cast<LanguageConfigScene*>(hub->getShownPanel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getEnglishButton()));
    frame();
    ASSERT_TRUE(tap(hub->getListView()->getItem(WirelessCarSetLayer::kSound)->getChildren().front()));
    ASSERT_EQ(hub->getCurIndex(), WirelessCarSetLayer::kSound);
    run(0.3);
    LanguagePopMenu* spin = nullptr;
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        if (auto* hit = dynamic_cast<LanguagePopMenu*>(child)) spin = hit;
    ASSERT_NE(spin, nullptr);
    auto* label = dynamic_cast<engine::Label*>(spin->getChildByName("Switch"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Switching language...");
    EXPECT_EQ(config->getLanguageType(), LanguageEnglish);
}

// A first-generation pop-up stands in for the ones that take the key.
class KeyTaker : public engine::Node, public WirelessBackKeyTarget {
public:
    ENGINE_CREATE_FUNC(KeyTaker)
    void keyBackPressed() override { ++presses; }
    int presses = 0;
};

TEST_F(SettingsPopups, TheBackKeyGoesToTheFirstPopupOfTheOrderElseToTheBackButton) {
    linkCar();
    open();
    EXPECT_EQ(WirelessCarControlLayer::backKeyOrder(),
              (std::vector<int>{70000, 50000, 40000, 30000, 20000, 10000, 60000}));
    KeyTaker* hubStandIn = KeyTaker::create();
    KeyTaker* servoList = KeyTaker::create();
    layer_->addChild(hubStandIn, 500, WirelessCarControlLayer::kSettingsTag);
    layer_->addChild(servoList, 500, WirelessCarControlLayer::kServoListTag);
    // A plain node under a tag of the order is not one that takes the key.
    layer_->addChild(engine::Node::create(), 500, WirelessCarControlLayer::kClearConfigTag);
    testsupport::sendBackKey();
    EXPECT_EQ(servoList->presses, 1);
    EXPECT_EQ(hubStandIn->presses, 0);
    servoList->removeFromParent();
    testsupport::sendBackKey();
    EXPECT_EQ(hubStandIn->presses, 1);
    hubStandIn->removeFromParent();
    testsupport::sendBackKey();
    ASSERT_EQ(dialogsOf(layer_).size(), 1u);
    EXPECT_EQ(messageOf(dialogsOf(layer_)[0]), text("tip_out_scene"));
    // With a dialog up the key does nothing more.
    testsupport::sendBackKey();
    EXPECT_EQ(dialogsOf(layer_).size(), 1u);
}

TEST_F(SettingsPopups, TheViewSwitchFlipsToTheCustomJoystickAndBack) {
    linkCar();
    open();
    engine::ui::Button* view = layer_->getButton(WirelessCarControlLayer::kViewSwitch);
    // The screen comes with the car's own custom joystick to switch to; a stand-in takes its place here.
    EXPECT_TRUE(view->isVisible());
    ASSERT_NE(layer_->getJoystickLayer(), nullptr);
    engine::Node* joystick = engine::Node::create();
    joystick->setPosition(engine::Vec2(0.0f, 40.0f));
    layer_->addChild(joystick, 100);
    int guides = 0;
    bool held = false;
    layer_->setJoystickLayer(
        joystick, [&held] { return held; }, [&guides] { ++guides; });
    EXPECT_TRUE(view->isVisible());
    EXPECT_FLOAT_EQ(joystick->getPositionY(), 9999.0f);
    const float home = layer_->getControlRoot()->getPositionY();

    ASSERT_TRUE(tap(view));
    EXPECT_FLOAT_EQ(layer_->getControlRoot()->getPositionY(), 9999.0f);
    EXPECT_FLOAT_EQ(joystick->getPositionY(), 40.0f);
    EXPECT_EQ(guides, 1);
    EXPECT_FALSE(layer_->getButton(WirelessCarControlLayer::kAdvanced)->isVisible());
    held = true;  // a held control of the joystick keeps the buttons still
    ASSERT_TRUE(tap(view));
    EXPECT_FLOAT_EQ(joystick->getPositionY(), 40.0f);
    held = false;
    ASSERT_TRUE(tap(view));
    EXPECT_FLOAT_EQ(layer_->getControlRoot()->getPositionY(), home);
    EXPECT_FLOAT_EQ(joystick->getPositionY(), 9999.0f);
    EXPECT_TRUE(layer_->getButton(WirelessCarControlLayer::kAdvanced)->isVisible());
    EXPECT_EQ(guides, 1);
}

TEST_F(SettingsPopups, TheGuideShowsOnceOverTheSevenControls) {
    linkCar();
    open();
    std::vector<std::vector<engine::Vec2>> shown;
    testsupport::FakedHook<std::function<bool(const std::vector<engine::Vec2>&)>> fake(
        WirelessCarControlLayer::showControlGuide(), [&shown](const std::vector<engine::Vec2>& points) {
            shown.push_back(points);
            return true;
        });
    engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 1);
    layer_->checkCreateGuide();
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 7u);
    engine::Node* other = layer_->getButton(WirelessCarControlLayer::kOtherApp);
    EXPECT_EQ(shown[0][0], other->getParent()->convertToWorldSpace(other->getPosition()));
    engine::Node* horn = layer_->getButton(WirelessCarControlLayer::kHorn);
    EXPECT_EQ(shown[0][5], horn->getParent()->convertToWorldSpace(horn->getPosition()));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CONTROL_KEY_GUIDE", 1), 2);
    layer_->checkCreateGuide();
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
