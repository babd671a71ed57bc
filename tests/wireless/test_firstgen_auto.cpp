// The first-generation automatic configuration and automatic connection pop-ups against
// simulated modules, in driven time: their searches, timers, boxes and progress, the ways to
// the clearing pop-up and the motor list and back, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakedHook.h"
#include "FirstGenAutoTestKit.h"
#include "control/AllInstructionScene.h"
#include "engine/ui/ImageView.h"

namespace {

using firstgenautotest::Control;
using firstgenautotest::FirstGenAutoTest;
using Config = WirelessCarAutoConfig;
using Connect = WirelessCarAutoConnectLayer;

// ===================================================================== automatic configuration

class FirstAutoConfig : public FirstGenAutoTest {
protected:
    // The fixture is wired before the pop-up is added, so the pop-up meets a finished control
    // screen when it starts its search. The result can be null, which is why the tests assert on
    // it before using it.
    Config* open() {
        openWired();
        return addPopup<Config>(Control::kAutoConfigTag);
    }
    // Looks the box up by name among the pop-up's direct children. A missing child and a child of
    // another type both give null, so the call serves as a polling condition as well as a check
    // that the box has closed.
    PopMenu* foundBox(Config* popup) const {
        return dynamic_cast<PopMenu*>(popup->getChildByName(Config::kFoundPanelName));
    }
    // Frames on, failing at the first frame whose bar stands above its ceiling.
    bool runWithinCeiling(Config* popup, const std::function<bool()>& done, double seconds) {
        // The ceiling check sits inside the condition handed to runUntil, so it runs each time the
        // condition is evaluated, not just at the end. It uses EXPECT because an ASSERT cannot
        // return from a lambda that yields bool. The 1e-4 absorbs float rounding in the bar's
        // steps. The result is false when the time runs out before done() holds.
        return runUntil(
            [&]() {
                EXPECT_LE(popup->getTipLayer()->getPercentage(), popup->getProgressCeiling() + 1e-4f);
                return done();
            },
            seconds);
    }
};

// Walks the whole successful run in driven time: search, found box, 2 s delay, motor, 4 s pause,
// servo, 2 s wait, hand-over to the control screen. Most delays are tested from both sides, with
// one check just before the moment and one just after it.
TEST_F(FirstAutoConfig, AFreshCarJoinsMotorThenServoAndTheControlScreenTakesOver) {
    std::vector<std::size_t> guides;
    // The fake takes the place of the control screen's guide. It notes the number of points per
    // call, so the size of guides is the number of times the guide was asked for, and nothing is
    // drawn over the screen.
    testsupport::FakedHook<std::function<bool(const std::vector<engine::Vec2>&)>> fake(
        Control::showControlGuide(), [&guides](const std::vector<engine::Vec2>& points) {
            guides.push_back(points.size());
            return true;
        });
    // The stored value 1 lets the guide check go ahead at the end of the run. The test later
    // expects 2, which shows that the check ran and recorded itself.
    engine::UserDefault::getInstance()->setIntegerForKey("CONTROL_KEY_GUIDE", 1);
    freshCar();
    Config* popup = open();
    ASSERT_NE(popup, nullptr);
    // The pop-up removes itself at the end of the run. This extra reference keeps the object
    // alive, so reading it and comparing its pointer stay valid after the screen has let go of it.
    engine::RefPtr<Config> keep(popup);
    EXPECT_TRUE(popup->isScheduled(Config::kSearchKey));
    EXPECT_TRUE(net().scanning());
    EXPECT_EQ(callCount("startScan  true"), 1);

    ASSERT_TRUE(runUntil([&]() { return foundBox(popup) != nullptr; }, 3));
    // Finding both modules ends the search by itself: timer and scan are already off while the box
    // still waits for the user's OK.
    EXPECT_FALSE(popup->isScheduled(Config::kSearchKey));
    EXPECT_FALSE(net().scanning());
    EXPECT_TRUE(popup->getMotorImage()->isVisible());
    EXPECT_TRUE(popup->getSteerImage()->isVisible());
    EXPECT_EQ(foundBox(popup)->getKind(), 1);
    EXPECT_EQ(messageOf(foundBox(popup)), t("auto_config_findsuccess_content"));
    confirm(foundBox(popup));
    EXPECT_EQ(foundBox(popup), nullptr);
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    EXPECT_EQ(popup->getTipLayer()->getTipText()->getString(), t("auto_config_tip_1"));
    EXPECT_TRUE(popup->isScheduled(Config::kDelayConfigKey));

    // The delay armed by OK lasts 2 s; the extra 0.05 s carries the run past it whatever the frame
    // step adds up to. Then the motor becomes the device being configured and the connection to it
    // is requested.
    run(2.05);
    EXPECT_EQ(popup->getTipLayer()->getTipText()->getString(), t("auto_config_tip_2"));
    EXPECT_EQ(popup->getConfigDevice(), popup->getMotorDevice());
    EXPECT_FLOAT_EQ(popup->getProgressCeiling(), Config::kMotorCeiling);
    EXPECT_EQ(callsStarting("connect ").back(), "connect " + motor_->config().address);

    // The motor: saved, then the link is dropped and the bar waits at most at 50.
    ASSERT_TRUE(runWithinCeiling(
        popup, [&]() { return popup->getTipLayer()->getTipText()->getString() == t("auto_config_tip_3"); },
        25));
    // Saving comes before the link is dropped: one module is stored while no device is connected.
    // The link has to be free because the servo is joined over a connection of its own. The
    // joining time-out is off as well, so it cannot fire during the pause.
    EXPECT_EQ(service()->getInMeshDeviceVec().size(), 1u);
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_FLOAT_EQ(popup->getProgressCeiling(), Config::kMotorJoinedCeiling);
    EXPECT_FALSE(popup->isScheduled(Config::kConfigKey));
    // The condition is constantly false, so this runs the full 3.9 s with the ceiling checked
    // along the way; the false result is expected and ignored. At 3.9 s the motor is still the
    // current device, and the next wait allows 0.3 s more, which places the switch between 3.9 and
    // 4.2 s.
    runWithinCeiling(
        popup, [] { return false; }, 3.9);
    EXPECT_EQ(popup->getConfigDevice(), popup->getMotorDevice());

    // 4 s later the servo, from 50 toward 90.
    ASSERT_TRUE(runWithinCeiling(
        popup, [&]() { return popup->getConfigDevice() == popup->getSteerDevice(); }, 0.3));
    EXPECT_EQ(popup->getTipLayer()->getTipText()->getString(), t("auto_config_tip_4"));
    EXPECT_GE(popup->getTipLayer()->getPercentage(), Config::kMotorJoinedCeiling);
    EXPECT_FLOAT_EQ(popup->getProgressCeiling(), Config::kServoCeiling);
    EXPECT_EQ(callsStarting("connect ").back(), "connect " + servo_->config().address);
    ASSERT_TRUE(runWithinCeiling(
        popup, [&]() { return popup->getTipLayer()->getTipText()->getString() == t("auto_config_tip_5"); },
        25));
    // Both modules are stored and the bar is at its end, but the start sound has not been played
    // yet: it belongs to the closing step, not to the servo's success.
    EXPECT_EQ(service()->getInMeshDeviceVec().size(), 2u);
    EXPECT_FLOAT_EQ(popup->getTipLayer()->getPercentage(), Config::kDoneCeiling);
    EXPECT_EQ(popup->getConfigDevice(), nullptr);
    EXPECT_EQ(effectsPlayed("wireless_car_start.wav"), 0);

    // 2 s later: the start sound, the control screen's guide check, and the pop-up is gone.
    run(1.9);
    // 1.9 s after success the pop-up still stands; 0.2 s later, at 2.1 s, it is gone. The two
    // checks together pin the 2 s wait.
    EXPECT_EQ(firstConfig(), popup);
    run(0.2);
    EXPECT_EQ(firstConfig(), nullptr);
    EXPECT_EQ(effectsPlayed("wireless_car_start.wav"), 1);
    EXPECT_EQ(guides.size(), 1u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CONTROL_KEY_GUIDE", 1), 2);
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    // A late report changes nothing.
    raise(meshevent::kInviteMeshSuccess);
    // The wait gives anything the late report might have scheduled time to act. A report that
    // still reached the finished configuration could show itself as a new device list on the
    // screen, so its absence is checked.
    run(1.2);
    EXPECT_EQ(layer_->getChildByTag(Control::kAddDeviceTag), nullptr);
}

// Runs the unsuccessful search with no module, with the motor alone and with the servo alone. The
// last two share their texts, so the pictures are what tells them apart.
TEST_F(FirstAutoConfig, ASearchWithoutBothModulesEndsAtFifteenSecondsWithItsBox) {
    struct Case {
        const char* name;
        bool motor;
        bool servo;
        const char* title;
        const char* content;
    };
    const Case cases[] = {
        {"nothing", false, false, "auto_config_notfindDevice_title", "auto_config_notfindDevice_content"},
        {"motor only", true, false, "auto_config_onlyfindone_title", "auto_config_onlyfindone_content"},
        {"servo only", false, true, "auto_config_onlyfindone_title", "auto_config_onlyfindone_content"},
    };
    // The screen is wired once for all cases and the loop adds just the pop-up. What one case
    // leaves behind would therefore reach the next, hence the cleaning at the end of the loop
    // body.
    openWired();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pointers, because a case may lack the module. Null marks it as not added and skips it in
        // the cleaning below.
        sim::SimulatedModule* motor = c.motor ? &net().addModule(meshtest::motor(1)) : nullptr;
        sim::SimulatedModule* servo = c.servo ? &net().addModule(meshtest::servo(1)) : nullptr;
        Config* popup = addPopup<Config>(Control::kAutoConfigTag);
        ASSERT_NE(popup, nullptr);
        // 14.9 s and then 0.2 s more bracket the 15 s limit: no box at 14.9, exactly one at 15.1.
        // The pictures are checked at 14.9 already, because a module's picture appears when it is
        // found and does not wait for the end of the search.
        run(14.9);
        EXPECT_TRUE(prompts(popup).empty());
        EXPECT_EQ(popup->getMotorImage()->isVisible(), c.motor);
        EXPECT_EQ(popup->getSteerImage()->isVisible(), c.servo);
        run(0.2);
        PopMenu* box = onlyPrompt(popup);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getKind(), 2);
        EXPECT_EQ(box->m_titleText->getString(), t(c.title));
        EXPECT_EQ(messageOf(box), t(c.content));
        EXPECT_FALSE(net().scanning());

        // "search again": a fresh search with the pictures hidden and nothing found yet.
        confirm(box);
        EXPECT_TRUE(prompts(popup).empty());
        EXPECT_TRUE(net().scanning());
        EXPECT_TRUE(popup->isScheduled(Config::kSearchKey));
        EXPECT_FALSE(popup->getMotorImage()->isVisible());
        EXPECT_FALSE(popup->getSteerImage()->isVisible());
        EXPECT_EQ(popup->getMotorDevice(), nullptr);
        EXPECT_EQ(popup->getSteerDevice(), nullptr);
        EXPECT_EQ(popup->getTipLayer()->isVisible(), false);

        // "Search again" has left a scan running, so the pop-up is removed and the scan stopped
        // before the next case. The modules are taken off the air by address; otherwise the motor
        // of the second case would still be seen in the third, which would then find both.
        popup->removeFromParent();
        service()->stopScan();
        frame();
        if (motor) net().setVanished(motor->config().address, true);
        if (servo) net().setVanished(servo->config().address, true);
    }
}

