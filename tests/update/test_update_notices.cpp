// The version information, the up-to-date notice, the update-all list, the update-notes
// popup and the toast.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "UpdateTestKit.h"
#include "app/LayerMask.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "net/HallToast.h"
#include "update/AllUpdateLayer.h"
#include "screens/AboutUsScene.h"
#include <functional>
#include "update/StartUpdateAllScene.h"
#include "update/VersioninformationScene.h"
#include "app/base/CultrureService.h"

namespace {

using updatetest::UpdateTest;

// Each test opens or pushes a screen, feeds it settings, link values or link events, lets frames
// pass, and reads the labels, nodes and game state back. NoticeTest adds a plain settings screen
// to the kit's own setup, so that a test which leaves a screen can check where it lands. Changes
// that follow an event or a tap may take a few frames, so step() or advance() stands between such
// a cause and its check. The car test at the end derives from UpdateTest directly, because it
// needs the settings scene that holds the about panel.
class NoticeTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        manager()->registerScreen(StateConfigScene, shelltest::screen("settings"));
    }
    VersioninformationScene* openVersions() {
        return layerOf<VersioninformationScene>(open(StateVersioninformationScene));
    }
};

TEST_F(NoticeTest, VersionCorrectionsCompareTheLinksTextsExactly) {
    const std::string B = text("BalanceVersion"), V = text("VoiceVersion"), C = text("CCVersion"),
                      L = text("LibraryVersion"), none = text("Did not get");
    // The rows pin three corrections. "0.0.0" reads as 1.2.0 for the balance, voice and controller
    // parts; a controller of exactly "1.2.0" lifts the balance and voice lines to 1.2.0 too;
    // library "127.15.1" reads as not received. Row two shows that the link's raw controller text
    // decides: "0.0.0" is displayed as 1.2.0, yet the balance stays at 1.0.0. In the last row a
    // trailing space defeats each match, so the texts pass through unchanged.
    const struct {
        const char *balance, *voice, *controller, *library;
        std::string wantBalance, wantVoice, wantController, wantLibrary;
    } cases[] = {
        {"1.0.0", "1.1.0", "1.2.0", "2.0.0", B + "1.2.0", V + "1.2.0", C + "1.2.0", L + "2.0.0"},
        {"1.0.0", "0.0.0", "0.0.0", "2.0.0", B + "1.0.0", V + "1.2.0", C + "1.2.0", L + "2.0.0"},
        {"0.0.0", "1.1.0", "1.4.0", "127.15.1", B + "1.2.0", V + "1.1.0", C + "1.4.0", L + none},
        {"0.0.0 ", "1.1.0", "1.2.0 ", "127.15.1 ", B + "0.0.0 ", V + "1.1.0", C + "1.2.0 ", L + "127.15.1 "},
    };
    for (const auto& c : cases) {
        const auto parts = VersioninformationScene::partTexts(c.balance, c.voice, c.controller, c.library);
        EXPECT_EQ(parts.balance, c.wantBalance) << c.controller;
        EXPECT_EQ(parts.voice, c.wantVoice) << c.controller;
        EXPECT_EQ(parts.controller, c.wantController) << c.controller;
        EXPECT_EQ(parts.library, c.wantLibrary) << c.library;
    }
}

TEST_F(NoticeTest, AWirelessModulesVersionNumberReadsAsDottedParts) {
    // Zero and negative numbers give an empty text, and the samples from 1 to 200 all read as
    // 2.0.0. Above that each decimal digit becomes one part, so 213 gives 2.1.3 and the four
    // digits of 2001 give 2.0.0.1.
    const struct {
        int version;
        const char* text;
    } cases[] = {{0, ""},        {-1, ""},       {1, "2.0.0"},      {150, "2.0.0"},   {200, "2.0.0"},
                 {213, "2.1.3"}, {999, "9.9.9"}, {1234, "1.2.3.4"}, {2001, "2.0.0.1"}};
    for (const auto& c : cases)
        EXPECT_EQ(VersioninformationScene::moduleVersionText(c.version), c.text) << c.version;
}

