// The first-generation car's manual motor and servo lists, against simulated modules.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/FakedHook.h"
#include "FirstGenTestKit.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "engine/UserDefault.h"
#include "wireless/WirelessConfigMortorLayer.h"
#include "wireless/WirelessConfigSteerLayer.h"

namespace {

using firstgentest::FirstGenTest;

// Runs the manual motor and servo lists through finding, picking, testing and unbinding modules,
// and checks rows, tips, timers and recorded calls. A test opens a list on top of the control
// screen, lets the simulated modules be found, then acts by tapping rows and buttons. A pick goes
// through a three-second wait, the connect call, the join and a success tip; joinMotor() packs
// that path for tests that start from a joined module. Both lists share one base class, so row()
// and rows() accept either. Faults are set after a module is listed or joined, because it has to
// answer up to that point.
class ManualLists : public FirstGenTest {
protected:
    WirelessConfigMortorLayer* openMotors() {
        openControl();
        return motors_ = add<WirelessConfigMortorLayer>(WirelessCarControlLayer::kAddDeviceTag);
    }
    WirelessConfigSteerLayer* openServos() {
        openControl();
        return servos_ = add<WirelessConfigSteerLayer>(WirelessCarControlLayer::kServoListTag);
    }
    // Gives null for an index past the end, so a short list does not lead to an out-of-range read.
    // The tests still assert the row count first, as the result is mostly used unchecked.
    engine::ui::Widget* row(WirelessConfigListLayer* list, std::size_t i) {
        const auto& items = list->getDeviceList()->getItems();
        return i < items.size() ? items[i] : nullptr;
    }
    std::size_t rows(WirelessConfigListLayer* list) { return list->getDeviceList()->getItems().size(); }
    // A fresh motor found, picked by touch and joined to the mesh.
    ConnectDeviceInfo* joinMotor() {
        // The motor goes on the air before the list opens, so the list's opening scan finds it
        // without a refresh.
        net().addModule(meshtest::motor(1));
        openMotors();
        run(0.5);
        EXPECT_EQ(rows(motors_), 1u);
        // ASSERT_ macros need a function returning void, so this helper leaves by hand. The null
        // it returns is what its callers assert on.
        if (rows(motors_) != 1) return nullptr;
        EXPECT_TRUE(tap(row(motors_, 0)));
        // Three seconds of waiting before the connect, one for the join and one until the success
        // tip. The tip is still showing on return, which is why callers run another three seconds
        // before they tap a row.
        run(3.0 + 1.0 + 1.0);
        return service()->getCurConnectDevice();
    }
    int motorActions(const std::string& address, int opcode) {
        int n = 0;
        for (const sim::ModuleAction& a : net().actionsOf(address)) n += a.opcode == opcode ? 1 : 0;
        return n;
    }

    // Plain pointers that own nothing; the scene holds the layers. Once a list has closed, tests
    // look its tag up in layer_ instead of using these.
    WirelessConfigMortorLayer* motors_ = nullptr;
    WirelessConfigSteerLayer* servos_ = nullptr;
};

// The checks fall at 0 s (10S), 1.1 s (9S), 9.1 s (1S) and 10.2 s (the refresh text). The extra
// tenths keep them clear of the moments when the number changes.
TEST_F(ManualLists, TheScanCountdownRunsOnTheRefreshButtonAndEndsAfterTenSeconds) {
    openMotors();
    engine::ui::Button* refresh = motors_->getRefreshButton();
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->getTitleText(), "10S");
    // The button stays disabled while it serves as the countdown, so a second scan cannot be
    // started by touch until the first has ended.
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_TRUE(net().scanning());
    run(1.1);
    EXPECT_EQ(refresh->getTitleText(), "9S");
    run(8.0);
    EXPECT_EQ(refresh->getTitleText(), "1S");
    run(1.1);
    EXPECT_EQ(refresh->getTitleText(), text("refresh"));
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_EQ(rows(motors_), 0u);  // nothing on the air
    // The timer keys come from the motor list's kKind constants, so the test follows a renamed key
    // without a change.
    EXPECT_FALSE(motors_->isScheduled(WirelessConfigMortorLayer::kKind.countdownKey));
}

