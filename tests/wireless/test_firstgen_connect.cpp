// The first-generation manual connection and test screen and its Bluetooth help, against
// simulated modules.
#include <gtest/gtest.h>

#include "FirstGenTestKit.h"
#include "engine/Sprite.h"
#include "engine/ui/Layout.h"
#include "wireless/WirelessBlueConnectLayer.h"
#include "wireless/WirelessCarBluetoothHelpLayer.h"

namespace {

using firstgentest::FirstGenTest;

// Drives the manual connection screen with taps and simulated time, then checks its tip, lists,
// dialogs and timers along with the state of the simulated network. A test first puts modules on
// the network and, where needed, a store file on disk, then calls open() and advances the clock
// with run(). tip(), rootButton(), dialog() and onScreen() dereference screen_, so open() has to
// come before them. The run() lengths bracket the screen's timers, so changing a delay in the
// screen means re-adding the sums in the tests. The parameterised fixture further down reuses the
// same helpers, once for each row of dialog texts.
class ConnectScreen : public FirstGenTest {
protected:
    // The control screen is opened first because the connection screen is attached to layer_, at
    // the depth the control screen gives its popups.
    WirelessBlueConnectLayer* open() {
        openControl();
        screen_ = WirelessBlueConnectLayer::create();
        EXPECT_NE(screen_, nullptr);
        layer_->addChild(screen_, WirelessCarControlLayer::kPopupZ);
        frame();
        return screen_;
    }
    // A hidden panel gives an empty string, so comparing tip() with a text checks that the panel
    // is showing as well as what it says. Leftover text in a hidden panel cannot satisfy such a
    // check.
    std::string tip() const {
        return screen_->getTipPanel()->isVisible() ? screen_->getTipText()->getString() : std::string();
    }
    engine::ui::Button* rootButton(const char* name) const {
        return dynamic_cast<engine::ui::Button*>(screen_->getRootNode()->getChildByName(name));
    }
    // Looks the dialog up by tag on every call and gives null when none is open. That lets a test
    // use the same call to prove that no dialog appeared.
    PopMenu* dialog() const {
        return dynamic_cast<PopMenu*>(screen_->getChildByTag(WirelessBlueConnectLayer::kDialogTag));
    }
    bool onScreen() const { return screen_->getParent() != nullptr; }
    // ASSERT_ macros return from this helper alone. After a failure here the calling test is
    // marked failed but carries on with its next line.
    void confirm(PopMenu* menu) {
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(tap(find<engine::ui::Button>(menu, PopMenu::kConfirmButtonTag)));
        frame();
    }
    // Joins ready-made JSON objects into the store file: elements a and b give {"Devices":[a,b]},
    // and an empty vector gives an empty array. The elements are pasted in as they are, so each
    // must be valid JSON already.
    void writeStore(const std::vector<std::string>& elements) {
        std::string json = R"({"Devices":[)";
        for (std::size_t i = 0; i < elements.size(); ++i) json += (i ? "," : "") + elements[i];
        dir().write(WirelessBlueService::kStoreFile, json + "]}");
    }

