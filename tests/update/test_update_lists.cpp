// The controller firmware list and the voice-library list: their rows, the controller's
// answers to the update query (accepted, same version, refused), the firmware-mode check
// with its two recovery dialogs, the notes and the way back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "UpdateTestKit.h"
#include "app/LayerMask.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "update/FirmwareUpdateScene.h"
#include "update/ProgressLayer.h"
#include "update/soundUpdateScene.h"

namespace {

using updatetest::entry;
using updatetest::UpdateTest;

class ListTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        manager()->registerScreen(StateAllUpdateLayer, shelltest::screen("upToDate"));
        handshake();
        link()->setSwitchNum(2);
    }
    template <typename T>
    T* openList(eGameState state) {
        T* list = layerOf<T>(open(state));
        EXPECT_NE(list, nullptr);
        return list;
    }
    // The controller's answer frame to the update query; bytes 5 to 7 do not count.
    void answer(int code) {
        std::array<unsigned char, 20> frame{};
        frame[4] = static_cast<unsigned char>(code);
        frame[5] = frame[6] = frame[7] = 0x5A;
        raise("queryResult", &frame[4]);
    }
    void pressUpdate(UpdateListScene* list) {
        ASSERT_TRUE(tap(list->getUpdateBtn()));
        step(1);
    }
    ProgressLayer* progressShown() {
        advance(0.15f);
        testsupport::settleScenes();
        return layerOf<ProgressLayer>(director()->getRunningScene());
    }
    std::vector<firmWare> threeFiles() const {
        return {entry("1", "bal.bin", "1.1.0", "平衡板", "Balance board"),
                entry("2", "voice.bin", "1.2.0", "语音", "Voice module"),
                entry("3", "cc.bin", "1.6.0", "主控", "Controller")};
    }
};

TEST_F(ListTest, RowsShowTheNameOfTheLanguageAndTheVersion) {
    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    ASSERT_EQ(list->getListView()->getItems().size(), 3u);
    engine::Node* row = list->getListView()->getItems()[2];
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("name"))->getString(), "Controller");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("version"))->getString(), "1.6.0");
    EXPECT_EQ(row->getChildByName("version")->getPositionX(), 200.0f);

    config()->setLanguageType(LanguageChinese);
    list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    row = list->getListView()->getItems()[2];
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("name"))->getString(), "主控");
}

TEST_F(ListTest, SameVersionDropsTheFileAndTheLastOneLeadsToTheUpToDateNotice) {
    setFirmware({entry("1", "bal.bin", "1.1.0"), entry("3", "cc.bin", "1.6.0")});
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    pressUpdate(list);
    EXPECT_FALSE(list->getUpdateBtn()->isTouchEnabled());
    answer(3);
    EXPECT_TRUE(list->getUpdateBtn()->isTouchEnabled());
    ASSERT_EQ(config()->getFirmVector().size(), 1u);
    EXPECT_EQ(config()->getFirmVector()[0].id, "3");
    advance(0.15f);
    EXPECT_EQ(dialogCount(list), 0);
    EXPECT_TRUE(exists("sensor/cc.bin"));

    answer(3);
    EXPECT_TRUE(config()->getFirmVector().empty());
    EXPECT_FALSE(exists("sensor/"));
    advance(0.15f);
    PopMenu* dialog = dialogOn(list);
    EXPECT_EQ(message(dialog), text("Version matching"));
    confirm(dialog);
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);
}

TEST_F(ListTest, ARefusalShowsOneDialogPerPressAndKeepsTheList) {
    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    pressUpdate(list);
    answer(2);
    answer(4);
    advance(0.15f);
    EXPECT_EQ(dialogCount(list), 1);
    EXPECT_EQ(message(dialogOn(list)), text("low battery"));
    confirm(dialogOn(list));
    EXPECT_EQ(config()->getFirmVector().size(), 3u);
    pressUpdate(list);
    answer(4);
    advance(0.15f);
    EXPECT_EQ(message(dialogOn(list)), text("Update explore failed"));
}

TEST_F(ListTest, AnAcceptedFileOpensTheProgressScreenOfItsKind) {
    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    pressUpdate(list);
    answer(1);
    ProgressLayer* progress = progressShown();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getKind(), ProgressLayer::kKindFirmware);
    EXPECT_EQ(progress->getKindCode(), 1);
    EXPECT_EQ(progress->getFileTotal(), 3);
    EXPECT_EQ(manager()->getGameState(), StateNone);
    EXPECT_EQ(link()->getProLayer(), progress);
    EXPECT_EQ(progress->getTipLabel()->getString(), text("Updating") + "\n" + text("UpdatingTip2") + "\n" +
                                                        text("UpdatingTip3") + "\n" + text("UpdatingTip4"));
}