TEST_F(ManualLists, FoundModulesOfTheListsKindAreListedWithNumberAndMeshState) {
    net().addModule(meshtest::motor(1));
    net().addModule(meshtest::motor(2));
    net().addModule(meshtest::servo(1));
    openMotors();
    run(0.5);
    // Three modules are on the air and two rows are expected: the servo is filtered out of the
    // motor list.
    ASSERT_EQ(rows(motors_), 2u);
    EXPECT_EQ(nameOf(row(motors_, 0)), "Motor 1-Not in a mesh");
    EXPECT_EQ(nameOf(row(motors_, 1)), "Motor 2-Not in a mesh");
    for (std::size_t i = 0; i < 2; ++i) {
        // Rows of modules that have not joined offer neither the test button (Button_sure) nor the
        // unbind button (Button_sure_0), and they show the plain icon.
        EXPECT_FALSE(buttonOf(row(motors_, i), "Button_sure")->isVisible());
        EXPECT_FALSE(buttonOf(row(motors_, i), "Button_sure_0")->isVisible());
        EXPECT_TRUE(row(motors_, i)->getChildByName("Image_icon")->isVisible());
        EXPECT_FALSE(row(motors_, i)->getChildByName("Image_icon_select")->isVisible());
    }
}

TEST_F(ManualLists, APickedMotorJoinsThreeSecondsLaterAndIsListedFirstAndMarked) {
    net().addModule(meshtest::motor(1));
    openMotors();
    run(0.5);
    ASSERT_EQ(rows(motors_), 1u);
    ASSERT_TRUE(tap(row(motors_, 0)));
    EXPECT_EQ(tipOf(motors_->getTipLayer()), text("tip_is_meshing"));
    // The connect call is bracketed between 2.9 and 3.1 seconds after the pick. During that wait
    // the tip is already up.
    run(2.9);
    EXPECT_EQ(callCount("connect"), 0);
    run(0.2);
    EXPECT_EQ(callCount("connect"), 1);
    run(1.0);  // joined
    ConnectDeviceInfo* joined = service()->getCurConnectDevice();
    ASSERT_NE(joined, nullptr);
    // The join must cancel its time-out; if it kept running, the failure tip would appear over a
    // module that has joined.
    EXPECT_FALSE(motors_->isScheduled(WirelessConfigMortorLayer::kKind.configTimeoutKey));
    run(1.0);  // the success tip a second after the join
    EXPECT_EQ(tipOf(motors_->getTipLayer()), text("tip_mesh_success"));
    ASSERT_GE(rows(motors_), 1u);
    engine::ui::Widget* first = row(motors_, 0);
    // The row carries the service's own object, not an equal copy, so pointer comparison is enough
    // to find the linked module's row.
    EXPECT_EQ(first->getUserObject(), joined);
    auto* name = dynamic_cast<engine::ui::Text*>(first->getChildByName("Text_name"));
    EXPECT_EQ(name->getTextColor(), engine::Color4B(218, 75, 56, 255));
    EXPECT_EQ(nameOf(first), "Motor 1-In the mesh");
    EXPECT_TRUE(buttonOf(first, "Button_sure")->isVisible());
    EXPECT_TRUE(buttonOf(first, "Button_sure_0")->isVisible());
    // The tag holds the module's unicast address, which ties the button to its module.
    EXPECT_EQ(buttonOf(first, "Button_sure")->getTag(), joined->dstAddr);
    EXPECT_TRUE(first->getChildByName("Image_icon_select")->isVisible());
    run(2.1);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
    // No failure tip once the join has answered.
    run(25.0);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
}