// Covers two guards against repetition: reports of one kind share a single pending check, and the
// found box is not opened again while it is there.
TEST_F(FirstAutoConfig, ABurstOfReportsGivesOneCheckAndTheFoundBoxComesOnce) {
    Config* popup = open();
    ASSERT_NE(popup, nullptr);
    // A report arms the check; later reports of the kind within 0.5 s keep its time.
    raise(meshevent::kFindDianJi);
    EXPECT_TRUE(popup->isScheduled(Config::kFindMotorKey));
    EXPECT_FALSE(popup->isScheduled(Config::kFindServoKey));
    // The first report at 0 s sets the check for 0.5 s. Two more arrive at 0.3 s; at 0.45 s the
    // check is still pending and at 0.55 s it has run. Had the later reports restarted the timer,
    // it would be due at 0.8 s and the check at 0.55 s would fail.
    run(0.3);
    raise(meshevent::kFindDianJi);
    raise(meshevent::kFindDianJi);
    run(0.15);
    EXPECT_TRUE(popup->isScheduled(Config::kFindMotorKey));
    run(0.1);
    EXPECT_FALSE(popup->isScheduled(Config::kFindMotorKey));
    // Nothing in the link's lists: the check found nothing.
    EXPECT_FALSE(popup->getMotorImage()->isVisible());

    // The modules are added after the empty check, so the earlier reports really had nothing to
    // find. The search is still running and now picks both up, which ends it and arms the short
    // delay before the box.
    freshCar();
    ASSERT_TRUE(runUntil([&]() { return popup->isScheduled(Config::kFoundTipKey); }, 3));
    EXPECT_FALSE(popup->isScheduled(Config::kSearchKey));
    // Further reports and a second request bring no second box, and the 15 s box never comes.
    for (int i = 0; i < 3; ++i) {
        // Each round raises one report of both kinds and then waits 0.6 s, longer than the 0.5 s
        // of a check, so checks armed by these reports have run out before the next round.
        raise(meshevent::kFindDianJi);
        raise(meshevent::kFindDuoJi);
        run(0.6);
    }
    ASSERT_TRUE(runUntil([&]() { return foundBox(popup) != nullptr; }, 1.5));
    popup->showTipPanel(AutoConfigBothFound);
    // 16 s is longer than the whole 15 s search, so a search timer left running would have added
    // its own box by now. The single prompt must also be the found box itself.
    run(16.0);
    EXPECT_EQ(prompts(popup).size(), 1u);
    EXPECT_EQ(foundBox(popup), prompts(popup)[0]);
}

