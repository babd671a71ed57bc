// The main menu: its pages and where each goes, the top buttons, the back key, the
// first-run tutorial and the notices over it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ScreensTestKit.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "app/root/AppDelegate.h"
#include "link/panels/BlueAutoConnectLayer.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/LoginService.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/FontMetrics.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "support/JavaRecorder.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/UserDefault.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "java/JavaMachine.h"
#include "java/standins/StandIns.h"
#include "link/SimulatedLinkKit.h"
#include "screens/mainmenu/MainScene.h"
#include "screens/mainmenu/NoticeLayer.h"
#include "screens/mainmenu/NoviceInstructionScene.h"
#include "support/TinyPng.h"

namespace {

// Opens the real main menu scene inside the test engine and checks its carousel, top buttons, back
// key, tutorial and notices by touches, by simulated time and by direct calls. Each test first
// puts the shared settings and services in the state it needs, then calls show(), because the menu
// reads them while it is built. After that the test acts, lets frames or seconds pass, and looks
// at the game state, the dialogs or the nodes. MainMenuConnection starts the whole app on a
// simulated controller and follows the running scene instead of the fixture's pointers, while
// NoticesTest adds pictures and a popup lookup.
class MainMenuTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Later runs: the tutorial was seen.
        settings()->setBoolForKey("instruction", true);
        // Both flags have to be written before show() builds a menu. The tutorial tests set
        // "instruction" back to false first, and so get the first-run behaviour.
        settings()->setBoolForKey("mainPopOffline", true);
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    // Builds a new menu on every call and points scene_ and menu_ at it. Nodes taken from the menu
    // before belong to the old scene, so fetch pages, buttons and the tutorial again after each
    // call. The result is null if the scene holds no MainScene.
    MainScene* show() {
        scene_ = open(StateMainScene);
        menu_ = layerOf<MainScene>(scene_);
        return menu_;
    }
    // Needs an earlier show(), since menu_ is null until then. A missing tag or a node of another
    // kind gives null, which a test has to expect.
    engine::ui::Button* topButton(int tag) const {
        return dynamic_cast<engine::ui::Button*>(menu_->getChildByTag(tag));
    }

    // Plain pointers that keep nothing alive. The title bar is a child of the scene and not of the
    // menu, so lookups beside the menu start from scene_.
    engine::Scene* scene_ = nullptr;
    MainScene* menu_ = nullptr;
};

TEST_F(MainMenuTest, EveryPageShowsItsNameWholeInBothLanguages) {
    struct Language {
        eLanguageType type;
        const char* table;
    };
    // The language type and the text table are two separate settings, and both change before the
    // menu is built. With English last, its table is the one left loaded when the loop ends.
    for (const Language& language : {Language{LanguageChinese, "skin001/ch/data.xml"},
                                     Language{LanguageEnglish, "skin001/en/data.xml"}}) {
        SCOPED_TRACE(language.table);
        ConfigDataManager::getInstance()->setLanguageType(language.type);
        CultrureService::getInstance()->init(language.table);
        // Mode 0 has every page kind, so all six names are measured in each language.
        ConfigDataManager::getInstance()->setModeType(0);
        ASSERT_NE(show(), nullptr);
        WZPageView* view = menu_->getPageView();
        ASSERT_EQ(view->getpageCount(), 6);
        for (int i = 0; i < view->getpageCount(); ++i) {
            engine::Node* page = view->getPageAtIndex(i);
            auto* label = dynamic_cast<engine::Label*>(page->getChildByName("label"));
            ASSERT_NE(label, nullptr);
            SCOPED_TRACE(label->getString());
            // The width is computed from the font and not read from the label's box, so a box
            // narrower than its text can't hide a name that runs over.
            const float width =
                engine::FontMetrics::measure(label->getString(), "fonts/LanTing_Bold.ttf", 22.0f, 0.0f).width;
            EXPECT_LE(width, page->getContentSize().width - 8.0f) << "the name runs past its page";
            // Pages stay apart in the carousel.
            EXPECT_LE(page->getContentSize().width, menu_->sizeForPerPage().width);
            engine::Node* icon = page->getChildByName("ICSP");
            ASSERT_NE(icon, nullptr);
            // An icon of no width would pass the edge check below with nothing to see, so the
            // width is checked first.
            EXPECT_GT(icon->getContentSize().width, 0.0f);
            // The right edge is the position plus half the width, which takes the icon's anchor to
            // be in its middle.
            EXPECT_LE(icon->getPositionX() + icon->getContentSize().width / 2.0f,
                      page->getContentSize().width);
        }
    }
}

