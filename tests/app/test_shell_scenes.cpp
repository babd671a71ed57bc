// The scene manager: its screen table, the state rules of every change, the three
// transitions, the panels laid over the running screen, and the launch data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestKit.h"
#include "app/LayerMask.h"
#include "cards/ElementOperation.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/TransitionMoveInB.h"
#include "engine/TransitionSlideInT.h"
#include "net/NetRequest.h"
#include "screens/root/ScreenTable.h"
#include "update/SynchronizationScene.h"

namespace {

using shelltest::runningName;
using shelltest::screen;

class SceneManagerTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The return value is ignored on purpose: the loop also passes the two panel states and
        // StateNothing, for which registerScreen() answers false and adds no row. A test that
        // needs a panel registers it itself.
        for (int state = StateFirst; state <= StateLast; ++state) {
            manager()->registerScreen(static_cast<eGameState>(state),
                                      screen("screen" + std::to_string(state)));
        }
    }

    // Opens a state without animation and lets it become the running scene.
    void openAt(eGameState state) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test runs
        // on and may report follow-up failures. On a fresh manager the first call leaves
        // getPreScene() at StateNone, because that was the state before it.
        ASSERT_TRUE(manager()->changeCurScene(state, GameSceneManager::kTransitionNone));
        ASSERT_TRUE(testsupport::settleScenes());
    }
};

// A panel for states 8 and 49: a layer that counts how many were built.
int g_panelsBuilt = 0;
// The name is what the tests look the panel up by on the host scene. The counter outlives a single
// test, so a test that reads it has to set it to 0 first.
engine::Node* makePanel() {
    ++g_panelsBuilt;
    engine::Layer* panel = engine::Layer::create();
    panel->setName("panel");
    return panel;
}

TEST(SceneTableTest, RowsAreRefusedForPanelStatesNothingAndOutOfRange) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    const auto factory = screen("x");
    // 8 and 49 are refused because they take panels, 47 because it is StateNothing, and 0, 52 and
    // -3 because they lie outside 1 to 51.
    for (int state : {0, 8, 47, 49, 52, -3}) {
        EXPECT_FALSE(manager->registerScreen(static_cast<eGameState>(state), factory)) << state;
        EXPECT_FALSE(manager->hasScreen(static_cast<eGameState>(state))) << state;
    }
    // The two kinds of row don't mix: a screen state takes no panel, just as a panel state takes
    // no screen.
    EXPECT_FALSE(manager->registerPanel(StateMainScene, makePanel));
    EXPECT_TRUE(manager->registerPanel(StateBluetoothlistScene, makePanel));
    EXPECT_TRUE(manager->registerScreen(StateConfigScene, factory));
    EXPECT_TRUE(manager->hasScreen(StateConfigScene));
    // Registering a null factory counts as a success and empties the row. Later tests use this to
    // make a screen that cannot be built.
    EXPECT_TRUE(manager->registerScreen(StateConfigScene, nullptr));
    EXPECT_FALSE(manager->hasScreen(StateConfigScene));
}

// The app's own table: the screens that exist have their rows, the two connection
// panels lie over the running screen, and every other state builds nothing.
class ScreenTableTest : public shelltest::ShellTest {};

TEST_F(ScreenTableTest, TheInstalledTableOpensTheScreensThatExist) {
    ScreenTable::install();
    GameSceneManager* manager = GameSceneManager::getInstance();
    // hasScreen() answers for panel rows too: these first two states are the connection panels.
    EXPECT_TRUE(manager->hasScreen(StateBluetoothlistScene));
    EXPECT_TRUE(manager->hasScreen(StateBlueAutoConnectLayer));
    EXPECT_TRUE(manager->hasScreen(StateSynchronizationScene));
    EXPECT_FALSE(manager->hasScreen(StateNothing));

    ASSERT_TRUE(manager->changeCurScene(StateSynchronizationScene, GameSceneManager::kTransitionNone));
    ASSERT_NE(manager->curScene, nullptr);
    EXPECT_EQ(manager->getGameState(), StateSynchronizationScene);
    bool holdsTheScreen = false;
    // The factory wraps the screen in a scene, so the screen is searched for among the children of
    // curScene. No frame has run yet: curScene is set by the change itself, before the director
    // shows the scene.
    for (engine::Node* child : manager->curScene->getChildren()) {
        if (dynamic_cast<SynchronizationScene*>(child)) holdsTheScreen = true;
    }
    EXPECT_TRUE(holdsTheScreen);
}

