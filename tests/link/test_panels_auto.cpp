// The automatic connection panel: its status line, the first accepted robot of a search,
// robot names, searches that find nothing and the offer of the manual list, the faster
// watchdog and its dialog, the handshake, the lost link and the ways the panel leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestKit.h"
#include "app/LayerMask.h"
#include "engine/Label.h"

namespace {

using namespace paneltest;

class AutoPanelTest : public PanelTest {
protected:
    BlueAutoConnectLayer* openOver(eGameState state) {
        openScreen(state);
        return openAuto();
    }

    static std::string status(BlueAutoConnectLayer* panel) { return panel->getStatusLabel()->getString(); }
    static bool statusShown(BlueAutoConnectLayer* panel) { return panel->getStatusLabel()->isVisible(); }

    // Lets a whole search find nothing.
    void searchInVain() { advance(BlueAutoConnectLayer::kSearchSeconds + 0.1f); }
};

TEST_F(AutoPanelTest, OpensSearchingWithTheStatusLineAndNoRing) {
    ConfigDataManager::getInstance()->setTavoType(0);
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), GameSceneManager::kPanelZOrder);
    EXPECT_EQ(names()->getBlueAutoConnectLayer(), panel);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    EXPECT_EQ(status(panel), text("CustomJoystick_search_equipment"));
    EXPECT_TRUE(statusShown(panel));
    EXPECT_FALSE(panel->getRingButton()->isVisible());
    EXPECT_TRUE(panel->getBackButton()->isEnabled());
    EXPECT_EQ(ConfigDataManager::getInstance()->getTavoType(), -1);
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    EXPECT_TRUE(bluetoothCalls("scanLeDevice").front().on);
    EXPECT_FALSE(panel->getIsOnclick());
    EXPECT_NEAR(panel->getSearchClock(), 0.2f, 0.03f);
    // Touches below the panel are taken by its clear layer.
    engine::Node* blocking = panel->getChildByTag(-1000);
    ASSERT_NE(blocking, nullptr);
    EXPECT_EQ(blocking->getLocalZOrder(), -1000);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCountForTarget(blocking), 1u);
}

TEST_F(AutoPanelTest, ConnectsToTheFirstAcceptedRobotAloneAndDropsTheLaterOnes) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    clearBluetoothCalls();
    found("Phone&AA:00&-30");
    found("QVbot-A&AA:0A&-50");
    found("Di_Dazidor_O1D-7&AA:0B&-40");
    advance(1.0f);
    foundAndTick("QVbot-C&AA:0C&-20");

    const auto connects = bluetoothCalls("connect");
    ASSERT_EQ(connects.size(), 1u);
    EXPECT_EQ(connects[0].address, "AA:0A");
    EXPECT_EQ(link()->getReSaveID(), "AA:0A");
    EXPECT_EQ(panel->getAddresses(), std::vector<std::string>{"AA:0A"});
    EXPECT_EQ(panel->getNames(), std::vector<std::string>{"QVbot-A"});
    EXPECT_TRUE(panel->getListView()->getItems().empty());
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchConnecting);
    EXPECT_FALSE(statusShown(panel));
    EXPECT_FALSE(panel->getRingButton()->isVisible());
    EXPECT_FALSE(panel->getBackButton()->isEnabled());
    EXPECT_NE(dynamic_cast<LayerMask*>(panel->getChildByTag(BluePanelBase::kConnectMaskTag)), nullptr);
    ASSERT_TRUE(panel->isEffectShown());
    EXPECT_EQ(panel->getConnectingLabel()->getString(), text("AUTOConnectingdevice"));
    EXPECT_EQ(panel->getConnectingLabel()->getFontName(), "fonts/LanTing_Light.ttf");
}

TEST_F(AutoPanelTest, TheAcceptedWordMayStandAnywhereButItsCaseMatters) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    for (const char* device : {"di_dazidor_o1d&AA:01&-40", "QVBOT-1&AA:02&-40", "QVbot", "QVbot-3&&-40"}) {
        found(device);
    }
    advance(1.0f);
    EXPECT_TRUE(bluetoothCalls("connect").empty());
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    foundAndTick("xDi_Dazidor_O1D&AA:05&-40");
    ASSERT_EQ(bluetoothCalls("connect").size(), 1u);
    EXPECT_EQ(bluetoothCalls("connect")[0].address, "AA:05");
}