TEST_F(ManualLists, TheTestButtonRunsTheShortTestOnTheJoinedModule) {
    ConnectDeviceInfo* joined = joinMotor();
    ASSERT_NE(joined, nullptr);
    run(3.0);
    engine::ui::Button* test = buttonOf(row(motors_, 0), "Button_sure");
    ASSERT_EQ(test->getTag(), joined->dstAddr);
    // The log already holds the messages of the join, so the reading starts from its present
    // length.
    const std::size_t before = sent().size();
    ASSERT_TRUE(tap(test));
    run(1.5);
    // The module's test address carries the ramp: speed 170, then 70, then a stop.
    const std::string to =
        "sendData " +
        std::to_string(static_cast<std::int16_t>(WirelessBlueService::getSubAddress(joined->dstAddr))) + " ";
    std::vector<std::string> speeds;
    const std::vector<std::string> all = sent();
    // The trailing space in the prefix keeps address 12 from matching 123. A payload equal to the
    // last one kept is skipped, so a ramp sent as 0101AA, 0101AA, 010146, 010100, 010100 comes out
    // as three entries.
    for (std::size_t i = before; i < all.size(); ++i)
        if (all[i].rfind(to, 0) == 0 && (speeds.empty() || speeds.back() != all[i].substr(to.size())))
            speeds.push_back(all[i].substr(to.size()));
    // The last byte is the speed in hexadecimal: AA is 170, 46 is 70 and 00 is the stop.
    EXPECT_EQ(speeds, (std::vector<std::string>{"0101AA", "010146", "010100"}));
}

TEST_F(ManualLists, PickingTheLinkedModuleAgainChangesNothing) {
    ConnectDeviceInfo* joined = joinMotor();
    ASSERT_NE(joined, nullptr);
    run(3.0);
    // The joining itself has already made such calls, so both counts are taken now and compared
    // later, not checked against zero.
    const int connects = callCount("connect");
    const int disconnects = callCount("disconnect");
    ASSERT_TRUE(tap(row(motors_, 0)));
    // Longer than the three seconds after which a pick would connect, so a late reconnect would be
    // noticed too.
    run(4.0);
    EXPECT_EQ(callCount("connect"), connects);
    EXPECT_EQ(callCount("disconnect"), disconnects);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
    EXPECT_EQ(service()->getCurConnectDevice(), joined);
}

TEST_F(ManualLists, AJoinThatNeverAnswersShowsTheFailureTipForTwoSeconds) {
    net().addModule(meshtest::motor(1));
    openMotors();
    run(0.5);
    ASSERT_EQ(rows(motors_), 1u);
    net().setVanished(meshtest::motor(1).address, true);
    ASSERT_TRUE(tap(row(motors_, 0)));
    // The twenty seconds count from the connect, not from the tap: nothing at 22.9 s, the failure
    // tip at 23.1 s, and the tip gone by 25.1 s.
    run(3.0 + 19.9);
    EXPECT_NE(tipOf(motors_->getTipLayer()), text("tip_invite_fail"));
    run(0.2);
    EXPECT_EQ(tipOf(motors_->getTipLayer()), text("tip_invite_fail"));
    run(2.0);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
}

