// The manual device list: the search with its countdown, which found devices are listed
// and under which name, the row tap, the watchdog's restarts and its failure dialog, the
// handshake with the synchronising animation and the ways the panel leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestKit.h"
#include "app/LayerMask.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ListView.h"

namespace {

using namespace paneltest;

// The fixture's text helpers give an empty string when a row or label is absent, but they follow
// the panel pointer unchecked, so a test asserts that the panel exists before it uses them.
class DeviceListTest : public PanelTest {
protected:
    // The list over a plain screen of the state.
    BluetoothlistScene* openOver(eGameState state) {
        // The screen goes up before the list, because the tests about leaving compare what runs
        // afterwards with the screen opened here.
        openScreen(state);
        return openList();
    }

    // A missing row or label reads as an empty string, so a comparison fails with a message
    // instead of following a null pointer.
    static std::string rowText(BluetoothlistScene* panel, std::size_t index) {
        engine::ui::Widget* row = panel->getListView()->getItem(index);
        engine::Label* label = row ? childOf<engine::Label>(row) : nullptr;
        return label ? label->getString() : std::string();
    }

    static std::string countdown(BluetoothlistScene* panel) {
        engine::Label* label = panel->getCountdownLabel();
        return label ? label->getString() : std::string();
    }

    // Lists one robot and taps its row; returns the tap's engine time.
    float listAndTap(BluetoothlistScene* panel, const std::string& device = "QVbot-7&AA:07&-40") {
        // Needs an empty list, since exactly one row may stand after the report. The check is an
        // EXPECT because gtest's ASSERT macros need a function that returns void. Earlier calls
        // are cleared before the tap, so a test that counts connects afterwards counts from the
        // tap on, and the clock is read first so that offsets such as 10.0 s start at the tap.
        foundAndTick(device);
        EXPECT_EQ(panel->getListView()->getItems().size(), 1u);
        clearBluetoothCalls();
        const float at = now();
        tap(panel->getListView()->getItem(0));
        return at;
    }
};

TEST_F(DeviceListTest, RegistersWithTheNamesStoreWhileOpenAndSearchesAtOnce) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(names()->getCurBluetoothlistLayer(), panel);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    // The search has to be on without any tap, so the first recorded scan call must be an "on"
    // one; the ring stays untouchable while it runs.
    const auto scans = bluetoothCalls("scanLeDevice");
    ASSERT_FALSE(scans.empty());
    EXPECT_TRUE(scans.front().on);
    EXPECT_FALSE(bluetoothCalls("enableBluetooth").empty());
    EXPECT_FALSE(panel->getIsOnclick());
    EXPECT_FALSE(panel->getRingButton()->isTouchEnabled());

    tap(panel->getBackButton());
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(names()->getCurBluetoothlistLayer(), nullptr);
    // The list is read afresh here: leaving has to add an "off" call after the "on" call seen
    // above.
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
}

TEST_F(DeviceListTest, CountdownRunsFiveSecondsOnEntryAndTenAfterARingTap) {
    openScreen(StateConfigScene);
    // The clock is read before the list opens, so the waits below aim at fixed moments after this
    // one and frame rounding does not add up from wait to wait.
    const float opened = now();
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(countdown(panel), "5S");
    for (int second = 1; second <= 4; ++second) {
        // Sampling halfway between two ticks keeps the check clear of the frame on which the text
        // changes. Second 1 is read at 1.5 s and shows "4S"; second 4 is read at 4.5 s and shows
        // "1S".
        advance(opened + static_cast<float>(second) + 0.5f - now());
        EXPECT_EQ(countdown(panel), std::to_string(5 - second) + "S") << second;
        EXPECT_FALSE(panel->getIsOnclick());
    }
    advance(opened + 5.5f - now());
    EXPECT_EQ(countdown(panel), text("search again"));
    EXPECT_TRUE(panel->getIsOnclick());
    EXPECT_TRUE(panel->getRingButton()->isTouchEnabled());
    const auto scans = bluetoothCalls("scanLeDevice");
    // At least two calls are needed, the one that started the search and the one that ended it;
    // the last must be "off" and fall at 5.0 s, when the count runs out.
    ASSERT_GE(scans.size(), 2u);
    EXPECT_FALSE(scans.back().on);
    EXPECT_NEAR(scans.back().time, opened + 5.0f, 0.05f);

    clearBluetoothCalls();
    tap(panel->getRingButton());
    EXPECT_TRUE(played("wirelwss_btn_click.wav"));
    EXPECT_EQ(countdown(panel), "10S");
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    EXPECT_TRUE(bluetoothCalls("scanLeDevice").front().on);
    EXPECT_FALSE(panel->getRingButton()->isTouchEnabled());
    // Nine whole seconds have gone by at 9.5 s, which leaves "1S". The 0.6 s that follow reach
    // 10.1 s, just past the tenth tick, where the prompt to search again returns.
    advance(9.5f);
    EXPECT_EQ(countdown(panel), "1S");
    advance(0.6f);
    EXPECT_EQ(countdown(panel), text("search again"));
}