TEST_F(NoticeTest, TheVersionScreenShowsTheLinksVersionsUntilTheLinkIsLost) {
    const std::string none = text("Did not get");
    VersioninformationScene* screen = openVersions();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getControllerLabel()->getString(), text("CCVersion") + none);
    // Without a link the library line is hidden altogether, while the controller line stays and
    // says that nothing was received.
    EXPECT_FALSE(screen->getLibraryLabel()->isVisible());

    link()->setVersionFirmStrBalance("1.0.3");
    link()->setVersionFirmStrVoice("1.1.0");
    link()->setVersionFirmStrCC("1.4.0");
    // The versions are in place before the handshake, and the screen is opened again afterwards,
    // so the pointer from the first opening must not be used from here on.
    handshake();
    screen = openVersions();
    EXPECT_EQ(screen->getBalanceLabel()->getString(), text("BalanceVersion") + "1.0.3");
    EXPECT_EQ(screen->getControllerLabel()->getString(), text("CCVersion") + "1.4.0");
    EXPECT_EQ(screen->getMargin(), VersioninformationScene::kMarginOther);
    // The balance line ends 20 left of the centre, the controller line starts 20 right of it.
    const float cx = director()->getVisibleOrigin().x + director()->getVisibleSize().width / 2.0f;
    const auto* balance = screen->getBalanceLabel();
    // The label's position is its middle, so half the width is added to reach the right edge. The
    // controller check below subtracts half the width to reach the left edge.
    EXPECT_NEAR(balance->getPositionX() + balance->getContentSize().width / 2.0f, cx - 20.0f, 0.01f);
    const auto* controller = screen->getControllerLabel();
    EXPECT_NEAR(controller->getPositionX() - controller->getContentSize().width / 2.0f, cx + 20.0f, 0.01f);

    raise("deviceDisconnected", nullptr);
    // The open screen rewrites its labels in place a moment after the link is lost; it is not
    // opened again, so the same pointer is read.
    advance(0.15f);
    EXPECT_EQ(screen->getControllerLabel()->getString(), text("CCVersion") + none);
    EXPECT_EQ(screen->getBalanceLabel()->getString(), text("BalanceVersion") + none);
}

TEST_F(NoticeTest, InChineseThePartLinesStandFurtherFromTheCentre) {
    // The language is chosen before the screen opens, because the margin is read from the freshly
    // opened screen.
    config()->setLanguageType(LanguageChinese);
    VersioninformationScene* screen = openVersions();
    EXPECT_EQ(screen->getMargin(), VersioninformationScene::kMarginChinese);
}

TEST_F(NoticeTest, AKeyReleaseSwallowedOnceThenTheNextLeaves) {
    openVersions();
    // The flag makes the screen swallow one back key: the first release only clears it and the
    // state stays, and the second release leaves for the settings.
    config()->setIsCanelExit(true);
    testsupport::sendBackKey();
    step(2);
    EXPECT_FALSE(config()->getIsCanelExit());
    EXPECT_EQ(manager()->getGameState(), StateVersioninformationScene);
    testsupport::sendBackKey();
    step(2);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
}

