// The car's settings panels: sound and vibration, the mirror preference, the main-module list,
// the group list with its group pop-up, over simulated modules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SetupTestKit.h"
#include "app/UIManager.h"
#include "engine/EventListenerCustom.h"
#include "engine/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessCarSelectGroup.h"
#include "wireless/WirelessDeviceGroup.h"
#include "wireless/WirelessDevicePriority.h"
#include "wireless/WirelessMusicConfigLayer.h"
#include "wireless/WirelessPerfenceSetLayer.h"

namespace {

using setuptest::SetupTest;

class Panels : public SetupTest {
protected:
    engine::UserDefault* settings() const { return engine::UserDefault::getInstance(); }
    // A finger on the ball: began, then ended (or cancelled) where it began.
    void tapBall(const WirelessBallSwitch& control, bool cancelled = false) {
        engine::Vec2 at;
        ASSERT_TRUE(testsupport::fingerPointOf(control.getBall(), &at));
        testsupport::touchBegan(at);
        if (cancelled)
            testsupport::touchCancelled(at);
        else
            testsupport::touchEnded(at);
        frame();
    }
};

// ----- sound and vibration

TEST_F(Panels, SoundAndVibrationOpenNormalisedAndSwitchAtOnce) {
    ConfigDataManager::getInstance()->setAppEffect(5);  // neither on nor off
    settings()->deleteValueForKey(WirelessMusicConfigLayer::kVibrationKey);
    auto* panel = showPanel<WirelessMusicConfigLayer>();
    ASSERT_NE(panel, nullptr);
    const WirelessBallSwitch& sound = panel->getSoundSwitch();
    const WirelessBallSwitch& vibration = panel->getVibrationSwitch();
    EXPECT_EQ(ConfigDataManager::getInstance()->getAppEffect(), 0);
    EXPECT_FALSE(sound.isOn());
    EXPECT_EQ(sound.getBall()->getPositionX(), sound.getOffX());
    EXPECT_TRUE(vibration.isOn());  // first use: on, and stored so
    EXPECT_EQ(settings()->getIntegerForKey(WirelessMusicConfigLayer::kVibrationKey, -1), 1);
    // Both switches share the places the sound switch measured.
    EXPECT_EQ(vibration.getOnX(), sound.getOnX());
    EXPECT_LT(sound.getOffX(), sound.getOnX());

    tapBall(sound);
    EXPECT_EQ(ConfigDataManager::getInstance()->getAppEffect(), 1);
    tapBall(sound);  // still sliding: ignored
    EXPECT_EQ(ConfigDataManager::getInstance()->getAppEffect(), 1);
    run(0.3);
    EXPECT_EQ(sound.getBall()->getPositionX(), sound.getOnX());
    tapBall(vibration, true);  // a cancelled touch toggles too
    EXPECT_EQ(settings()->getIntegerForKey(WirelessMusicConfigLayer::kVibrationKey, -1), 0);

    // The effect flag reaches config.json when the panel is left.
    panel->removeFromParent();
    frame();
    EXPECT_NE(dir().read("config.json").find("\"appEffect\":1"), std::string::npos);
}

TEST_F(Panels, AStoredVibrationOtherThanZeroShowsOnAndIsStoredAsOne) {
    settings()->setIntegerForKey(WirelessMusicConfigLayer::kVibrationKey, 7);
    auto* panel = showPanel<WirelessMusicConfigLayer>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getVibrationSwitch().isOn());
    EXPECT_EQ(settings()->getIntegerForKey(WirelessMusicConfigLayer::kVibrationKey, -1), 1);
    EXPECT_TRUE(panel->getSoundSwitch().isOn());  // the flag's default is 1
}

// ----- the mirror preference

class Mirror : public Panels {
protected:
    void SetUp() override {
        Panels::SetUp();
        listener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            WirelessPerfenceSetLayer::kMirrorEvent,
            [this](engine::EventCustom* e) { seen_.push_back(*static_cast<int*>(e->getUserData())); });
    }
    void TearDown() override {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        Panels::TearDown();
    }
    engine::EventListenerCustom* listener_ = nullptr;
    std::vector<int> seen_;
};