TEST_F(MainMenuTest, RobotModeZeroHasSixPagesAndOtherModesFiveWithThePlatesShifted) {
    struct Case {
        int mode;
        std::vector<std::string> names;
        const char* firstPlate;
    };
    const std::vector<std::string> all = {"pathmodel",   "rockermodel",  "programmodel",
                                          "sensorGuide", "Build manual", "Speech recognition"};
    // Mode 1 drops "pathmodel", so index 0 becomes "rockermodel" while its plate stays the first
    // grey one: plates follow the position, names follow the kind of page. The inner braces hold
    // two iterators, which don't convert to strings, so they pick the vector's range constructor
    // and give five names.
    for (const Case& c : {Case{0, all, "skin001/ui_mainscene_grayone.png"},
                          Case{1, {all.begin() + 1, all.end()}, "skin001/ui_mainscene_grayone.png"}}) {
        ConfigDataManager::getInstance()->setModeType(c.mode);
        ASSERT_NE(show(), nullptr);
        EXPECT_EQ(menu_->getPageNames(), c.names) << c.mode;
        WZPageView* view = menu_->getPageView();
        ASSERT_EQ(view->getpageCount(), static_cast<int>(c.names.size()));
        engine::Node* first = view->getPageAtIndex(0);
        auto* plate = dynamic_cast<engine::Sprite*>(first->getChildByName("num"));
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->getTextureName(), c.firstPlate);
        auto* label = dynamic_cast<engine::Label*>(first->getChildByName("label"));
        ASSERT_NE(label, nullptr);
        // Page names are keys into the text table; the label shows the text found for the key, not
        // the key itself.
        EXPECT_EQ(label->getString(), text(c.names[0].c_str()));
        for (const char* name : {"spriteM", "spriteIcon", "ICSP"})
            EXPECT_NE(first->getChildByName(name), nullptr);
    }
    EXPECT_EQ(menu_->sizeForPerPage(), engine::Size(323, 440));
}

TEST_F(MainMenuTest, TheCarouselAndTheBackgroundSitWhereTheMenuPutsThem) {
    ConfigDataManager::getInstance()->setModeType(0);
    show();
    // The positions below are worked out for a view 960 wide, so another width has to stop the
    // test here and not fail further down with puzzling numbers.
    ASSERT_FLOAT_EQ(director()->getVisibleSize().width, 960.0f);
    // x = (960 - 300 + 59.8 - 150) * 0.488 - 5, y = (540 - 440) / 2.
    EXPECT_NEAR(menu_->getPageView()->getPositionX(), 273.0624f, 1e-3);
    EXPECT_FLOAT_EQ(menu_->getPageView()->getPositionY(), 50.0f);
    EXPECT_EQ(menu_->getPageView()->getViewSize(), engine::Size(960, 300));
    // Six pages: base x = 480 + 96.9 * 3 - 96.9 = 673.8; it follows at 0.3 of the pages' speed.
    engine::Sprite* background = menu_->getBackground();
    EXPECT_EQ(background->getLocalZOrder(), -100);
    // A page is 323 wide, so one page moves the background by 0.3 * 323 = 96.9. An offset of -323
    // gives 770.7 - 96.9 = 673.8, and -646 gives 770.7 - 193.8 = 576.9.
    menu_->Moved(-323.0f);
    EXPECT_NEAR(background->getPositionX(), 673.8f, 1e-3);
    menu_->Moved(-646.0f);
    EXPECT_NEAR(background->getPositionX(), 576.9f, 1e-3);
    // Scrolling changes x alone; y stays at half of the 540 high view.
    EXPECT_FLOAT_EQ(background->getPositionY(), 270.0f);
    // The picture is 960 pixels, 480 points wide: scale (96.9 * 6 + 960) / 480.
    EXPECT_FLOAT_EQ(background->getContentSize().width, 480.0f);
    EXPECT_NEAR(background->getScaleX(), 3.21125f, 1e-5);
}

TEST_F(MainMenuTest, EachPageKindGoesWhereItSays) {
    struct Case {
        int mode;
        int index;
        eGameState state;
        const char* childMode;
    };
    // The same index means another page in another mode: 0 is the path page in mode 0 but the
    // remote page in mode 1, and voice control, fifth from zero in mode 0, is 4 in mode 1. The
    // sensor and build manual pages are left out because they open a dialog before leading
    // anywhere; they have their own test.
    for (const Case& c : {Case{0, 0, StateTrajectoryGameScene, "pathmodel"},
                          Case{0, 1, StateRockerChooseScene, "rockermodel"},
                          Case{1, 0, StateRockerChooseScene, "rockermodel"},
                          Case{0, 2, StateStartProgrammingScene, "programmodel"},
                          Case{1, 4, StateVoiceControlScene, "Speech recognition"}}) {
        ConfigDataManager::getInstance()->setModeType(c.mode);
        show();
        menu_->pageClicked(c.index);
        step(2);
        EXPECT_EQ(manager()->getGameState(), c.state) << c.mode << "/" << c.index;
        // What is recorded is the place in the carousel, not the kind of page: the remote chooser
        // leaves 1 in mode 0 and 0 in mode 1.
        EXPECT_EQ(manager()->getTmpcurScene(), c.index);
        EXPECT_EQ(manager()->getCurChildModeName(), c.childMode);
    }
}

