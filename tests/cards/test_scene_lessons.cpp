// The lessons worked as a child works them: the level selection with its locks, a lesson
// solved by dragging cards out of the palette (which unlocks the next level and runs the
// program on the simulated controller) and a wrong program that unlocks nothing.
#include "../program/EditorTestKit.h"
#include "LessonAnswerKit.h"
#include "PaletteDragKit.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "link/titlebar/QVBaseLayer.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/BeginnerGuide.h"
#include "cards/editor/ProgrammingChooseScene.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemToggle.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/ProgramParser.h"

namespace {

// Plays the level selection and the lesson scene by simulated touches, then checks the stored
// "lockLevel", the nodes shown and the instructions the simulated controller kept. openLevel
// reaches a lesson by way of chooser, buildLevelOne stacks the cards of level 1, and a tap on the
// play toggle judges the program and shows a result panel, which results finds. UserDefault and
// ElementOperation are singletons that outlive a scene, so the fixture clears them between tests.
// A test that needs a higher level open writes "lockLevel" before it opens the level selection.
class Lessons : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Dropped after the base set-up, so the first getInstance() in a test builds new settings
        // and does not hand back an object left from earlier.
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override {
        // The cards go while the base fixture is still up; the settings object is dropped last,
        // after everything that might read it.
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
        engine::UserDefault::destroyInstance();
    }
    // The highest open level. The fallback 0 tells "nothing stored" from a stored 1, and 9 is the
    // value once the last of the eight levels is solved.
    static int lockLevel() { return engine::UserDefault::getInstance()->getIntegerForKey("lockLevel", 0); }
    ProgrammingChooseScene* chooser() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingChooseScene,
                                                                    GameSceneManager::kTransitionNone));
        // The scene change has to settle before the running scene is searched, or the loop below
        // would look through the scene that is being left.
        testsupport::settleScenes();
        step();
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            // The layer is a direct child of the scene and is recognised by its type. Without a
            // match the result is null, which callers check before use.
            if (auto* found = dynamic_cast<ProgrammingChooseScene*>(child)) return found;
        }
        return nullptr;
    }
    // Null when no scene runs or when the tagged child is missing or of another type, so it also
    // answers whether a lesson is open at all.
    static ProgrammingTeachingScene* lesson() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene != nullptr ? dynamic_cast<ProgrammingTeachingScene*>(
                                      scene->getChildByTag(ProgrammingTeachingScene::kLayerTag))
                                : nullptr;
    }
    // Picks a level on the level selection and closes its task tip.
    ProgrammingTeachingScene* openLevel(int level) {
        ProgrammingChooseScene* levels = chooser();
        if (levels == nullptr) return nullptr;
        engine::Node* item = testsupport::findNode(levels, "level" + std::to_string(level));
        // A tap that returns true does not prove that the level opened: a locked item gives true
        // as well, as the first test shows with level 2. The lookup by lesson() below decides.
        if (item == nullptr || !tap(item)) return nullptr;
        testsupport::settleScenes();
        step();
        ProgrammingTeachingScene* opened = lesson();
        if (opened == nullptr) return nullptr;
        // The task tip carries the same tag as the result panel. It is closed here so that
        // results() finds the panel of a run later and not the tip.
        engine::Node* tip = opened->getChildByTag(ProgrammingTeachingScene::kPanelTag);
        EXPECT_NE(tip, nullptr);
        if (tip != nullptr) {
            EXPECT_TRUE(tap(tip->getChildByName("Button_11")));
        }
        return opened;
    }
    static ElementMenu* paletteCard(ProgrammingTeachingScene* scene, int index) {
        return palettedrag::paletteCard(scene, index);
    }
    void dragBelow(ElementMenu* sample, ElementUnit* target) {
        palettedrag::dragBelow(sample, target);
        // The step after the drop lets the scene take in the new card before a caller asks the
        // target for getChildrenBottom().
        step();
    }
    // Level 1 built by touches: drive forward 2 s, wait `seconds`, play the third sound.
    void buildLevelOne(ProgrammingTeachingScene* scene, const char* seconds) {
        // ASSERT macros need a void function and leave only this helper when they fail; the
        // calling test carries on after it.
        ElementUnit* start = ElementOperation::getInstance()->getStartElement();
        ASSERT_NE(start, nullptr);
        // Each card is dropped on the one placed before it, so the chain grows downwards as start,
        // 2, 12, 21, and getChildrenBottom() of the former card gives the new one.
        dragBelow(paletteCard(scene, 2), start);
        ElementUnit* drive = start->getChildrenBottom();
        ASSERT_NE(drive, nullptr);
        ASSERT_EQ(drive->getIndex(), 2);
        // Full speed ahead on the dial, 2 s in the field.
        drive->getDial("FileNodeSpeed")->setValue(1.0f);
        drive->setFieldText("2");
        dragBelow(paletteCard(scene, 12), drive);
        ElementUnit* wait = drive->getChildrenBottom();
        ASSERT_NE(wait, nullptr);
        // The wait is passed as text, just as the field holds it, so a caller can be off by a
        // fraction with "2.1".
        wait->setFieldText(seconds);
        dragBelow(paletteCard(scene, 21), wait);
        ElementUnit* sound = wait->getChildrenBottom();
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(sound->getIndex(), 21);
        // The third sound from the card's chooser, whose entries are sounds 4, 12, 3 and 13.
        ASSERT_TRUE(tap(sound->getPickerButton("FileNode_1")));
        step();
        // Entries count from 0: sounds 4, 12, 3, 13 are Button_1_0 to Button_1_3, so Button_1_2 is
        // sound 3. The names also count from 0, which makes sound 3 musicNames.at(2).
        engine::Node* third = testsupport::findNode(sound, "Button_1_2");
        ASSERT_NE(third, nullptr);
        ASSERT_TRUE(tap(third));
        step();
        ASSERT_EQ(sound->getPickerTitle("FileNode_1"),
                  ProgrammingData::getInstance()->getCardTexts().musicNames.at(2));
    }
    // Valid after a run. The panel holds both outcomes, Node_1 for solved and Node_2 for failed,
    // and only their visibility tells which one applies.
    static engine::Node* results(ProgrammingTeachingScene* scene) {
        return scene->getChildByTag(ProgrammingTeachingScene::kPanelTag);
    }
};

