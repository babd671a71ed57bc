// The title and status bar: the battery rules, the battery text and title positions,
// the prompts it turns link events into, and its registration as the current bar.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/TransitionMoveInB.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

// ---- The battery rules ----

struct VoltageCase {
    double volts;
    int percent;
};

void PrintTo(const VoltageCase& c, std::ostream* os) { *os << c.volts << " V -> " << c.percent << " %"; }

class BatteryPercentTest : public ::testing::TestWithParam<VoltageCase> {};

TEST_P(BatteryPercentTest, AReadingMapsToTheFirstThresholdItReaches) {
    EXPECT_EQ(QVBaseLayer::percentForVoltage(GetParam().volts), GetParam().percent) << GetParam().volts;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BatteryPercentTest,
    ::testing::Values(VoltageCase{12.0, 78},  // below 12.00467381, at least 11.97205453: index 22
                      VoltageCase{12.00467381, 79}, VoltageCase{11.97205453, 78},
                      VoltageCase{12.70740019, 100}, VoltageCase{13.5, 100},  // clamped to the top
                      VoltageCase{12.37419669, 90}, VoltageCase{12.04089581, 80}, VoltageCase{11.4902629, 50},
                      VoltageCase{11.23310613, 20}, VoltageCase{11.07010711, 10}, VoltageCase{10.96504382, 5},
                      VoltageCase{10.18257059, 1}, VoltageCase{10.0, 0}, VoltageCase{0.0, 0},
                      VoltageCase{-4.0, 0}),
    [](const ::testing::TestParamInfo<VoltageCase>& info) {
        return "case" + std::to_string(info.index) + "_" + std::to_string(info.param.percent) + "percent";
    });

TEST(BatteryThresholdsTest, FallFromTheTopValueToZeroWithTheGivenRows) {
    const auto& table = QVBaseLayer::voltageThresholds();
    EXPECT_DOUBLE_EQ(table[0], 12.70740019);
    EXPECT_DOUBLE_EQ(table[21], 12.00467381);
    EXPECT_DOUBLE_EQ(table[95], 10.96504382);
    EXPECT_DOUBLE_EQ(table[100], 0.0);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i], table[i - 1]) << i;
}

TEST(BatterySmoothingTest, TheFirstReadingFillsTheHistory) {
    std::array<int, 6> history{};
    int tag = 0;
    EXPECT_EQ(QVBaseLayer::smoothPercent(78, history, tag), 78);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(history, (std::array<int, 6>{78, 78, 78, 78, 78, 78}));
}

TEST(BatterySmoothingTest, LaterReadingsShowTheMeanOfTheFiveLargestOfSix) {
    std::array<int, 6> history{50, 50, 50, 50, 50, 50};
    int tag = 1;
    EXPECT_EQ(QVBaseLayer::smoothPercent(20, history, tag), 50);  // (270 - 20) / 5
    EXPECT_EQ(history, (std::array<int, 6>{20, 50, 50, 50, 50, 50}));

    history = {10, 20, 30, 40, 50, 60};  // 60 drops out
    EXPECT_EQ(QVBaseLayer::smoothPercent(90, history, tag), (90 + 10 + 20 + 30 + 40 + 50 - 10) / 5);
    EXPECT_EQ(history, (std::array<int, 6>{90, 10, 20, 30, 40, 50}));

    history = {3, 3, 3, 3, 3, 3};
    EXPECT_EQ(QVBaseLayer::smoothPercent(0, history, tag), 3);
    EXPECT_EQ(QVBaseLayer::smoothPercent(0, history, tag), 2);  // (0+0+3*4 - 0) / 5, cut toward zero
}

TEST(BatteryTextFormatTest, OnlyThePercentPlaceholderIsFilledIn) {
    EXPECT_EQ(CultrureService::fillNumber("Battery %d%%", 78), "Battery 78%");
    EXPECT_EQ(CultrureService::fillNumber("%d", -5), "-5");
    EXPECT_EQ(CultrureService::fillNumber("no placeholder", 7), "no placeholder");
    EXPECT_EQ(CultrureService::fillNumber("%s %n %d %d", 7), "%s %n 7 %d");
    EXPECT_EQ(CultrureService::fillNumber("trailing %", 7), "trailing %");
    EXPECT_EQ(CultrureService::fillNumber("", 7), "");
}