TEST_F(MainMenuTest, TheEarlierMenuItemsOpenTheirScreensAndRecordTheirPositions) {
    using Callback = void (MainScene::*)(engine::Ref*);
    // The order matters: an entry's index is also the position its callback has to record, so a
    // new entry in the middle shifts the expected values after it.
    const std::vector<std::pair<Callback, eGameState>> items = {
        {&MainScene::menuItemRockerCallback, StateJoystickLayer},
        {&MainScene::menuItemDanceCallback, StateDanceScene},
        {&MainScene::menuItemRobotInfoCallback, StateRobotInfoScene},
        {&MainScene::menuItemTrajectoryCallback, StateTrajectoryGameScene},
        {&MainScene::menuItemProgrammingCallback, StateProgrammingGameScene}};
    // Screens that no row builds yet stand in by name.
    for (const auto& [callback, state] : items) {
        if (!manager()->hasScreen(state)) manager()->registerScreen(state, shelltest::screen("item"));
    }
    for (std::size_t position = 0; position < items.size(); ++position) {
        // The callback of the round before led away from the menu, so each round needs a new one.
        MainScene* menu = show();
        ASSERT_NE(menu, nullptr);
        // -1 is no position in the table. Without this reset, a callback that records nothing
        // could pass on a value that was already there.
        manager()->setTmpcurScene(-1);
        const Callback callback = items[position].first;
        (menu->*callback)(nullptr);
        testsupport::settleScenes();
        EXPECT_EQ(manager()->getGameState(), items[position].second) << position;
        EXPECT_EQ(manager()->getTmpcurScene(), static_cast<int>(position));
    }
}

TEST_F(MainMenuTest, TheBuildManualPageAsksFirstAndTheSensorPageWantsTheRobot) {
    ConfigDataManager::getInstance()->setModeType(0);
    show();
    // Page 4 in mode 0 is the build manual. Its question is there at once, without time passing,
    // and cancelling it leaves the state as it was.
    menu_->pageClicked(4);
    PopMenu* dialog = childOfKind<PopMenu>(menu_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), MainScene::kBuildManualZOrder);
    cancel(dialog);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);

    // Page 3 is the sensor guide. Its name is recorded right at the click, while the dialog is
    // looked for only after 0.15 seconds.
    menu_->pageClicked(3);
    EXPECT_EQ(manager()->getCurChildModeName(), "sensorGuide");
    advance(0.15f);
    dialog = childOfKind<PopMenu>(menu_);
    ASSERT_NE(dialog, nullptr);
    confirm(dialog);
    // No robot is connected here, so agreeing leads to the connection panel and not to the sensor
    // screen.
    EXPECT_TRUE(panelShown());
}

TEST_F(MainMenuTest, AStillRunningProgramIsOfferedToStopBeforeLeaving) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    config->setModeType(0);
    // The question depends on a combination: offline running, the toggle at 1, and a link that is
    // connected and has shaken hands. All of it is set by hand, with no controller behind it,
    // before the menu is built.
    config->setOffline(true);
    config->setItemToggle(1);
    BlueService::getInstance()->setIsConnected(true);
    BlueService::getInstance()->setIsShakeHands(true);
    show();
    menu_->pageClicked(1);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    advance(0.15f);
    PopMenu* dialog = childOfKind<PopMenu>(menu_);
    ASSERT_NE(dialog, nullptr);
    confirm(dialog);
    // Agreeing puts the toggle back to 0 and then goes on to the page first clicked, the remote
    // chooser at index 1, without a second click.
    EXPECT_EQ(config->getItemToggle(), 0);
    EXPECT_EQ(manager()->getGameState(), StateRockerChooseScene);
}

TEST_F(MainMenuTest, TheMenuReopensAtThePageLastInView) {
    ConfigDataManager::getInstance()->setModeType(0);
    // "Speech recognition" is the last of the six names in mode 0, hence index 5 below. In mode 1
    // the same name would stand at 4.
    manager()->setCurChildModeName("Speech recognition");
    show();
    // The menu doesn't stand at the remembered page straight after it is built, so the index is
    // read only after some time has passed.
    advance(0.4f);
    EXPECT_EQ(menu_->getPageView()->getRealIndex(), 5);
    manager()->setCurChildModeName("unknown");
    show();
    advance(0.6f);
    EXPECT_EQ(menu_->getPageView()->getRealIndex(), 0);
    // A name that matches no page falls back to the first one, and the remembered name is
    // rewritten to match, so the unknown name does not live on.
    EXPECT_EQ(manager()->getCurChildModeName(), "pathmodel");
}

TEST_F(MainMenuTest, BackWithoutARobotGoesToProductSelectionAndTheKeyOffersToLeave) {
    show();
    ASSERT_TRUE(tap(topButton(MainScene::kBackTag)));
    advance(0.05f);
    EXPECT_EQ(manager()->getGameState(), StateSelectModeScene);

    show();
    testsupport::sendBackKey();
    advance(0.15f);
    // The question hangs beside the menu, under its parent, so a search that started at the menu
    // would miss it.
    ASSERT_NE(testsupport::findNode(menu_->getParent(), MainScene::kLeaveName), nullptr);
    // A dialog's own cancel flag swallows one release.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    // A new menu without the question from the press before, so that the search below could find
    // only one opened by this press.
    show();
    testsupport::sendBackKey();
    advance(0.15f);
    EXPECT_EQ(testsupport::findNode(menu_->getParent(), MainScene::kLeaveName), nullptr);
    // The flag is used up by the key press it swallows, so the next press would ask again.
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
}