    // Holds a reference of its own, so onScreen() can still ask for the parent after the screen
    // has removed itself from the scene.
    engine::RefPtr<WirelessBlueConnectLayer> screen_;
};

// The steps add up to 0.55 + 0.55 + 6.6 + 1.2 + 7.0 = 15.9 seconds for both phases. That is why
// other tests run 16 seconds when they need the scan finished.
TEST_F(ConnectScreen, TheScanRunsSevenSecondsForNewModulesThenSevenForConfiguredOnesThenStops) {
    net().addModule(meshtest::motor(1));
    net().addModule(meshtest::servo(1));
    open();
    EXPECT_EQ(tip(), text("tip_scan_visible_device"));
    // Opening shows the tip at once, but the scan itself starts later, within the next 0.55
    // seconds.
    EXPECT_FALSE(net().scanning());
    run(0.55);
    EXPECT_TRUE(net().scanning());
    ASSERT_NE(screen_->getBlueEffectIcon(), nullptr);
    EXPECT_TRUE(screen_->getBlueEffectRing()->isVisible());
    run(0.55);
    EXPECT_EQ(tip(), text("tip_scan_out_mesh_device") + "6S");
    EXPECT_EQ(screen_->getMotorList()->getItems().size(), 1u);
    EXPECT_EQ(screen_->getServoList()->getItems().size(), 1u);
    EXPECT_EQ(nameOf(screen_->getMotorList()->getItems()[0]), "Motor 1-Not in a mesh");
    EXPECT_EQ(nameOf(screen_->getServoList()->getItems()[0]), "Servo 1-Not in a mesh");
    run(6.6);  // the first phase is over
    EXPECT_FALSE(screen_->getIsMeshMode());
    run(1.2);
    // rfind with position 0 tests for a prefix. The countdown digits after the text are left open,
    // so the check does not depend on the exact second.
    EXPECT_EQ(tip().rfind(text("tip_scan_in_mesh_device"), 0), 0u);
    run(7.0);
    EXPECT_FALSE(net().scanning());
    EXPECT_FALSE(screen_->getTipPanel()->isVisible());
    EXPECT_FALSE(screen_->getBlueEffectIcon()->isVisible());
    // Hidden widgets alone would not prove the end of the cycle; the timer behind the countdown
    // must be gone too.
    EXPECT_FALSE(screen_->isScheduled("Addtime"));
}

TEST_F(ConnectScreen, AnOpenDialogHoldsTheScanStart) {
    open();
    ASSERT_TRUE(tap(rootButton("Button_unlock_all")));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "Unbind all modules?");
    // Two seconds is well beyond the 0.55 in which the scan starts when no dialog is open, so a
    // missing scan here is due to the dialog.
    run(2.0);
    EXPECT_FALSE(net().scanning());
    // The start is put off, not dropped: this timer keeps running behind the dialog, and the scan
    // begins within 0.6 seconds of the cancel.
    EXPECT_TRUE(screen_->isScheduled("update_blue_state"));
    ASSERT_TRUE(tap(find<engine::ui::Button>(dialog(), PopMenu::kFirstButtonTag)));  // cancel
    run(0.6);
    EXPECT_TRUE(net().scanning());
}

TEST_F(ConnectScreen, APickedNewModuleJoinsWithItsCountdownAndIsMarkedOnceJoined) {
    net().addModule(meshtest::motor(1));
    open();
    run(16.0);  // both scan phases are over
    ASSERT_EQ(screen_->getMotorList()->getItems().size(), 1u);
    ASSERT_TRUE(tap(screen_->getMotorList()->getItems()[0]));
    EXPECT_EQ(tip(), text("tip_is_meshing"));
    EXPECT_TRUE(screen_->isScheduled("invute_time_down"));
    run(1.0);  // joined
    ConnectDeviceInfo* joined = service()->getCurConnectDevice();
    ASSERT_NE(joined, nullptr);
    // The join has to stop its own countdown, otherwise the failure tip would still come up about
    // half a minute later.
    EXPECT_FALSE(screen_->isScheduled("invute_time_down"));
    run(2.0);
    EXPECT_FALSE(screen_->getTipPanel()->isVisible());
    EXPECT_FALSE(screen_->getBlueEffectIcon()->isVisible());
    // The item of the joined module is marked with its test button.
    bool marked = false;
    // The row is found by the module object it carries, since the list may have been rebuilt by
    // the join and its order is not what is tested here.
    for (engine::ui::Widget* item : screen_->getMotorList()->getItems())
        if (item->getUserObject() == joined) marked = buttonOf(item, "Button_sure")->isVisible();
    EXPECT_TRUE(marked);
}