TEST_F(AutoPanelTest, ARobotWithoutANameGetsTheFixedDefaultWhichIsStored) {
    ASSERT_TRUE(names()->saveData("AA:02", "Rover"));
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    EXPECT_EQ(link()->getReSaveName(), BlueAutoConnectLayer::kDefaultRobotName);
    EXPECT_EQ(names()->readData("AA:01"), BlueAutoConnectLayer::kDefaultRobotName);

    // The manual list shows that name later.
    panel->BlueRemove();
    BluetoothlistScene* list = openList();
    ASSERT_NE(list, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    ASSERT_EQ(list->getListView()->getItems().size(), 1u);
    engine::Label* row = childOf<engine::Label>(list->getListView()->getItem(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getString(), BlueAutoConnectLayer::kDefaultRobotName);
}

TEST_F(AutoPanelTest, AStoredRobotNameIsKept) {
    ASSERT_TRUE(names()->saveData("AA:02", "Rover"));
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-2&AA:02&-40");
    EXPECT_EQ(link()->getReSaveName(), "Rover");
    EXPECT_EQ(names()->readData("AA:02"), "Rover");
}

TEST_F(AutoPanelTest, ASearchThatFindsNothingSaysSoAndTheRingStartsAnotherAtOnce) {
    openScreen(StateJoystickLayer);
    const float opened = now();
    BlueAutoConnectLayer* panel = openAuto();
    ASSERT_NE(panel, nullptr);
    advance(opened + 9.9f - now());
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    advance(0.2f);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchNothingFound);
    EXPECT_EQ(panel->getFailedSearchCount(), 1);
    step(1);
    EXPECT_EQ(status(panel), text("CustomJoystick_search_equip_fail"));
    EXPECT_TRUE(statusShown(panel));
    EXPECT_TRUE(panel->getRingButton()->isVisible());
    EXPECT_TRUE(panel->getIsOnclick());
    const auto scans = bluetoothCalls("scanLeDevice");
    EXPECT_FALSE(scans.back().on);
    EXPECT_NEAR(scans.back().time, opened + 10.0f, 0.05f);
    // Devices found while nothing is searched are dropped.
    foundAndTick("QVbot-1&AA:01&-40");
    EXPECT_TRUE(bluetoothCalls("connect").empty());

    clearBluetoothCalls();
    tap(panel->getRingButton());
    EXPECT_TRUE(played("wirelwss_btn_click.wav"));
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    EXPECT_LT(panel->getSearchClock(), 0.02f);
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    EXPECT_TRUE(bluetoothCalls("scanLeDevice").front().on);
    step(1);
    EXPECT_EQ(status(panel), text("CustomJoystick_search_equipment"));
    EXPECT_FALSE(panel->getRingButton()->isVisible());
    EXPECT_EQ(panel->getFailedSearchCount(), 1);
}

TEST_F(AutoPanelTest, EveryThirdSearchThatFindsNothingOffersTheManualList) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    for (int search = 1; search <= 6; ++search) {
        searchInVain();
        PopMenu* dialog = dialogOn(panel, BluePanelBase::kDialogTag);
        if (search % 3 != 0) {
            EXPECT_EQ(dialog, nullptr) << search;
            EXPECT_EQ(panel->getFailedSearchCount(), search % 3) << search;
        } else {
            ASSERT_NE(dialog, nullptr) << search;
            EXPECT_EQ(dialog->getKind(), 2);
            EXPECT_EQ(dialogMessage(dialog), text("failtoomany"));
            EXPECT_EQ(panel->getFailedSearchCount(), 0);
            ASSERT_TRUE(press(dialog, text("Cancel")));
            EXPECT_EQ(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
            EXPECT_EQ(runningAuto(), panel);
            EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchNothingFound);
        }
        tap(panel->getRingButton());
    }
}

TEST_F(AutoPanelTest, TheBackKeyClosesTheOfferOfTheManualListAsCancelDoes) {
    BlueAutoConnectLayer* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    for (int search = 0; search < 3; ++search) {
        searchInVain();
        if (search < 2) tap(panel->getRingButton());
    }
    ASSERT_NE(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
    testsupport::sendBackKey();
    step(2);
    EXPECT_EQ(runningList(), nullptr);
    ASSERT_EQ(runningAuto(), panel);
    EXPECT_EQ(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchNothingFound);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
}

TEST_F(AutoPanelTest, ASearchThatFoundARobotLeavesTheCountOfFailedSearchesAsItWas) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    searchInVain();
    tap(panel->getRingButton());
    foundAndTick("QVbot-1&AA:01&-40");
    ASSERT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchConnecting);
    raise("deviceAllDisconnected");
    ASSERT_TRUE(press(dialogOn(panel), text("OK")));
    searchInVain();
    EXPECT_EQ(panel->getFailedSearchCount(), 2);
    tap(panel->getRingButton());
    searchInVain();
    EXPECT_NE(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
}

