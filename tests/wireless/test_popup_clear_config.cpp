// Clearing a module's configuration through its pop-up, by touches, against simulated
// modules; and the two help pop-ups.
#include <gtest/gtest.h>

#include "support/FakedHook.h"
#include "PopupTestKit.h"
#include "engine/ui/ListView.h"
#include "wireless/WirelessCarClearConfigHelpLayer.h"
#include "wireless/WirelessCarClearConfigLayer.h"
#include "wireless/WirelessGroupHelpLayer.h"

namespace {

using popuptest::PopupTest;

// Drives the pop-up that clears a module's configuration as a user would, from the help that opens
// first to the screen that follows on leaving. openClear() puts the pop-up on the car screen,
// closeHelp() dismisses the help, without which no scan starts, and pressRow() waits for a row
// that can be touched. From there a module is linked, asked for its mesh state, and then either
// cleared or let go. Tests read progress from the tip text and from dialogs that are children of
// the pop-up; a dialog on layer_ would mean that the control screen had reacted instead.
class ClearConfig : public PopupTest {
protected:
    // A module of another car that holds a configuration (mesh-state answer 255).
    sim::SimulatedModule& configured(int n = 1) {
        // n picks both the module and its unicast address, so the default 1 gives 21. A second
        // module in the same net needs another n.
        sim::ModuleConfig c = meshtest::servo(n, true, 20 + n);
        c.meshState = 0xFF;
        return net().addModule(c);
    }
    // Returns null after recording a failure, so callers check the result before using it. The tag
    // set here is what the leaving tests search layer_ for. Only one frame runs, which is too
    // short for the help to appear.
    WirelessCarClearConfigLayer* openClear() {
        open();
        WirelessCarClearConfigLayer* clear = WirelessCarClearConfigLayer::create();
        EXPECT_NE(clear, nullptr);
        if (!clear) return nullptr;
        clear->setTag(WirelessCarControlLayer::kClearConfigTag);
        layer_->addChild(clear, WirelessCarControlLayer::kPopupZ);
        frame();
        return clear;
    }
    template <typename T>
    static T* childOf(engine::Node* parent) {
        // Looks at direct children only and returns the first one of type T or derived from it, or
        // null if there is none.
        for (engine::Node* child : parent->getChildren())
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
        return nullptr;
    }
    // The help that opens by itself is closed with its button: the content and the scan start.
    void closeHelp(WirelessCarClearConfigLayer* clear) {
        // The help is not there on the first frame, hence the short wait. A failed ASSERT here
        // leaves only this helper; the calling test goes on.
        run(0.2);
        auto* help = childOf<WirelessCarClearConfigHelpLayer>(clear);
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
        frame();
    }
    engine::ui::Widget* rowOf(WirelessCarClearConfigLayer* clear, const std::string& address) {
        // Each row carries its module as user object; rows without one are skipped. Callers look
        // the row up anew for every use instead of keeping the pointer.
        for (engine::ui::Widget* row : clear->getDeviceList()->getItems()) {
            auto* module = dynamic_cast<ConnectDeviceInfo*>(row->getUserObject());
            if (module && module->deviceBDAddr == address) return row;
        }
        return nullptr;
    }
    // A finger presses the row's button once it is listed and the shade over the list (the
    // scan's countdown, a step's tip) has gone.
    void pressRow(WirelessCarClearConfigLayer* clear, const std::string& address) {
        // Both conditions are needed: a row can be listed while the countdown still shades it, and
        // a press would then connect nothing.
        ASSERT_TRUE(runUntil(
            [&] { return rowOf(clear, address) != nullptr && !clear->getTipLayer()->isVisible(); }, 1500));
        ASSERT_TRUE(press(rowOf(clear, address), "Button_sure"));
    }
    std::string tipText(WirelessCarClearConfigLayer* clear) {
        return clear->getTipLayer()->getTipText()->getString();
    }
};

TEST_F(ClearConfig, TheHelpComesFirstThenTheTwelveSecondScanRestartedOnce) {
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->getRoot()->isVisible());
    EXPECT_EQ(childOf<WirelessCarClearConfigHelpLayer>(clear), nullptr);
    closeHelp(clear);
    EXPECT_TRUE(clear->getRoot()->isVisible());
    EXPECT_EQ(tipText(clear), text("tip_scan_device") + "12S");
    EXPECT_TRUE(clear->getSecondBackButton()->isVisible());
    EXPECT_EQ(callCount("startScan  true"), 1);
    std::vector<std::string> tips;
    // Six steps of one second take the countdown from 12S to 6S. The restart comes after more than
    // 5 s, so it falls inside this loop.
    for (int i = 0; i < 6; ++i) {
        run(1.0);
        tips.push_back(tipText(clear));
    }
    EXPECT_EQ(tips.front(), text("tip_scan_device") + "11S");
    EXPECT_EQ(callCount("startScan  false"), 1);  // once, after more than 5 s
    // Together with the six seconds above this makes 12, the end of the countdown. The restart
    // count is checked again below to show that the second half brought no further scan.
    run(6.0);
    EXPECT_FALSE(clear->getTipLayer()->isVisible());
    EXPECT_FALSE(clear->getSecondBackButton()->isVisible());
    EXPECT_TRUE(clear->getNotFoundText()->isVisible());  // nothing was found
    EXPECT_EQ(callCount("startScan  false"), 1);
}