TEST_F(MainMenuTest, TheBluetoothButtonWithoutARobotOpensTheConnectionPanel) {
    show();
    ASSERT_TRUE(tap(menu_->getBluetoothButton()));
    step(2);
    EXPECT_TRUE(panelShown());
}

// The app started as on a phone, on the link to the simulated controller.
class MainMenuConnection : public simlink::WithSimulatedLink<MainMenuTest> {
protected:
    void SetUp() override {
        WithSimulatedLink::SetUp();
        // The load hook runs before the delegate launches the app. A failed assertion ends SetUp
        // here, and the steps after it don't run.
        ASSERT_TRUE(engine::runLibraryLoadHook(javapart::attachCurrentThread()));
        ASSERT_TRUE(AppDelegate::heldDelegate()->applicationDidFinishLaunching());
        sim_->run(0.5);
        // Written after the app has started but before a test opens a menu, which is when they are
        // needed.
        settings()->setBoolForKey("instruction", true);
        settings()->setBoolForKey("mainPopOffline", true);
    }
    void TearDown() override {
        // An empty scene takes over and two frames pass, so the screens leave while the delegate
        // and the simulated link still exist. Only then do these go, the delegate first.
        director()->replaceScene(engine::Scene::create());
        step(2);
        AppDelegate::releaseHeldDelegate();
        WithSimulatedLink::TearDown();
    }
    // The app changes scenes by itself in these tests, so show() and menu_ are of no use here. The
    // result is null while the running scene holds no menu, as may happen during a change of
    // scene.
    MainScene* runningMenu() const { return layerOf<MainScene>(director()->getRunningScene()); }
};

// Connecting from the main menu builds a new menu over it as the panel goes: the new menu
// stays the one the sign-in service holds, so the app store's late answer still finds it.
TEST_F(MainMenuConnection, TheMenuBuiltAfterAConnectionStillShowsTheAppUpdateOffer) {
    javapart::UpdateHelper& store = sim_->standIns().updateHelper();
    store.setUpdateChannel(1);
    ASSERT_TRUE(manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionMoveIn));
    testsupport::settleScenes();
    sim_->run(0.5);
    MainScene* first = runningMenu();
    ASSERT_NE(first, nullptr);
    // The first menu has asked the store once. The answer is held back until offerUpdate() below,
    // when that menu has been replaced.
    ASSERT_EQ(store.storeChecks().size(), 1u);
    ASSERT_TRUE(tap(first->getBluetoothButton()));
    sim_->run(0.5);
    ASSERT_NE(childOfKind<BlueAutoConnectLayer>(director()->getRunningScene()), nullptr);
    // The panel connects, the registration ends or times out, and the menu is built anew.
    for (int i = 0; i < 200 && (runningMenu() == first || !runningMenu()); ++i) sim_->run(0.1);
    testsupport::settleScenes();
    sim_->run(0.2);
    ASSERT_TRUE(sim_->link()->getIsShakeHands());
    MainScene* rebuilt = runningMenu();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt, first);
    EXPECT_EQ(childOfKind<BlueAutoConnectLayer>(director()->getRunningScene()), nullptr);
    // The late answer goes through the menu the service holds. If the rebuilt menu had not taken
    // the first one's place there, the offer would have no menu in view to appear over.
    EXPECT_EQ(LoginService::getInstance()->getCurmainScene(), rebuilt);
    // The store's answer to the check comes now.
    store.offerUpdate({"9.9.9", "New version", "https://example.invalid/app"});
    sim_->run(0.5);
    EXPECT_NE(director()->getRunningScene()->getChildByName("updatePrompt"), nullptr);
}

TEST_F(MainMenuTest, ADisconnectionThatDoesNotHappenIsAskedThreeTimesThenThePanelOpens) {
    testsupport::JavaRecorder java;
    // The recorder answers the call to disconnect but reports no disconnection back, so the link
    // goes on counting as connected and the menu has to ask again.
    java.defineAnswer("BluetoothUtils", "disconnect", "()V");
    BlueService* link = BlueService::getInstance();
    link->setIsConnected(true);
    show();
    ASSERT_TRUE(tap(menu_->getBluetoothButton()));
    // After 0.65 seconds the request has been repeated three times and the menu is still waiting;
    // by 0.85 seconds it has given up and opened the panel.
    advance(0.65f);
    EXPECT_EQ(menu_->getRetryCount(), 3);
    EXPECT_FALSE(panelShown());
    advance(0.2f);
    step(1);
    EXPECT_TRUE(panelShown());
    // Giving up also clears the connected flag by force and puts the count back to 0, so a later
    // press starts with its full number of tries.
    EXPECT_FALSE(link->getIsConnected());
    EXPECT_EQ(menu_->getRetryCount(), 0);
}