// The countdown lies under the ring's picture (the ring's child at its back): the ring is an
// outline, so the countdown's grey shows through it.
TEST_F(DeviceListTest, TheCountdownCanBeSeenThroughTheRing) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    engine::Label* label = panel->getCountdownLabel();
    ASSERT_NE(label, nullptr);
    // The text is checked first, so that a count of no grey pixels below can be put down to
    // drawing and not to an empty label.
    ASSERT_EQ(countdown(panel), "5S");
    const engine::Rect box = engine::TouchTarget::worldRect(label);
    ASSERT_GT(box.size.width, 0.0f);
    const engine::render::Image shown = engine::render::SceneRenderer().renderRunningScene();
    ASSERT_FALSE(shown.empty());
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    int grey = 0;
    for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
        // The label's box is measured upwards from the bottom while image rows run downwards from
        // the top, so the vertical range is flipped. With a height of 640, a box from y 100 to 140
        // covers rows 500 to 539.
        for (int y = static_cast<int>(height - box.getMaxY()); y < static_cast<int>(height - box.getMinY());
             ++y) {
            const engine::render::Pixel p = shown.pixel(x, y);
            // The comparison adds 1 for a pixel whose three channels all exceed 150 and 0
            // otherwise, so darker background does not count.
            grey += p.r > 150 && p.g > 150 && p.b > 150;
        }
    }
    // The bound asks for more than ten light pixels, so a few stray ones at an edge do not pass
    // for a visible text.
    EXPECT_GT(grey, 10) << "the countdown is hidden under the ring";
}

TEST_F(DeviceListTest, ListsAcceptedNamesOnceByAddressAndDropsTheRest) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    // Two of these reports earn a row, "QVbot-12" and "My QVbot": the accepted word may stand
    // inside the name, but its case matters. The others fall out for a lower-case word, a missing
    // or empty address, a foreign name, or an empty name.
    for (const char* device : {"QVbot-12&AA:01&-50", "qvbot-12&AA:02&-50", "QVbot-13", "QVbot-14&&-40",
                               "My QVbot&AA:03&-70", "Other&AA:04&-20", "", "&", "&AA:05&-10"}) {
        found(device);
    }
    advance(1.0f);
    // The same address again under another name: the first name stays.
    foundAndTick("QVbot-99&AA:01&-30");
    // Addresses and names run in step, so entry 1 of both belongs to "My QVbot". The late report
    // for AA:01 must change neither list, or names would slip against their addresses.
    EXPECT_EQ(panel->getAddresses(), (std::vector<std::string>{"AA:01", "AA:03"}));
    EXPECT_EQ(panel->getNames(), (std::vector<std::string>{"QVbot-12", "My QVbot"}));
    EXPECT_EQ(panel->getListView()->getItems().size(), 2u);
}