TEST_F(ClearConfig, AConfiguredModuleIsClearedAfterTheConfirmationAndLeavesTheList) {
    sim::SimulatedModule& servo = configured();
    const std::string address = servo.config().address;
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    closeHelp(clear);
    pressRow(clear, address);
    EXPECT_EQ(tipText(clear), text("Connecting device"));
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "title_device_not_need_unlock") != nullptr; }));
    EXPECT_EQ(service()->getCurConnectDevice()->deviceState,
              WirelessCarClearConfigLayer::kConfigurationWithInfo);
    // Cancel keeps it configured and linked; its own row button asks again.
    ASSERT_TRUE(cancel(dialogSaying(clear, "title_device_not_need_unlock")));
    EXPECT_TRUE(servo.config().provisioned);
    ASSERT_NE(service()->getCurConnectDevice(), nullptr);
    // The module is still linked and its state known, so the question is expected at once, with no
    // runUntil before the confirmation.
    pressRow(clear, address);
    ASSERT_TRUE(confirm(dialogSaying(clear, "title_device_not_need_unlock")));
    EXPECT_TRUE(clear->getIsClearing());
    EXPECT_EQ(tipText(clear), text("tip_device_out_mesh_tip"));
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "reset_device_success") != nullptr; }));
    EXPECT_FALSE(servo.config().provisioned);
    EXPECT_FALSE(clear->getIsClearing());
    // The row goes 2 s after the success tip, and stays away from later lists.
    ASSERT_TRUE(confirm(dialogSaying(clear, "reset_device_success")));
    // Just over the 2 s after which the row is removed.
    run(2.1);
    EXPECT_EQ(rowOf(clear, address), nullptr);
    EXPECT_FALSE(clear->getTipLayer()->isVisible());
    // Rebuilds the list directly, which shows that the module itself is left out and not just that
    // its old row widget was removed.
    clear->updateDeviceListView();
    EXPECT_EQ(rowOf(clear, address), nullptr);
}

// The counterpart of configured(): the mesh-state answer is 0 instead of 255. The row and the link
// are gone as soon as the dialog is confirmed, without the 2 s delay that follows a real clearing.
TEST_F(ClearConfig, AModuleWithoutAConfigurationNeedsNoClearing) {
    sim::ModuleConfig c = meshtest::servo(1, true, 21);
    c.meshState = 0;
    const std::string address = net().addModule(c).config().address;
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    closeHelp(clear);
    pressRow(clear, address);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "not_need_clear") != nullptr; }));
    ASSERT_TRUE(confirm(dialogSaying(clear, "not_need_clear")));
    EXPECT_EQ(rowOf(clear, address), nullptr);
    EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
    EXPECT_EQ(callCount("provData 3 -1 025C"), 0);  // never told to leave
}

