// The mode switch, advanced settings and about panels: what each control stores and
// which frame it queues.
#include "SettingsTestKit.h"

#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "screens/settings/AboutUsScene.h"
#include "screens/settings/AdvancedOtherSetting.h"
#include "net/NetSettings.h"
#include "screens/settings/ModeSwithScene.h"

namespace {

using settingstest::SettingsTest;

// ---- Mode switch ----

TEST(ModeSwitchMapping, ModeTypeToButton) {
    // Type 13 shares button 2 with type 2, and the types without a button of their own (3, 7 and
    // 12) fall back to button 0, so a stored mode still finds a button to mark.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {13, 2}, {3, 0}, {7, 0}, {12, 0}};
    for (const auto& [modeType, index] : cases)
        EXPECT_EQ(ModeSwithScene::indexOfModeType(modeType), index) << modeType;
}

using ModePanelTest = SettingsTest;

// The marking is done by a timer and not during create(), which is why each check waits 0.12 s, a
// little over a tenth of a second. The marked button is the one that cannot be touched. Type 13
// marks button 2, type 7 marks button 0.
TEST_F(ModePanelTest, MarkingFollowsTheModelAfterATenthOfASecond) {
    config()->setModeType(13);
    ModeSwithScene* panel = show(ModeSwithScene::create());
    EXPECT_GT(panel->getMarker()->getPositionX(), 1e6f);  // out of sight at first
    advance(0.12f);
    EXPECT_FALSE(panel->getModeButton(2)->isTouchEnabled());
    EXPECT_TRUE(panel->getModeButton(0)->isTouchEnabled());
    EXPECT_EQ(panel->getModeButton(2)->getTitleColor(), engine::Color3B(220, 38, 38));
    EXPECT_FLOAT_EQ(panel->getMarker()->getPositionY(), panel->getModeButton(2)->getPositionY());
    // Nothing is called on the panel after this change, so the second wait passes only if the
    // marking is refreshed again and again, not once after opening.
    config()->setModeType(7);
    advance(0.12f);
    EXPECT_FALSE(panel->getModeButton(0)->isTouchEnabled());
    EXPECT_TRUE(panel->getModeButton(2)->isTouchEnabled());
}

// Follows one click through its stages: the button is disabled at once, the confirm dialog comes
// up after the delay and the button is usable again, and only the confirmation stores the mode and
// queues the frame.
TEST_F(ModePanelTest, ConfirmStoresAndSendsTheMode) {
    struct Case {
        int index, tavoType;
        bool confirmed;
        int modeType;
        const char* frame;
    };
    const Case cases[] = {
        {1, 0, true, 1, "55 02 05 01 01"},
        {0, 0, true, 0, "55 02 05 01 00"},
        {2, 1, true, 13, "55 02 05 01 0D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        connect();
        // Each case starts from a mode it does not end in: 1 for button 0, and 0 for the others.
        // Without that, the check of the stored mode could pass although nothing was written.
        config()->setModeType(c.index == 0 ? 1 : 0);
        // Button 2 needs type 1 here. With type 0 the click ends in a refusal, as the next test
        // shows.
        config()->setTavoType(c.tavoType);
        ModeSwithScene* panel = show(ModeSwithScene::create());
        // Frames queued by connecting or by opening the panel are dropped, so the comparison below
        // sees only what the confirmation queued.
        link()->clearCommandVector();
        panel->ModelChangeClick(panel->getModeButton(c.index));
        EXPECT_FALSE(panel->getModeButton(c.index)->isEnabled());
        advance(0.12f);
        EXPECT_TRUE(panel->getModeButton(c.index)->isEnabled());
        ASSERT_EQ(dialogTexts(),
                  (std::vector<std::string>{text(ModeSwithScene::modes()[c.index].confirmKey)}));
        ASSERT_TRUE(confirm(lastDialog()));
        step(2);
        // Button 2 stores 13, not its index, and the last byte of the frame carries the same value
        // in hexadecimal: 13 is 0D.
        EXPECT_EQ(config()->getModeType(), c.modeType);
        EXPECT_EQ(queued(5), (std::vector<std::string>{c.frame}));
    }
}

// The refusal takes the place of the confirm dialog, so there is nothing to accept: the mode stays
// 0 and no frame is queued.
TEST_F(ModePanelTest, GoAnywhereOnAnotherProductIsRefused) {
    connect();
    config()->setTavoType(0);
    ModeSwithScene* panel = show(ModeSwithScene::create());
    link()->clearCommandVector();
    panel->ModelChangeClick(panel->getModeButton(2));
    advance(0.12f);
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text("not_suport_offroad")}));
    EXPECT_EQ(config()->getModeType(), 0);
    EXPECT_TRUE(queued().empty());
}

// connect() is left out on purpose. The click then leads to the connect dialog instead of the
// mode's confirm text, and the stored mode is untouched.
TEST_F(ModePanelTest, WithoutTheHandshakeTheConnectDialogShows) {
    ModeSwithScene* panel = show(ModeSwithScene::create());
    panel->ModelChangeClick(panel->getModeButton(1));
    advance(0.12f);
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text("Bluetooth not connected")}));
    EXPECT_EQ(config()->getModeType(), 0);
}

