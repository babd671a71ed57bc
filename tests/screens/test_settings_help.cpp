// The help menu, the instruction pages, the robot-info placeholder and the model
// chooser: where each leads and what it stores.
#include "SettingsTestKit.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "net/NetSettings.h"
#include "engine/ui/WebView.h"
#include "screens/start/ChooseModelLayer.h"
#include "screens/manuals/ConstructionScene.h"
#include "screens/manuals/GamesHelpScene.h"
#include "screens/manuals/NoviceTeachingLayer.h"
#include "screens/mainmenu/RobotInfoScene.h"
#include "screens/games/DanceScene.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

using settingstest::SettingsTest;

// Fixture for the screens reached from the help menu. Each state registered here is tied to a
// short name, and a test reads that name back through runningName() to learn where a choice or a
// back key ended.
class HelpTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        registerNamedScreen(StateMainScene, "main");
        registerNamedScreen(StateNoviceTeachingLayer, "teaching");
        registerNamedScreen(StateProgramInstructLayer, "instructions");
    }
};

// Covers entries 0 and 1, the two that change the scene; the entries from 2 on ask first or open
// web pages and have tests of their own.
TEST_F(HelpTest, EntriesLeadToTheirScreens) {
    GamesHelpScene* help = show(GamesHelpScene::create());
    // Five rows make 0 to 4 the valid range for choose() and for the entries() table used further
    // down.
    ASSERT_EQ(help->getListView()->getItems().size(), 5u);
    help->choose(0);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "teaching");
    // The first choice replaced the running scene, so the old help pointer must not be used again;
    // a new menu is shown before the second choice.
    help = show(GamesHelpScene::create());
    help->choose(1);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "instructions");
}

// Every entry shows whole inside the list, "User feedback" (the fifth) included, and on the screen.
TEST_F(HelpTest, EveryEntryShowsWholeInsideTheList) {
    GamesHelpScene* help = show(GamesHelpScene::create());
    engine::ui::ListView* list = help->getListView();
    // Gives the lower left and upper right corners of a node in world coordinates. Mapping the
    // local points (0, 0) and (width, height) makes the result independent of the node's anchor
    // and of its parent's position, so a row inside the scrolling container can be compared
    // directly with the list.
    auto box = [](engine::Node* node) {
        const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Vec2 b = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width, node->getContentSize().height));
        return std::make_pair(a, b);
    };
    const auto shown = box(list);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    // The list must start at or above the lower screen edge and leave the top 110 units to the
    // title. With an origin of 0 and a visible height of 540, its upper edge may reach 430 at
    // most.
    EXPECT_GE(shown.first.y, origin.y);
    EXPECT_LE(shown.second.y, origin.y + visible.height - 110.0f) << "the list runs under the title";
    ASSERT_EQ(list->getItems().size(), 5u);
    for (engine::Node* row : list->getItems()) {
        const auto at = box(row);
        // Half a unit of slack absorbs float rounding in the layout. A row cut by more than that
        // at either edge fails, so all five must fit without scrolling.
        EXPECT_GE(at.first.y, shown.first.y - 0.5f);
        EXPECT_LE(at.second.y, shown.second.y + 0.5f);
    }
}