TEST_F(Lessons, TheFirstRunOpensOnlyLevelOneAndLockedLevelsTakeNoTouch) {
    ProgrammingChooseScene* levels = chooser();
    ASSERT_NE(levels, nullptr);
    // The fallback of lockLevel() is 0, so a 1 here has really been stored.
    EXPECT_EQ(lockLevel(), 1);
    for (int level = 1; level <= 8; ++level) {
        auto* item =
            dynamic_cast<engine::MenuItem*>(testsupport::findNode(levels, "level" + std::to_string(level)));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), level == 1) << level;
        // Lock and number exclude each other: level 1 has "number1" and no "lock1", level 2 has
        // "lock2" and no "number2".
        EXPECT_EQ(testsupport::findNode(levels, "lock" + std::to_string(level)) != nullptr, level > 1)
            << level;
        EXPECT_EQ(testsupport::findNode(levels, "number" + std::to_string(level)) != nullptr, level == 1)
            << level;
    }
    // Levels 1-4 on one row, 5-8 on the row below, in four columns.
    engine::Node* one = testsupport::findNode(levels, "level1");
    engine::Node* four = testsupport::findNode(levels, "level4");
    engine::Node* five = testsupport::findNode(levels, "level5");
    EXPECT_EQ(one->getPositionY(), four->getPositionY());
    // The y axis points upwards, so the lower row has the smaller y.
    EXPECT_LT(five->getPositionY(), one->getPositionY());
    EXPECT_EQ(one->getPositionX(), five->getPositionX());
    // The touch itself succeeds on the locked item; what counts is that the game state afterwards
    // is still the level selection.
    ASSERT_TRUE(tap(testsupport::findNode(levels, "level2")));
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingChooseScene);
}