// ---- A bar on screen ----

class TitleBarTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        link()->setIsAccordingVoltage(false);
        link()->setPrevoltage(100);
        link()->setvoltageType(VoltageDisplayNeverRises);
    }

    BlueService* link() const { return BlueService::getInstance(); }

    // A fresh scene with a bar on it, running and past its enter transition.
    QVBaseLayer* showBar(const std::string& title = "Setting") {
        engine::Scene* scene = engine::Scene::create();
        QVBaseLayer* bar = QVBaseLayer::create(2);
        if (!title.empty()) bar->initTitle(title);
        scene->addChild(bar, 2);
        director()->replaceScene(scene);
        step(1);
        return bar;
    }

    void reading(int raw, double divisor, voltageDisplayType type) {
        link()->setIsAccordingVoltage(true);
        link()->setVoltage(raw);
        link()->setVoltageRatio(divisor);
        link()->setvoltageType(type);
    }

    static float top() {
        engine::Director* d = engine::Director::getInstance();
        return d->getVisibleOrigin().y + d->getVisibleSize().height;
    }

    static std::vector<PopMenu*> dialogsOn(engine::Node* parent) {
        std::vector<PopMenu*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) found.push_back(dialog);
        }
        return found;
    }

    // The dialog's button with the tag (its scroll view may share the tag).
    static engine::ui::Button* button(PopMenu* dialog, int tag) {
        engine::Node* background = dialog->getChildByTag(PopMenu::kBackgroundTag);
        if (!background) return nullptr;
        for (engine::Node* child : background->getChildren()) {
            auto* found = dynamic_cast<engine::ui::Button*>(child);
            if (found && found->getTag() == tag) return found;
        }
        return nullptr;
    }

    void dispatch(const char* event) { director()->getEventDispatcher()->dispatchCustomEvent(event); }
};

TEST_F(TitleBarTest, TitleSitsBelowTheTopCentreAndASecondTitleReplacesTheText) {
    QVBaseLayer* bar = showBar("Setting");
    engine::Label* title = bar->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Setting");
    EXPECT_EQ(title->getFontName(), "fonts/LanTing_Bold.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 24.0f);
    EXPECT_EQ(title->getLocalZOrder(), QVBaseLayer::kTitleZOrder);
    const engine::Vec2 origin = director()->getVisibleOrigin();
    EXPECT_FLOAT_EQ(title->getPositionX(), origin.x + director()->getVisibleSize().width / 2.0f);
    EXPECT_FLOAT_EQ(title->getPositionY(), top() - 55.0f);

    const std::size_t children = bar->getChildrenCount();
    bar->initTitle("Help");
    EXPECT_EQ(bar->getTitleLabel(), title);
    EXPECT_EQ(title->getString(), "Help");
    EXPECT_EQ(bar->getChildrenCount(), children);
}

TEST_F(TitleBarTest, NoReadingMeansNoBatteryText) {
    QVBaseLayer* bar = showBar();
    bar->getVoltagefun();
    dispatch("chargingModeEvent");
    EXPECT_EQ(bar->getLblPower(), nullptr);
    EXPECT_FLOAT_EQ(bar->getTitleLabel()->getPositionY(), top() - 55.0f);
}

TEST_F(TitleBarTest, FirstReadingOfTwelveVoltsShowsSeventyEightPercentAndLiftsTheTitle) {
    reading(4000, 1000.0, VoltageDisplayNeverRises);  // 4000 / 1000 * 3 = 12.0 V
    QVBaseLayer* bar = showBar();                     // entering refreshes the battery text
    engine::Label* battery = bar->getLblPower();
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->getString(), CultrureService::fillNumber(text("Electricity"), 78));
    EXPECT_NE(battery->getString().find("78"), std::string::npos);
    EXPECT_TRUE(battery->isVisible());
    EXPECT_EQ(battery->getOpacity(), 128);
    EXPECT_FLOAT_EQ(battery->getFontSize(), 18.0f);
    EXPECT_FLOAT_EQ(battery->getPositionY(), top() - 72.0f);
    EXPECT_FLOAT_EQ(bar->getTitleLabel()->getPositionY(), top() - 46.0f);
    EXPECT_EQ(link()->getPrevoltage(), 78);
    EXPECT_EQ(ConfigDataManager::getInstance()->getElectricityTag(), 1);
    EXPECT_EQ(ConfigDataManager::getInstance()->getBatteryHistory()[5], 78);
}