// Counted from the tap, the checks fall at 0.55 s (29S), 30.85 s (0S), 31.55 s (failure tip) and
// 33.55 s (timer and tip gone). The failure tip stays up while the same timer runs on to its last
// step.
TEST_F(ConnectScreen, AJoinWithoutAnswerFailsAfterThirtySecondsAndGivesUpAtThirtyThree) {
    net().addModule(meshtest::motor(1));
    open();
    run(16.0);
    ASSERT_EQ(screen_->getMotorList()->getItems().size(), 1u);
    // The module disappears after it was listed. Earlier, there would be no row to tap; this way
    // the pick succeeds and the join gets no answer.
    net().setVanished(meshtest::motor(1).address, true);
    ASSERT_TRUE(tap(screen_->getMotorList()->getItems()[0]));
    run(0.55);
    EXPECT_EQ(tip(), text("tip_is_meshing") + "29S");
    run(30.3);  // whole seconds shown until the count passes 31
    EXPECT_EQ(tip(), text("tip_is_meshing") + "0S");
    run(0.7);
    EXPECT_EQ(tip(), text("tip_invite_fail"));
    EXPECT_TRUE(screen_->isScheduled("invute_time_down"));
    run(2.0);
    EXPECT_FALSE(screen_->isScheduled("invute_time_down"));
    EXPECT_FALSE(screen_->getTipPanel()->isVisible());
    EXPECT_FALSE(service()->getIsInviteing());
}

TEST_F(ConnectScreen, AConfiguredModuleIsConnectedAndItsMeshAnswerMarksItInThisMesh) {
    const auto stored = meshtest::motor(1, true, 5);
    // The store entry and the module on the air are built from the same description, so the scan
    // finds a module the app already has on record. The file is written before the screen opens.
    writeStore({meshtest::storedJson(stored, 2)});
    net().addModule(stored);
    open();
    run(16.0);  // the second phase listed the configured module
    ASSERT_EQ(screen_->getMotorList()->getItems().size(), 1u);
    auto* module = dynamic_cast<ConnectDeviceInfo*>(screen_->getMotorList()->getItems()[0]->getUserObject());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->deviceState, 2);
    ASSERT_TRUE(tap(screen_->getMotorList()->getItems()[0]));
    EXPECT_EQ(tip(), text("tip_is_connect"));
    run(1.0);
    ASSERT_NE(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(tip(), text("tip_connect_success"));
    EXPECT_FALSE(screen_->isScheduled("connect_time_down"));
    run(2.5);  // mesh information asked and answered
    // The state was 2 when the module was picked and must still be 2 after the mesh answer. The
    // next test covers the other outcome, state 3, which brings up the unbind dialog.
    EXPECT_EQ(service()->getCurConnectDevice()->deviceState, 2);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(ConnectScreen, AModuleOfAnotherMeshAsksToBeUnboundAndLeavesItsMesh) {
    addCar();
    linkCar();
    open();
    run(16.0);
    // The linked module answers that it belongs to a mesh the app has no record of.
    int answer = 0;
    // The event carries the address of a local variable, so the screen has to copy the number
    // during the dispatch. The 0 sent here leads to state 3 and the dialog.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(meshevent::kSendMeshState,
                                                                               &answer);
    answer = 1;  // the screen read the value while the event was dispatched
    run(0.3);
    EXPECT_EQ(service()->getCurConnectDevice()->deviceState, 3);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), text("tip_need_jiebang"));
    confirm(dialog());
    EXPECT_TRUE(screen_->getIsLeavingMesh());
    EXPECT_EQ(tip(), text("tip_device_out_mesh_tip"));
    run(0.5);  // it leaves and the link drops
    EXPECT_FALSE(screen_->getIsLeavingMesh());
    EXPECT_EQ(tip(), text("tip_device_out_mesh_complete"));
    // Starts as true so that the check fails if the callback is not run. The value comes from the
    // module's own configuration, not from what the app believes about it.
    bool provisioned = true;
    net().withModule(motorAddress_, [&](sim::SimulatedModule& m) { provisioned = m.config().provisioned; });
    EXPECT_FALSE(provisioned);
    run(2.1);
    EXPECT_EQ(tip(), text("tip_scan_visible_device"));  // a new scan cycle
    // In the first test this flag is false once the phase for new modules has ended. True here
    // shows that the cycle began again from its first phase.
    EXPECT_TRUE(screen_->getIsMeshMode());
}

TEST_F(ConnectScreen, FinishingAsksFirstWithoutALinkedModuleAndLeavesOnConfirm) {
    open();
    // One second is enough for the scan to be running, so the last check shows that leaving the
    // screen stops a scan in progress.
    run(1.0);
    ASSERT_TRUE(tap(rootButton("Button_complete")));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), text("tip_not_connect_device"));
    confirm(dialog());
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(net().scanning());
}