// ---- Advanced settings ----

class AdvancedPanelTest : public SettingsTest {
protected:
    // The flag is a global that outlives the fixture. Left true, it would give the panels of later
    // tests five switches instead of three.
    void TearDown() override {
        IsDevelopmentBoard = false;
        SettingsTest::TearDown();
    }
    // getSwitch() must return an object for all five indices, even for switches the layout leaves
    // out, so being shown is judged by the parent: only a switch attached to the scroll view's
    // inner container adds 1.
    static std::size_t shownSwitches(AdvancedOtherSetting* panel) {
        std::size_t n = 0;
        for (int i = 0; i < 5; ++i)
            n += panel->getSwitch(i)->getParent() == panel->getScrollView()->getInnerContainer();
        return n;
    }
};

TEST_F(AdvancedPanelTest, SwitchFrames) {
    struct Case {
        int index;
        bool on;
        const char* frame;
    };
    // The value bytes do not follow one pattern. Switch 0 sends 01 for on and 00 for off, switch 1
    // sends 01 and 02 in the last byte, and switch 2 is inverted, with 00 for on and 01 for off.
    const Case cases[] = {
        {0, true, "55 02 03 02 01 00"},  {0, false, "55 02 03 02 00 00"}, {1, true, "55 03 03 00 00 01"},
        {1, false, "55 03 03 00 00 02"}, {2, true, "55 02 04 02 00 00"},  {2, false, "55 02 04 02 01 00"},
    };
    connect();
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    // One panel serves all the cases in on, off pairs, so each call changes the state left by the
    // one before. Every pair ends with off, which is what the three stored states are checked for
    // after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        link()->clearCommandVector();
        panel->getSwitch(c.index)->setOn(c.on);
        EXPECT_EQ(queued(6), (std::vector<std::string>{c.frame}));
    }
    EXPECT_FALSE(config()->getOffline());
    EXPECT_FALSE(config()->getSlaveState());
    EXPECT_FALSE(config()->getEightColorState());
}

// Putting a switch into its stored position must not act like a user's change. With a link present
// a frame could be queued, so the empty queue proves that building the panel stays silent.
TEST_F(AdvancedPanelTest, BuildingSendsNothingAndShowsTheStoredStates) {
    connect();
    config()->setOffline(true);
    config()->setEightColorState(true);
    // Switch 3 shows this global, while switches 0 to 2 show values kept in the configuration.
    ConfigIsForceUpdataFirm = true;
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(panel->getSwitch(0)->isOn());
    EXPECT_FALSE(panel->getSwitch(1)->isOn());
    EXPECT_TRUE(panel->getSwitch(2)->isOn());
    EXPECT_TRUE(panel->getSwitch(3)->isOn());
    EXPECT_EQ(panel->getSwitch(1)->getThumbSprite()->getName(), "ui_set_grayball.png");
}

// Switching offline mode off also resets the item toggle from 1 to 0, so no program counts as
// running once the mode that runs it is gone.
TEST_F(AdvancedPanelTest, OfflineOffClearsTheRunningProgramFlag) {
    config()->setOffline(true);
    config()->setItemToggle(1);
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    panel->getSwitch(0)->setOn(false);
    EXPECT_EQ(config()->getItemToggle(), 0);
    EXPECT_TRUE(queued().empty());  // no link: stored only
}

TEST_F(AdvancedPanelTest, DeveloperSwitchesSetTheGlobals) {
    // Set before create(), because the panel chooses its switches while it is being built.
    IsDevelopmentBoard = true;
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    EXPECT_EQ(shownSwitches(panel), 5u);
    // Off gives user type 5 and on gives 0, so the global is not simply the switch's state as a
    // number.
    panel->getSwitch(4)->setOn(false);
    EXPECT_EQ(userType, 5);
    panel->getSwitch(4)->setOn(true);
    EXPECT_EQ(userType, 0);
    panel->getSwitch(3)->setOn(true);
    EXPECT_TRUE(ConfigIsForceUpdataFirm);
}

// Two independent choices are crossed. The board flag decides between three and five switches, and
// the mode decides whether btn1 and btn2 exist: mode 0 has them, modes 1 and 13 do not. The entry
// btn is there in all four cases.
TEST_F(AdvancedPanelTest, LayoutByModelAndBoard) {
    struct Case {
        int modeType;
        bool board;
        std::size_t switches;
        bool pidEntries;
    };
    for (const Case& c : {Case{0, false, 3, true}, Case{1, false, 3, false}, Case{0, true, 5, true},
                          Case{13, true, 5, false}}) {
        SCOPED_TRACE(AdvancedOtherSetting::layoutName(c.modeType, c.board));
        IsDevelopmentBoard = c.board;
        config()->setModeType(c.modeType);
        AdvancedOtherSetting* panel = AdvancedOtherSetting::create();
        ASSERT_NE(panel->getScrollView(), nullptr);
        EXPECT_EQ(shownSwitches(panel), c.switches);
        EXPECT_NE(panel->getScrollView()->getChildByName("btn"), nullptr);
        EXPECT_EQ(panel->getScrollView()->getChildByName("btn1") != nullptr, c.pidEntries);
        EXPECT_EQ(panel->getScrollView()->getChildByName("btn2") != nullptr, c.pidEntries);
    }
}