TEST_F(DeviceListTest, RowsShowTheStoredRobotNameOrAStoredDefault) {
    // The name is stored before the panel opens, because the row looks it up by address when the
    // robot is found.
    ASSERT_TRUE(names()->saveData("AA:01", "Rover"));
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-50");
    foundAndTick("QVbot-2&AA:02&-50");
    ASSERT_EQ(panel->getListView()->getItems().size(), 2u);
    EXPECT_EQ(rowText(panel, 0), "Rover");
    const std::string picked = rowText(panel, 1);
    EXPECT_FALSE(picked.empty());
    // The advertised name must not appear in the row when nothing is stored. A default is picked
    // instead and saved under the address, so the store and the row agree from then on.
    EXPECT_NE(picked, "QVbot-2");
    EXPECT_EQ(names()->readData("AA:02"), picked);
}

TEST_F(DeviceListTest, ARowTapDuringTheSearchConnectsBehindTheMaskAndTheSearchStillEnds) {
    // Any value other than -1 would do here: it lets the check below show that the tap itself sets
    // the type to -1.
    ConfigDataManager::getInstance()->setTavoType(1);
    openScreen(StateConfigScene);
    const float opened = now();
    BluetoothlistScene* panel = openList();
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);

    const auto connects = bluetoothCalls("connect");
    // The calls were cleared just before the tap, so a size of one means that a single tap asks
    // for a single connection.
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].address, "AA:07");
    EXPECT_EQ(link()->getReSaveID(), "AA:07");
    // The row stored a default name for the robot; the link keeps the name the user saw.
    EXPECT_EQ(link()->getReSaveName(), rowText(panel, 0));
    EXPECT_EQ(link()->getReSaveName(), names()->readData("AA:07"));
    EXPECT_EQ(ConfigDataManager::getInstance()->getTavoType(), -1);
    EXPECT_NE(dynamic_cast<LayerMask*>(panel->getChildByTag(BluePanelBase::kConnectMaskTag)), nullptr);
    // Both buttons are disabled while the connection is pending, so the user can neither start
    // another search nor leave by the back button.
    EXPECT_FALSE(panel->getRingButton()->isEnabled());
    EXPECT_FALSE(panel->getBackButton()->isEnabled());
    ASSERT_TRUE(panel->isEffectShown());
    EXPECT_EQ(panel->getConnectingLabel()->getString(), text("Connecting device"));
    EXPECT_EQ(panel->getSpinner()->getTextureName(), "skin001/ui_lang_white.png");
    EXPECT_TRUE(panel->isScheduled(BluePanelBase::kWatchdogKey));

    // Devices found now are listed too, under the mask.
    foundAndTick("QVbot-8&AA:08&-40");
    EXPECT_EQ(panel->getListView()->getItems().size(), 2u);
    // The wait is measured from the opening, not from the tap: connecting must not stretch or
    // cancel the five-second search, which still switches the scan off by itself.
    advance(opened + 5.5f - now());
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
    EXPECT_EQ(countdown(panel), text("search again"));
}

TEST_F(DeviceListTest, AStoredRobotNameIsWhatTheLinkKeeps) {
    ASSERT_TRUE(names()->saveData("AA:07", "Rover"));
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);
    // The robot advertises itself as "QVbot-7", but the stored name wins, and it is the stored one
    // that reaches the link.
    EXPECT_EQ(link()->getReSaveName(), "Rover");
}