TEST_F(TitleBarTest, NeverRisingTypeKeepsTheLowestLevelShown) {
    QVBaseLayer* bar = showBar();
    ConfigDataManager::getInstance()->getBatteryHistory().fill(65);
    ConfigDataManager::getInstance()->setElectricityTag(1);
    link()->setPrevoltage(60);
    reading(4000, 1000.0, VoltageDisplayNeverRises);
    // History 65 x 6 and a new 78: the smoothed level is (78 + 5*65 - 65) / 5 = 67.
    bar->getVoltagefun();
    EXPECT_EQ(link()->getPrevoltage(), 60);
    EXPECT_EQ(bar->getLblPower()->getString(), CultrureService::fillNumber(text("Electricity"), 60));

    ConfigDataManager::getInstance()->getBatteryHistory().fill(55);
    reading(3700, 1000.0, VoltageDisplayNeverRises);  // 11.1 V -> 11 %; smoothed (11 + 5*55 - 11) / 5 = 55
    bar->getVoltagefun();
    EXPECT_EQ(link()->getPrevoltage(), 55);
    EXPECT_EQ(bar->getLblPower()->getString(), CultrureService::fillNumber(text("Electricity"), 55));
}

TEST_F(TitleBarTest, ChargingTypeFollowsTheSmoothedLevelBothWays) {
    QVBaseLayer* bar = showBar();
    link()->setPrevoltage(100);
    ConfigDataManager::getInstance()->getBatteryHistory().fill(40);
    ConfigDataManager::getInstance()->setElectricityTag(1);
    reading(4000, 1000.0, VoltageDisplayFollows);
    bar->getVoltagefun();  // (78 + 5*40 - 40) / 5 = 47
    EXPECT_EQ(link()->getPrevoltage(), 47);
    EXPECT_EQ(bar->getLblPower()->getString(), CultrureService::fillNumber(text("Charging"), 47));
    ConfigDataManager::getInstance()->getBatteryHistory().fill(90);
    bar->getVoltagefun();  // (78 + 5*90 - 78) / 5 = 90
    EXPECT_EQ(link()->getPrevoltage(), 90);
}

TEST_F(TitleBarTest, AReadingWithoutADivisorChangesNothing) {
    QVBaseLayer* bar = showBar();
    reading(4000, 0.0, VoltageDisplayNeverRises);
    bar->getVoltagefun();
    reading(0, 0.0, VoltageDisplayNeverRises);
    bar->getVoltagefun();
    EXPECT_EQ(bar->getLblPower(), nullptr);
    EXPECT_EQ(ConfigDataManager::getInstance()->getElectricityTag(), 0);
}

TEST_F(TitleBarTest, BatteryEventsRefreshTheTextVoltageAfterATenthChargingAtOnce) {
    QVBaseLayer* bar = showBar();
    reading(4000, 1000.0, VoltageDisplayNeverRises);
    dispatch("deviceVoltage");
    EXPECT_EQ(bar->getLblPower(), nullptr);
    step(7);
    ASSERT_NE(bar->getLblPower(), nullptr);

    bar->getLblPower()->setString("");
    dispatch("chargingModeEvent");
    EXPECT_FALSE(bar->getLblPower()->getString().empty());
}