TEST_F(SceneManagerTest, FreshManagerHoldsTheStartValues) {
    EXPECT_EQ(manager()->getPreScene(), StateNone);
    EXPECT_EQ(manager()->getGameState(), StateNone);
    EXPECT_EQ(manager()->getCurBaseLayer(), nullptr);
    EXPECT_EQ(manager()->getCurProgrammingScene(), nullptr);
    EXPECT_EQ(manager()->getTmpcurScene(), 1);
    EXPECT_EQ(manager()->getCurChildModeName(), "");
    EXPECT_EQ(manager()->curScene, nullptr);
}

// Follows a round trip from 1 to 10 and back: the first change gives previous 1 and current 10,
// the second previous 10 and current 1. Both values are checked before any frame runs, so they
// must change with the call and not when the transition ends.
TEST_F(SceneManagerTest, EachChangeRemembersTheStateItCameFrom) {
    openAt(StateMainScene);
    ASSERT_TRUE(manager()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionMoveIn));
    EXPECT_EQ(manager()->getPreScene(), StateMainScene);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    ASSERT_TRUE(testsupport::settleScenes());
    ASSERT_TRUE(manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionSlideIn));
    EXPECT_EQ(manager()->getPreScene(), StateConfigScene);
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "screen1");
    EXPECT_EQ(manager()->curScene, director()->getRunningScene());
}

// Tells two failures apart. A number that can never have a screen leaves curScene alone, while a
// valid state whose screen could not be built clears it. The current and previous states stay as
// they were in both.
TEST_F(SceneManagerTest, StatesWithoutAScreenChangeNothing) {
    openAt(StateMainScene);
    engine::Scene* shown = manager()->curScene;
    // 47 and numbers outside 1 to 51 build nothing and keep curScene.
    for (int state : {int(StateNothing), 0, 52, 200, -1}) {
        EXPECT_FALSE(
            manager()->changeCurScene(static_cast<eGameState>(state), GameSceneManager::kTransitionMoveIn))
            << state;
        EXPECT_EQ(manager()->getGameState(), StateMainScene) << state;
        EXPECT_EQ(manager()->getPreScene(), StateNone) << state;
        EXPECT_EQ(manager()->curScene, shown) << state;
    }
    // A state without a row is a screen that failed to build: curScene is left empty.
    manager()->registerScreen(StateConfigScene, nullptr);
    // This row exists but its factory yields nothing, which has to end the same way as having no
    // row at all.
    manager()->registerScreen(StateAboutUsScene, []() -> engine::Scene* { return nullptr; });
    for (int state : {int(StateConfigScene), int(StateAboutUsScene)}) {
        // The round before has cleared curScene, so it is put back; otherwise the null check below
        // would pass without the manager doing anything.
        manager()->curScene = shown;
        EXPECT_FALSE(
            manager()->changeCurScene(static_cast<eGameState>(state), GameSceneManager::kTransitionMoveIn))
            << state;
        EXPECT_EQ(manager()->getGameState(), StateMainScene) << state;
        EXPECT_EQ(manager()->getPreScene(), StateNone) << state;
        EXPECT_EQ(manager()->curScene, nullptr) << state;
    }
    // A transition is over by the 10th frame, so 20 frames would bring to light a scene change
    // started by mistake. The old screen keeps running even though curScene is null, since the
    // director holds its running scene separately.
    step(20);
    EXPECT_EQ(runningName(), "screen1");
}

struct TransitionCase {
    int code;
    const char* kind;  // description of the transition scene, empty for none
};

// GoogleTest finds this function through the namespace of its argument and would otherwise print
// the raw bytes of the struct.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << "code " << c.code; }