TEST_F(AutoPanelTest, ConnectManuallyReplacesThePanelWithTheDeviceList) {
    BlueAutoConnectLayer* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    for (int search = 0; search < 3; ++search) {
        searchInVain();
        if (search < 2) tap(panel->getRingButton());
    }
    ASSERT_TRUE(press(dialogOn(panel, BluePanelBase::kDialogTag), text("ConnectManually")));
    EXPECT_EQ(runningAuto(), nullptr);
    EXPECT_EQ(names()->getBlueAutoConnectLayer(), nullptr);
    BluetoothlistScene* list = runningList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(names()->getCurBluetoothlistLayer(), list);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    EXPECT_EQ(menusBuilt(), 0);
}

TEST_F(AutoPanelTest, ASilentControllerIsAskedAgainEveryFiveSecondsThenTheFailureDialogComes) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    found("QVbot-1&AA:01&-40");
    // The tick that connects comes within the second.
    float started = -1.0f;
    for (int i = 0; i < 70 && started < 0.0f; ++i) {
        step(1);
        if (!bluetoothCalls("connect").empty()) started = bluetoothCalls("connect")[0].time;
    }
    ASSERT_GE(started, 0.0f);
    advance(started + 15.3f - now());

    std::vector<float> offsets;
    for (const BluetoothCall& call : bluetoothCalls("connect")) offsets.push_back(call.time - started);
    const std::vector<float> expected = {0.0f, 5.0f, 5.1f, 10.0f, 10.1f, 15.0f, 15.1f};
    ASSERT_EQ(offsets.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(offsets[i], expected[i], 0.03f) << i;
    const auto closes = bluetoothCalls("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_NEAR(closes[0].time - started, 15.2f, 0.03f);

    PopMenu* dialog = dialogOn(panel, BluePanelBase::kDialogTag);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialogMessage(dialog), text("Faild"));
    EXPECT_NE(dialogButton(dialog, text("Cancel")), nullptr);
    EXPECT_NE(dialogButton(dialog, text("ConnectManually")), nullptr);
    EXPECT_TRUE(played("warn.wav"));
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchFailed);
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
    EXPECT_EQ(status(panel), text("Faild"));
    EXPECT_TRUE(statusShown(panel));
    EXPECT_TRUE(panel->getRingButton()->isVisible());
    EXPECT_TRUE(panel->getBackButton()->isEnabled());

    ASSERT_TRUE(press(dialog, text("Cancel")));
    EXPECT_EQ(runningAuto(), nullptr);
}

TEST_F(AutoPanelTest, TheBackKeyLeavesFromTheFailureDialogAsCancelDoes) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    advance(16.0f);
    ASSERT_NE(dialogOn(panel, BluePanelBase::kDialogTag), nullptr);
    testsupport::sendBackKey();
    step(2);
    EXPECT_EQ(runningAuto(), nullptr);
    EXPECT_EQ(runningList(), nullptr);
    EXPECT_EQ(runningName(), "screen" + std::to_string(StateJoystickLayer));
}

TEST_F(AutoPanelTest, TheHandshakeSynchronisesUnderTag1000AndTheLinkLossUndoesIt) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    shakeHands();
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchConnecting);
    advance(0.12f);
    auto* sync =
        dynamic_cast<SynchronizationScene*>(panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag));
    ASSERT_NE(sync, nullptr);
    EXPECT_FALSE(panel->isEffectShown());
    EXPECT_EQ(link()->getCommandQueueFrames().size(), 8u);
    EXPECT_TRUE(panel->isScheduled(BluePanelBase::kCloseKey));

    advance(5.0f);
    clearBluetoothCalls();
    raise("deviceAllDisconnected");
    EXPECT_EQ(panel->getChildByTag(BlueAutoConnectLayer::kSyncLayerTag), nullptr);
    EXPECT_EQ(panel->getChildByTag(BluePanelBase::kConnectMaskTag), nullptr);
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kCloseKey));
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    ASSERT_FALSE(bluetoothCalls("scanLeDevice").empty());
    EXPECT_FALSE(bluetoothCalls("scanLeDevice").back().on);
    PopMenu* dialog = dialogOn(panel);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), 1);
    EXPECT_EQ(dialogMessage(dialog), text("device_disconnect"));

    // Without the OK nothing more happens; with it a new 10 s search starts.
    advance(1.0f);
    ASSERT_TRUE(press(dialog, text("OK")));
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    EXPECT_LT(panel->getSearchClock(), 0.05f);
    EXPECT_TRUE(bluetoothCalls("scanLeDevice").back().on);
    advance(9.8f);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchSearching);
    advance(0.3f);
    EXPECT_EQ(panel->getSearchState(), BlueAutoConnectLayer::SearchNothingFound);
    EXPECT_EQ(runningAuto(), panel);
}