// The motor is found but refuses to join, so the configuration runs into its time-out. The three
// cases then take the ways out of the failure box: OK opens the motor list, while Cancel and the
// back key both leave the car.
TEST_F(FirstAutoConfig, AModuleThatNeverJoinsFailsAtThirtySecondsAndTheBoxLeadsOn) {
    enum class Press { Ok, Cancel, BackKey };
    struct Case {
        const char* name;
        Press press;
    };
    // The modules are set up once for the three cases. As the motor refuses to join, it is still a
    // fresh module for the next search, and the found box can come again.
    freshCar();
    motor_->faults().refuseJoin = true;
    for (const Case& c : {Case{"OK: the motor list", Press::Ok}, Case{"Cancel: leaving", Press::Cancel},
                          Case{"the back key: its Cancel", Press::BackKey}}) {
        SCOPED_TRACE(c.name);
        Config* popup = open();
        ASSERT_NE(popup, nullptr);
        engine::RefPtr<Config> keep(popup);
        ASSERT_TRUE(runUntil([&]() { return foundBox(popup) != nullptr; }, 3));
        confirm(foundBox(popup));
        run(2.05);
        ASSERT_TRUE(popup->isScheduled(Config::kConfigKey));
        // The 30 s count from the end of the 2 s delay. The run of 2.05 s has used about 0.05 s of
        // them, so this stops near 29.95 s without a box, and the 0.2 s below goes on to about
        // 30.15 s, when it must be there.
        run(29.9);
        EXPECT_TRUE(prompts(popup).empty());
        // The ticker stopped at its ceiling, never above it.
        EXPECT_FLOAT_EQ(popup->getTipLayer()->getPercentage(), Config::kMotorCeiling);
        run(0.2);
        PopMenu* box = onlyPrompt(popup);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getKind(), 2);
        EXPECT_EQ(box->m_titleText->getString(), "");
        EXPECT_EQ(messageOf(box), t("title_auto_config_fail"));
        // Failure stops the bar's ticker and drops the link, but the overlay stays visible beneath
        // the box until the user has answered.
        EXPECT_FALSE(popup->isScheduled(Config::kProgressKey));
        EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
        EXPECT_TRUE(popup->getTipLayer()->isVisible());

        if (c.press == Press::Ok) {
            confirm(box);
            EXPECT_EQ(firstConfig(), nullptr);
            auto* list =
                dynamic_cast<WirelessConfigMortorLayer*>(layer_->getChildByTag(Control::kAddDeviceTag));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->getLocalZOrder(), Control::kPopupZ);
            // An absolute zero works here because the OK case comes first. The two other cases
            // each leave the car and raise the count, so they compare with a value taken
            // beforehand.
            EXPECT_EQ(productSelections_, 0);
            list->removeFromParent();
            service()->stopScan();
            frame();
        } else {
            // Both counters run on through the cases, so they are read before the press and the
            // check is for exactly one more of each: one destroyed mesh and one return to the
            // product selection.
            const int destroys = callCount("meshDestroy");
            const int selections = productSelections_;
            if (c.press == Press::Cancel)
                cancel(box);
            else
                testsupport::sendBackKey();
            testsupport::settleScenes();
            EXPECT_EQ(callCount("meshDestroy"), destroys + 1);
            EXPECT_EQ(productSelections_, selections + 1);
        }
    }
}