TEST_F(Lessons, AfterTheLastLevelEveryLevelIsOpen) {
    // Stored before the scene is built, because the locks are set up from this value. 9 is one
    // past the last level.
    engine::UserDefault::getInstance()->setIntegerForKey("lockLevel", 9);
    ProgrammingChooseScene* levels = chooser();
    ASSERT_NE(levels, nullptr);
    for (int level = 1; level <= 8; ++level) {
        EXPECT_NE(testsupport::findNode(levels, "number" + std::to_string(level)), nullptr) << level;
    }
    // Opening the selection must leave the 9 alone and not cut it down to the 8 levels that exist.
    EXPECT_EQ(lockLevel(), 9);
}

TEST_F(Lessons, UnlockingOnlyRaisesTheHighestOpenLevel) {
    struct Case {
        int stored, solved, after;
    } cases[] = {{2, 3, 4}, {5, 1, 5}, {1, 1, 2}, {8, 8, 9}, {0, 1, 2}};
    // The result is the larger of the stored level and solved + 1. Stored 2 with 3 solved gives 4,
    // while stored 5 with 1 solved stays 5, so replaying an early lesson takes nothing away.
    for (const Case& c : cases) {
        engine::UserDefault::getInstance()->setIntegerForKey("lockLevel", c.stored);
        ProgrammingTeachingScene::unlockNextLevel(c.solved);
        EXPECT_EQ(lockLevel(), c.after) << c.stored << " " << c.solved;
    }
}

TEST_F(Lessons, ALessonSolvedByTouchesUnlocksTheNextLevelAndRunsOnTheRobot) {
    // The controller is connected before the lesson opens; without it the run neither starts nor
    // asks about watching, as a later test shows.
    connect();
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLevel(), 1);
    auto* bar = dynamic_cast<QVBaseLayer*>(scene->getParent()->getChildByName("qvbaselayer"));
    ASSERT_NE(bar, nullptr);
    buildLevelOne(scene, "2");
    // Levels count from 1 and the answers from 0, so level 1 is compared with entry 0.
    EXPECT_EQ(ProgrammingData::getInstance()->logicReturnTeaching(), valueSentence[0]);
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    engine::Node* panel = results(scene);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getChildByName("Node_1")->isVisible());
    EXPECT_FALSE(panel->getChildByName("Node_2")->isVisible());
    EXPECT_EQ(lockLevel(), 2);
    // While the result is on show the program cannot be started again; the toggle comes back with
    // the next level.
    EXPECT_FALSE(scene->getPlayToggle()->isEnabled());
    // Within 5 s of the run the next level asks whether to keep watching.
    ASSERT_TRUE(scene->getIsRunWatch());
    // The watch is still on, so this button raises the prompt and does not move to level 2 yet.
    ASSERT_TRUE(tap(panel->getChildByName("Node_1")->getChildByName("Button_1")));
    auto* prompt = dynamic_cast<PopMenu*>(scene->getChildByName("popWatchTipLayer"));
    ASSERT_NE(prompt, nullptr);
    // Meanwhile the robot gets the program in run form.
    run(2.0);
    std::vector<std::string> sent;
    // Both lists keep the first 14 bytes of each instruction as hex text, which makes a mismatch
    // readable in the test output.
    for (const auto& payload : kept().instructions) sent.push_back(testhex::text(payload.data(), 14));
    std::vector<std::string> expected;
    {
        ProgramParser parser;
        // The expected instructions come from the cards themselves, so they are worked out while
        // level 1 is still open. The parser hands over arrays that the caller must delete[].
        for (unsigned char* bytes : parser.parseResults(ProgrammingData::getInstance()->logicReturn())) {
            expected.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
    }
    EXPECT_EQ(sent, expected);
    // The open prompt alone changes nothing; only its confirm button moves the lesson on.
    EXPECT_EQ(scene->getLevel(), 1);
    ASSERT_TRUE(
        tap(prompt->getChildByTag(PopMenu::kBackgroundTag)->getChildByTag(PopMenu::kConfirmButtonTag)));
    step();
    EXPECT_EQ(scene->getLevel(), 2);
    EXPECT_NE(scene->getChildByTag(ProgrammingTeachingScene::kPanelTag), nullptr);  // the task tip of level 2
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());

    // Back on the level selection, level 2 is open now.
    GameSceneManager::getInstance()->changeCurScene(StateProgrammingChooseScene,
                                                    GameSceneManager::kTransitionNone);
    testsupport::settleScenes();
    ProgrammingChooseScene* levels = nullptr;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (auto* found = dynamic_cast<ProgrammingChooseScene*>(child)) levels = found;
    }
    ASSERT_NE(levels, nullptr);
    // Solving level 1 opens exactly one more level: 2 shows its number, 3 keeps its lock.
    EXPECT_NE(testsupport::findNode(levels, "number2"), nullptr);
    EXPECT_NE(testsupport::findNode(levels, "lock3"), nullptr);
}