TEST_F(AutoPanelTest, TheLinkLostWhileConnectingTakesTheEffectAndTheWatchdogAway) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    ASSERT_TRUE(panel->isEffectShown());
    raise("deviceAllDisconnected");
    EXPECT_FALSE(panel->isEffectShown());
    EXPECT_FALSE(panel->isScheduled(BluePanelBase::kWatchdogKey));
    EXPECT_EQ(panel->getChildByTag(BluePanelBase::kConnectMaskTag), nullptr);
    step(1);
    EXPECT_TRUE(panel->getBackButton()->isEnabled());
    EXPECT_NE(dialogOn(panel), nullptr);
}

TEST_F(AutoPanelTest, TheEndOfTheRegistrationClosesThePanel) {
    BlueAutoConnectLayer* panel = openOver(StateJoystickLayer);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    shakeHands();
    advance(0.2f);
    raise("requestRegistEnd");
    EXPECT_EQ(runningAuto(), nullptr);
    EXPECT_EQ(names()->getBlueAutoConnectLayer(), nullptr);
}

TEST_F(AutoPanelTest, TheSynchronisationEnds15sAfterTheHandshake) {
    BlueAutoConnectLayer* panel = openOver(StateConfigScene);
    ASSERT_NE(panel, nullptr);
    foundAndTick("QVbot-1&AA:01&-40");
    shakeHands();
    advance(14.9f);
    ASSERT_EQ(runningAuto(), panel);
    advance(0.3f);
    EXPECT_EQ(menusBuilt(), 1);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "menu");
    EXPECT_EQ(runningAuto(), nullptr);
}

struct LeaveCase {
    eGameState under;
    bool rebuildsMenu;
};

class AutoLeaveRule : public AutoPanelTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(AutoLeaveRule, RebuildsTheMainMenuOverTheMenuTheFirmwareScreenAndTheSettingsHub) {
    const LeaveCase c = GetParam();
    BlueAutoConnectLayer* panel = openOver(c.under);
    ASSERT_NE(panel, nullptr);
    const int before = menusBuilt();
    tap(panel->getBackButton());
    EXPECT_TRUE(played("backbtn.wav"));
    EXPECT_EQ(menusBuilt() - before, c.rebuildsMenu ? 1 : 0);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningAuto(), nullptr);
    EXPECT_EQ(runningName(), c.rebuildsMenu ? std::string("menu") : "screen" + std::to_string(c.under));
}

INSTANTIATE_TEST_SUITE_P(States, AutoLeaveRule,
                         ::testing::Values(LeaveCase{StateMainScene, true},
                                           LeaveCase{StateFirmwareUpdateScene, true},
                                           LeaveCase{StateConfigScene, true},
                                           LeaveCase{StateJoystickLayer, false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             return "State" + std::to_string(info.param.under);
                         });

// Reaches the candidate list, which nothing in the app fills.
class CandidateProbe : public BlueAutoConnectLayer {
public:
    ENGINE_CREATE_FUNC(CandidateProbe)
    void setCandidates(std::vector<std::string> candidates) { m_candidates = std::move(candidates); }
    const std::vector<std::string>& candidates() const { return m_candidates; }
};

TEST_F(AutoPanelTest, TheNearestCandidateIsTheOneWithTheSmallestDistanceTheEarlierOnATie) {
    manager()->registerPanel(StateBlueAutoConnectLayer, [] { return CandidateProbe::create(); });
    openScreen(StateJoystickLayer);
    auto* probe = openPanel<CandidateProbe>(StateBlueAutoConnectLayer);
    ASSERT_NE(probe, nullptr);
    probe->setCandidates({"A&AA:01&-40", "B&AA:02", "C&AA:03&-70"});
    probe->connectNearestDevice();
    EXPECT_TRUE(bluetoothCalls("connect").empty());
    EXPECT_EQ(probe->candidates().size(), 3u);

    probe->setCandidates({"A&AA:01&-40", "B&AA:02&-70", "C&AA:03&-70"});
    probe->connectNearestDevice();
    ASSERT_EQ(bluetoothCalls("connect").size(), 1u);
    EXPECT_EQ(bluetoothCalls("connect")[0].address, "AA:02");
    EXPECT_EQ(probe->getSearchState(), BlueAutoConnectLayer::SearchConnecting);
    EXPECT_TRUE(probe->candidates().empty());
    EXPECT_FALSE(link()->getReSaveName().empty());
    EXPECT_EQ(names()->readData("AA:02"), link()->getReSaveName());
}

}  // namespace