TEST_F(ManualLists, UnbindingTakesTheModuleOutOfItsMeshAndRescans) {
    ConnectDeviceInfo* joined = joinMotor();
    ASSERT_NE(joined, nullptr);
    // Copied now, so the later look at the simulated module does not go through the joined object
    // after the module has left its mesh.
    const std::string address = joined->deviceBDAddr;
    run(3.0);
    ASSERT_TRUE(tap(buttonOf(row(motors_, 0), "Button_sure_0")));
    EXPECT_EQ(tipOf(motors_->getTipLayer()), text("tip_device_out_mesh_tip"));
    EXPECT_TRUE(motors_->getIsClearing());
    run(0.5);  // the module leaves and the link drops
    // An answered unbinding finishes within half a second. It has to clear the flag and cancel its
    // time-out, or the no-answer tip would follow about twenty seconds later.
    EXPECT_FALSE(motors_->getIsClearing());
    EXPECT_EQ(tipOf(motors_->getTipLayer()), text("tip_device_out_mesh_complete"));
    EXPECT_FALSE(motors_->isScheduled(WirelessConfigMortorLayer::kKind.clearTimeoutKey));
    // Starts as true so that the check below fails if the callback is not run.
    bool provisioned = true;
    net().withModule(address, [&](sim::SimulatedModule& m) { provisioned = m.config().provisioned; });
    EXPECT_FALSE(provisioned);
    EXPECT_EQ(motors_->getRefreshButton()->getTitleText(), "10S");  // rescanned on the drop
    run(2.0);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
    // The module is back on the air as a fresh one.
    ASSERT_GE(rows(motors_), 1u);
    // The last row is read because the rediscovered module is added at the end; the exact number
    // of rows is left open.
    EXPECT_EQ(nameOf(row(motors_, rows(motors_) - 1)), "Motor 1-Not in a mesh");
}

// A second pick while a join is under way leaves the first join's time-out running.
TEST_F(ManualLists, ASecondPickDuringAJoinNeitherCancelsItsTimeOutNorDropsTheLink) {
    net().addModule(meshtest::motor(1));
    net().addModule(meshtest::motor(2));
    openMotors();
    run(0.5);
    ASSERT_EQ(rows(motors_), 2u);
    // The first motor vanishes after both are listed, so its join hangs and is still open when the
    // second row is tapped.
    net().setVanished(meshtest::motor(1).address, true);
    ASSERT_TRUE(tap(row(motors_, 0)));
    run(5.0);
    // Five seconds is past the three-second wait, so the first join has made its connect call and
    // its time-out is running.
    ASSERT_EQ(callCount("connect"), 1);
    const int disconnects = callCount("disconnect");
    ASSERT_GE(rows(motors_), 2u);
    ASSERT_TRUE(tap(row(motors_, 1)));
    EXPECT_EQ(tipOf(motors_->getTipLayer()), "Connecting the module…");
    EXPECT_EQ(callCount("disconnect"), disconnects);
    // 5.0 + 17.9 is 22.9 seconds after the first pick, and the next step reaches 23.1, the same
    // limit as for a single join. Had the second pick restarted the time-out, the failure tip
    // would not be due until about 28 seconds.
    run(17.9);  // twenty seconds after the first join began
    EXPECT_EQ(tipOf(motors_->getTipLayer()), "Connecting the module…");
    run(0.2);
    EXPECT_EQ(tipOf(motors_->getTipLayer()), "The module did not answer. Try again.");
    EXPECT_EQ(callCount("connect " + meshtest::motor(2).address), 0);  // the second pick went nowhere
    run(2.0);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
    // With the tip gone the back button has to work again, so the refused pick has not left the
    // list locked.
    ASSERT_TRUE(tap(motors_->getChildByName("WirelessCarConfigMortor")->getChildByName("Button_back")));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
}

// Holds the three tips an unbinding can show: the one during the wait, the one for silence and the
// one for success. The last is listed so the test can check that it is not shown.
struct UnbindingTexts {
    const char* file;
    const char* clearing;
    const char* noAnswer;
    const char* cleared;
};
const UnbindingTexts kUnbindingTexts[] = {
    {"skin001/en/data.xml", "Clearing the configuration…",
     "The module did not answer; its configuration may not be cleared.", "Configuration cleared"},
    {"skin001/ch/data.xml", "正在清除配置…", "模块没有响应，配置可能未被清除。", "配置清除完成"},
};

// Found by GoogleTest through the parameter's namespace. Without it a failing case would be
// reported as the raw bytes of the struct instead of its table's path.
void PrintTo(const UnbindingTexts& texts, std::ostream* out) { *out << texts.file; }