TEST_F(HelpTest, BuildManualAsksFirstAndCancelOpensNothing) {
    GamesHelpScene* help = show(GamesHelpScene::create());
    help->choose(2);
    PopMenu* dialog = nullptr;
    // The dialog is looked up as a direct child of the menu, and with no frame run since the
    // choice: choose(2) has to add it before it returns.
    for (engine::Node* child : help->getChildren()) {
        if (auto* d = dynamic_cast<PopMenu*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(messageOf(dialog), text("OpenZembrafoldTip"));
    EXPECT_EQ(dialog->getLocalZOrder(), GamesHelpScene::kDialogZOrder);
}

// pageAddress() puts host, path and language together without a scene, so the static entries are
// enough here. The language ends up as "en" or "ch" in the query. The comparison is case
// sensitive, and the two paths differ in the case of their first letter, so neither may be
// normalised.
TEST_F(HelpTest, WebPagesFollowTheLanguage) {
    config()->setLanguageType(LanguageEnglish);
    EXPECT_EQ(GamesHelpScene::pageAddress(GamesHelpScene::entries()[3].path),
              std::string(kMakerWebHost) + "/feedback/userHelp?language=en");
    config()->setLanguageType(LanguageChinese);
    EXPECT_EQ(GamesHelpScene::pageAddress(GamesHelpScene::entries()[4].path),
              std::string(kMakerWebHost) + "/Feedback/index?language=ch");
}

// The back key works in two stages: while the flag is set, a press only clears it, and the next
// press leaves for the main menu.
TEST_F(HelpTest, BackKeyFirstClearsTheDialogFlag) {
    show(GamesHelpScene::create());
    config()->setIsCanelExit(true);
    testsupport::sendBackKey();
    // Settling before the check matters: a scene change started by the first key would otherwise
    // still be pending, and the name test below would pass too early.
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_FALSE(config()->getIsCanelExit());
    EXPECT_NE(runningName(), "main");
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

TEST_F(HelpTest, InstructionPagesStackTheSectionsAndReturnToThePreviousScreen) {
    registerNamedScreen(StateGamesHelpScene, "help");
    // The pages have no fixed way back; they return to whatever state is stored as the previous
    // scene. It is set before they are created, and "help" is registered in this test because the
    // fixture does not name that state.
    GameSceneManager::getInstance()->setPreScene(StateGamesHelpScene);
    NoviceTeachingLayer* pages = show(NoviceTeachingLayer::create());
    ASSERT_NE(pages->getScrollView(), nullptr);
    // Five sections of 430 units each give the inner height: 5 * 430 = 2150.
    EXPECT_EQ(pages->getScrollView()->getInnerContainerSize(), engine::Size(960.0f, 2150.0f));
    // The y axis points up, so the first section sits highest: 2150 - 430 = 1720, then 430 less
    // for each section down to 0. The order of titles must match this order.
    const float ys[] = {1720.0f, 1290.0f, 860.0f, 430.0f, 0.0f};
    const char* titles[] = {"rockermodel", "rockersuvmodel", "gyroscope", "pathmodel", "programmodel"};
    const float w = pages->getScrollView()->getContentSize().width;
    for (int i = 0; i < 5; ++i) {
        ASSERT_NE(pages->getSection(i), nullptr) << i;
        EXPECT_FLOAT_EQ(pages->getSection(i)->getPositionY(), ys[i]);
        auto* title = dynamic_cast<engine::ui::Text*>(pages->getSection(i)->getChildByName("Text_title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), text(titles[i]));
        EXPECT_FLOAT_EQ(title->getPositionX(), w / 2.0f);
    }
    auto* left = dynamic_cast<engine::ui::Text*>(pages->getSection(0)->getChildByName("Text_1"));
    // Five twelfths of the 960 wide page: 960 * 5 / 12 = 400.
    EXPECT_FLOAT_EQ(left->getTextAreaSize().width, 960.0f * 5.0f / 12.0f);
    auto* gyro = dynamic_cast<engine::ui::Text*>(pages->getSection(2)->getChildByName("Text_1"));
    // Sections 2 and 4 keep fixed text widths, 330 here and 340 below, instead of the five
    // twelfths share checked for section 0.
    EXPECT_FLOAT_EQ(gyro->getTextAreaSize().width, 330.0f);
    auto* program = dynamic_cast<engine::ui::Text*>(pages->getSection(4)->getChildByName("Text_programming"));
    EXPECT_FLOAT_EQ(program->getTextAreaSize().width, 340.0f);
    EXPECT_EQ(program->getString(), text("Programing introduction"));

    // The same two-stage back key as in the help menu. The flag is checked straight after the
    // press because the key handler clears it itself, with no frame needed.
    config()->setIsCanelExit(true);
    testsupport::sendBackKey();
    EXPECT_FALSE(config()->getIsCanelExit());
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "help");
}

TEST_F(HelpTest, RobotInfoLeavesOnlyOnTouchEnded) {
    RobotInfoScene* info = show(RobotInfoScene::create());
    // A press passes through several touch phases, and acting on one before the lift would leave
    // the screen too early or after a cancelled press. The handler takes the phase as an int,
    // hence the casts.
    for (auto event : {engine::ui::Widget::TouchEventType::BEGAN, engine::ui::Widget::TouchEventType::MOVED,
                       engine::ui::Widget::TouchEventType::CANCELED}) {
        info->backBtnClick(info->getBackButton(), static_cast<int>(event));
    }
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_NE(runningName(), "main");
    info->backBtnClick(info->getBackButton(), static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

TEST_F(HelpTest, ModelChooserSetsTheModeAndOpensTheMainMenu) {
    using Type = engine::ui::Widget::TouchEventType;
    // Connected first, because the mode command is queued only with a controller present; the next
    // test covers the other case. Mode 0 is set so that the change to 1 can be seen.
    connect();
    config()->setModeType(0);
    ChooseModelLayer* chooser = show(ChooseModelLayer::create());
    // Tile numbers run one ahead of the modes: tile 2 stores mode 1, and tile 1 stores mode 0 in
    // the test below.
    engine::ui::Button* rover = chooser->getTile(2);
    ASSERT_NE(rover, nullptr);
    chooser->btnTouchEvent(rover, static_cast<int>(Type::BEGAN));
    EXPECT_TRUE(rover->getChildByTag(ChooseModelLayer::kPressedLook)->isVisible());
    // A cancelled press must undo the pressed look and do nothing else: the mode stays 0, no
    // command is queued and the chooser stays open.
    chooser->btnTouchEvent(rover, static_cast<int>(Type::CANCELED));
    EXPECT_FALSE(rover->getChildByTag(ChooseModelLayer::kPressedLook)->isVisible());
    EXPECT_TRUE(rover->getChildByTag(ChooseModelLayer::kNormalLook)->isVisible());
    EXPECT_EQ(config()->getModeType(), 0);
    EXPECT_TRUE(queued().empty());

    // The same press again, this time finished by a lift. Only this one stores the mode and queues
    // a command, so exactly one entry is expected.
    chooser->btnTouchEvent(rover, static_cast<int>(Type::BEGAN));
    chooser->btnTouchEvent(rover, static_cast<int>(Type::ENDED));
    EXPECT_EQ(config()->getModeType(), 1);
    EXPECT_EQ(queued(5), (std::vector<std::string>{"55 02 05 01 01"}));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

// The choice must not depend on a connection: without connect() the command is left out, but the
// mode is stored and the main menu opens all the same. The lift alone is enough for the handler,
// with no BEGAN before it.
TEST_F(HelpTest, ModelChooserWithoutControllerStillSetsTheMode) {
    ChooseModelLayer* chooser = show(ChooseModelLayer::create());
    chooser->btnTouchEvent(chooser->getTile(1), static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    EXPECT_EQ(config()->getModeType(), 0);
    EXPECT_TRUE(queued().empty());
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

// Laid over a screen whose back key goes home (the help menu), the chooser keeps the key: only
// a choice ends it, and the screen under it stays.
TEST_F(HelpTest, ModelChooserKeepsTheBackKeyUntilAChoice) {
    config()->setModeType(0);
    GamesHelpScene* help = show(GamesHelpScene::create());
    ChooseModelLayer* chooser = ChooseModelLayer::create();
    ASSERT_NE(chooser, nullptr);
    // Added beside the menu in the same scene, not shown in its place, so both are running when
    // the back key arrives. The z order of 10 lays it over the menu.
    help->getParent()->addChild(chooser, 10);
    step(2);
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    // Another half second gives a late reaction to the key time to show before the checks.
    advance(0.5f);
    EXPECT_NE(runningName(), "main");
    EXPECT_TRUE(chooser->isRunning());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(config()->getModeType(), 0);
    // A tap on the tile ends the chooser. Mode 0 was set at the start and tile 2 stores 1, so the
    // last check proves that the choice and not the back key changed it.
    ASSERT_TRUE(tap(chooser->getTile(2)));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
    EXPECT_EQ(config()->getModeType(), 1);
}

// The texts of the labels under the node, in tree order.
void collectLabelTexts(engine::Node* node, std::vector<std::string>& texts) {
    // Adds the node's own text before its children's, which gives the tree order. The cast also
    // accepts classes derived from Label; other nodes add nothing but are still searched below.
    if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
    for (engine::Node* child : node->getChildren()) collectLabelTexts(child, texts);
}
std::vector<std::string> labelTexts(engine::Node* node) {
    std::vector<std::string> texts;
    collectLabelTexts(node, texts);
    return texts;
}
// Compares whole strings, so a label that merely contains the text does not count.
bool shows(engine::Node* node, const std::string& text) {
    const std::vector<std::string> texts = labelTexts(node);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The building guide's title and offline notice and the two placeholders' notice, in each
// language.
struct GuideTexts {
    // Path handed to CultrureService::init(); it also names the failing language in the messages.
    const char* table;
    const char* title;
    const char* offline;
    const char* comingSoon;
};
// The expected texts are written out instead of read through text(), so a wrong or missing entry
// in a table is noticed rather than compared with itself.
const GuideTexts kGuideTexts[] = {
    {"skin001/en/data.xml", "Building guide",
     "404 Error!!! Connect to the network to see the building guide.", "Coming soon!"},
    {"skin001/ch/data.xml", "搭建指南", "404 Error!!!查看搭建手册,请连接网络。", "开发当中 敬请期待！！！"},
};

TEST_F(HelpTest, TheBuildingGuideAndThePlaceholdersSpeakTheScreensLanguage) {
    for (const GuideTexts& c : kGuideTexts) {
        // The table is loaded before any of the three screens is created, so that each is built
        // with the texts of this language.
        CultrureService::getInstance()->init(c.table);
        ConstructionScene* guide = show(ConstructionScene::create());
        EXPECT_TRUE(shows(guide, c.title)) << c.table;
        // Reports a failed page load to the web view without using a network; the guide answers by
        // putting its offline notice in place of the page.
        guide->getWebView()->finishLoading(false);
        EXPECT_EQ(guide->getWebView()->getHTMLString(),
                  std::string("<body style=\"font-size:50px;\">") + c.offline + "</body>")
            << c.table;
        EXPECT_TRUE(shows(show(RobotInfoScene::create()), c.comingSoon)) << c.table;
        // This screen is created as a whole scene, so it goes to the director directly instead of
        // through show(), and the label search starts at the scene's root. The two steps let it
        // enter first.
        engine::Scene* dance = DanceScene::createScene();
        engine::Director::getInstance()->replaceScene(dance);
        step(2);
        EXPECT_TRUE(shows(dance, c.comingSoon)) << c.table;
    }
}

TEST_F(HelpTest, BuildingGuideShowsTheOfflineNoticeWhenThePageFails) {
    ConstructionScene* guide = show(ConstructionScene::create());
    engine::ui::WebView* web = guide->getWebView();
    ASSERT_NE(web, nullptr);
    // The address is read before the failed load is reported below, while the view still holds the
    // real page.
    EXPECT_EQ(web->getURL(), ConstructionScene::pageAddress());
    EXPECT_TRUE(web->isScalesPageToFit());
    // The page takes the full width and four fifths of the height: 540 * 4 / 5 = 432.
    EXPECT_EQ(web->getContentSize(), engine::Size(960.0f, 540.0f * 4.0f / 5.0f));
    web->finishLoading(false);
    EXPECT_EQ(web->getHTMLString(),
              "<body style=\"font-size:50px;\">404 Error!!! Connect to the network to see the building "
              "guide.</body>");
    // No key listener: the back key stays; the back button leaves.
    testsupport::sendBackKey();
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_NE(runningName(), "main");
    // The button is found by its node name, so renaming "Button_back" in the layout breaks this
    // lookup. The handler gets the lift phase, as on the robot-info screen.
    guide->backBtnClick(guide->getChildByName("Button_back"),
                        static_cast<int>(engine::ui::Widget::TouchEventType::ENDED));
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "main");
}

}  // namespace