TEST_F(ClearConfig, AnUnansweredMeshStateQueryClearsWithoutAsking) {
    sim::SimulatedModule& servo = configured();
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    closeHelp(clear);
    pressRow(clear, servo.config().address);
    ASSERT_TRUE(runUntil([&] { return service()->getCurConnectDevice() != nullptr; }));
    // Set only once the link stands, so that connecting succeeds and just the query goes
    // unanswered. The module still carries out the order to leave: it ends up unprovisioned below.
    servo.faults().silent = true;
    // The query goes out 2.5 s after the link; its answer is awaited 20 s.
    run(20.0);
    EXPECT_FALSE(clear->getIsClearing());
    // The wait ends 2.5 + 20 = 22.5 s after the link, so at 20 s nothing had begun yet. Either
    // sign is accepted here, because the clearing may already be over when the condition is next
    // checked.
    ASSERT_TRUE(
        runUntil([&] { return clear->getIsClearing() || dialogSaying(clear, "reset_device_success"); }, 300));
    EXPECT_EQ(dialogSaying(clear, "title_device_not_need_unlock"), nullptr);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "reset_device_success") != nullptr; }));
    EXPECT_FALSE(servo.config().provisioned);
}

TEST_F(ClearConfig, AnUnexpectedLossScansAgainAndSaysSo) {
    sim::SimulatedModule& servo = configured();
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    closeHelp(clear);
    pressRow(clear, servo.config().address);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "title_device_not_need_unlock") != nullptr; }));
    // Counted after the link is up, so the one extra scan below can come only from the loss.
    const int scans = callCount("startScan  true");
    net().setVanished(servo.config().address, true);
    ASSERT_TRUE(runUntil([&] { return dialogSaying(clear, "tip_device_disconnect") != nullptr; }));
    EXPECT_EQ(callCount("startScan  true"), scans + 1);
    // The control screen left the loss to the pop-up.
    EXPECT_TRUE(dialogsOf(layer_).empty());
}

TEST_F(ClearConfig, LeavingOpensTheFirstGenerationPopupOfItsOpener) {
    // Declared before the hook, so that it outlives the lambda that refers to it. The lambda
    // records each requested tag and returns a bare node in place of the real pop-up.
    std::vector<int> made;
    testsupport::FakedHook<std::function<engine::Node*(int)>> fake(
        WirelessCarClearConfigLayer::makeFirstGenerationPopup(), [&made](int tag) -> engine::Node* {
            made.push_back(tag);
            return engine::Node::create();
        });
    WirelessCarClearConfigLayer* clear = openClear();
    ASSERT_NE(clear, nullptr);
    // Nothing saved: always the automatic configuration.
    clear->setFromAutoConnect(true);
    // With no saved module the opener does not matter: the flag for the automatic connection is
    // set, yet the automatic configuration is chosen.
    EXPECT_EQ(clear->leavingTag(), WirelessCarControlLayer::kAutoConfigTag);
    engine::RefPtr<ConnectDeviceInfo> record = recordOf(meshtest::motor(1, true, 5), 2);
    record->dstAddr = 5;
    // From here on a module is saved and the flags decide. Each flag is taken back before the next
    // is set, so every answer rests on one flag alone; with none set, the servo list is the
    // fallback.
    service()->addNewInMeshDevice(record);
    EXPECT_EQ(clear->leavingTag(), WirelessCarControlLayer::kAutoConnectTag);
    clear->setFromAutoConnect(false);
    clear->setFromAutoConfig(true);
    EXPECT_EQ(clear->leavingTag(), WirelessCarControlLayer::kAutoConfigTag);
    clear->setFromAutoConfig(false);
    clear->setFromMotorList(true);
    EXPECT_EQ(clear->leavingTag(), WirelessCarControlLayer::kAddDeviceTag);
    clear->setFromMotorList(false);
    EXPECT_EQ(clear->leavingTag(), WirelessCarControlLayer::kServoListTag);

    // While the help opened by its button shows, the back key is kept; once it is closed, the
    // list left by the scan is left by the back key. (The button lies under the scan's shade.)
    closeHelp(clear);
    ASSERT_TRUE(runUntil([&] { return !clear->getTipLayer()->isVisible(); }, 1500));
    ASSERT_TRUE(press(clear->getRoot(), "Button_fix"));
    // The help is open on top, so this key press must leave the pop-up in place.
    testsupport::sendBackKey();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kClearConfigTag), clear);
    auto* help = dynamic_cast<WirelessCarClearConfigHelpLayer*>(
        clear->getChildByTag(WirelessCarClearConfigLayer::kHelpTag));
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
    frame();
    testsupport::sendBackKey();
    frame();
    EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kClearConfigTag), nullptr);
    // A module is saved and no flag is set, so the servo list follows. The single entry also shows
    // that neither the leavingTag() calls nor the first back key built a pop-up.
    ASSERT_EQ(made, std::vector<int>{WirelessCarControlLayer::kServoListTag});
    // The fake returns an untagged node, so finding it by tag shows that the leaving step tags it
    // and adds it to the screen.
    EXPECT_NE(layer_->getChildByTag(WirelessCarControlLayer::kServoListTag), nullptr);
}