// Both cases follow the same circle: pop-up, clearing pop-up, pop-up again. They differ in how the
// clearing is reached, through the repair button or through the box at the end of an unsuccessful
// search.
TEST_F(FirstAutoConfig, ClearingReplacesThePopupAndLeavingTheClearingReopensIt) {
    // One module saved, none on the air: what leaving reopens follows the opened-from mark.
    dir().write(WirelessBlueService::kStoreFile,
                std::string(R"({"Devices":[)") + meshtest::storedJson(meshtest::motor(2, true, 7), 2) + "]}");
    struct Case {
        const char* name;
        bool fromBox;
    };
    openWired();
    for (const Case& c : {Case{"repair button", false}, Case{"box of kind 1", true}}) {
        SCOPED_TRACE(c.name);
        Config* popup = addPopup<Config>(Control::kAutoConfigTag);
        ASSERT_NE(popup, nullptr);
        if (c.fromBox) {
            // No module is on the air, so 15.1 s passes the search limit and brings the box whose
            // second button leads to the clearing.
            run(15.1);
            cancel(onlyPrompt(popup));  // "title_clear_config"
        } else {
            ASSERT_TRUE(tap(popup->getFixButton()));
            frame();
        }
        // The configuration pop-up is gone and its scan stopped before the clearing takes over.
        // From here on popup must not be used, as no reference was kept; the reopened pop-up is
        // fetched afresh.
        EXPECT_EQ(firstConfig(), nullptr);
        EXPECT_FALSE(net().scanning());
        WirelessCarClearConfigLayer* clear = clearLayer();
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(clear->getLocalZOrder(), Control::kPopupZ);
        // The clearing pop-up carries the tag of the pop-up it replaced. That tag decides what
        // leaving it opens again, here the automatic configuration.
        EXPECT_EQ(clear->leavingTag(), Control::kAutoConfigTag);
        leaveClear(clear);
        EXPECT_EQ(clearLayer(), nullptr);
        Config* again = firstConfig();
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->getLocalZOrder(), Control::kPopupZ);
        again->removeFromParent();
        service()->stopScan();
        frame();
    }
}

TEST_F(FirstAutoConfig, TheRepairGuideShowsOnceAndTheSearchWaitsForItsEnd) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // With 1 stored the guide is due; opening the pop-up shows it and writes 2, which keeps it
    // from showing for the next pop-up.
    store->setIntegerForKey(Config::kGuideKey, 1);
    Config* popup = open();
    ASSERT_NE(popup, nullptr);
    AllInstructionScene* guide = nullptr;
    // The guide is a child of the control screen and not of the pop-up, so it is looked for by
    // type among the screen's children.
    for (engine::Node* child : layer_->getChildren())
        if (auto* hit = dynamic_cast<AllInstructionScene*>(child)) guide = hit;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), Config::kGuideZ);
    EXPECT_EQ(store->getIntegerForKey(Config::kGuideKey, 1), 2);
    // 3 s with no scan and no search timer show that the search waits for the guide's end and not
    // for a fixed time. The 15 s limit therefore does not run while the user is reading.
    run(3.0);
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(popup->isScheduled(Config::kSearchKey));
    // A touch ends the one-step guide; the search starts then.
    testsupport::tapAt(engine::Vec2(300.0f, 300.0f), 3);
    ASSERT_TRUE(runUntil([&]() { return popup->isScheduled(Config::kSearchKey); }, 0.2));
    EXPECT_TRUE(net().scanning());

    // The next pop-up searches at once, without a guide.
    popup->removeFromParent();
    service()->stopScan();
    frame();
    Config* next = addPopup<Config>(Control::kAutoConfigTag);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isScheduled(Config::kSearchKey));
    for (engine::Node* child : layer_->getChildren())
        EXPECT_EQ(dynamic_cast<AllInstructionScene*>(child), nullptr);
}