TEST_F(NoticeTest, TheUpToDateNoticeClosesToTheSettingsAndMarksTheNormalMode) {
    // Starting from 2 makes the later check for 1 meaningful: opening the notice itself has to
    // change the number, before anything is tapped.
    link()->setSwitchNum(2);
    engine::Scene* scene = open(StateAllUpdateLayer);
    AllUpdateLayer* notice = layerOf<AllUpdateLayer>(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(link()->getSwitchNum(), 1);
    EXPECT_EQ(config()->getPercentscene(), PercentSceneUpdate);
    auto* label = dynamic_cast<engine::Label*>(notice->getChildByName("notice"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), text("Is the latest version."));
    ASSERT_TRUE(tap(notice->getChildByName("btn_close")));
    step(2);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
}

// The notice follows one kind of update (the firmware or the voice library); the other may
// still be waiting, so its words must not claim that every update is done.
TEST_F(NoticeTest, TheUpToDateNoticeClaimsOnlyTheUpdateJustChecked) {
    const struct {
        eLanguageType language;
        const char* table;
        const char* want;
    } cases[] = {{LanguageChinese, "skin001/ch/data.xml", "已是最新版本。"},
                 {LanguageEnglish, "skin001/en/data.xml", "This is the latest version."}};
    for (const auto& c : cases) {
        config()->setLanguageType(c.language);
        // The language type and the text table are switched together before the notice opens, so
        // its label is built from the new table. The wanted words are literals, since a lookup
        // through text() would compare the table with itself and accept any wording.
        CultrureService::getInstance()->init(c.table);
        AllUpdateLayer* notice = layerOf<AllUpdateLayer>(open(StateAllUpdateLayer));
        ASSERT_NE(notice, nullptr);
        auto* label = dynamic_cast<engine::Label*>(notice->getChildByName("notice"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.want) << c.language;
    }
}

TEST_F(NoticeTest, TheUpdateAllListPopsItselfAndAnnouncesTheStartOnce) {
    int started = 0;
    director()->getEventDispatcher()->addCustomEventListener(StartUpdateAllScene::kStartEvent,
                                                             [&](engine::EventCustom*) { ++started; });
    // The running scene is remembered before the push, so that the end of the test can tell that
    // the list popped itself and uncovered this very scene.
    engine::Scene* below = director()->getRunningScene();
    // Each row holds the Chinese name, the English name, the version, the Chinese notes and the
    // English notes. The checks below expect the English ones.
    director()->pushScene(
        StartUpdateAllScene::createScene("Updates", {{"主控", "Controller", "1.6.0", "更快", "Faster"},
                                                     {"语音", "Voice", "2.0.0", "新词", "New words"}}));
    step(2);
    StartUpdateAllScene* list = layerOf<StartUpdateAllScene>(director()->getRunningScene());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), 2u);
    // The second row is used, so a list that repeated its first entry would fail on the name, the
    // version and the notes.
    engine::Node* row = list->getListView()->getItems()[1];
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("name"))->getString(), "Voice");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(row->getChildByName("detail"))->getString(), "2.0.0");
    ASSERT_TRUE(tap(row->getChildByName("info")));
    EXPECT_EQ(message(dialogOn(list)), "New words");
    confirm(dialogOn(list));

    ASSERT_TRUE(tap(list->getUpdateButton()));
    // The event arrives during the tap, before any frame has run. The button is disabled at once
    // too, which keeps a second tap from announcing the start again while the pop is still to
    // come.
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(list->getUpdateButton()->isTouchEnabled());
    step(2);
    EXPECT_EQ(director()->getRunningScene(), below);
}

TEST_F(NoticeTest, TheNotesPopupCentresAShortNoteAndLetsALongOneScroll) {
    config()->addPromptList("One line.");
    std::string tall;
    // Forty lines make the note taller than the scroll view, which the height check further down
    // confirms before the position is judged.
    for (int i = 0; i < 40; ++i) tall += "A line of the notes that goes on.\n";
    config()->addPromptList(tall);
    engine::Scene* running = director()->getRunningScene();
    std::vector<engine::Node*> popups;
    // Both popups carry the same name, so a lookup by name could reach only one of them. Walking
    // the children collects both, with the short note at index 0 and the long one at index 1.
    for (engine::Node* child : running->getChildren())
        if (child->getName() == "updateNotes") popups.push_back(child);
    ASSERT_EQ(popups.size(), 2u);

    auto notesOf = [](engine::Node* popup) {
        return dynamic_cast<engine::Label*>(testsupport::findNode(popup, "notes"));
    };
    auto* scroll = dynamic_cast<engine::ui::ScrollView*>(testsupport::findNode(popups[0], "ScrollView_1"));
    ASSERT_NE(scroll, nullptr);
    engine::Label* shortNote = notesOf(popups[0]);
    ASSERT_NE(shortNote, nullptr);
    // The position is the note's lower edge, so equal gaps remain above and below it: in a view
    // 200 high, a note 20 high would stand at 90.
    EXPECT_NEAR(shortNote->getPositionY(),
                (scroll->getContentSize().height - shortNote->getContentSize().height) / 2.0f, 0.01f);
    engine::Label* longNote = notesOf(popups[1]);
    ASSERT_NE(longNote, nullptr);
    EXPECT_GT(longNote->getContentSize().height, scroll->getContentSize().height);
    // The centring formula would give a negative offset for a note taller than the view, so a long
    // note is placed at the origin of the scrolled content instead.
    EXPECT_EQ(longNote->getPosition(), engine::Vec2::ZERO);

    // Each closes on its own OK, the top one first.
    ASSERT_TRUE(tap(testsupport::findNode(popups[1], "Button_Big")));
    step(1);
    EXPECT_EQ(running->getChildByName("updateNotes"), popups[0]);
    ASSERT_TRUE(tap(testsupport::findNode(popups[0], "Button_Big")));
    step(1);
    // A null result means that no popup of this name is left on the scene.
    EXPECT_EQ(running->getChildByName("updateNotes"), nullptr);
}