TEST_F(ListTest, TheForceFlagAcceptsEveryAnswerOnTheFirmwareListOnly) {
    ConfigIsForceUpdataFirm = true;
    setVoiceLibrary({entry("1", "v1.bin", "2.0.0"), entry("2", "v2.bin", "2.0.0")});
    soundUpdateScene* voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    pressUpdate(voice);
    answer(3);
    EXPECT_EQ(config()->getSoundVector().size(), 1u);
    advance(0.2f);
    EXPECT_EQ(layerOf<ProgressLayer>(director()->getRunningScene()), nullptr);

    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    pressUpdate(list);
    answer(2);
    EXPECT_NE(progressShown(), nullptr);
}

TEST_F(ListTest, TwoPressesLeaveOneSubscription) {
    setFirmware(threeFiles());
    link()->setSwitchNum(1);
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    link()->setSwitchNum(2);
    advance(0.5f);
    pressUpdate(list);
    pressUpdate(list);
    answer(3);
    EXPECT_EQ(config()->getFirmVector().size(), 2u);
}

// The controller reached the firmware mode before the entry's check ran and the user pressed at
// once: the check that follows leaves the button off while the controller is asked, so a second
// press cannot ask again; the answer gives it back.
TEST_F(ListTest, AQueryOutKeepsTheButtonOffUntilItsAnswer) {
    setFirmware(threeFiles());
    link()->setSwitchNum(1);
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    ASSERT_TRUE(list->isModeCheckPending());
    link()->setSwitchNum(2);
    pressUpdate(list);
    advance(0.45f);
    EXPECT_FALSE(list->getUpdateBtn()->isTouchEnabled());
    answer(4);
    EXPECT_TRUE(list->getUpdateBtn()->isTouchEnabled());
}

TEST_F(ListTest, AFailedModeSwitchLeadsThroughTwoDialogsToANewRequest) {
    setFirmware(threeFiles());
    link()->setSwitchNum(1);
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    EXPECT_TRUE(list->isModeCheckPending());
    // Mode 1 at the check changes nothing.
    advance(0.45f);
    EXPECT_EQ(dialogCount(), 0);

    list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    link()->setSwitchNum(7);
    advance(0.45f);
    EXPECT_EQ(link()->getSwitchNum(), 1);
    EXPECT_FALSE(list->getUpdateBtn()->isTouchEnabled());
    advance(0.15f);
    PopMenu* first = dialogOn();
    EXPECT_EQ(message(first), text("mode switch unsuccessful"));
    confirm(first);
    advance(0.15f);
    PopMenu* second = dialogOn();
    EXPECT_EQ(message(second), text("continue switch download mode"));
    confirm(second);
    EXPECT_TRUE(list->isModeCheckPending());
    link()->setSwitchNum(2);
    advance(0.45f);
    EXPECT_TRUE(list->getUpdateBtn()->isTouchEnabled());
}

TEST_F(ListTest, FirmwareNotesOpenTheUpdateNotesPopup) {
    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    engine::Node* row = list->getListView()->getItems()[1];
    ASSERT_TRUE(tap(row->getChildByName("notes")));
    advance(0.15f);
    engine::Node* popup = director()->getRunningScene()->getChildByName("updateNotes");
    ASSERT_NE(popup, nullptr);
    auto* notes = dynamic_cast<engine::Label*>(testsupport::findNode(popup, "notes"));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getString(), "English notes of voice.bin");
    // Light on the panel's dark grey (0x23262d), readable.
    EXPECT_GE(notes->getDisplayedColor().r, 200);
    // The back key closes the notes and leaves the list where it is.
    testsupport::sendBackKey();
    advance(0.15f);
    EXPECT_EQ(director()->getRunningScene()->getChildByName("updateNotes"), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateFirmwareUpdateScene);
}

// Both lists: the line under the title spans the screen, the row sits across the centre and
// its version stands clear of the notes button.
TEST_F(ListTest, EachListsRowIsCentredAndItsVersionClearOfTheNotesButton) {
    setFirmware({entry("3", "cc.bin", "2.9.0", "主控", "Main controller")});
    setVoiceLibrary({entry("4", "v4.bin", "1.2.0", "Voice library")});
    const float left = director()->getVisibleOrigin().x, width = director()->getVisibleSize().width;
    auto worldLeft = [](engine::Node* n) { return n->convertToWorldSpace(engine::Vec2::ZERO).x; };
    auto worldRight = [](engine::Node* n) {
        return n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, 0.0f)).x;
    };
    for (eGameState state : {StateFirmwareUpdateScene, StateSoundUpdateScene}) {
        SCOPED_TRACE(state);
        UpdateListScene* list = state == StateFirmwareUpdateScene
                                    ? static_cast<UpdateListScene*>(openList<FirmwareUpdateScene>(state))
                                    : static_cast<UpdateListScene*>(openList<soundUpdateScene>(state));
        engine::Node* line = list->getChildByName("line");
        ASSERT_NE(line, nullptr);
        EXPECT_LE(worldLeft(line), left + 1.0f);
        EXPECT_GE(worldRight(line), left + width - 1.0f);
        engine::Node* row = list->getListView()->getItems()[0];
        EXPECT_NEAR((worldLeft(row) + worldRight(row)) / 2.0f, left + width / 2.0f, 15.0f);
        EXPECT_LE(worldRight(row->getChildByName("version")) + 8.0f, worldLeft(row->getChildByName("notes")));
    }
}