TEST_F(MainMenuTest, TheLinkEventsSwitchTheTitleAndTheButtonLook) {
    show();
    auto* bar = dynamic_cast<QVBaseLayer*>(scene_->getChildByName("qvbaselayer"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getTitleLabel()->getString(), text("Robot disconnect"));
    // The events alone change the title. The link's own flags are not touched here, so this checks
    // the listeners and not a connection.
    director()->getEventDispatcher()->dispatchCustomEvent("deviceShakeHandle");
    EXPECT_EQ(bar->getTitleLabel()->getString(), text("Robot connected"));
    director()->getEventDispatcher()->dispatchCustomEvent("deviceAllDisconnected");
    EXPECT_EQ(bar->getTitleLabel()->getString(), text("Robot disconnect"));
}

// ---- The first-run tutorial ----

TEST_F(MainMenuTest, AFirstRunShowsTheTutorialWhichAdvancesOnlyAfterEachStageAndIsSeenOnce) {
    // Undoes what SetUp wrote; it must come before show(), as the menu decides about the tutorial
    // while it is built.
    settings()->setBoolForKey("instruction", false);
    show();
    auto* tutorial = layerOf<NoviceInstructionScene>(scene_);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getLocalZOrder(), 1);
    EXPECT_EQ(tutorial->getShade()->getOpacity(), NoviceInstructionScene::kDimOpacity);
    // Each step is a child of the shade with its number as tag, so a missing tag 2 shows that a
    // tap did not move the tutorial on.
    engine::Node* one = tutorial->getShade()->getChildByTag(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getChildByName<engine::ui::Text*>("Text_1")->getString(), text("bluetooth"));
    // A tap during the step's build-up does nothing.
    testsupport::tapAt(engine::Vec2(480, 270));
    EXPECT_EQ(tutorial->getShade()->getChildByTag(2), nullptr);
    advance(1.0f);
    EXPECT_TRUE(tutorial->stepShown(1));
    testsupport::tapAt(engine::Vec2(480, 270));
    ASSERT_NE(tutorial->getShade()->getChildByTag(2), nullptr);
    // The finished step is hidden, not removed, which is why the pointer to it can still be used
    // here.
    EXPECT_FALSE(one->isVisible());
    advance(1.0f);
    testsupport::tapAt(engine::Vec2(480, 270));
    ASSERT_NE(tutorial->getShade()->getChildByTag(3), nullptr);
    advance(1.0f);
    testsupport::tapAt(engine::Vec2(480, 270));
    ASSERT_NE(tutorial->getCentre(), nullptr);
    // The menu underneath takes no touch meanwhile.
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    // The last stage also needs a moment to start before it accepts the tap that ends the
    // tutorial.
    advance(0.1f);
    EXPECT_TRUE(tutorial->centreStarted());
    testsupport::tapAt(engine::Vec2(480, 270));
    step(1);
    EXPECT_EQ(layerOf<NoviceInstructionScene>(scene_), nullptr);
    EXPECT_TRUE(settings()->getBoolForKey("instruction", false));
    show();
    EXPECT_EQ(layerOf<NoviceInstructionScene>(scene_), nullptr);
}

TEST_F(MainMenuTest, SkippingEndsTheTutorialAndInEnglishTheTextsShift) {
    settings()->setBoolForKey("instruction", false);
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    show();
    auto* tutorial = layerOf<NoviceInstructionScene>(scene_);
    ASSERT_NE(tutorial, nullptr);
    engine::Node* one = tutorial->getShade()->getChildByTag(1);
    // 20 to the right of where the step's layout puts it.
    engine::Node* layout = engine::LayoutLoader::createNode(
        ConfigDataManager::getInstance()->fullPathForSkin("instruction_node1"));
    ASSERT_NE(layout, nullptr);
    EXPECT_FLOAT_EQ(one->getChildByName("Text_1")->getPositionX(),
                    layout->getChildByName("Text_1")->getPositionX() + 20.0f);
    // Being shown does not count as being seen: the flag is still false here and changes only when
    // the tutorial ends, by its last tap or by the skip button.
    EXPECT_FALSE(settings()->getBoolForKey("instruction", false));
    ASSERT_TRUE(tap(tutorial->getChildByName("skip")));
    step(1);
    EXPECT_EQ(layerOf<NoviceInstructionScene>(scene_), nullptr);
    EXPECT_TRUE(settings()->getBoolForKey("instruction", false));
}