TEST_F(Mirror, OpeningAnnouncesTheStoredStateTwiceAndEachTapOnce) {
    struct Case {
        int stored;
        int announced;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.stored);
        seen_.clear();
        settings()->setIntegerForKey(WirelessPerfenceSetLayer::kMirrorKey, c.stored);
        auto* panel = showPanel<WirelessPerfenceSetLayer>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(seen_, (std::vector<int>{c.announced, c.announced}));
        EXPECT_EQ(panel->getSwitch().isOn(), c.announced == 1);
        tapBall(panel->getSwitch());
        tapBall(panel->getSwitch());  // the ball still moves: ignored
        EXPECT_EQ(seen_, (std::vector<int>{c.announced, c.announced, 1 - c.announced}));
        run(0.3);
        // The pane keeps nothing itself: the control screen stores the state.
        EXPECT_EQ(settings()->getIntegerForKey(WirelessPerfenceSetLayer::kMirrorKey, -1), c.stored);
        panel->removeFromParent();
        frame();
        EXPECT_TRUE(dir().exists("config.json"));
    }
}

// ----- the module lists

class ModuleLists : public Panels {
protected:
    // The car saved and on the air, its motor linked.
    void savedCar(int motorGroup = 2, int servoGroup = 3) {
        dir().write(WirelessBlueService::kStoreFile,
                    std::string(R"({"Devices":[)") +
                        meshtest::storedJson(meshtest::motor(1, true, 5), motorGroup) + "," +
                        meshtest::storedJson(meshtest::servo(1, true, 6), servoGroup) + "]}");
        addCar();
        service()->updateGroupMap();
        EXPECT_EQ(service()->getInMeshDeviceVec().size(), 2u);
        // The numbers the link gave the two modules when it first saw them.
        settings()->setIntegerForKey(meshtest::motor(1).address, 1);
        settings()->setIntegerForKey(meshtest::servo(1).address, 2);
    }
    void linkMotor() {
        ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
        ASSERT_NE(current, nullptr);
        current->dstAddr = 5;
        current->groupIndex = service()->checkGroupIndex(current);
        EXPECT_EQ(service()->getInMeshDeviceVec().size(), 2u);
    }
    static std::string textOf(engine::Node* row, const char* name) {
        auto* text = dynamic_cast<engine::ui::Text*>(row->getChildByName(name));
        return text ? text->getString() : std::string();
    }
    std::vector<std::string> sentOf(const std::string& prefix) const { return callsStarting(prefix); }
};

TEST_F(ModuleLists, WithNothingLinkedTheListsShowTheTipAndScanNothing) {
    savedCar();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    EXPECT_TRUE(groups->getTip()->isVisible());
    EXPECT_EQ(groups->getTip()->getString(), t("tip_no_device_connect"));
    EXPECT_TRUE(groups->getServoList()->getItems().empty());
    EXPECT_TRUE(groups->getMotorList()->getItems().empty());
    groups->removeFromParent();
    auto* priority = showPanel<WirelessDevicePriority>();
    ASSERT_NE(priority, nullptr);
    EXPECT_EQ(priority->getTip()->getString(), t("tip_no_device_connect"));
    EXPECT_TRUE(priority->getList()->getItems().empty());
    EXPECT_FALSE(net().scanning());
}

TEST_F(ModuleLists, TheGroupListAddsFoundModulesOnceAndSortsThemByGroup) {
    savedCar(-1, 4);
    linkMotor();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    EXPECT_FALSE(groups->getTip()->isVisible());
    EXPECT_TRUE(net().scanning());
    ASSERT_EQ(groups->getMotorList()->getItems().size(), 1u);
    engine::Node* motorRow = groups->getMotorList()->getItem(0);
    EXPECT_EQ(textOf(motorRow, "Text"), "1");
    EXPECT_EQ(textOf(motorRow, "Text_name"), t("test_motor") + "1");
    // No group: the choose button, not the group panel.
    EXPECT_TRUE(motorRow->getChildByName("Button_sure")->isVisible());
    EXPECT_FALSE(motorRow->getChildByName("Panel_group")->isVisible());

    run(3.0);  // the scan reports the saved servo, and the motor again
    ASSERT_EQ(groups->getServoList()->getItems().size(), 1u);
    EXPECT_EQ(groups->getMotorList()->getItems().size(), 1u);
    engine::Node* servoRow = groups->getServoList()->getItem(0);
    EXPECT_EQ(textOf(servoRow, "Text_name"), t("test_rudder_small") + "2");
    EXPECT_TRUE(servoRow->getChildByName("Panel_group")->isVisible());
    EXPECT_FALSE(servoRow->getChildByName("Button_sure")->isVisible());
    EXPECT_EQ(textOf(servoRow->getChildByName("Panel_group"), "Text_1"), t(UIManager::getColorName(4)));

    std::vector<ConnectDeviceInfo*> servos = groups->getServos();
    ASSERT_EQ(servos.size(), 1u);
    // Three servos with groups 3, -1 and 1 come out as -1, 1, 3.
    std::vector<engine::RefPtr<ConnectDeviceInfo>> extra;
    for (int group : {3, -1, 1}) {
        auto* record = new ConnectDeviceInfo();
        record->autorelease();
        record->deviceName = "ORLO_St";
        record->deviceBDAddr = "5C:00:00:00:02:9" + std::to_string(group + 2);
        record->groupIndex = group;
        service()->addNewInMeshDevice(record);
        extra.emplace_back(record);
    }
    std::vector<ConnectDeviceInfo*> more;
    for (auto& r : extra) more.push_back(r.get());
    EXPECT_TRUE(sortVecByGroup(more[1], more[2]));
    EXPECT_FALSE(sortVecByGroup(more[0], more[2]));
}