// Runs the list fixture once per language, with ManualLists supplying joinMotor() and the row
// helpers.
class UnansweredUnbinding : public ManualLists, public ::testing::WithParamInterface<UnbindingTexts> {};

// Silence is not a cleared configuration: the tip says so, and the link is dropped all the same.
TEST_P(UnansweredUnbinding, AnUnansweredUnbindingEndsAfterTwentySecondsAndDropsTheLink) {
    const UnbindingTexts& texts = GetParam();
    // Loaded before joinMotor() opens the list, so the tips come from the table under test.
    CultrureService::getInstance()->init(texts.file);
    ConnectDeviceInfo* joined = joinMotor();
    ASSERT_NE(joined, nullptr);
    run(3.0);
    // The faults are switched on after the join, which needs the module's answers. From here it
    // neither replies nor leaves, so the end of the unbinding is left to the list's time-out.
    net().withModule(joined->deviceBDAddr, [](sim::SimulatedModule& m) {
        m.faults().silent = true;
        m.faults().ignoresLeave = true;
    });
    ASSERT_TRUE(tap(buttonOf(row(motors_, 0), "Button_sure_0")));
    // Counted from the tap: still clearing at 19.9 s, the no-answer tip at 20.1 s, and the link
    // down by 22.6 s. The link is still up at the first check, so the later drop comes from the
    // list.
    run(19.9);
    EXPECT_EQ(tipOf(motors_->getTipLayer()), texts.clearing);
    EXPECT_TRUE(net().linkUp());
    run(0.2);
    EXPECT_EQ(tipOf(motors_->getTipLayer()), texts.noAnswer);
    // Two seconds on the tip goes and the link is dropped; the drop reports no success.
    run(2.5);
    EXPECT_FALSE(net().linkUp());
    EXPECT_FALSE(motors_->getIsClearing());
    EXPECT_NE(tipOf(motors_->getTipLayer()), texts.cleared);
    run(2.0);
    EXPECT_FALSE(motors_->getTipLayer()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, UnansweredUnbinding, ::testing::ValuesIn(kUnbindingTexts));

TEST_F(ManualLists, WithBluetoothOffThePromptComesBackUntilItIsOnThenTheScanStarts) {
    net().setBluetoothOn(false);
    net().setPermission(false);
    openMotors();
    // The prompt has a name of its own, which is how its presence is told apart from that of other
    // dialogs.
    ASSERT_NE(motors_->getChildByName(WirelessConfigListLayer::kBlueOffName), nullptr);
    EXPECT_EQ(messageOf(dialogsOf(motors_)[0]), text("bluetooth_off"));
    EXPECT_FALSE(net().scanning());
    // Its button closes it, and it is back at once while Bluetooth stays off.
    ASSERT_TRUE(tap(find<engine::ui::Button>(dialogsOf(motors_)[0], PopMenu::kFirstButtonTag)));
    frame();
    EXPECT_EQ(dialogsOf(motors_).size(), 1u);
    // Just over a second gives the Bluetooth poll time for another round while the prompt is still
    // open.
    run(1.1);
    EXPECT_EQ(dialogsOf(motors_).size(), 1u);  // the poll does not stack prompts
    net().setBluetoothOn(true);
    net().setPermission(true);
    // One more poll sees both switches on: it removes the prompt, ends itself and starts the scan
    // without a tap.
    run(1.1);
    EXPECT_EQ(motors_->getChildByName(WirelessConfigListLayer::kBlueOffName), nullptr);
    EXPECT_FALSE(motors_->isScheduled(WirelessConfigListLayer::kBlueTimer));
    EXPECT_TRUE(net().scanning());
}

TEST_F(ManualLists, RefreshChecksBluetoothOnTheMotorListOnlyAndRescansFromAnEmptyList) {
    net().addModule(meshtest::servo(1));
    openServos();
    // The ten-second countdown has to run out first, because the refresh button is disabled until
    // then.
    run(10.5);
    ASSERT_EQ(rows(servos_), 1u);
    ASSERT_TRUE(servos_->getRefreshButton()->isEnabled());
    // Bluetooth stays on and only the permission is withdrawn, which is enough to bring up the
    // prompt on the motor list at the end.
    net().setPermission(false);
    ASSERT_TRUE(tap(servos_->getRefreshButton()));
    EXPECT_EQ(servos_->getChildByName(WirelessConfigListLayer::kBlueOffName), nullptr);
    EXPECT_EQ(servos_->getRefreshButton()->getTitleText(), "10S");
    // The servo found before is gone straight after the tap: the list is emptied when the new scan
    // starts, not when its results arrive.
    EXPECT_EQ(rows(servos_), 0u);
    servos_->removeFromParent();

    // Added without openControl(), as the control screen is already open from openServos().
    // Opening the motor list is enough to run its Bluetooth check.
    motors_ = add<WirelessConfigMortorLayer>(WirelessCarControlLayer::kAddDeviceTag);
    EXPECT_NE(motors_->getChildByName(WirelessConfigListLayer::kBlueOffName), nullptr);
}

TEST_F(ManualLists, TheCurrentModuleIsListedFirstOnceAndOnlyOnTheListOfItsKind) {
    addCar();
    net().addModule(meshtest::motor(2));
    linkCar();
    ConnectDeviceInfo* linked = service()->getCurConnectDevice();
    openMotors();
    run(0.5);
    // Two rows, for the linked motor and motor 2, so the linked one is not listed a second time.
    ASSERT_EQ(rows(motors_), 2u);
    EXPECT_EQ(row(motors_, 0)->getUserObject(), linked);
    EXPECT_NE(row(motors_, 1)->getUserObject(), linked);
    // The servo list opens while the motor is still linked. Putting the current module first must
    // not bypass the filter by kind.
    servos_ = add<WirelessConfigSteerLayer>(WirelessCarControlLayer::kServoListTag);
    run(0.5);
    EXPECT_EQ(rows(servos_), 0u);  // a motor is not a servo
}

// Whether a row's module is the linked one, by the linked module's mesh state.
TEST_F(ManualLists, TheLinkedModuleIsRecognisedByBluetoothAddressOnlyInAForeignMesh) {
    addCar();
    linkCar();
    ConnectDeviceInfo* linked = service()->getCurConnectDevice();
    ASSERT_NE(linked, nullptr);
    // Rows come in pairs that set the two addresses against each other. With state 3, a row with
    // unicast address 5 equal to the linked one is still refused, as its Bluetooth address
    // differs. With state 2, the linked Bluetooth address is refused when the unicast addresses
    // are 5 and 6.
    struct Case {
        int linkedState;
        int linkedAddress;
        const char* rowBd;
        int rowAddress;
        bool current;
    } cases[] = {
        {3, 5, "5C:00:00:00:01:01", 9, true},  // foreign mesh: the Bluetooth address decides
        {3, 5, "5C:00:00:00:01:09", 5, false},
        {2, 5, "5C:00:00:00:01:09", 5, true},  // otherwise the unicast address
        {2, 5, "5C:00:00:00:01:01", 6, false},
        {2, -1, "5C:00:00:00:01:09", -1, true},  // both unset
    };
    for (const Case& c : cases) {
        // The service's live object is altered in place, so both fields are set for every case and
        // nothing carries over from the one before.
        linked->deviceState = c.linkedState;
        linked->dstAddr = static_cast<std::int16_t>(c.linkedAddress);
        engine::RefPtr<ConnectDeviceInfo> other(new ConnectDeviceInfo());
        // A new object starts with one reference and the RefPtr adds its own. Giving back the
        // first leaves the RefPtr as sole owner, so the object goes at the end of each round.
        other->release();
        other->deviceBDAddr = c.rowBd;
        other->dstAddr = static_cast<std::int16_t>(c.rowAddress);
        EXPECT_EQ(WirelessConfigListLayer::isCurrentModule(other.get()), c.current)
            << c.rowBd << " " << c.rowAddress;
    }
}

TEST_F(ManualLists, ANameWiderThanItsPlaceIsScaledToFit) {
    net().addModule(meshtest::motor(1));
    openMotors();
    run(0.5);
    ASSERT_EQ(rows(motors_), 1u);
    ConnectDeviceInfo* module = dynamic_cast<ConnectDeviceInfo*>(row(motors_, 0)->getUserObject());
    ASSERT_NE(module, nullptr);
    // Stores a nine-digit number under the module's Bluetooth address, to make the name in its row
    // as long as possible.
    engine::UserDefault::getInstance()->setIntegerForKey(module->deviceBDAddr.c_str(), 123456789);
    module->deviceState = 1;
    CultrureService::getInstance()->init("skin001/ch/data.xml");
    motors_->updateDianjiListView();
    // The row is fetched again after the update, because rebuilding the list may have replaced the
    // widget.
    auto* name = dynamic_cast<engine::ui::Text*>(row(motors_, 0)->getChildByName("Text_name"));
    const float drawn = name->getContentSize().width * name->getScaleX();
    // The text's width depends on the font, so either case is accepted. A name 1.25 times as wide
    // as its place must be scaled by 0.8, which makes the drawn width equal the limit; a shorter
    // one keeps scale 1.
    if (name->getContentSize().width > WirelessConfigListLayer::kNameWidth) {
        EXPECT_NEAR(drawn, WirelessConfigListLayer::kNameWidth, 0.01f);
    } else {
        EXPECT_FLOAT_EQ(name->getScaleX(), 1.0f);
    }
    // The text service is one shared instance, so the English table is put back after the change
    // of language.
    CultrureService::getInstance()->init("skin001/en/data.xml");
}

TEST_F(ManualLists, TheBackKeyWaitsForTheTipAndForPrompts) {
    std::vector<int> made;
    // The popup factory is replaced by one that notes the requested tag and returns an empty node.
    // The test sees which popup is asked for without building it.
    testsupport::FakedHook<std::function<engine::Node*(int)>> fake(
        WirelessCarClearConfigLayer::makeFirstGenerationPopup(), [&made](int tag) -> engine::Node* {
            made.push_back(tag);
            return engine::Node::create();
        });
    net().addModule(meshtest::motor(1));
    openMotors();
    run(0.5);
    ASSERT_TRUE(tap(row(motors_, 0)));
    testsupport::sendBackKey();
    frame();
    // The joining tip is showing, so the back key does nothing: the list stays and no popup is
    // requested.
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), motors_);
    EXPECT_TRUE(made.empty());
    // Covers the three-second wait, the join and the success tip with its two seconds. The same
    // key then closes the list.
    run(7.0);  // joined and the success tip gone
    ASSERT_FALSE(motors_->getTipLayer()->isVisible());
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
    // The first-generation automatic connection, not the control screen's start-up one.
    EXPECT_EQ(made, std::vector<int>{WirelessCarControlLayer::kAutoConnectTag});
    EXPECT_NE(layer_->getChildByTag(WirelessCarControlLayer::kAutoConnectTag), nullptr);
    // The new popup came through the replaced factory, so nothing was requested along the control
    // screen's own route.
    EXPECT_TRUE(popups_.empty());
    EXPECT_FALSE(net().scanning());
}