class SceneTransitionTest : public SceneManagerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(SceneTransitionTest, TheNewScreenRunsAfterItsTransition) {
    const TransitionCase c = GetParam();
    openAt(StateMainScene);
    ASSERT_TRUE(manager()->changeCurScene(StateConfigScene, c.code));
    // curScene is the new screen itself, not the transition that wraps it; the wrapper shows up
    // only as the director's running scene.
    engine::Scene* built = manager()->curScene;
    step(1);
    if (std::string(c.kind).empty()) {
        EXPECT_EQ(director()->getRunningScene(), built);
        return;
    }
    auto* transition = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDescription(), c.kind);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.15f);
    EXPECT_EQ(transition->getInScene(), built);
    // 0.15 s at 60 frames a second: the new screen is the running one on the 10th frame.
    step(8);
    // Nine frames have run by now, 1 + 8, and 9 / 60 is exactly 0.15 s, yet the transition still
    // hands over one frame later.
    EXPECT_NE(director()->getRunningScene(), built);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), built);
}

// Codes 0 and 1 animate and 2 doesn't. 7 stands for an unknown code, which must swap the scene
// directly instead of failing.
INSTANTIATE_TEST_SUITE_P(Codes, SceneTransitionTest,
                         ::testing::Values(TransitionCase{0, "TransitionMoveInB"},
                                           TransitionCase{1, "TransitionSlideInT"}, TransitionCase{2, ""},
                                           TransitionCase{7, ""}),
                         [](const ::testing::TestParamInfo<TransitionCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in this
                             // suffix and wants it unique, hence "code7" and the like.
                             return "code" + std::to_string(info.param.code);
                         });

TEST_F(SceneManagerTest, DeviceListSlidesUpOverTheScreenBehindAMaskThatGoesWhenItArrives) {
    g_panelsBuilt = 0;
    ASSERT_TRUE(manager()->registerPanel(StateBluetoothlistScene, makePanel));
    openAt(StateConfigScene);
    engine::Scene* shown = director()->getRunningScene();
    engine::Scene* built = manager()->curScene;

    // False here means that the current screen didn't change, not that the panel failed: the panel
    // is built and attached while both states and curScene stay put.
    EXPECT_FALSE(manager()->changeCurScene(StateBluetoothlistScene, GameSceneManager::kTransitionMoveIn));
    EXPECT_EQ(g_panelsBuilt, 1);
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    EXPECT_EQ(manager()->getPreScene(), StateNone);
    EXPECT_EQ(manager()->curScene, built);

    engine::Node* panel = shown->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10000);
    const float visibleHeight = director()->getVisibleSize().height;
    // The slide starts one full visible height below its resting place at 0, so the panel is out
    // of view at first.
    EXPECT_FLOAT_EQ(panel->getPositionY(), -visibleHeight);
    LayerMask* mask = nullptr;
    // The mask is found by its type. At 9999 it lies above the screen's content and just below the
    // panel at 10000, and with opacity 0 its background can't be seen.
    for (engine::Node* child : shown->getChildren()) {
        if (auto* found = dynamic_cast<LayerMask*>(child)) mask = found;
    }
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 9999);
    ASSERT_NE(mask->getBackground(), nullptr);
    EXPECT_EQ(mask->getBackground()->getOpacity(), 0);

    // 5 frames are about 0.083 s, which catches the panel on its way with the mask still in place.
    step(5);
    EXPECT_GT(panel->getPositionY(), -visibleHeight);
    EXPECT_LT(panel->getPositionY(), 0.0f);
    EXPECT_EQ(mask->getParent(), shown);
    advance(0.2f);
    EXPECT_FLOAT_EQ(panel->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(panel->getPositionY(), 0.0f);
    // The children are scanned again instead of asking the old mask pointer, which may dangle once
    // the mask has been removed.
    for (engine::Node* child : shown->getChildren()) EXPECT_EQ(dynamic_cast<LayerMask*>(child), nullptr);
    EXPECT_EQ(director()->getRunningScene(), shown);
}