TEST_F(TitleBarTest, LinkLossHidesTheBatteryAndOffersToReconnectOnTheRunningScene) {
    reading(4000, 1000.0, VoltageDisplayNeverRises);
    QVBaseLayer* bar = showBar();
    ASSERT_NE(bar->getLblPower(), nullptr);
    dispatch("deviceDisconnected");
    EXPECT_FALSE(bar->getLblPower()->isVisible());
    EXPECT_FLOAT_EQ(bar->getTitleLabel()->getPositionY(), top() - 55.0f);
    engine::Scene* scene = director()->getRunningScene();
    std::vector<PopMenu*> dialogs = dialogsOn(scene);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), 100000);
    EXPECT_EQ(dialogs[0]->getTag(), 1111);
    EXPECT_EQ(dialogs[0]->getKind(), 2);
    engine::ui::Button* reconnect = button(dialogs[0], PopMenu::kConfirmButtonTag);
    ASSERT_NE(reconnect, nullptr);
    EXPECT_EQ(reconnect->getTitleText(), text("Re-connect"));

    // Re-connect opens the automatic-connection panel.
    int panels = 0;
    manager()->registerPanel(StateBlueAutoConnectLayer, [&panels]() -> engine::Node* {
        ++panels;
        return engine::Layer::create();
    });
    ASSERT_TRUE(testsupport::tapNode(reconnect));
    step(2);
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(dialogsOn(scene).empty());
}

TEST_F(TitleBarTest, LinkLossWithoutAnnouncementOnlyHidesTheBattery) {
    reading(4000, 1000.0, VoltageDisplayNeverRises);
    QVBaseLayer* bar = showBar();
    dispatch("deviceAllDisconnected");
    EXPECT_FALSE(bar->getLblPower()->isVisible());
    EXPECT_FLOAT_EQ(bar->getTitleLabel()->getPositionY(), top() - 55.0f);
    EXPECT_TRUE(dialogsOn(director()->getRunningScene()).empty());
    EXPECT_TRUE(dialogsOn(bar).empty());
    // The next reading shows it again.
    bar->getVoltagefun();
    EXPECT_TRUE(bar->getLblPower()->isVisible());
}

TEST_F(TitleBarTest, ToConnectWithHandsShakenIsTrueAndLaterFollowsTheLink) {
    QVBaseLayer* bar = showBar();
    link()->setIsShakeHands(true);
    link()->setIsConnected(true);
    EXPECT_TRUE(bar->toConnect());
    EXPECT_TRUE(bar->getIsAlreadyAdd());
    link()->setIsShakeHands(false);
    link()->setIsConnected(false);
    EXPECT_FALSE(bar->toConnect());
    step(10);
    EXPECT_TRUE(dialogsOn(bar).empty());
}

TEST_F(TitleBarTest, ToConnectWithoutHandshakePromptsATenthLaterAndCancelAllowsAnotherPrompt) {
    QVBaseLayer* bar = showBar();
    link()->setIsShakeHands(false);
    EXPECT_FALSE(bar->toConnect());
    EXPECT_TRUE(dialogsOn(bar).empty());
    step(7);
    std::vector<PopMenu*> dialogs = dialogsOn(bar);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLocalZOrder(), QVBaseLayer::kPromptZOrder);
    EXPECT_EQ(dialogs[0]->getKind(), 2);
    EXPECT_FALSE(bar->toConnect());  // asked already: no second prompt
    step(7);
    EXPECT_EQ(dialogsOn(bar).size(), 1u);

    engine::ui::Button* cancel = button(dialogs[0], PopMenu::kFirstButtonTag);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getTitleText(), text("Cancel"));
    ASSERT_TRUE(testsupport::tapNode(cancel));
    step(2);
    EXPECT_FALSE(bar->getIsAlreadyAdd());
    EXPECT_TRUE(dialogsOn(bar).empty());
    EXPECT_FALSE(bar->toConnect());
    step(7);
    EXPECT_EQ(dialogsOn(bar).size(), 1u);
}