TEST_F(ManualLists, TheServoListsBackKeyReopensTheMotorList) {
    openServos();
    ASSERT_TRUE(tap(servos_->getChildByName("WirelessCarConfigSteer")->getChildByName("Button_back")));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kServoListTag), nullptr);
    // The cast checks that the layer under the tag really is a motor list, not just that something
    // took its place.
    EXPECT_NE(dynamic_cast<WirelessConfigMortorLayer*>(
                  layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag)),
              nullptr);
}

TEST_F(ManualLists, TheFixTextOpensTheClearConfigurationWithTheListItCameFrom) {
    openMotors();
    auto* fix = motors_->getChildByName("WirelessCarConfigMortor")->getChildByName("Text_fix");
    ASSERT_NE(fix, nullptr);
    ASSERT_TRUE(tap(fix));
    frame();
    // The first tap has closed the motor list, and the control screen is still open, so the servo
    // list is added directly.
    servos_ = add<WirelessConfigSteerLayer>(WirelessCarControlLayer::kServoListTag);
    ASSERT_TRUE(tap(servos_->getChildByName("WirelessCarConfigSteer")->getChildByName("Text_fix")));
    frame();
    // The flag in each request names the list it came from: true for the motor list, false for the
    // servo list.
    EXPECT_EQ(popups_,
              (std::vector<std::pair<int, bool>>{{WirelessCarControlLayer::kClearConfigTag, true},
                                                 {WirelessCarControlLayer::kClearConfigTag, false}}));
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kServoListTag), nullptr);
}