TEST_F(ConnectScreen, FinishingWithALinkedModuleWhileANewOneIsListedAsksFirst) {
    addCar();
    net().addModule(meshtest::servo(2));
    linkCar();
    open();
    // The wait ends inside the first phase, the one that lists new modules, so the unlinked servo
    // is in its list when the back button is tapped.
    run(1.2);
    ASSERT_FALSE(screen_->getServoList()->getItems().empty());
    ASSERT_TRUE(tap(rootButton("Button_back")));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), text("tip_have_device_not_config"));
    ASSERT_TRUE(tap(find<engine::ui::Button>(dialog(), PopMenu::kFirstButtonTag)));
    frame();
    // The first button is the cancel button: the prompt goes and the connection screen stays.
    EXPECT_TRUE(onScreen());
}

TEST_F(ConnectScreen, TheClearDialogOnlyClosesTheScreen) {
    open();
    ASSERT_TRUE(tap(rootButton("Button_clear")));
    // The expected text is written out in English, so this test relies on the English table being
    // the one in use when the fixture starts.
    EXPECT_EQ(messageOf(dialog()),
              "Clear the local cache? The module will be disconnected. Then unbind the module and bind it "
              "again on the connection screen.");
    confirm(dialog());
    EXPECT_FALSE(onScreen());
}

// The unbind and clear dialogs speak the screen's language, their Cancel included.
struct DialogText {
    // Path of the text table, loaded before the screen is built.
    const char* table;
    const char* button;
    const char* message;
    const char* cancel;
};
// Two buttons in two languages. The strings are compared in full, so a change of wording on the
// screen has to be repeated here.
const DialogText kDialogTexts[] = {
    {"skin001/en/data.xml", "Button_unlock_all", "Unbind all modules?", "Cancel"},
    {"skin001/ch/data.xml", "Button_unlock_all", "是否要解绑所有设备", "取消"},
    {"skin001/ch/data.xml", "Button_clear",
     "是否清楚本地缓存，将会断开设备连接，清楚缓存后，请将设备解绑后在进入连接界面进行绑定操作。", "取消"},
    {"skin001/en/data.xml", "Button_clear",
     "Clear the local cache? The module will be disconnected. Then unbind the module and bind it again on "
     "the "
     "connection screen.",
     "Cancel"},
};

// Deriving from the screen fixture gives the TEST_P body its helpers, while WithParamInterface
// adds GetParam().
class ConnectScreenDialogs : public ConnectScreen, public ::testing::WithParamInterface<DialogText> {};

TEST_P(ConnectScreenDialogs, SayTheirTextsInTheScreensLanguage) {
    const DialogText& c = GetParam();
    // The table has to be loaded before open(), so that the screen and its dialogs take their
    // texts from it.
    CultrureService::getInstance()->init(c.table);
    open();
    ASSERT_TRUE(tap(rootButton(c.button)));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), c.message);
    auto* cancel = find<engine::ui::Button>(dialog(), PopMenu::kFirstButtonTag);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getTitleText(), c.cancel);
    ASSERT_TRUE(tap(cancel));
    run(0.6);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ConnectScreenDialogs, ::testing::ValuesIn(kDialogTexts));

// The hidden widgets still have to exist in the layout: the lookups are dereferenced directly, so
// removing or renaming a node would crash the test instead of failing it.
TEST_F(ConnectScreen, HiddenByDesignAreTheModeTextTheLeaveButtonAndTheModeChoice) {
    open();
    EXPECT_FALSE(screen_->getRootNode()->getChildByName("Text_testMode")->isVisible());
    EXPECT_FALSE(rootButton("Button_unlock_self")->isVisible());
    EXPECT_FALSE(screen_->getConnectModePanel()->isVisible());
    EXPECT_FALSE(screen_->getAutoConnectPanel()->isVisible());
    EXPECT_TRUE(rootButton("Button_clear")->isVisible());
    EXPECT_TRUE(rootButton("Button_unlock_all")->isVisible());
}