// No panel was registered for this state, and the fixture's loop could not add one. An equal child
// count shows that the mask isn't laid down ahead of a panel that never comes, which would leave
// it there for good.
TEST_F(SceneManagerTest, DeviceListWithoutAPanelLeavesNoMaskBehind) {
    openAt(StateConfigScene);
    engine::Scene* shown = director()->getRunningScene();
    const std::size_t children = shown->getChildrenCount();
    EXPECT_FALSE(manager()->changeCurScene(StateBluetoothlistScene, GameSceneManager::kTransitionMoveIn));
    EXPECT_EQ(shown->getChildrenCount(), children);
}

TEST_F(SceneManagerTest, AutoConnectPanelGoesOnTopAtOnceWithoutAMask) {
    ASSERT_TRUE(manager()->registerPanel(StateBlueAutoConnectLayer, makePanel));
    openAt(StateConfigScene);
    engine::Scene* shown = director()->getRunningScene();
    const std::size_t children = shown->getChildrenCount();
    EXPECT_FALSE(manager()->changeCurScene(StateBlueAutoConnectLayer, GameSceneManager::kTransitionMoveIn));
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    // Exactly one more child means the panel came without a mask.
    ASSERT_EQ(shown->getChildrenCount(), children + 1);
    engine::Node* panel = shown->getChildByName("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 10000);
    // No frame has run since the call, so position zero and no running actions prove that the
    // panel was placed directly, with no slide.
    EXPECT_EQ(panel->getPosition(), engine::Vec2::ZERO);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

TEST_F(SceneManagerTest, PanelsOpenedDuringATransitionLandOnTheIncomingScreen) {
    ASSERT_TRUE(manager()->registerPanel(StateBlueAutoConnectLayer, makePanel));
    openAt(StateMainScene);
    ASSERT_TRUE(manager()->changeCurScene(StateConfigScene, GameSceneManager::kTransitionMoveIn));
    engine::Scene* incoming = manager()->curScene;
    // Two frames in, the director is running the transition and not the new screen. A panel
    // attached to the running scene would vanish with the transition, so it has to go to the
    // incoming screen.
    step(2);
    manager()->changeCurScene(StateBlueAutoConnectLayer, GameSceneManager::kTransitionMoveIn);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_NE(incoming->getChildByName("panel"), nullptr);
}

TEST_F(SceneManagerTest, HomeDoesNothingOnTheMainMenuAndOtherwiseSlidesBackToIt) {
    openAt(StateMainScene);
    // The first menu is told apart by a mark the user would see go, not by its address, which a
    // later scene may be given once it is freed.
    constexpr int kFirstMenu = 4711;
    director()->getRunningScene()->setTag(kFirstMenu);
    manager()->home();
    // 12 frames are more than a whole transition takes, so a rebuilt menu would be running by now
    // and would lack the tag.
    step(12);
    EXPECT_EQ(director()->getRunningScene()->getTag(), kFirstMenu);
    // The menu was opened from a fresh manager, hence StateNone; a repeated change to the menu
    // would have left StateMainScene here.
    EXPECT_EQ(manager()->getPreScene(), StateNone);

    openAt(StateConfigScene);
    manager()->home();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    EXPECT_EQ(manager()->getPreScene(), StateConfigScene);
    step(1);
    auto* transition = dynamic_cast<engine::TransitionScene*>(director()->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDescription(), "TransitionSlideInT");
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_EQ(runningName(), "screen1");
    EXPECT_NE(director()->getRunningScene()->getTag(), kFirstMenu) << "a new menu was built";
}

// Unlike home(), this builds a new menu even when the main menu is already showing.
TEST_F(SceneManagerTest, BlueHomeRebuildsTheMainMenuAndNotesTheRobotSearchScreen) {
    openAt(StateMainScene);
    constexpr int kFirstMenu = 4711;
    director()->getRunningScene()->setTag(kFirstMenu);
    manager()->BlueHome();
    EXPECT_EQ(manager()->getGameState(), StateMainScene);
    // The change itself would have noted StateMainScene as the previous state; BlueHome() puts the
    // connect screen there instead.
    EXPECT_EQ(manager()->getPreScene(), StateBlueConnectScene);
    ASSERT_TRUE(testsupport::settleScenes());
    EXPECT_NE(director()->getRunningScene()->getTag(), kFirstMenu) << "a new menu was built";
    EXPECT_EQ(runningName(), "screen1");
    EXPECT_EQ(manager()->curScene, director()->getRunningScene());
}

// Covers the order inside BlueHome(): its own previous state may be noted only once the menu was
// built. Otherwise the last check on getPreScene() would find StateBlueConnectScene in place of
// StateNone.
TEST_F(SceneManagerTest, AMainMenuThatCannotBeBuiltLeavesTheStatesAsTheyWere) {
    openAt(StateConfigScene);
    manager()->registerScreen(StateMainScene, nullptr);
    manager()->home();
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    manager()->BlueHome();
    EXPECT_EQ(manager()->getGameState(), StateConfigScene);
    EXPECT_EQ(manager()->getPreScene(), StateNone);
    step(12);
    EXPECT_EQ(runningName(), "screen10");
}

TEST_F(SceneManagerTest, RunWithoutASavedSignInOpensTheLoginScreenAtOnce) {
    openAt(StateMainScene);
    // Set to true beforehand so that the check after run() proves the flag was cleared and wasn't
    // just false from the start.
    NetRequest::getInstance()->setBIsLoggedIn(true);
    // The main menu is asked for, but without a saved sign-in the login screen is opened in its
    // place.
    manager()->run(StateMainScene);
    EXPECT_FALSE(NetRequest::getInstance()->getBIsLoggedIn());
    EXPECT_EQ(manager()->getGameState(), StateLoginHomeScene);
    EXPECT_EQ(manager()->getPreScene(), StateMainScene);
    // A single frame is enough because no transition is used; with one, the running scene would
    // still be the wrapper.
    step(1);
    EXPECT_EQ(runningName(), "screen23");
}

TEST_F(SceneManagerTest, LaunchDataComesFromTheWritableFolderAndTheSkinsLanguageFile) {
    engine::UserDefault::getInstance()->setBoolForKey(ConfigDataManager::kPhoneLanguageKey, true);
    // Has to be written before initData(), which takes the language from it: type 0 is Chinese, so
    // "OK" reads "确定" below.
    tempDir_.write("config.json", "{\"languageType\":0}");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::size_t before = files->getSearchPaths().size();
    manager()->initData();
    const std::vector<std::string> paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), before + 1);
    // The image folder is appended, so the paths that were there before keep their places ahead of
    // it.
    EXPECT_EQ(paths.back(), tempDir_.path() + "image/");
    EXPECT_EQ(ConfigDataManager::getInstance()->getLanguageType(), LanguageChinese);
    EXPECT_EQ(text("OK"), "确定");
    EXPECT_EQ(ElementOperation::getInstance()->getMoveType(), MoveTypeBelow);
    EXPECT_EQ(ElementOperation::getInstance()->getSelectElementUnit(), nullptr);
    EXPECT_EQ(ElementOperation::getInstance()->getCruProgrammingGameScene(), nullptr);
}

TEST_F(SceneManagerTest, EnglishOfTheFirstSkinIsReadFromItsEnFolder) {
    engine::UserDefault::getInstance()->setBoolForKey(ConfigDataManager::kPhoneLanguageKey, true);
    tempDir_.write("config.json", "{\"languageType\":1,\"skinIndex\":1}");
    // The Chinese texts are loaded first, so that the English "OK" at the end shows initData()
    // replaced them.
    CultrureService::getInstance()->init("skin001/ch/data.xml");
    manager()->initData();
    // The inner call adds the language folder and the outer one the skin: type 1 gives "en" and
    // skin index 1 gives "skin001".
    EXPECT_EQ(ConfigDataManager::getInstance()->fullPathForSkin(
                  ConfigDataManager::getInstance()->fullPathForLanguage("data.xml")),
              "skin001/en/data.xml");
    EXPECT_EQ(text("OK"), "OK");
}

}  // namespace