// On a first run the tutorial leaves the back key to the menu: the leave question it opens is
// drawn above the tutorial's shade and its buttons take a finger, the tutorial staying where it was.
TEST_F(MainMenuTest, TheLeaveQuestionOfAFirstRunIsDrawnAndAnsweredAboveTheTutorial) {
    settings()->setBoolForKey("instruction", false);
    show();
    auto* tutorial = layerOf<NoviceInstructionScene>(scene_);
    ASSERT_NE(tutorial, nullptr);
    advance(1.0f);
    // Step 1 has to be complete, so that a tap falling through the dialog would advance the
    // tutorial. Otherwise the check for tag 2 further down would prove nothing.
    ASSERT_TRUE(tutorial->stepShown(1));
    testsupport::sendBackKey();
    advance(0.15f);
    auto* dialog = dynamic_cast<PopMenu*>(testsupport::findNode(scene_, MainScene::kLeaveName));
    ASSERT_NE(dialog, nullptr);
    auto* message = findTagged<engine::ui::Text>(dialog, PopMenu::kMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "Leave the app?");
    // Drawn above the shade: the buttons look the same with the tutorial hidden.
    auto* ok = findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag);
    auto* cancelButton = findTagged<engine::ui::Button>(dialog, PopMenu::kFirstButtonTag);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancelButton, nullptr);
    const float height = director()->getVisibleSize().height;
    // Renders the whole scene anew on each call and reads the pixel at the node's centre. At scale
    // 1 a unit is a pixel, but picture rows count from the top while the engine's y goes up, hence
    // the flip: in a view 540 high, y = 200 is row 340.
    auto colourAt = [&](engine::Node* node) {
        const engine::Vec2 c = testsupport::centreOf(node);
        const engine::render::Image shown = engine::render::SceneRenderer(1.0f).renderRunningScene();
        const engine::render::Pixel p = shown.pixel(static_cast<int>(c.x), static_cast<int>(height - c.y));
        return std::vector<int>{p.r, p.g, p.b};
    };
    // The casts give both entries one type, which the braced list needs.
    for (engine::Node* button : {static_cast<engine::Node*>(ok), static_cast<engine::Node*>(cancelButton)}) {
        const std::vector<int> withTutorial = colourAt(button);
        tutorial->setVisible(false);
        const std::vector<int> alone = colourAt(button);
        tutorial->setVisible(true);
        EXPECT_EQ(withTutorial, alone) << "the tutorial's shade darkens the question";
    }
    // Cancel takes the finger and closes the question; the tutorial's step stays.
    ASSERT_TRUE(tap(cancelButton));
    step(1);
    EXPECT_EQ(testsupport::findNode(scene_, MainScene::kLeaveName), nullptr);
    EXPECT_EQ(layerOf<NoviceInstructionScene>(scene_), tutorial);
    // The finger on Cancel went to the dialog alone: step 1 was ready to advance and did not.
    EXPECT_EQ(tutorial->getShade()->getChildByTag(2), nullptr);
    // Asked again, OK leaves the app.
    testsupport::sendBackKey();
    advance(0.15f);
    dialog = dynamic_cast<PopMenu*>(testsupport::findNode(scene_, MainScene::kLeaveName));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(findTagged<engine::ui::Button>(dialog, PopMenu::kConfirmButtonTag)));
    step(1);
    EXPECT_TRUE(director()->isEnded());
}

// Each pointer step draws its ring and, once its line has filled, its end mark; the last stage
// its moving hand. A picture view without a picture draws nothing.
TEST_F(MainMenuTest, TheTutorialsMarksAndHandHaveTheirPictures) {
    settings()->setBoolForKey("instruction", false);
    show();
    auto* tutorial = layerOf<NoviceInstructionScene>(scene_);
    ASSERT_NE(tutorial, nullptr);
    // A missing view counts as not drawn, and so does one that is hidden, has no texture or has no
    // width. One that exists without a picture thus fails too.
    auto drawn = [](engine::Node* stage, const char* name) {
        auto* view = stage->getChildByName<engine::ui::ImageView*>(name);
        return view && view->isVisible() && view->isTextureLoaded() && view->getContentSize().width > 0.0f;
    };
    // The loop variable hides the fixture's step(), so frames inside the loop are run through
    // advance().
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // One second serves two ends: the end mark has appeared, and the step accepts the tap at
        // the end of the round, which builds the next one. The third tap opens the last stage.
        advance(1.0f);
        engine::Node* stage = tutorial->getShade()->getChildByTag(step);
        ASSERT_NE(stage, nullptr);
        EXPECT_TRUE(drawn(stage, "Image_1")) << "ring";
        EXPECT_TRUE(drawn(stage, "Image_2")) << "end mark";
        testsupport::tapAt(engine::Vec2(480, 270));
    }
    advance(1.0f);
    engine::Node* centre = tutorial->getCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(drawn(centre, "Image_2")) << "hand";
}

// The last stage's two lines ("Home page", "Swipe left and right") stand centred over the
// swiping area they describe, in both languages.
TEST_F(MainMenuTest, TheTutorialsLastStageIsCentredOverItsSwipe) {
    const std::pair<eLanguageType, const char*> languages[] = {{LanguageEnglish, "skin001/en/data.xml"},
                                                               {LanguageChinese, "skin001/ch/data.xml"}};
    for (const auto& [language, table] : languages) {
        SCOPED_TRACE(table);
        settings()->setBoolForKey("instruction", false);
        ConfigDataManager::getInstance()->setLanguageType(language);
        CultrureService::getInstance()->init(table);
        show();
        auto* tutorial = layerOf<NoviceInstructionScene>(scene_);
        ASSERT_NE(tutorial, nullptr);
        for (int stage = 1; stage <= 3; ++stage) {
            advance(1.0f);
            testsupport::tapAt(engine::Vec2(480, 270));
        }
        advance(1.5f);
        engine::Node* centre = tutorial->getCentre();
        ASSERT_NE(centre, nullptr);
        // Both middles are taken in world coordinates, so they can be compared whatever the nodes'
        // parents, anchors or scales are.
        const float middle = engine::TouchTarget::worldRect(centre->getChildByName("Image_1")).getMidX();
        for (const char* name : {"Text_1", "Text_2"}) {
            SCOPED_TRACE(name);
            const engine::Rect line = engine::TouchTarget::worldRect(centre->getChildByName(name));
            // A line without text would have a middle as well, so its width has to be checked
            // apart.
            EXPECT_GT(line.size.width, 0.0f);
            EXPECT_NEAR(line.getMidX(), middle, 1.0f);
        }
    }
    // The text table belongs to a shared service and the loop ends with Chinese, so the English
    // one is loaded again for whatever runs next.
    CultrureService::getInstance()->init("skin001/en/data.xml");
}