TEST_F(DeviceListTest, ASilentControllerIsAskedAgainEveryTenSecondsThenTheLinkClosesWithTheDialog) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    const float tapped = listAndTap(panel);
    // This stops at 30.1 s, a tenth before the close, to show that the last round of asking brings
    // neither the dialog nor the close too early. The 0.2 s that follow carry the clock over 30.2
    // s.
    advance(30.1f);
    EXPECT_EQ(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
    EXPECT_TRUE(bluetoothCalls("close").empty());
    advance(0.2f);

    std::vector<float> offsets;
    for (const BluetoothCall& call : bluetoothCalls("connect")) {
        EXPECT_EQ(call.address, "AA:07");
        offsets.push_back(call.time - tapped);
    }
    // After the tap's own request, each ten-second round asks twice, a tenth of a second apart.
    // The third round ends at 30.1 s and the link closes at 30.2 s, which makes 1 + 3 * 2 = 7
    // requests.
    const std::vector<float> expected = {0.0f, 10.0f, 10.1f, 20.0f, 20.1f, 30.0f, 30.1f};
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(offsets[i], expected[i], 0.03f) << i;
    // The count is back at zero once the panel has given up, so a later attempt has its full
    // number of rounds.
    EXPECT_EQ(panel->getReconnectCount(), 0);

    const auto closes = bluetoothCalls("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_NEAR(closes[0].time - tapped, 30.2f, 0.03f);
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kWatchdogKey));
    PopMenu* dialog = dialogOn(panel, BluePanelBase::kDialogTag);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), BluePanelBase::kDialogZOrder);
    EXPECT_EQ(dialogMessage(dialog), text("Faild"));
    EXPECT_NE(dialogButton(dialog, text("Cancel")), nullptr);
    EXPECT_NE(dialogButton(dialog, text("Re-connect")), nullptr);
    EXPECT_TRUE(played("warn.wav"));
    // Nothing more is asked while the dialog is open.
    advance(12.0f);
    // Twelve seconds are longer than one round, so a watchdog still running would have asked again
    // and raised the count above seven.
    EXPECT_EQ(bluetoothCalls("connect").size(), expected.size());
}

TEST_F(DeviceListTest, ReconnectKeepsTheRowsAndReenablesBothButtons) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);
    // The dialog comes at 30.2 s, so 30.5 s leaves a small margin for frame rounding.
    advance(30.5f);
    PopMenu* dialog = dialogOn(panel, BluePanelBase::kDialogTag);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(press(dialog, text("Re-connect")));

    EXPECT_EQ(panel->getChildByTag(BluePanelBase::kDialogTag), nullptr);
    EXPECT_EQ(panel->getChildByTag(BluePanelBase::kConnectMaskTag), nullptr);
    EXPECT_FALSE(panel->isEffectShown());
    EXPECT_TRUE(panel->getRingButton()->isEnabled());
    EXPECT_TRUE(panel->getBackButton()->isEnabled());
    // The row stays after the dialog closes, so the user can tap the robot again without a new
    // search.
    EXPECT_EQ(panel->getListView()->getItems().size(), 1u);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());

    clearBluetoothCalls();
    // Reconnect here only clears the way; the connection is asked for by this second tap, and
    // exactly one request must follow it.
    tap(panel->getListView()->getItem(0));
    ASSERT_EQ(bluetoothCalls("connect").size(), 1u);
    EXPECT_TRUE(panel->isEffectShown());
}

TEST_F(DeviceListTest, CancelInTheFailureDialogLeaves) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);
    advance(30.5f);
    ASSERT_TRUE(press(dialogOn(panel, BluePanelBase::kDialogTag), text("Cancel")));
    EXPECT_EQ(runningList(), nullptr);
    // Plain screens are named "screen" plus the number of their state, so this is the config
    // screen the panel was opened over. No menu may have been built on the way.
    EXPECT_EQ(runningName(), "screen10");
    EXPECT_EQ(menusBuilt(), 0);
}

TEST_F(DeviceListTest, TheBackKeyLeavesFromTheFailureDialogAsCancelDoes) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);
    advance(30.5f);
    ASSERT_NE(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
    clearBluetoothCalls();
    testsupport::sendBackKey();
    // One key press is enough here, although the dialog is open: the panel leaves within two
    // frames, the flag is cleared and no new connection is asked for.
    step(2);
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "screen10");
    EXPECT_TRUE(bluetoothCalls("connect").empty());
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
}