// The back key has three outcomes here: an open box takes it as its button, the configuring
// overlay swallows it, and leaving is possible once neither is showing.
TEST_F(FirstAutoConfig, TheBackKeyLeavesOnlyWhileNothingIsShowing) {
    freshCar();
    Config* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<Config> keep(popup);
    ASSERT_TRUE(runUntil([&]() { return foundBox(popup) != nullptr; }, 3));
    testsupport::sendBackKey();  // a box is open: the key is its only button, OK
    frame();
    EXPECT_EQ(foundBox(popup), nullptr);
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    // Written out instead of going through t(). It is the same step at which the first test
    // expects "auto_config_tip_1", so this line also ties the test to the English text of that
    // entry.
    EXPECT_EQ(popup->getTipLayer()->getTipText()->getString(), "Getting ready to configure the car...");
    testsupport::sendBackKey();  // configuring: the overlay shows
    run(0.5);
    EXPECT_EQ(productSelections_, 0);
    EXPECT_EQ(callCount("meshDestroy"), 0);
    EXPECT_EQ(firstConfig(), popup);

    // Hiding the overlay by hand brings back the idle state without waiting for the configuration
    // to end. The pop-up's own back button then leaves: one mesh destroyed, one product selection
    // and one click sound.
    popup->getTipLayer()->setVisible(false);
    ASSERT_TRUE(tap(popup->getRootNode()->getChildByName("Button_back")));
    testsupport::settleScenes();
    EXPECT_EQ(productSelections_, 1);
    EXPECT_EQ(callCount("meshDestroy"), 1);
    EXPECT_EQ(effectsPlayed("wirelwss_btn_click.wav"), 1);
}

// ======================================================================= automatic connection

class FirstAutoConnect : public FirstGenAutoTest {
protected:
    Connect* open() {
        openWired();
        return addPopup<Connect>(Control::kAutoConnectTag);
    }
    // The frame after the tap lets its effects take place before the caller looks. True says that
    // the tap was made, not that the button got it: with a box lying over the button the result is
    // true as well.
    bool pressConnect(Connect* popup) {
        const bool pressed = tap(popup->getRootNode()->getChildByName("Button_connect"));
        frame();
        return pressed;
    }
    std::string tipOf(Connect* popup) const { return popup->getTipLayer()->getTipText()->getString(); }
};

// Follows a saved car from the press on the connect button to the closed pop-up. After the link
// stands there are two pauses of 2 s: the first ends with the new tip, the second with the pop-up
// giving way to the start overlay.
TEST_F(FirstAutoConnect, ASavedCarIsReconnectedAndTheControlScreenShowsItsStartOverlay) {
    savedCar();
    Connect* popup = open();
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<Connect> keep(popup);
    run(1.0);  // nothing starts by itself
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(popup->getTipLayer()->isVisible());

    ASSERT_TRUE(pressConnect(popup));
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    EXPECT_EQ(tipOf(popup), t("tip_scan_device"));
    EXPECT_TRUE(popup->isScheduled(Connect::kFirstScanKey));
    EXPECT_EQ(callCount("startScan  true"), 1);
    // Without a catalogue the first saved module seen is connected at once.
    ASSERT_TRUE(runUntil([this]() { return service()->getCurConnectDevice() != nullptr; }, 5));
    // Choosing a module ends the search: its timer and the scan stop before the link is reported.
    // The success tip needs one more frame, and the connection's time-out must be off by then, or
    // it would report a failure for a standing link.
    EXPECT_FALSE(popup->isScheduled(Connect::kFirstScanKey));
    EXPECT_FALSE(net().scanning());
    frame();
    EXPECT_EQ(tipOf(popup), t("tip_connect_success"));
    EXPECT_FALSE(popup->isScheduled(Connect::kConnectKey));
    run(2.05);
    EXPECT_EQ(tipOf(popup), t("check_mesh_state_end"));
    EXPECT_FALSE(layer_->getStartOverlay()->isVisible());
    run(2.05);
    EXPECT_EQ(firstConnect(), nullptr);
    EXPECT_TRUE(layer_->getStartOverlay()->isVisible());
    EXPECT_FALSE(layer_->getCoverOverlay()->isVisible());
    // Closing the pop-up does not drop the link; the control screen goes on with the connected
    // module.
    EXPECT_NE(service()->getCurConnectDevice(), nullptr);
}

TEST_F(FirstAutoConnect, BluetoothOffShowsOneBoxAndOnceItIsOnThePressSearches) {
    Connect* popup = open();
    ASSERT_NE(popup, nullptr);
    // The pop-up is open when the user switches Bluetooth off (with it off at the start the
    // screen's own box would show instead, and no pop-up).
    net().setBluetoothOn(false);
    // One frame lets the change of the Bluetooth state arrive before the button is pressed.
    frame();
    ASSERT_TRUE(pressConnect(popup));
    ASSERT_EQ(prompts(popup).size(), 1u);
    PopMenu* box = prompts(popup)[0];
    EXPECT_EQ(box->getName(), autosetup::kBlueOffName);
    EXPECT_EQ(box->getLocalZOrder(), autosetup::kBlueOffZ);
    EXPECT_EQ(box->getKind(), 1);
    EXPECT_EQ(messageOf(box), t("bluetooth_off"));
    // A second press lands on the box, which lies over the button.
    ASSERT_TRUE(pressConnect(popup));
    ASSERT_EQ(prompts(popup).size(), 1u);
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(popup->getTipLayer()->isVisible());

    // Switching Bluetooth on neither closes the box nor starts a search. The user closes the box
    // with OK and has to press connect again, and that press is what starts the scan.
    net().setBluetoothOn(true);
    ASSERT_TRUE(tap(find<engine::ui::Button>(box, PopMenu::kFirstButtonTag)));  // OK
    frame();
    EXPECT_TRUE(prompts(popup).empty());
    EXPECT_FALSE(net().scanning());  // the box's button only closes it
    ASSERT_TRUE(pressConnect(popup));
    EXPECT_TRUE(prompts(popup).empty());
    EXPECT_TRUE(net().scanning());
    EXPECT_EQ(tipOf(popup), t("tip_scan_device"));
}