// ---- Notices ----

class NoticesTest : public MainMenuTest {
protected:
    // Makes it look as if a download had finished, without the server: the files notice_0.png up
    // to count - 1, the count and the flags. The files hold only the text "PIC", which is no
    // picture, so this suits tests of paging and closing but not of what is drawn. Call it before
    // show().
    void givePictures(int count) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(NetRequest::noticeFolder());
        for (int i = 0; i < count; ++i) {
            // Long enough for any int: 7 characters before the number, at most 11 for it, 4 after
            // it and the closing zero make 23.
            char name[32];
            std::snprintf(name, sizeof(name), "notice_%d.png", i);
            files->writeStringToFile("PIC", NetRequest::noticeFolder() + name);
        }
        net()->setINoticeCount(count);
        net()->setBIsNoticeDown(true);
        net()->setBIsUpdateNotice(true);
        net()->setBIsLoginNotice(true);
    }
    // Looked up anew on each call and null once the popup has gone, so a test can use it both to
    // reach the popup and to check that it closed.
    NoticeLayer* popup() const { return layerOf<NoticeLayer>(director()->getRunningScene()); }
    // Needs an open popup. The point is taken from the frame and not from the strip, which slides,
    // so it stays on whichever page is in view.
    engine::Vec2 pageCentre() const {
        NoticeLayer* layer = popup();
        return layer->getFrame()->convertToWorldSpace(
            engine::Vec2(layer->getPageSize().width / 2, layer->getPageSize().height / 2));
    }
};

TEST_F(NoticesTest, NewNoticesOpenOnceAndAdvanceEveryThreeSecondsAndBackToTheFirst) {
    givePictures(3);
    show();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getLocalZOrder(), MainScene::kNoticeZOrder);
    // Opening the popup uses up this flag, which is why the second menu at the end of the test
    // comes without one.
    EXPECT_FALSE(net()->getBIsLoginNotice());
    EXPECT_TRUE(menu_->getChildByName("btn_notice")->isVisible());
    const float w = popup()->getPageSize().width;
    EXPECT_EQ(popup()->getPageNumber(), 1);
    // The page number changes when the slide starts, the strip arrives a little later. At 3.05
    // seconds the page is 2, at 3.3 the strip rests at -w; at 6.3 the page is 3, at 9.3 it is 1
    // again, and at 9.55 the strip is back at 0.
    advance(3.05f);
    EXPECT_EQ(popup()->getPageNumber(), 2);
    advance(0.25f);
    EXPECT_FLOAT_EQ(popup()->getStrip()->getPositionX(), -w);
    advance(3.0f);
    EXPECT_EQ(popup()->getPageNumber(), 3);
    advance(3.0f);
    EXPECT_EQ(popup()->getPageNumber(), 1);
    advance(0.25f);
    EXPECT_FLOAT_EQ(popup()->getStrip()->getPositionX(), 0.0f);
    // The next menu does not open it by itself.
    show();
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(NoticesTest, AClickOpensOnlyAWebLinkAndADragOpensNothing) {
    server_.setNotices(
        {{testsupport::pngNamed("A"), "http://page/0"}, {testsupport::pngNamed("B"), "javascript:alert(1)"}});
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(waitFor([&] { return net()->getBIsNoticeDown(); }));
    // Keeps the popup from opening with the menu, so that the notice button is what opens it.
    net()->setBIsLoginNotice(false);
    show();
    EXPECT_EQ(popup(), nullptr);
    ASSERT_TRUE(menu_->getChildByName("btn_notice")->isVisible());
    ASSERT_TRUE(tap(menu_->getChildByName("btn_notice")));
    step(1);
    ASSERT_NE(popup(), nullptr);
    advance(0.5f);
    testsupport::tapAt(pageCentre());
    EXPECT_EQ(engine::Application::getLastOpenedURL(), "http://page/0");
    // A drag of more than 2 units turns the page and opens nothing.
    const engine::Vec2 at = pageCentre();
    testsupport::touchBegan(at);
    // Five units to the left is beyond the limit of 2, so this is a drag to the next page and not
    // a click.
    testsupport::touchMoved(at + engine::Vec2(-5, 0));
    testsupport::touchEnded(at + engine::Vec2(-5, 0));
    EXPECT_EQ(popup()->getPageNumber(), 2);
    // Lets the slide end, yet stays well below the three seconds after which the popup would turn
    // the page by itself.
    advance(0.6f);
    // The second notice's link is no web address: it is not opened.
    testsupport::tapAt(pageCentre());
    EXPECT_EQ(engine::Application::getLastOpenedURL(), "http://page/0");
}