TEST_F(TitleBarTest, WrongSocketPromptsOncePerBarUntilItsButton) {
    QVBaseLayer* bar = showBar();
    link()->setIsShakeHands(true);
    EXPECT_TRUE(bar->toInsertMouth());
    EXPECT_TRUE(bar->toInsertMouth());
    step(7);
    std::vector<PopMenu*> dialogs = dialogsOn(bar);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getKind(), 1);
    engine::ui::Button* ok = button(dialogs[0], PopMenu::kFirstButtonTag);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), text("OK"));
    ASSERT_TRUE(testsupport::tapNode(ok));
    step(2);
    EXPECT_FALSE(bar->getIsAlreadyAdd());
    EXPECT_TRUE(bar->toInsertMouth());
    step(7);
    EXPECT_EQ(dialogsOn(bar).size(), 1u);
}

TEST_F(TitleBarTest, WrongSocketWithoutHandshakeShowsNothingButStaysAsked) {
    QVBaseLayer* bar = showBar();
    link()->setIsShakeHands(false);
    EXPECT_TRUE(bar->toInsertMouth());
    step(10);
    EXPECT_TRUE(dialogsOn(bar).empty());
    EXPECT_TRUE(bar->getIsAlreadyAdd());
}

TEST_F(TitleBarTest, TheCurrentBarIsTheOneThatEnteredLastAndNeverOneThatLeft) {
    QVBaseLayer* first = showBar("First");
    EXPECT_EQ(manager()->getCurBaseLayer(), first);

    // A screen change through a transition: the new bar enters while the old one is
    // still on screen, and the old one leaves last.
    engine::Scene* next = engine::Scene::create();
    QVBaseLayer* second = QVBaseLayer::create(2);
    next->addChild(second, 2);
    director()->replaceScene(engine::TransitionMoveInB::create(0.15f, next));
    step(1);
    EXPECT_EQ(manager()->getCurBaseLayer(), second);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(manager()->getCurBaseLayer(), second);

    // A screen without a bar: the pointer is cleared when the bar leaves.
    director()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(manager()->getCurBaseLayer(), nullptr);
}

TEST_F(TitleBarTest, ABarTakenOffItsScreenStopsBeingCurrentAndHearsNoEvents) {
    reading(4000, 1000.0, VoltageDisplayNeverRises);
    QVBaseLayer* bar = showBar();
    bar->retain();
    bar->removeFromParent();
    EXPECT_EQ(manager()->getCurBaseLayer(), nullptr);
    dispatch("deviceDisconnected");
    EXPECT_TRUE(bar->getLblPower()->isVisible());
    EXPECT_TRUE(dialogsOn(director()->getRunningScene()).empty());
    bar->release();
}

TEST_F(TitleBarTest, PopContainerHoldsMenuNodesAtTheirPositions) {
    QVBaseLayer* bar = showBar();
    ASSERT_NE(bar->getPopContainer(), nullptr);
    EXPECT_EQ(bar->getPopContainer()->getLocalZOrder(), QVBaseLayer::kPopContainerZOrder);
    EXPECT_TRUE(bar->isPopChildrenNull());
    EXPECT_EQ(bar->addChildByMenuNode(nullptr, engine::Vec2(1, 2)), nullptr);
    engine::Node* node = engine::Node::create();
    EXPECT_EQ(bar->addChildByMenuNode(node, engine::Vec2(30, 40)), node);
    EXPECT_EQ(node->getParent(), bar->getPopContainer());
    EXPECT_EQ(node->getPosition(), engine::Vec2(30, 40));
    EXPECT_FALSE(bar->isPopChildrenNull());
    bar->removePopAllChildren();
    EXPECT_TRUE(bar->isPopChildrenNull());
}

TEST_F(TitleBarTest, CreationKindsAndTheSharedBar) {
    QVBaseLayer* one = QVBaseLayer::create(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getDialogKind(), 1);
    EXPECT_FALSE(one->getIsAlreadyAdd());
    auto* plain = new QVBaseLayer();
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getDialogKind(), 2);
    plain->release();
    QVBaseLayer* shared = QVBaseLayer::getInstance();
    EXPECT_EQ(shared, QVBaseLayer::getInstance());
    EXPECT_EQ(shared->getPopContainer(), nullptr);
    EXPECT_EQ(shared->getTitleLabel(), nullptr);
}

}  // namespace