TEST_F(ModuleLists, AChosenGroupIsSavedAtOnceAndSubscribedInTheGivenOrder) {
    savedCar(-1, 3);
    linkMotor();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    engine::Node* row = groups->getMotorList()->getItem(0);
    ASSERT_TRUE(tap(row->getChildByName("Button_sure")));
    frame();
    auto* popup = dynamic_cast<WirelessCarSelectGroup*>(
        director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag));
    ASSERT_NE(popup, nullptr);
    engine::Node* frameNode = popup->getRootNode()->getChildByName("Panel_frame_small");
    // Group 3 holds the servo: the motor is refused there.
    auto* three = dynamic_cast<engine::ui::CheckBox*>(
        frameNode->getChildByName("Panel_group_3")->getChildByName("check_box"));
    EXPECT_EQ(textOf(frameNode->getChildByName("Panel_group_3"), "Text_name"), t("group_steer"));
    EXPECT_EQ(textOf(frameNode->getChildByName("Panel_group_5"), "Text_name"), t(UIManager::getColorName(5)));
    ASSERT_TRUE(tap(three));
    frame();
    PopMenu* refusal = promptSaying(director()->getRunningScene(), "tip_select_group_error");
    ASSERT_NE(refusal, nullptr);
    confirm(refusal);
    EXPECT_FALSE(three->isSelected());
    EXPECT_FALSE(popup->getIsBusy());
    EXPECT_TRUE(sentOf("deleteAllSubscription").empty());

    // Group 5: saved at once, delete-all now, the car group at 0.5 s, group 5 at 0.75 s.
    auto* five = dynamic_cast<engine::ui::CheckBox*>(
        frameNode->getChildByName("Panel_group_5")->getChildByName("check_box"));
    const int car = service()->getMotorGroupAddress();
    ASSERT_TRUE(tap(five));
    EXPECT_EQ(service()->checkGroupIndex(service()->getCurConnectDevice()), 5);
    EXPECT_EQ(sentOf("deleteAllSubscription"), (std::vector<std::string>{"deleteAllSubscription 5 5"}));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(popup->getIsBusy());
    five->setSelected(false);
    run(0.45);
    EXPECT_TRUE(sentOf("addSubscription").empty());
    run(0.1);
    EXPECT_EQ(sentOf("addSubscription"),
              (std::vector<std::string>{"addSubscription 5 5 " + std::to_string(car)}));
    run(0.25);
    EXPECT_EQ(sentOf("addSubscription").back(), "addSubscription 5 5 " + std::to_string(0xC005));
    EXPECT_EQ(director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag), nullptr);
    // The list redrew itself: the motor now shows its group.
    engine::Node* redrawn = groups->getMotorList()->getItem(0);
    EXPECT_TRUE(redrawn->getChildByName("Panel_group")->isVisible());
}

TEST_F(ModuleLists, LeavingTheGroupSendsNoGroupAndAPopupRemovedEarlySendsWhatIsLeft) {
    savedCar(2, 3);
    linkMotor();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    groups->selectGroup(groups->getMotors()[0]);
    auto* popup = dynamic_cast<WirelessCarSelectGroup*>(
        director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tap(popup->getRootNode()->getChildByName("Button_remove")));
    EXPECT_EQ(service()->checkGroupIndex(service()->getCurConnectDevice()), -1);
    run(1.0);
    EXPECT_EQ(sentOf("addSubscription").size(), 1u);  // the car group only

    groups->selectGroup(groups->getMotors()[0]);
    popup = dynamic_cast<WirelessCarSelectGroup*>(
        director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag));
    ASSERT_NE(popup, nullptr);
    popup->setGroupIndex(6);
    popup->removeFromParent();  // the settings screen's back key, before 0.5 s
    frame();
    const std::vector<std::string> sent = sentOf("addSubscription");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], "addSubscription 5 5 " + std::to_string(service()->getMotorGroupAddress()));
    EXPECT_EQ(sent[2], "addSubscription 5 5 " + std::to_string(0xC006));
    run(1.0);
    EXPECT_EQ(sentOf("addSubscription").size(), 3u);
}