// The scan's countdown shades the list: a row tapped under it connects nothing. The second back
// button lies above the shade, and it and the back key leave during the scan.
TEST_F(ClearConfig, DuringTheScanTheShadeKeepsTheRowsAndTheSecondBackLeaves) {
    std::vector<int> made;
    testsupport::FakedHook<std::function<engine::Node*(int)>> fake(
        WirelessCarClearConfigLayer::makeFirstGenerationPopup(), [&made](int tag) -> engine::Node* {
            made.push_back(tag);
            return engine::Node::create();
        });
    const std::string address = configured().config().address;
    for (const char* way : {"the second back button", "the back key"}) {
        SCOPED_TRACE(way);
        // Each round opens a new pop-up and expects exactly one request, so the tags of the round
        // before are dropped.
        made.clear();
        WirelessCarClearConfigLayer* clear = openClear();
        ASSERT_NE(clear, nullptr);
        closeHelp(clear);
        // The row must appear while the countdown still runs; the next line makes sure that the
        // shade is there, as otherwise the press below would prove nothing.
        ASSERT_TRUE(runUntil([&] { return rowOf(clear, address) != nullptr; }, 300));
        ASSERT_TRUE(clear->getTipLayer()->isVisible());
        const int connects = callCount("connect");
        // The touch is delivered at the button's place, but the shade takes it, so the count of
        // connects stays the same.
        ASSERT_TRUE(press(rowOf(clear, address), "Button_sure"));
        frame();
        EXPECT_EQ(callCount("connect"), connects);
        EXPECT_EQ(service()->getCurConnectDevice(), nullptr);
        EXPECT_NE(tipText(clear).find(text("tip_scan_device")), std::string::npos);
        ASSERT_TRUE(clear->getSecondBackButton()->isVisible());

        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (std::string(way) == "the back key")
            testsupport::sendBackKey();
        else
            ASSERT_TRUE(tap(clear->getSecondBackButton()));
        frame();
        EXPECT_EQ(layer_->getChildByTag(WirelessCarControlLayer::kClearConfigTag), nullptr);
        // Nothing is saved in this test, so leaving leads to the automatic configuration.
        EXPECT_EQ(made, std::vector<int>{WirelessCarControlLayer::kAutoConfigTag});
    }
}

TEST_F(ClearConfig, HelpTextsFitTheirFrame) {
    const float clearLimit = WirelessCarClearConfigHelpLayer::kind().heightLimit;
    const float groupLimit = WirelessGroupHelpLayer::kind().heightLimit;
    // A width of 900 is brought down to 800 under either limit. At 700 by 240 the two kinds
    // differ: the clear help keeps its scale of 1, while the group help grows by 250/240, about
    // 1.04, to a width of about 729, still under 800.
    EXPECT_FLOAT_EQ(WirelessHelpLayer::contentScale(900, 100, clearLimit), 800.0f / 900.0f);
    EXPECT_FLOAT_EQ(WirelessHelpLayer::contentScale(900, 100, groupLimit), 800.0f / 900.0f);
    EXPECT_FLOAT_EQ(WirelessHelpLayer::contentScale(700, 240, clearLimit), 1.0f);
    EXPECT_FLOAT_EQ(WirelessHelpLayer::contentScale(700, 240, groupLimit), 250.0f / 240.0f);
    open();
    WirelessGroupHelpLayer* help = WirelessGroupHelpLayer::create();
    ASSERT_NE(help, nullptr);
    layer_->addChild(help, 900);
    frame();
    EXPECT_EQ(help->getContent()->getString(), text("tip_group_intro"));
    ASSERT_TRUE(press(help->getRoot(), "Button_exit"));
    frame();
    EXPECT_EQ(childOf<WirelessGroupHelpLayer>(layer_), nullptr);
}

}  // namespace