TEST_F(FirstAutoConnect, TheFirmwareDecidesWhetherASeenModuleConnectsAtOnceOrWaitsForTheEnd) {
    struct Case {
        const char* name;
        const char* catalogue;  // null: no catalogue
        bool atOnce;
    };
    const Case cases[] = {
        {"no catalogue entry", nullptr, true},
        {"older firmware", "1.0.0.3", true},
        {"up to date", "1.0.0.2", false},
    };
    savedCar();
    openWired();
    // The order of the cases matters: a catalogue is set but not taken away again within the loop,
    // so the case without one has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.catalogue) catalogue(c.catalogue);
        Connect* popup = addPopup<Connect>(Control::kAutoConnectTag);
        ASSERT_NE(popup, nullptr);
        engine::RefPtr<Connect> keep(popup);
        // Connection requests of earlier cases stay in the record, so each case compares with the
        // number from before its own press.
        const std::size_t connects = callsStarting("connect ").size();
        ASSERT_TRUE(pressConnect(popup));
        // The search runs 5 s and then 8 s, 13 s in all. This stops at 12.9 s: a module that
        // connects at once has done so and was not put on the list, while an up-to-date one still
        // waits there. The 0.2 s below passes the end, at 13.1 s, and the first one found is
        // connected.
        run(5.0 + 7.9);
        if (c.atOnce) {
            EXPECT_GT(callsStarting("connect ").size(), connects);
            EXPECT_TRUE(popup->getFoundList().empty());
        } else {
            EXPECT_EQ(callsStarting("connect ").size(), connects);
            ASSERT_FALSE(popup->getFoundList().empty());
            // The address is copied before time moves on, because the connection that follows may
            // change the list or its entries.
            const std::string first = popup->getFoundList().front()->deviceBDAddr;
            run(0.2);
            ASSERT_GT(callsStarting("connect ").size(), connects);
            EXPECT_EQ(callsStarting("connect ").back(), "connect " + first);
        }
        ASSERT_TRUE(runUntil([&]() { return firstConnect() == nullptr; }, 6));
        // The link outlives the pop-up, so it is dropped here; the next case would otherwise start
        // with a connected module.
        service()->disconnect(true);
        frame();
    }
}

TEST_F(FirstAutoConnect, EveryScanStartEmptiesTheFoundList) {
    savedCar();
    catalogue("1.0.0.2");
    Connect* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(pressConnect(popup));
    // The matching catalogue makes the found modules collect on the list instead of being
    // connected at once. 12 s stays below the 13 s at which the search ends and connects by
    // itself.
    ASSERT_TRUE(runUntil([&]() { return popup->getFoundList().size() >= 2; }, 12));
    popup->scheduleScanNotInMeshDevice();
    EXPECT_TRUE(popup->getFoundList().empty());
}

// Covers the connection's 15 s limit, the request ignored while another is under way, and the
// overlay, which hides 2 s after a failure unless a new search has started by then.
TEST_F(FirstAutoConnect, ALinkThatDoesNotStandFailsAtFifteenSecondsAndASecondRequestIsIgnored) {
    savedCar(false);
    Connect* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(pressConnect(popup));
    const std::vector<ConnectDeviceInfo*> saved = service()->getInMeshDeviceVec();
    ASSERT_EQ(saved.size(), 2u);
    const std::size_t connects = callsStarting("connect ").size();
    // Called directly, as no saved module is seen by the scan. The request stops scan and search
    // timer and arms the connection's own time-out.
    popup->connectDevice(saved[0]);
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(popup->isScheduled(Connect::kFirstScanKey));
    EXPECT_TRUE(popup->isScheduled(Connect::kConnectKey));
    run(5.0);
    // The second request comes 5 s into the first. It sends no connect call and does not restart
    // the time-out: the box is still missing at 5.0 + 9.9 = 14.9 s and there at 15.1 s.
    popup->connectDevice(saved[1]);
    EXPECT_EQ(callsStarting("connect ").size(), connects + 1);
    EXPECT_EQ(callsStarting("connect ").back(), "connect " + saved[0]->deviceBDAddr);
    EXPECT_EQ(tipOf(popup), t("tip_scan_device"));

    run(9.9);
    EXPECT_TRUE(prompts(popup).empty());
    run(0.2);
    PopMenu* box = onlyPrompt(popup);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageOf(box), t("tip_connect_fail"));
    EXPECT_EQ(box->m_titleText->getString(), "");
    EXPECT_EQ(tipOf(popup), t("tip_connect_fail"));
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    // "search again" before the overlay's 2 s: the new search keeps its overlay.
    run(1.0);
    confirm(box);
    EXPECT_TRUE(net().scanning());
    // Together with the 1.0 s before the press, this is about 2.5 s after the failure, so the
    // hiding due at 2 s would have struck by now. The new search must have cancelled it, or its
    // overlay would vanish while it is running.
    run(1.5);
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    EXPECT_EQ(tipOf(popup), t("tip_scan_device"));

    // Left alone, the overlay of a failure hides 2 s after it.
    run(12.0);
    // 1.5 + 12.0 = 13.5 s after the new search began, so its 13 s are over.
    ASSERT_EQ(prompts(popup).size(), 1u);  // nothing seen: box 1
    cancel(prompts(popup)[0]);
    popup->scheduleScanNotInMeshDevice();
    popup->connectDevice(saved[0]);
    // The connection fails at 15 s and its overlay is due to hide at 17 s. 15.05 + 1.85 = 16.9 s
    // still shows it, and 0.3 s more, at 17.2 s, it is hidden although the box was not answered.
    run(15.05);
    ASSERT_EQ(prompts(popup).size(), 1u);
    run(1.85);
    EXPECT_TRUE(popup->getTipLayer()->isVisible());
    run(0.3);
    EXPECT_FALSE(popup->getTipLayer()->isVisible());
}