// The pages' touch handler, set on a page in place of its click handler: the link opens when
// the finger lifts, and a drag that ends on the page opens nothing.
TEST_F(NoticesTest, TheTouchHandlerOpensTheLinkOnReleaseAndNotAfterADrag) {
    server_.setNotices({{testsupport::pngNamed("A"), "http://page/touched"}});
    net()->noticeLoginHttpPost();
    ASSERT_TRUE(waitFor([&] { return net()->getBIsNoticeDown(); }));
    net()->setBIsLoginNotice(false);
    show();
    ASSERT_TRUE(tap(menu_->getChildByName("btn_notice")));
    step(1);
    NoticeLayer* layer = popup();
    ASSERT_NE(layer, nullptr);
    advance(0.5f);
    auto* page = dynamic_cast<engine::ui::Button*>(layer->getStrip()->getChildByTag(0));
    ASSERT_NE(page, nullptr);
    // With the click handler gone, only the touch handler can open the link, so the checks below
    // speak for it alone.
    page->addClickEventListener(nullptr);
    page->addTouchEventListener([layer](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        layer->btnTouchNoticeUrl(sender, type);
    });
    const std::string before = engine::Application::getLastOpenedURL();
    // The last opened address is kept outside the fixture. If it already were this link, the final
    // check would pass without anything being opened.
    ASSERT_NE(before, "http://page/touched");

    const engine::Vec2 at = pageCentre();
    testsupport::touchBegan(at);
    testsupport::touchMoved(at + engine::Vec2(-6, 0));
    // The finger goes 6 units out and comes back to 3, so it lifts over the page it started on.
    // That release must still count as the end of a drag.
    testsupport::touchMoved(at + engine::Vec2(-3, 0));
    testsupport::touchEnded(at + engine::Vec2(-3, 0));
    EXPECT_EQ(layer->getPageNumber(), 1);
    EXPECT_EQ(engine::Application::getLastOpenedURL(), before) << "a drag opens nothing";

    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(page, &point));
    testsupport::touchBegan(point);
    EXPECT_EQ(engine::Application::getLastOpenedURL(), before) << "a press alone opens nothing";
    testsupport::touchEnded(point);
    EXPECT_EQ(engine::Application::getLastOpenedURL(), "http://page/touched");
}

TEST_F(NoticesTest, ATouchOutsideThePagesClosesThePopupAndItForgetsItself) {
    givePictures(1);
    show();
    ASSERT_NE(popup(), nullptr);
    // The service keeps a pointer to the open popup. It has to be cleared on closing, or it would
    // go on pointing at a layer that has left.
    EXPECT_EQ(net()->getCurNoticeLayer(), popup());
    advance(0.5f);
    // A point in the corner of the screen, outside the pages. The popup takes a moment to close,
    // so its absence is checked only after 0.4 seconds and one more frame.
    testsupport::tapAt(engine::Vec2(5, 5));
    advance(0.4f);
    step(1);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(net()->getCurNoticeLayer(), nullptr);
}

// The notices close only by a touch beside them: the back key leaves them open and does not
// reach the menu under them (no leave question).
TEST_F(NoticesTest, TheBackKeyNeitherClosesTheNoticesNorAsksToLeave) {
    givePictures(1);
    show();
    ASSERT_NE(popup(), nullptr);
    testsupport::sendBackKey();
    // Longer than the 0.15 seconds after which the other tests find the leave question, so its
    // absence is not just a matter of looking too early.
    advance(0.5f);
    EXPECT_NE(popup(), nullptr);
    EXPECT_EQ(testsupport::findNode(menu_->getParent(), MainScene::kLeaveName), nullptr);
}

TEST_F(NoticesTest, APopupWaitingForItsPicturesBuildsThePagesWhenTheLastArrives) {
    server_.setNotices({{testsupport::pngNamed("A"), ""}, {testsupport::pngNamed("B"), ""}});
    // The replies have to be held before the request goes out. Otherwise the pictures could arrive
    // before the menu opens, and the waiting state would never be seen.
    server_.hold();
    net()->noticeLoginHttpPost();
    net()->setBIsUpdateNotice(true);
    net()->setBIsLoginNotice(true);
    show();
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(popup()->getFrame()->getChildByName("loading"), nullptr);
    EXPECT_EQ(popup()->getStrip(), nullptr);
    server_.release();
    // The popup is looked up again on every frame and checked for null before its strip is read,
    // so one that closed early fails the wait instead of crashing the test.
    ASSERT_TRUE(waitFor([&] { return popup() && popup()->getStrip() != nullptr; }));
    EXPECT_EQ(popup()->getFrame()->getChildByName("loading"), nullptr);
    EXPECT_EQ(popup()->getStrip()->getChildrenCount(), 2u);
    // Once its pages are built the popup waits for nothing more, and the service no longer holds
    // it although it is still open.
    EXPECT_EQ(net()->getCurNoticeLayer(), nullptr);
}

}  // namespace