TEST_F(Lessons, AfterFiveSecondsOfWatchingTheNextLevelStopsTheRobotWithoutAsking) {
    connect();
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    buildLevelOne(scene, "2");
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    // Just past the watch time, so the flag has dropped by the time the next button is pressed.
    advance(ProgrammingTeachingScene::kWatchSeconds + 0.1f);
    EXPECT_FALSE(scene->getIsRunWatch());
    engine::Node* panel = results(scene);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getChildByName("Node_1")->getChildByName("Button_1")));
    step();
    // With the watch over there is no prompt, and the same button that asked in the test before
    // goes straight to level 2.
    EXPECT_EQ(scene->getChildByName("popWatchTipLayer"), nullptr);
    EXPECT_EQ(scene->getLevel(), 2);
}

TEST_F(Lessons, AWrongProgramFailsAndUnlocksNothing) {
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    // One value off: a wait of 2.1 s.
    buildLevelOne(scene, "2.1");
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    engine::Node* panel = results(scene);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getChildByName("Node_1")->isVisible());
    EXPECT_TRUE(panel->getChildByName("Node_2")->isVisible());
    EXPECT_EQ(lockLevel(), 1);
    // A failed program starts no watch, so there is nothing to ask about later.
    EXPECT_FALSE(scene->getIsRunWatch());
    // Both outcome nodes own a child named "Button_1", so the button is looked up through Node_2.
    auto* again =
        dynamic_cast<engine::ui::Button*>(panel->getChildByName("Node_2")->getChildByName("Button_1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTitleText(), text("Play again"));
    ASSERT_TRUE(tap(again));
    step();
    // The retry stays on the same level and frees the play toggle again.
    EXPECT_EQ(scene->getLevel(), 1);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    // The start card alone solves nothing either.
    EXPECT_FALSE(ProgrammingTeachingScene::solves(1, "begin(0)|0|1;end()|0|1;"));
}

TEST_F(Lessons, WithoutARobotASolvedLessonMovesOnAndRunsNothing) {
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    buildLevelOne(scene, "2");
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    // Unlocking depends on the cards alone; connect() was not called in this test.
    EXPECT_EQ(lockLevel(), 2);
    EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);
    engine::Node* panel = results(scene);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(tap(panel->getChildByName("Node_1")->getChildByName("Button_1")));
    step();
    EXPECT_EQ(scene->getLevel(), 2);
    // Nothing runs, so there is nothing to keep watching and the lesson moves on at once.
    EXPECT_EQ(scene->getChildByName("popWatchTipLayer"), nullptr);
}