// The notes' title is read on the dark panel ("ui_popup_dark.png", #23262d): at least 3:1.
TEST_F(NoticeTest, TheNotesTitleStandsOutOfTheDarkPanel) {
    config()->addPromptList("One line.");
    engine::Node* popup = director()->getRunningScene()->getChildByName("updateNotes");
    ASSERT_NE(popup, nullptr);
    auto* title = dynamic_cast<engine::ui::Text*>(testsupport::findNode(popup, "Text_update"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Update");
    // This is the relative luminance of WCAG: each sRGB channel is made linear first, then
    // weighted, with green counting most.
    auto luminance = [](int r, int g, int b) {
        auto lin = [](int c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
    };
    const engine::Color4B colour = title->getTextColor();
    // The panel comes to about 0.019, so a lighter title needs a luminance of about 0.158 to reach
    // 3:1. White would give about 15:1.
    const double text = luminance(colour.r, colour.g, colour.b), panel = luminance(0x23, 0x26, 0x2d);
    // Taking the larger value as the numerator keeps the ratio at 1 or above, whichever of the two
    // colours is lighter.
    EXPECT_GE((std::max(text, panel) + 0.05) / (std::min(text, panel) + 0.05), 3.0);
}

TEST_F(NoticeTest, AToastIsOnePointThreeTimesItsTextWideAndGoesAfterItsSeconds) {
    HallToast* toast = HallToast::create("Saved", 300.0f, 90.0f, 3.2f);
    ASSERT_NE(toast, nullptr);
    director()->getRunningScene()->addChild(toast);
    const float width = toast->getLabel()->getContentSize().width;
    ASSERT_GT(width, 0.0f);
    EXPECT_EQ(toast->getLabel()->getFontSize(), 18.0f);
    // The background follows the measured text: a label 100 wide gets a panel 130 wide and stands
    // at 65, its middle. The height is fixed at 65, hence the label's 32.5.
    EXPECT_NEAR(toast->getBackground()->getContentSize().width, width * 1.3f, 0.01f);
    EXPECT_EQ(toast->getBackground()->getContentSize().height, 65.0f);
    EXPECT_EQ(toast->getBackground()->getPosition(), engine::Vec2(300.0f, 90.0f));
    EXPECT_NEAR(toast->getLabel()->getPositionX(), width * 0.65f, 0.01f);
    EXPECT_EQ(toast->getLabel()->getPositionY(), 32.5f);
    // The toast was given 3.2 seconds, so it must still be there at 3.0 and gone at 3.3.
    advance(3.0f);
    EXPECT_NE(toast->getParent(), nullptr);
    advance(0.3f);
    // The scene's child count is read rather than the toast, whose pointer may be dangling once
    // the scene has dropped it.
    EXPECT_EQ(director()->getRunningScene()->getChildren().size(), 0u);
}

}  // namespace

namespace {

class CarVersionTest : public updatetest::UpdateTest {};

TEST_F(CarVersionTest, TheAboutPanelLaysTheVersionLayerOverTheCarsSceneAndItsBackRemovesIt) {
    // The car mode and the settings page are both set before the scene opens, so that it comes up
    // for the wireless car with the about panel in it.
    config()->setCarMode(CarModeWirelessCar);
    config()->setPercentscene(PercentSceneAbout);
    engine::Scene* scene = open(StateConfigScene);
    AboutUsScene* about = nullptr;
    // The panel can sit at any depth, so the search recurses through all children. A std::function
    // is used because the lambda has to call itself by name.
    std::function<void(engine::Node*)> search = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (auto* found = dynamic_cast<AboutUsScene*>(child)) about = found;
            search(child);
        }
    };
    search(scene);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(tap(about->getListView()->getItem(0)));
    step(2);
    // The layer is looked up on the scene opened earlier, which shows that it was laid over that
    // scene and did not replace it.
    auto* layer =
        dynamic_cast<VersioninformationScene*>(scene->getChildByTag(VersioninformationScene::kCarTag));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), VersioninformationScene::kCarZOrder);
    EXPECT_EQ(layer->getControllerLabel()->getString(), text("gujian_version") + text("Did not get"));
    EXPECT_FALSE(layer->getBalanceLabel()->isVisible());
    EXPECT_FALSE(layer->getVoiceLabel()->isVisible());
    ASSERT_TRUE(tap(layer->getChildByName("btn_back")));
    step(2);
    // Going back only removes the layer. The game state is still the settings state, as no other
    // screen was entered.
    EXPECT_EQ(scene->getChildByTag(VersioninformationScene::kCarTag), nullptr);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
}

}  // namespace