TEST_F(FirstAutoConnect, TheMeshStateAnswerAsksForTheMeshInformationOrShowsItsBox) {
    savedCar();
    // Silent modules: the answers are the events this test raises.
    motor_->faults().silent = true;
    servo_->faults().silent = true;
    openWired();
    // Linked before the pop-up opens, so that it sees no connection of its own.
    ASSERT_NE(linkTo(meshtest::motor(1, true, 5)), nullptr);
    Connect* popup = addPopup<Connect>(Control::kAutoConnectTag);
    ASSERT_NE(popup, nullptr);

    // Any answer but 255: box 4; its cancel forgets the module.
    int other = 3;
    // The answer travels as a pointer to an int, so the variable has to live until raise has
    // delivered it.
    raise(meshevent::kSendIsMesh, &other);
    frame();
    PopMenu* box = onlyPrompt(popup);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(messageOf(box), t("tip_need_jiebang_3"));
    cancel(box);
    EXPECT_TRUE(prompts(popup).empty());
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);

    // 255: the mesh information query, ended by its 5 s time-out as by an answer.
    popup->removeFromParent();
    frame();
    // The cancel above has dropped the link, so it is set up again before the second pop-up opens.
    ASSERT_NE(linkTo(meshtest::motor(1, true, 5)), nullptr);
    popup = addPopup<Connect>(Control::kAutoConnectTag);
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<Connect> keep(popup);
    // No button was pressed in this pop-up, so the overlay is shown by hand to stand for a
    // connection under way.
    popup->getTipLayer()->setVisible(true);
    // The modules are silent, so the growing queue is the sign that the query was really issued.
    // 4.9 s and 5.1 s then bracket the time-out, after which the pop-up closes by the same 2 s
    // step as after an answer.
    const std::size_t queued = service()->getDirectQueueSize();
    int inMesh = Connect::kInMeshAnswer;
    raise(meshevent::kSendIsMesh, &inMesh);
    EXPECT_GT(service()->getDirectQueueSize(), queued);
    EXPECT_TRUE(popup->isScheduled(Connect::kMeshInfoKey));
    EXPECT_EQ(tipOf(popup), t("check_mesh_state"));
    run(4.9);
    EXPECT_EQ(tipOf(popup), t("check_mesh_state"));
    run(0.2);
    EXPECT_EQ(tipOf(popup), t("check_mesh_state_end"));
    run(2.05);
    EXPECT_EQ(firstConnect(), nullptr);
    EXPECT_TRUE(layer_->getStartOverlay()->isVisible());
}

TEST_F(FirstAutoConnect, TheMeshInformationAnswerMarksTheModuleAndEnds) {
    savedCar();
    openWired();
    ConnectDeviceInfo* current = linkTo(meshtest::motor(1, true, 5));
    ASSERT_NE(current, nullptr);
    Connect* popup = addPopup<Connect>(Control::kAutoConnectTag);
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<Connect> keep(popup);
    // Set to a value other than the expected 2, so that the check below proves the answer wrote
    // it.
    current->deviceState = 3;
    popup->scheduleGetMeshInfo();
    int one = 1;
    raise(meshevent::kSendMeshState, &one);
    // The answer cancels the query's time-out at once, but the tip changes through a short timer
    // of its own. The 0.25 s lets that timer run out before the text is read.
    EXPECT_FALSE(popup->isScheduled(Connect::kMeshInfoKey));
    EXPECT_TRUE(popup->isScheduled(Connect::kShowTipKey));
    run(0.25);
    EXPECT_EQ(current->deviceState, 2);
    EXPECT_EQ(tipOf(popup), t("check_mesh_state_end"));
    run(2.05);
    EXPECT_EQ(firstConnect(), nullptr);

    // Without a current module the answer changes nothing.
    Connect* next = addPopup<Connect>(Control::kAutoConnectTag);
    ASSERT_NE(next, nullptr);
    service()->disconnect(true);
    raise(meshevent::kSendMeshState, &one);
    // 2.5 s is longer than the 2 s closing step, so a pop-up that had taken the answer would be
    // gone by now.
    run(2.5);
    EXPECT_EQ(firstConnect(), next);
}