TEST_F(DeviceListTest, TheHandshakeShowsTheSynchronisationRegistersTheVirtualSensorsAndClosesAfter15s) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    listAndTap(panel);
    // Three seconds lie well before the first retry at 10 s, so a single request precedes the
    // handshake.
    advance(3.0f);
    shakeHands();
    // The handshake is not acted on inside the event itself: the connecting effect is still up
    // here, and the synchronising animation replaces it within the next 0.12 s.
    EXPECT_TRUE(panel->isEffectShown());
    EXPECT_EQ(childOf<SynchronizationScene>(panel), nullptr);
    advance(0.12f);

    EXPECT_FALSE(panel->isEffectShown());
    EXPECT_EQ(countChildren<SynchronizationScene>(panel), 1u);
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kWatchdogKey));
    EXPECT_EQ(link()->getSendType(), SendTypeRegistration);
    const auto frames = link()->getCommandQueueFrames();
    // The queue holds one opening frame, six register frames and one closing frame. The 6 in byte
    // 11 of the opening frame equals the number of register frames after it.
    ASSERT_EQ(frames.size(), 8u);
    EXPECT_EQ(frames[0][2], 0x03);
    EXPECT_EQ(frames[0][3], 0x00);
    EXPECT_EQ(frames[0][11], 6);
    const unsigned char registers[] = {0x8C, 0x8D, 0x8E, 0x92, 0x93, 0x94};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(frames[1 + i][1], 0x05);
        // Frame 1 + i carries register i, so frame 1 holds 0x8C and frame 6 holds 0x94. The
        // numbers are not consecutive, as they jump from 0x8E to 0x92, which is why they are
        // listed.
        EXPECT_EQ(frames[1 + i][5], registers[i]);
        EXPECT_EQ(frames[1 + i][17], 1);
    }
    EXPECT_EQ(frames[7][3], 0x01);

    // No restart while synchronising, and the panel goes 15 s after the handshake.
    const std::size_t connects = bluetoothCalls("connect").size();
    // With the 0.12 s above this makes 14.92 s after the handshake, when the panel must still be
    // there; 0.3 s later, at 15.22 s, it must be gone. The span also covers 10 s after the tap,
    // where the watchdog would have asked again.
    advance(14.8f);
    ASSERT_EQ(runningList(), panel);
    EXPECT_EQ(bluetoothCalls("connect").size(), connects);
    advance(0.3f);
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "screen10");
}

TEST_F(DeviceListTest, TheEndOfTheRegistrationLeavesOnceEvenWhenItComesTwice) {
    BluetoothlistScene* panel = openOver(StateMainScene);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(menusBuilt(), 1);
    listAndTap(panel);
    shakeHands();
    advance(0.2f);
    raise("requestRegistEnd");
    // The second event arrives after leaving has begun. It must not build another menu, so the
    // count rises from 1 to 2 and no further.
    raise("requestRegistEnd");
    EXPECT_TRUE(panel->isRegistEnd());
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kCloseKey));
    EXPECT_EQ(menusBuilt(), 2);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "menu");
    EXPECT_EQ(manager()->getPreScene(), StateBlueConnectScene);
    // Sixteen seconds outlast the 15 s closing timer, so a timer left running would show up as a
    // third menu.
    advance(16.0f);
    EXPECT_EQ(menusBuilt(), 2);
}

TEST_F(DeviceListTest, TheBackKeyFirstClosesAnOpenTwoButtonDialogStateThenLeaves) {
    BluetoothlistScene* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    // The flag is set by hand, with no dialog on the panel, to show that the key looks at the flag
    // alone: the first press uses it up, the second one leaves.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    EXPECT_EQ(runningList(), panel);
    testsupport::sendBackKey();
    EXPECT_EQ(runningList(), nullptr);
    // The sound belongs to the back button; the key leaves silently.
    EXPECT_FALSE(played("backbtn.wav"));
}

TEST_F(DeviceListTest, TheBackButtonLeavesWithItsSoundOnTouchEnd) {
    BluetoothlistScene* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(panel->getBackButton(), &point));
    testsupport::touchBegan(point);
    // The touch going down must change nothing; the panel leaves when the finger lifts.
    EXPECT_EQ(runningList(), panel);
    testsupport::touchEnded(point);
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_TRUE(played("backbtn.wav"));
}