TEST_F(ListTest, TheVoiceListAsksAboutItsFilesAndKeepsTheFollowUpList) {
    setVoiceLibrary({entry("4", "v4.bin", "3.1.0", "Words"), entry("9", "v9.bin", "3.2.0", "Songs")});
    soundUpdateScene* voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    engine::Node* row = voice->getListView()->getItems()[0];
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("name"))->getString(), "Words");
    EXPECT_EQ(row->getChildByName("version")->getPositionX(), 200.0f);
    pressUpdate(voice);
    const std::vector<firmWare> followUp = link()->getFirmwareStructVersion();
    ASSERT_EQ(followUp.size(), 10u) << "ids 1 to 12 without the two queried files";
    for (const firmWare& f : followUp) {
        EXPECT_NE(f.id, "4");
        EXPECT_NE(f.id, "9");
        EXPECT_EQ(f.firmVersion, "3.2.0");
    }
    const std::vector<firmWare> all = soundUpdateScene::followUpList(config()->getSoundVector());
    ASSERT_EQ(all.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(all[i].id, std::to_string(i + 1));
}

TEST_F(ListTest, TheVoiceListShowsOneRefusalInItsLifetimeAndEndsOnTheLastSkippedFile) {
    setVoiceLibrary({entry("1", "v1.bin", "2.0.0"), entry("2", "v2.bin", "2.0.0")});
    soundUpdateScene* voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    pressUpdate(voice);
    answer(2);
    advance(0.15f);
    EXPECT_EQ(dialogCount(voice), 1);
    confirm(dialogOn(voice));
    pressUpdate(voice);
    answer(4);
    advance(0.15f);
    EXPECT_EQ(dialogCount(voice), 0);
    EXPECT_TRUE(voice->getUpdateBtn()->isTouchEnabled());
    answer(3);
    answer(3);
    EXPECT_FALSE(exists("sound/"));
    advance(0.15f);
    confirm(dialogOn(voice));
    EXPECT_EQ(manager()->getGameState(), StateAllUpdateLayer);
}

TEST_F(ListTest, AVoicePressRefusedForAMissingFileLeavesTheLinkNoFollowUpList) {
    setVoiceLibrary({entry("4", "v4.bin", "3.1.0"), entry("9", "v9.bin", "3.2.0")});
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(writable("sound/v9.bin")));
    soundUpdateScene* voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    pressUpdate(voice);
    EXPECT_TRUE(link()->getFirmwareStructVersion().empty());
    // A firmware run afterwards has only its own files: nothing of the voice library's
    // version is left for it to ask about.
    setFirmware({entry("3", "cc.bin", "1.6.0")});
    FirmwareUpdateScene* firmware = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    pressUpdate(firmware);
    ASSERT_EQ(link()->getFirmwareStruct().size(), 1u);
    EXPECT_EQ(link()->getFirmwareStruct()[0].firmVersion, "1.6.0");
    EXPECT_TRUE(link()->getFirmwareStructVersion().empty());
}

// A voice press outside the firmware mode sends nothing and asks for nothing: the button stays
// off until an answer comes or the screen is entered again, which asks for the mode.
TEST_F(ListTest, AVoicePressOutsideTheFirmwareModeSendsNothing) {
    setVoiceLibrary({entry("1", "v1.bin", "2.0.0")});
    link()->setSwitchNum(1);
    soundUpdateScene* voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    advance(0.35f);  // the entry's check finds the normal mode and gives the button back
    ASSERT_TRUE(voice->getUpdateBtn()->isTouchEnabled());
    const std::size_t queued = link()->getCommandQueueSize();
    pressUpdate(voice);
    EXPECT_FALSE(voice->getUpdateBtn()->isTouchEnabled());
    EXPECT_FALSE(voice->isModeCheckPending());
    EXPECT_EQ(link()->getCommandQueueSize(), queued) << "the press asked for the mode";
    advance(1.0f);
    EXPECT_FALSE(voice->getUpdateBtn()->isTouchEnabled());
    EXPECT_EQ(message(dialogOn()), "<no dialog>");
    EXPECT_TRUE(link()->getFirmwareStructVersion().empty());
    // Entered again, the screen asks for the mode once more.
    voice = openList<soundUpdateScene>(StateSoundUpdateScene);
    EXPECT_TRUE(voice->isModeCheckPending());
    EXPECT_EQ(link()->getCommandQueueSize(), queued + 1);
}

TEST_F(ListTest, BackLeavesForTheSettingsHub) {
    setFirmware(threeFiles());
    FirmwareUpdateScene* list = openList<FirmwareUpdateScene>(StateFirmwareUpdateScene);
    link()->setIsNewVersion(1);
    ASSERT_TRUE(tap(list->getChildByName("btn_back")));
    step(2);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    EXPECT_EQ(link()->getIsNewVersion(), 0);
}

}  // namespace