// Presses the first button of three error boxes. Two lead to the clearing pop-up, from which
// leaving comes back to a connection pop-up; MeshStateFailed just hides the overlay and keeps the
// pop-up open.
TEST_F(FirstAutoConnect, TheErrorBoxesLeadOn) {
    savedCar();
    openWired();
    struct Case {
        AutoConnectErrorCode code;
        const char* content;
        const char* confirm;
        bool confirmOpensClearing;
    };
    const Case cases[] = {
        {DeviceNotFound, "auto_config_notfindDevice_content", "title_clear_config", true},
        {MeshInfoFailed, "tip_need_jiebang_2", "OK", true},
        {MeshStateFailed, "tip_need_jiebang_3", "OK", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        Connect* popup = addPopup<Connect>(Control::kAutoConnectTag);
        ASSERT_NE(popup, nullptr);
        // Confirming may remove the pop-up, and its overlay is read right after that, so a
        // reference is held.
        engine::RefPtr<Connect> keep(popup);
        popup->getTipLayer()->setVisible(true);
        popup->showTipPanel(c.code);
        PopMenu* box = onlyPrompt(popup);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getKind(), 2);
        EXPECT_EQ(messageOf(box), t(c.content));
        confirm(box);
        EXPECT_FALSE(popup->getTipLayer()->isVisible());
        if (c.confirmOpensClearing) {
            EXPECT_EQ(firstConnect(), nullptr);
            WirelessCarClearConfigLayer* clear = clearLayer();
            ASSERT_NE(clear, nullptr);
            EXPECT_EQ(clear->leavingTag(), Control::kAutoConnectTag);
            leaveClear(clear);
            EXPECT_EQ(clearLayer(), nullptr);
        }
        // A connection pop-up is there in all three cases, either the same one or the one reopened
        // by the clearing. It is removed so that the next case starts without one.
        ASSERT_NE(firstConnect(), nullptr);
        firstConnect()->removeFromParent();
        frame();
    }
    // Codes outside 1 to 4 show nothing.
    Connect* popup = addPopup<Connect>(Control::kAutoConnectTag);
    ASSERT_NE(popup, nullptr);
    popup->showTipPanel(static_cast<AutoConnectErrorCode>(5));
    EXPECT_TRUE(prompts(popup).empty());
}

// The motor list opened from here remembers where it came from: its back key brings back the
// connection pop-up instead of leaving the car.
TEST_F(FirstAutoConnect, AddNewOpensTheMotorListWhoseBackKeyReopensThisPopup) {
    Connect* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tap(popup->getRootNode()->getChildByName("Button_add_new")));
    frame();
    EXPECT_EQ(firstConnect(), nullptr);
    auto* list = dynamic_cast<WirelessConfigMortorLayer*>(layer_->getChildByTag(Control::kAddDeviceTag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getLocalZOrder(), Control::kPopupZ);
    run(11.0);  // the list's own scan is over
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(Control::kAddDeviceTag), nullptr);
    Connect* again = firstConnect();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getLocalZOrder(), Control::kPopupZ);
}

TEST_F(FirstAutoConnect, TheBackKeyWaitsThenClosesOrLeavesTheCar) {
    struct Case {
        const char* name;
        bool openedByButton;
    };
    for (const Case& c : {Case{"opened by a button", true}, Case{"opened at start-up", false}}) {
        SCOPED_TRACE(c.name);
        // The mark is static and outlives a pop-up, so each case sets it, and does so before
        // opening. It decides whether the back key merely closes the pop-up or leaves the car.
        Control::s_AutoConnectBtnIn = c.openedByButton;
        Connect* popup = open();
        ASSERT_NE(popup, nullptr);
        engine::RefPtr<Connect> keep(popup);
        // The overlay shows, then a box is open: the key waits.
        popup->getTipLayer()->setVisible(true);
        testsupport::sendBackKey();
        frame();
        popup->getTipLayer()->setVisible(false);
        popup->showTipPanel(ConnectFailed);
        ASSERT_NE(onlyPrompt(popup), nullptr);
        ASSERT_EQ(onlyPrompt(popup)->getKind(), 2);
        testsupport::sendBackKey();  // the prompt's Cancel
        frame();
        // Checks both earlier presses at once: the one under the overlay did nothing, and the one
        // with the box open closed the box and left the pop-up standing.
        EXPECT_EQ(firstConnect(), popup);
        EXPECT_TRUE(prompts(popup).empty());

        // Read before the decisive press, because the counts carry over from case to case. The
        // scan is stopped on both ways out, while the mesh is destroyed on the way out of the car
        // alone.
        const int destroys = callCount("meshDestroy");
        const int stops = callCount("stopScan");
        testsupport::sendBackKey();
        testsupport::settleScenes();
        EXPECT_GT(callCount("stopScan"), stops);
        if (c.openedByButton) {
            EXPECT_EQ(firstConnect(), nullptr);
            EXPECT_EQ(callCount("meshDestroy"), destroys);
            // The plain 0 here and 1 below hold because the button case runs first and selects no
            // product.
            EXPECT_EQ(productSelections_, 0);
        } else {
            EXPECT_EQ(callCount("meshDestroy"), destroys + 1);
            EXPECT_EQ(productSelections_, 1);
        }
    }
}

}  // namespace