TEST_F(ModuleLists, ASecondChoiceWhileTheFirstIsUnderWayIsIgnored) {
    savedCar(-1, 3);
    linkMotor();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    groups->selectGroup(groups->getMotors()[0]);
    auto* popup = dynamic_cast<WirelessCarSelectGroup*>(
        director()->getRunningScene()->getChildByTag(WirelessDeviceGroup::kPopupTag));
    ASSERT_NE(popup, nullptr);
    popup->setGroupIndex(5);
    popup->setGroupIndex(6);
    EXPECT_EQ(sentOf("deleteAllSubscription").size(), 1u);
    EXPECT_EQ(service()->checkGroupIndex(service()->getCurConnectDevice()), 5);
    run(1.0);
    EXPECT_EQ(sentOf("addSubscription").back(), "addSubscription 5 5 " + std::to_string(0xC005));
}

TEST_F(ModuleLists, ATestTapWithNothingLinkedConnectsFirstAndRunsTheTestASecondLater) {
    savedCar();
    auto* groups = showPanel<WirelessDeviceGroup>();
    ASSERT_NE(groups, nullptr);
    ConnectDeviceInfo* motor = service()->getInMeshDeviceVec()[0];
    groups->test(motor);
    EXPECT_TRUE(groups->getIsConnecting());
    const std::size_t connects = sentOf("connect ").size();
    groups->test(motor);  // a connection is under way
    EXPECT_EQ(sentOf("connect ").size(), connects);
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 2));
    frame();
    EXPECT_FALSE(groups->getIsConnecting());
    EXPECT_TRUE(groups->isScheduled(WirelessDeviceGroup::kActionKey));
    run(1.2);
    EXPECT_TRUE(service()->isScheduled("schedule_test_device"));
}

TEST_F(ModuleLists, MakingAnotherModuleMainSwitchesTheLinkWithTheTipOverlay) {
    savedCar();
    linkMotor();
    auto* priority = showPanel<WirelessDevicePriority>();
    ASSERT_NE(priority, nullptr);
    ASSERT_EQ(priority->getList()->getItems().size(), 1u);
    engine::Node* first = priority->getList()->getItem(0);
    EXPECT_FALSE(first->getChildByName("Text")->isVisible());
    EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(first->getChildByName("Button_setMain"))->isEnabled());
    run(3.0);
    ASSERT_EQ(priority->getList()->getItems().size(), 2u);
    engine::Node* second = priority->getList()->getItem(1);
    auto* setMain = dynamic_cast<engine::ui::Button*>(second->getChildByName("Button_setMain"));
    ASSERT_TRUE(setMain->isEnabled());
    ASSERT_TRUE(tap(setMain));
    ASSERT_NE(priority->getTipLayer(), nullptr);
    EXPECT_TRUE(priority->isConnecting());
    EXPECT_EQ(priority->getTipLayer()->getTipText()->getString(), t("Connecting device"));
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    const std::size_t connects = sentOf("connect ").size();
    run(0.45);
    EXPECT_EQ(sentOf("connect ").size(), connects);
    ASSERT_TRUE(tap(setMain));  // a switch is under way: nothing
    run(0.1);
    EXPECT_EQ(sentOf("connect ").size(), connects + 1);
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 2));
    frame();
    EXPECT_EQ(service()->getCurConnectDevice()->deviceBDAddr, meshtest::servo(1).address);
    EXPECT_EQ(priority->getTipLayer()->getTipText()->getString(), t("tip_connect_success"));
    EXPECT_TRUE(dynamic_cast<engine::ui::Button*>(first->getChildByName("Button_setMain"))->isEnabled());
    EXPECT_FALSE(setMain->isEnabled());
    run(2.1);
    EXPECT_FALSE(priority->isConnecting());
}

TEST_F(ModuleLists, AMainModuleThatNeverAnswersEndsInTheFailureTip) {
    savedCar();
    linkMotor();
    auto* priority = showPanel<WirelessDevicePriority>();
    ASSERT_NE(priority, nullptr);
    run(3.0);
    ASSERT_EQ(priority->getList()->getItems().size(), 2u);
    net().setVanished(meshtest::servo(1).address, true);
    ASSERT_TRUE(tap(priority->getList()->getItem(1)->getChildByName("Button_setMain")));
    run(14.9);
    EXPECT_EQ(priority->getTipLayer()->getTipText()->getString(), t("Connecting device"));
    run(0.2);
    EXPECT_EQ(priority->getTipLayer()->getTipText()->getString(), t("tip_connect_fail"));
    EXPECT_TRUE(priority->isConnecting());
    run(2.1);
    EXPECT_FALSE(priority->isConnecting());
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
}

}  // namespace