TEST_F(ConnectScreen, TheHelpPopUpExplainsAndClosesWithOk) {
    open();
    ASSERT_TRUE(tap(rootButton("Button_help")));
    WirelessCarBluetoothHelpLayer* help = nullptr;
    // The help layer is found by its type among the screen's direct children, so the test does not
    // depend on a tag or name for it.
    for (engine::Node* child : screen_->getChildren())
        if (auto* h = dynamic_cast<WirelessCarBluetoothHelpLayer*>(child)) help = h;
    ASSERT_NE(help, nullptr);
    // This local variable hides the fixture's frame() for the rest of the test body.
    engine::Node* frame =
        help->getChildByName("WirelessCarBlueToothIntro")->getChildByName("Panel_frame_small");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_title"))->getString(),
              text("tip_title_blue_help"));
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(frame->getChildByName("Text_content"))->getString(),
              text("tip_blue_connect_intro"));
    ASSERT_TRUE(tap(frame->getChildByName("Button_exit")));
    EXPECT_EQ(help->getParent(), nullptr);
}

// Counted from the tap, the connect tip still shows at 15.9 s, the failure tip at 16.6 s, and by
// 18.6 s the timer, the tip and the link request are finished. Unlike the joining tip, this one
// has no seconds appended, so it is compared whole.
TEST_F(ConnectScreen, AConnectionWithoutAnswerFailsAtSixteenSecondsAndDropsTheLinkAtEighteen) {
    const auto stored = meshtest::motor(1, true, 5);
    writeStore({meshtest::storedJson(stored, 2)});
    net().addModule(stored);
    open();
    run(16.0);
    ASSERT_EQ(screen_->getMotorList()->getItems().size(), 1u);
    net().setVanished(stored.address, true);
    ASSERT_TRUE(tap(screen_->getMotorList()->getItems()[0]));
    run(15.9);
    EXPECT_EQ(tip(), text("tip_is_connect"));
    run(0.7);
    EXPECT_EQ(tip(), text("tip_connect_fail"));
    run(2.0);
    EXPECT_FALSE(screen_->isScheduled("connect_time_down"));
    EXPECT_FALSE(screen_->getTipPanel()->isVisible());
    // The count covers more than the time-out's own call, so a lower bound is checked instead of
    // an exact number.
    EXPECT_GE(callCount("disconnect"), 1);
}

TEST_F(ConnectScreen, TheAutomaticFlowFindingNothingOpensItsDialogAndShowsThePanelsButtons) {
    open();
    // Both scan phases are left to finish first, so their tips and timers do not mix with the
    // automatic flow.
    run(16.0);
    screen_->getAutoConnectPanel()->setVisible(true);  // shown by the connection-mode choice
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("no_device_find");
    // The dialog is due about a second after the event: still absent at 0.9 s, present at 1.1 s.
    run(0.9);
    EXPECT_EQ(dialog(), nullptr);
    run(0.2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), text("tip_no_device_find"));
    auto* autoTip =
        dynamic_cast<engine::ui::Text*>(screen_->getAutoConnectPanel()->getChildByName("Text_tip"));
    EXPECT_EQ(autoTip->getString(), text("tip_no_device_find"));
    EXPECT_TRUE(screen_->getAutoConnectPanel()->getChildByName("Button_scan")->isVisible());
    EXPECT_TRUE(screen_->getAutoConnectPanel()->getChildByName("Button_add_new_device")->isVisible());
}

TEST_F(ConnectScreen, TheLeaveRequestsTenSecondStepRunsEvenAfterTheDrop) {
    addCar();
    linkCar();
    open();
    run(16.0);
    // With both faults set the module neither answers nor leaves, so the link cannot drop from its
    // side. The drop seen between 9.9 and 10.2 seconds is therefore the screen's own ten-second
    // step.
    net().withModule(motorAddress_, [](sim::SimulatedModule& m) {
        m.faults().silent = true;
        m.faults().ignoresLeave = true;
    });
    // Called directly, which skips the dialog that normally leads to the leave request.
    screen_->deviceOutOfMesh();
    run(9.9);
    EXPECT_TRUE(net().linkUp());
    EXPECT_EQ(tip(), text("tip_device_out_mesh_tip"));
    run(0.3);
    EXPECT_FALSE(net().linkUp());
    run(0.5);
    // The drop ended the request and started a new scan cycle once its tip had shown.
    EXPECT_FALSE(screen_->getIsLeavingMesh());
    EXPECT_EQ(tip(), text("tip_device_out_mesh_complete"));
}

}  // namespace