TEST_F(DeviceListTest, TheRestartPromptComesOnlyWithoutAHandshakeAndLeavesOnOK) {
    BluetoothlistScene* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    panel->RestartMasterCC("unused");
    // The prompt is delayed: nothing shows straight after the call, and it comes up within 0.12 s
    // as no handshake arrives meanwhile.
    EXPECT_EQ(dialogOn(panel), nullptr);
    advance(0.12f);
    PopMenu* dialog = dialogOn(panel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), 1);
    EXPECT_EQ(dialogMessage(dialog), text("restart master"));
    EXPECT_TRUE(played("warn.wav"));
    ASSERT_TRUE(press(dialog, text("OK")));
    EXPECT_EQ(runningList(), nullptr);
}

// One row of the table: the state of the screen the panel is opened over, and whether leaving
// builds a new main menu.
struct LeaveCase {
    eGameState under;
    bool rebuildsMenu;
};

// PanelTest already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ListLeaveRule : public DeviceListTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(ListLeaveRule, RebuildsTheMainMenuOnlyOverTheMenuAndTheFirmwareScreen) {
    const LeaveCase c = GetParam();
    BluetoothlistScene* panel = openOver(c.under);
    ASSERT_NE(panel, nullptr);
    // Opening over the main menu has already built one, so the test compares the difference and
    // not the total.
    const int before = menusBuilt();
    tap(panel->getBackButton());
    EXPECT_EQ(menusBuilt() - before, c.rebuildsMenu ? 1 : 0);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningList(), nullptr);
    // Without a rebuild the screen beneath is back, for example "screen10" for the config state.
    EXPECT_EQ(runningName(), c.rebuildsMenu ? std::string("menu") : "screen" + std::to_string(c.under));
}

INSTANTIATE_TEST_SUITE_P(States, ListLeaveRule,
                         ::testing::Values(LeaveCase{StateMainScene, true},
                                           LeaveCase{StateFirmwareUpdateScene, true},
                                           LeaveCase{StateConfigScene, false},
                                           LeaveCase{StateJoystickLayer, false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             // gtest needs names that are unique and made of letters, digits or
                             // underscores; the state number gives that, as in "State10".
                             return "State" + std::to_string(info.param.under);
                         });

TEST_F(DeviceListTest, WithoutAMainMenuToBuildThePanelJustGoes) {
    BluetoothlistScene* panel = openOver(StateMainScene);
    ASSERT_NE(panel, nullptr);
    // With a null builder for the main menu nothing new can be built. The panel must still go, and
    // the menu it was opened over is left running.
    manager()->registerScreen(StateMainScene, nullptr);
    testsupport::sendBackKey();
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "menu");
}

TEST_F(DeviceListTest, TheLayoutHoldsTheNamedPicturesAndTexts) {
    BluetoothlistScene* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRingButton()->getNormalFile(), "skin001/ui_bluetoothlist_ring.png");
    EXPECT_EQ(panel->getRingButton()->getPressedFile(), "skin001/ui_bluetoothlist_ringclick.png");
    EXPECT_TRUE(panel->getRingButton()->isNormalTextureLoaded());
    EXPECT_EQ(panel->getBackButton()->getNormalFile(), "skin001/button_common_back.png");
    EXPECT_TRUE(panel->getBackButton()->isScale9Enabled());
    EXPECT_EQ(panel->getListView()->getContentSize(), engine::Size(570.0f, 220.0f));
    // An absent child counts as order 0, so the comparison fails instead of following a null
    // pointer.
    EXPECT_EQ(panel->getChildByTag(-1000) ? panel->getChildByTag(-1000)->getLocalZOrder() : 0, -1000);
    bool titled = false;
    for (engine::Node* child : panel->getChildren()) {
        // The title is found by its text among the panel's direct children, since other labels may
        // lie beside it; one match is enough.
        if (auto* label = dynamic_cast<engine::Label*>(child))
            titled |= label->getString() == text("Bluetooth devices");
    }
    EXPECT_TRUE(titled);
    EXPECT_EQ(panel->getAcceptedWords(), std::vector<std::string>{"QVbot"});
}

}  // namespace