TEST_F(Lessons, TheLessonPaletteFollowsTheModelAndLeavesOutTheEditorOnlyCards) {
    // The second argument picks the model. In tab 0 the two models share only cards 12 and 21.
    EXPECT_EQ(ProgrammingTeachingScene::paletteOf(0, false), (std::vector<int>{2, 30, 31, 12, 21}));
    EXPECT_EQ(ProgrammingTeachingScene::paletteOf(0, true), (std::vector<int>{12, 20, 27, 28, 21}));
    for (int tab = 0; tab < 6; ++tab) {
        for (bool second : {false, true}) {
            for (int index : ProgrammingTeachingScene::paletteOf(tab, second)) {
                for (int editorOnly : {37, 38, 48, 49, 52, 53, 54, 55}) EXPECT_NE(index, editorOnly);
            }
        }
    }
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getCurTab(), 0);
    EXPECT_NE(paletteCard(scene, 30), nullptr);
    // The open tab clicked again closes; another tab opens below its own panel.
    engine::ui::ListView* list = scene->getCategoryList();
    // The tag of a button is its tab number. Items without a "Button_1_1", such as the panel of an
    // open tab, are passed over; an unknown tag gives null.
    auto tabButton = [list](int tag) -> engine::ui::Button* {
        for (engine::ui::Widget* item : list->getItems()) {
            auto* button = dynamic_cast<engine::ui::Button*>(item->getChildByName("Button_1_1"));
            if (button != nullptr && button->getTag() == tag) return button;
        }
        return nullptr;
    };
    // Tab 0 is open from the start, so this click closes it and its "tempwidget" leaves the list.
    scene->onClickRadioButton(tabButton(0));
    for (engine::ui::Widget* item : list->getItems()) EXPECT_NE(item->getName(), "tempwidget");
    scene->onClickRadioButton(tabButton(3));
    // The buttons of tabs 0 to 3 take places 0 to 3, so the panel below tab 3 stands at place 4.
    EXPECT_EQ(list->getItems().at(4)->getName(), "tempwidget");
    EXPECT_NE(paletteCard(scene, 11), nullptr);
}

TEST_F(Lessons, TheLastLevelSolvedOffersItselfAgain) {
    // Level 8 must be open before openLevel can enter it.
    engine::UserDefault::getInstance()->setIntegerForKey("lockLevel", 8);
    ProgrammingTeachingScene* scene = openLevel(8);
    ASSERT_NE(scene, nullptr);
    std::vector<ElementUnit*> cards = lessonanswers::answer(8);
    // The answer holds only the cards below the start card, so that one is put in front before the
    // chain is linked.
    cards.insert(cards.begin(), ElementOperation::getInstance()->getStartElement());
    lessonanswers::chain(cards);
    ElementOperation::getInstance()->getStartElement()->orderChildren();
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    engine::Node* panel = results(scene);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->getChildByName("Node_1")->isVisible());
    EXPECT_EQ(lockLevel(), 9);
    auto* next =
        dynamic_cast<engine::ui::Button*>(panel->getChildByName("Node_1")->getChildByName("Button_1"));
    ASSERT_NE(next, nullptr);
    // There is no level 9 to go to, so the solved panel offers a replay where it would otherwise
    // lead on.
    EXPECT_EQ(next->getTitleText(), text("Play again"));
    ASSERT_TRUE(tap(next));
    step();
    EXPECT_EQ(scene->getLevel(), 8);
}

TEST_F(Lessons, TheStartCardsModelChoiceRebuildsThePaletteWithTheOtherFirstRow) {
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(paletteCard(scene, 2), nullptr);
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_TRUE(tap(start->getPickerButton("FileNode_1")));
    step();
    // Entries count from 0, so Button_1_1 is the second model.
    engine::Node* second = testsupport::findNode(start, "Button_1_1");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(tap(second));
    step();
    EXPECT_TRUE(ProgrammingData::getInstance()->getCruModel());
    EXPECT_EQ(scene->getCurTab(), 0);
    // Card 2 belongs only to the first model's tab 0, cards 20 and 27 only to the second's.
    // Together they show that the palette was rebuilt and not just added to.
    EXPECT_EQ(paletteCard(scene, 2), nullptr);
    EXPECT_NE(paletteCard(scene, 20), nullptr);
    EXPECT_NE(paletteCard(scene, 27), nullptr);
}

TEST_F(Lessons, BackLeavesForTheLevelSelection) {
    ProgrammingTeachingScene* scene = openLevel(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(tap(scene->getRootLayout()->getChildByName("Button_1")));  // back
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingChooseScene);
    // Leaving the lesson also gives up its cards, so no start card is left for the next scene to
    // trip over.
    EXPECT_EQ(ElementOperation::getInstance()->getStartElement(), nullptr);
}

}  // namespace