// The path has two halves. Pressing the entry and confirming its dialog queues the request, then
// the requestPID event, sent here by hand in place of the controller's answer, opens the tuning
// screen.
TEST_F(AdvancedPanelTest, PidEntryAsksTheControllerAndOpensTheTuningScreen) {
    registerNamedScreen(StatePIDBalanceParameter, "pid");
    connect();
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    link()->clearCommandVector();
    auto* entry = dynamic_cast<engine::ui::Button*>(panel->getScrollView()->getChildByName("btn1"));
    ASSERT_NE(entry, nullptr);
    panel->btnCallback(entry, static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    panel->btnCallback(entry, static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));  // ignored
    advance(0.05f);
    // Exactly one text is expected: had the second press been accepted, there would be two
    // dialogs.
    ASSERT_EQ(dialogTexts(), (std::vector<std::string>{text("balance the failure")}));
    ASSERT_TRUE(confirm(lastDialog()));
    step(2);
    EXPECT_EQ(queued(4), (std::vector<std::string>{"55 03 00 01"}));
    engine::EventCustom reply("requestPID");
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&reply);
    advance(0.05f);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "pid");
}

TEST_F(AdvancedPanelTest, NoPidReplyWithinThreeSecondsShowsTheFailure) {
    connect();
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    // Called directly instead of through a button, since only the waiting after the confirmation
    // matters here.
    panel->balanceFailTip();
    advance(0.05f);
    ASSERT_TRUE(confirm(lastDialog()));
    step(2);
    // The wait counts from the confirmation. After 2.9 s nothing may show, and 0.2 s more brings
    // the total to at least 3.1 s, past the limit. No requestPID event is sent, so the failure
    // text has to appear.
    advance(2.9f);
    EXPECT_TRUE(dialogTexts().empty());
    advance(0.2f);
    EXPECT_EQ(dialogTexts(), (std::vector<std::string>{text("Parameterfailure")}));
}

// Both the offline state and the item toggle are set, so the entry asks to stop the program before
// it opens anything. One confirmation then does three things: it clears the toggle, queues the
// stop frame and moves on to the calibration screen.
TEST_F(AdvancedPanelTest, ARunningOfflineProgramIsStoppedFirst) {
    registerNamedScreen(StateBalanceCalibrationScene, "calibration");
    connect();
    config()->setOffline(true);
    config()->setItemToggle(1);
    AdvancedOtherSetting* panel = show(AdvancedOtherSetting::create());
    link()->clearCommandVector();
    auto* entry = dynamic_cast<engine::ui::Button*>(panel->getScrollView()->getChildByName("btn"));
    ASSERT_NE(entry, nullptr);
    panel->btnCallback(entry, static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    advance(0.12f);
    ASSERT_EQ(dialogTexts(), (std::vector<std::string>{text("stop this task")}));
    ASSERT_TRUE(confirm(lastDialog()));
    step(2);
    EXPECT_EQ(config()->getItemToggle(), 0);
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 01 05 00 0B"}));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "calibration");
}

// ---- About ----

using AboutPanelTest = SettingsTest;

// The language is changed between two calls without creating a panel, so the address has to be put
// together anew on each call.
TEST_F(AboutPanelTest, PageAddressCarriesTheLanguageOfTheMoment) {
    config()->setLanguageType(LanguageChinese);
    EXPECT_EQ(AboutUsScene::pageAddress("HelpCenter/userAgreement"),
              std::string(kMakerWebHost) + "/HelpCenter/userAgreement?language=ch");
    config()->setLanguageType(LanguageEnglish);
    EXPECT_EQ(AboutUsScene::pageAddress("HelpCenter/privacyStatement"),
              std::string(kMakerWebHost) + "/HelpCenter/privacyStatement?language=en");
}

TEST_F(AboutPanelTest, ListsTheFourEntries) {
    // The panel is never shown: its list is already filled when create() returns.
    AboutUsScene* panel = AboutUsScene::create();
    ASSERT_EQ(panel->getListView()->getItems().size(), 4u);
    const char* keys[] = {"VersionInformation", "AppComment", "UserAgreement", "PrivacyPolicy"};
    for (int i = 0; i < 4; ++i) {
        auto* label =
            dynamic_cast<engine::ui::Text*>(panel->getListView()->getItem(i)->getChildByName("label"));
        // The cast gives null both for a missing child and for one of another type, so the test
        // stops here before the label is used.
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), text(keys[i]));
    }
}

}  // namespace