TEST_F(ManualLists, NextWithoutALinkedModuleAsksFirstAndConfirmOpensTheServoList) {
    openMotors();
    // Without a linked module the forward button does not move on by itself; it opens a prompt
    // that offers both cancel and confirm.
    ASSERT_TRUE(tap(motors_->getForwardButton()));
    ASSERT_EQ(dialogsOf(motors_).size(), 1u);
    PopMenu* prompt = dialogsOf(motors_)[0];
    EXPECT_EQ(messageOf(prompt), text("tip_no_device_config"));
    ASSERT_NE(find<engine::ui::Button>(prompt, PopMenu::kFirstButtonTag), nullptr);  // cancel
    ASSERT_TRUE(tap(find<engine::ui::Button>(prompt, PopMenu::kConfirmButtonTag)));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAddDeviceTag), nullptr);
    auto* servos = dynamic_cast<WirelessConfigSteerLayer*>(
        layer_->getChildByTag(WirelessCarControlLayer::kServoListTag));
    ASSERT_NE(servos, nullptr);
    // The servo list starts a scan when it opens, so its countdown begins at ten whatever was left
    // of the motor list's.
    EXPECT_EQ(servos->getRefreshButton()->getTitleText(), "10S");  // its own scan
}

TEST_F(ManualLists, CompleteNeedsALinkedModuleThenHandsTheCarToTheControlScreen) {
    openServos();
    ASSERT_TRUE(tap(servos_->getForwardButton()));
    ASSERT_EQ(dialogsOf(servos_).size(), 1u);
    EXPECT_EQ(messageOf(dialogsOf(servos_)[0]), text("at_select_one_device"));
    EXPECT_EQ(find<engine::ui::Button>(dialogsOf(servos_)[0], PopMenu::kConfirmButtonTag),
              nullptr);  // one button
    // Closing the notice leaves the servo list in place, since going on here requires a linked
    // module.
    ASSERT_TRUE(tap(find<engine::ui::Button>(dialogsOf(servos_)[0], PopMenu::kFirstButtonTag)));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kServoListTag), servos_);

    addCar();
    // The linked module is a servo this time, of the kind this list shows, and the open list is
    // used again without being rebuilt.
    ASSERT_NE(linkTo(meshtest::servo(1, true, 6)), nullptr);
    // A bare node under the automatic connection's tag and a visible cover overlay set up what
    // completing has to clear away besides the list itself.
    auto* connect = engine::Node::create();
    layer_->addChild(connect, WirelessCarControlLayer::kPopupZ, WirelessCarControlLayer::kAutoConnectTag);
    layer_->getCoverOverlay()->setVisible(true);
    ASSERT_TRUE(tap(servos_->getForwardButton()));
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kServoListTag), nullptr);
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kAutoConnectTag), nullptr);
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    EXPECT_NE(service()->getCurConnectDevice(), nullptr);  // stays linked
}

}  // namespace
