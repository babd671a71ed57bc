// The two guides of the cards: the sensor guide that the sensor setup opens in the card
// editor, and the lessons' beginner guide that walks a child through three cards.
#include "../program/EditorTestKit.h"
#include "PaletteDragKit.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/BeginnerGuide.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "cards/editor/ProgrammingTeachingScene.h"
#include "engine/ClippingNode.h"
#include "engine/MenuItemToggle.h"
#include "engine/Sprite.h"
#include "engine/TouchTarget.h"
#include "engine/ui/ScrollView.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "program/editor/DownloadCodeLayer.h"
#include "sensors/NewSensorConfigScene.h"

namespace {

// Walks from root one child name at a time: "Node_5/Button_1" first finds Node_5 among the root's
// children, then Button_1 among the children of Node_5. A name that is not found, or a null root,
// gives null, and an empty path gives root itself.
engine::Node* at(engine::Node* root, const std::string& path) {
    engine::Node* node = root;
    std::string rest = path;
    while (node != nullptr && !rest.empty()) {
        const std::string::size_type slash = rest.find('/');
        node = node->getChildByName(rest.substr(0, slash));
        // The last name has no slash after it, so the rest must be set empty by hand. npos + 1
        // wraps round to 0, and substr(0) would hand back the same name again.
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    return node;
}

class SensorGuide : public editortest::EditorTest {
protected:
    // The cards live in a singleton and would outlast the test, so they are removed and its data
    // reset before the base class takes the rest down.
    void TearDown() override {
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
    }
    // The sensor setup's guide ends as it does: the card editor opens and plays guide n.
    ProgrammingGameScene* openGuide(int n) {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingGameScene,
                                                                    GameSceneManager::kTransitionNone));
        EXPECT_TRUE(static_cast<bool>(NewSensorConfigScene::guideAnimationHook()));
        NewSensorConfigScene::guideAnimationHook()(n);
        testsupport::settleScenes();
        step();
        // The running scene is only the holder: the card editor is looked for by type among its
        // direct children, after the scene change has settled. Null means the editor did not come
        // up, which the callers assert on.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* scene = dynamic_cast<ProgrammingGameScene*>(child)) return scene;
        }
        return nullptr;
    }
    // Gives null once the guide has gone, which is how the tests see that it ended. They look it
    // up afresh instead of keeping the pointer, because skip and OK take the overlay out of the
    // scene.
    static engine::Node* overlay(ProgrammingGameScene* scene) {
        return scene->getChildByName("sensorEditHelpLayer");
    }
    // Only direct children are searched and the first sprite wins. A holder without a sprite gives
    // an empty name, so a search for a file name in it fails the test instead of crashing it.
    static std::string pictureIn(engine::Node* holder) {
        for (engine::Node* child : holder->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) return sprite->getTextureName();
        }
        return std::string();
    }
    // The open dialog's button with the tag, looked up by type: the message's scroll view
    // carries the one button's tag too.
    static engine::Node* dialogButton(int tag) {
        // The dialog may hang at any depth, so the whole running scene is searched with a stack of
        // nodes still to visit. If more than one dialog is open, the one visited last is taken.
        PopMenu* dialog = nullptr;
        std::vector<engine::Node*> pending{engine::Director::getInstance()->getRunningScene()};
        while (!pending.empty()) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (auto* found = dynamic_cast<PopMenu*>(node)) dialog = found;
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        engine::Node* background = dialog ? dialog->getChildByTag(PopMenu::kBackgroundTag) : nullptr;
        if (background == nullptr) return nullptr;
        for (engine::Node* child : background->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<engine::ui::Button*>(child) != nullptr) return child;
        }
        return nullptr;
    }
    // Follows only the bottom link from the start card, so it counts the main column, start card
    // included. A canvas with nothing but the start card gives 1, and one without a start card
    // gives 0. A result above 1 therefore tells that a guide program has been loaded.
    static int programCards() {
        int count = 0;
        for (ElementUnit* card = ElementOperation::getInstance()->getStartElement(); card != nullptr;
             card = card->getChildrenBottom()) {
            ++count;
        }
        return count;
    }
};

TEST_F(SensorGuide, SkipLoadsTheGuideProgramAndEndsTheGuideAtOnce) {
    ProgrammingGameScene* scene = openGuide(0);
    ASSERT_NE(scene, nullptr);
    engine::Node* help = overlay(scene);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(scene->getIsGuide());
    EXPECT_EQ(scene->getGuideType(), 0);
    // Opening the guide does not load its program: just the start card stands on the canvas until
    // skip or run is pressed.
    EXPECT_EQ(programCards(), 1);
    advance(2.0f);
    auto* skip = dynamic_cast<engine::ui::Button*>(help->getChildByName("Button_1"));
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getTitleText(), text("skip"));
    ASSERT_TRUE(tap(skip));
    // One press does three things that are checked apart: the overlay goes, the guide flag is
    // cleared and the guide's program is put on the canvas.
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_FALSE(scene->getIsGuide());
    EXPECT_EQ(scene->getBackSceneType(), 1);
    // guide0: the start card, a forever loop holding the brightness reading and a drive.
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getIndex(), 1);
    ASSERT_NE(start->getChildrenBottom(), nullptr);
    EXPECT_EQ(start->getChildrenBottom()->getIndex(), 6);
    // The cards are also turned into program text, which shows that the loop card is linked well
    // enough to produce code and is not merely drawn.
    EXPECT_NE(ProgrammingData::getInstance()->logicReturn().find("loop_forever_begin()"), std::string::npos);
}

// Each guide program, loaded by Skip, opens with its start card on the screen inside the
// canvas window, below the title bar and its buttons, and every card of it within the
// canvas a finger can pan to.
TEST_F(SensorGuide, AGuideProgramOpensInViewAndEveryCardCanBeReached) {
    // Both guides run in one test, so the trace adds the guide number to a failure message, and
    // the cards are removed at the end of each round to let the next guide start without them.
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        ProgrammingGameScene* scene = openGuide(n);
        ASSERT_NE(scene, nullptr);
        advance(2.0f);
        auto* skip = dynamic_cast<engine::ui::Button*>(overlay(scene)->getChildByName("Button_1"));
        ASSERT_NE(skip, nullptr);
        ASSERT_TRUE(tap(skip));
        step();
        auto* scroll =
            dynamic_cast<engine::ui::ScrollView*>(scene->getRootLayout()->getChildByName("ScrollView_1"));
        ASSERT_NE(scroll, nullptr);
        // Two rectangles in world coordinates are compared: the window is the part of the canvas
        // on the screen, while the canvas is the scroll view's whole inner container. The start
        // card must lie in the first, the other cards need only lie in the second.
        const engine::Rect window = engine::TouchTarget::worldRect(scroll);
        engine::Node* inner = scroll->getInnerContainer();
        // The inner container's own zero point, turned into world coordinates, is its lower left
        // corner. It moves as the canvas is scrolled, so it is read after the program has been
        // loaded.
        const engine::Vec2 innerLow = inner->convertToWorldSpace(engine::Vec2());
        const engine::Size innerSize = scroll->getInnerContainerSize();
        const engine::Rect canvas(innerLow.x, innerLow.y, innerSize.width, innerSize.height);
        const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // The title bar's line lies 110 below the top; its buttons above it.
        const float belowBar = origin.y + visible.height - 110.0f;
        ElementUnit* start = ElementOperation::getInstance()->getStartElement();
        ASSERT_NE(start, nullptr);
        const engine::Rect first =
            engine::TouchTarget::worldRect(start->getElementNode()->getChildByName("Image_1"));
        // Both rectangles have sides along the axes, so testing the lower left and the upper right
        // corner is enough to show that the whole card lies inside.
        EXPECT_TRUE(window.containsPoint(first.origin) &&
                    window.containsPoint(engine::Vec2(first.getMaxX(), first.getMaxY())))
            << "start card at " << first.origin.x << "," << first.origin.y << " " << first.size.width << "x"
            << first.size.height;
        // Checked apart from the window, since lying inside the scroll view does not by itself
        // prove that a card is clear of the title bar or of the screen's right edge.
        EXPECT_LE(first.getMaxY(), belowBar);
        EXPECT_LE(first.getMaxX(), origin.x + visible.width);
        for (ElementUnit* card : ElementOperation::getInstance()->getElementUnits()) {
            engine::Node* face =
                card->getElementNode() ? card->getElementNode()->getChildByName("Image_1") : nullptr;
            // Units without a node, without a face picture or not shown have nothing a finger
            // could reach, so they are left out of the check.
            if (face == nullptr || !card->isVisible()) continue;
            const engine::Rect drawn = engine::TouchTarget::worldRect(face);
            EXPECT_TRUE(canvas.containsPoint(drawn.origin) &&
                        canvas.containsPoint(engine::Vec2(drawn.getMaxX(), drawn.getMaxY())))
                << "card " << card->getIndex() << " at " << drawn.origin.x << "," << drawn.origin.y << " "
                << drawn.size.width << "x" << drawn.size.height << ", canvas " << canvas.origin.x << ".."
                << canvas.getMaxX();
        }
        ElementOperation::getInstance()->removeAllElementUnits();
    }
}

TEST_F(SensorGuide, ThePicturesFollowTheGuideNumber) {
    struct Case {
        int n;
        const char* second;
        const char* third;
    } cases[] = {{0, "sensor_edit_help_007_03.png", "sensor_edit_help_007_04.png"},
                 {1, "sensor_edit_help_007_06.png", "sensor_edit_help_007_07.png"}};
    for (const Case& c : cases) {
        ProgrammingGameScene* scene = openGuide(c.n);
        ASSERT_NE(scene, nullptr);
        engine::Node* page = at(overlay(scene), "Node_5");
        ASSERT_NE(page, nullptr);
        // The texture name is searched for the file name instead of being compared whole, because
        // it also holds the folder the picture came from. A holder without a picture fails here
        // too.
        EXPECT_NE(pictureIn(page->getChildByName("Node_2_2")).find(c.second), std::string::npos) << c.n;
        EXPECT_NE(pictureIn(page->getChildByName("Node_2_3")).find(c.third), std::string::npos) << c.n;
        // The pictures carry words: they come from the language folder.
        EXPECT_NE(pictureIn(page->getChildByName("Node_2_0")).find("/en/"), std::string::npos);
        ElementOperation::getInstance()->removeAllElementUnits();
    }
}

TEST_F(SensorGuide, RunComesAfterSevenSecondsAndThePageAfterTheDownloadExplainsTheSensor) {
    // The robot is connected before the guide opens, so that Run leads to a download and not to
    // the question about the missing connection.
    connect();
    ProgrammingGameScene* scene = openGuide(0);
    ASSERT_NE(scene, nullptr);
    engine::Node* page = at(overlay(scene), "Node_5");
    auto* runButton = dynamic_cast<engine::ui::Button*>(page->getChildByName("Button_1"));
    ASSERT_NE(runButton, nullptr);
    // 6.8 seconds fall just short of the seven and the further 0.4 make 7.2, just past them. The
    // two checks thus catch a button that appears too early as well as one that appears too late.
    advance(6.8f);
    EXPECT_FALSE(runButton->isVisible());
    advance(0.4f);
    ASSERT_TRUE(tap(runButton));
    // Run hides the first page but leaves the overlay and the guide flag in place, since the
    // second page is still to come in the same overlay. The program is loaded at this point, and
    // the download layer shows that it is being sent.
    EXPECT_FALSE(page->isVisible());
    ASSERT_NE(overlay(scene), nullptr);
    EXPECT_TRUE(scene->getIsGuide());
    EXPECT_GT(programCards(), 1);
    EXPECT_NE(scene->getDownloadCodeLayer(), nullptr);
    // The download ends: the controller takes the program and reports the run.
    run(4.0);
    // The run lock is played through before the checks: only then are the download layer expected
    // to be gone and the second page to be shown.
    advance(ProgrammingGameScene::kRunLockSeconds);
    run(0.5);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    engine::Node* second = at(overlay(scene), "Node_6");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(second->getChildByName("Text_1_0"))->getString(),
              text("Sensor used tip2"));
    // Node_1 and Node_2 are alternatives on the second page. Guide 0 shows Node_2, while guide 1
    // hides it and uses another sentence.
    EXPECT_TRUE(at(second, "Node_2")->isVisible());
    EXPECT_FALSE(at(second, "Node_1")->isVisible());
    EXPECT_GT(at(second, "Image_3")->getNumberOfRunningActions(), 0u);
    auto* ok = dynamic_cast<engine::ui::Button*>(second->getChildByName("Button_3"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), text("OK"));
    ASSERT_TRUE(tap(ok));
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_FALSE(scene->getIsGuide());
}

// The controller refuses the guide's download: the message stands over the guide; answered by
// its OK or by the back key it goes, and the guide then waits for its skip, pressed by finger or
// by the next back key, without a second page.
class SensorGuideAnswer : public SensorGuide, public ::testing::WithParamInterface<bool> {
protected:
    // A press of the button by finger, or the back key.
    void answer(engine::Node* button) {
        // The parameter chooses the way of answering. With the back key the button is not used at
        // all, so the key must find by itself what it has to close. A failed tap leaves only this
        // helper, and the test goes on after it.
        if (GetParam()) {
            ASSERT_TRUE(tap(button));
        } else {
            testsupport::sendBackKey();
        }
        step();
    }
};

TEST_P(SensorGuideAnswer, ARefusedDownloadIsToldOverTheGuideWhichThenWaitsForSkip) {
    connect();
    ProgrammingGameScene* scene = openGuide(0);
    ASSERT_NE(scene, nullptr);
    advance(7.2f);
    ASSERT_TRUE(tap(at(overlay(scene), "Node_5/Button_1")));
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    // The controller refuses once the program is on its way (it first confirms the download mode).
    for (int i = 0; i < 100 && link_->getProgramQueueFrames().empty(); ++i) run(0.01);
    // The loop before this gives the program at most 100 steps of 0.01, one second, to start and
    // stops at its first frame. If nothing was sent, the refusal below would not meet a running
    // download, so the test ends here.
    ASSERT_FALSE(link_->getProgramQueueFrames().empty());
    transport_->sim().withController([](sim::SimulatedController& c) { c.sendError(4, 0, 0, 0); });
    run(0.5);
    EXPECT_EQ(dialogText(),
              "The program could not be downloaded to the robot. Check the robot and try again.");
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    // The message is looked for among the scene's direct children, where the overlay hangs too.
    // Local z orders can be compared only between children of one parent.
    engine::Node* message = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<PopMenu*>(child) != nullptr) message = child;
    }
    ASSERT_NE(message, nullptr);
    EXPECT_GT(message->getLocalZOrder(), overlay(scene)->getLocalZOrder())
        << "the message is under the guide";
    // The first answer may close the message only. With the back key this matters most: the same
    // key is sent twice, and the first press must not end the guide along with the message.
    answer(dialogButton(PopMenu::kFirstButtonTag));
    EXPECT_EQ(dialogText(), "");
    ASSERT_NE(overlay(scene), nullptr);
    // A refused download must not lead to the page that explains the sensor at work. The guide is
    // still on, and skip is its way out.
    EXPECT_FALSE(at(overlay(scene), "Node_6")->isVisible());
    EXPECT_TRUE(scene->getIsGuide());
    answer(overlay(scene)->getChildByName("Button_1"));
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_FALSE(scene->getIsGuide());
    // The program was loaded when Run was pressed, and neither the refusal nor the skip takes it
    // off the canvas.
    EXPECT_GT(programCards(), 1);
}

// Bool() yields false and true, so the test runs once with the back key and once by finger, and
// the name function makes the two runs readable in the report.
INSTANTIATE_TEST_SUITE_P(FingerOrBackKey, SensorGuideAnswer, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("ByFinger") : std::string("ByTheBackKey");
                         });

// Run without a robot: the title bar asks to connect over the guide. Its buttons take the
// finger, and once it is answered the guide's skip does.
TEST_F(SensorGuide, WithoutARobotTheConnectQuestionAndThenSkipTakeTheFinger) {
    ProgrammingGameScene* scene = openGuide(0);
    ASSERT_NE(scene, nullptr);
    advance(7.2f);
    ASSERT_TRUE(tap(at(overlay(scene), "Node_5/Button_1")));
    advance(1.0f);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_EQ(dialogText(), "Bluetooth not connected");
    // While the question stands, the skip under it is not pressed.
    ASSERT_TRUE(tap(overlay(scene)->getChildByName("Button_1")));
    step();
    // The tap above reports success although the guide stays: its result tells that the finger was
    // put down on the button, not that the button acted. The proof that the question took the
    // touch is the overlay still standing here.
    ASSERT_NE(overlay(scene), nullptr);
    // The first button's tag belongs to Cancel in this dialog but to OK in the message about a
    // refused download, so the title is checked before the press.
    auto* cancel = dynamic_cast<engine::ui::Button*>(dialogButton(PopMenu::kFirstButtonTag));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getTitleText(), "Cancel");
    ASSERT_TRUE(tap(cancel));
    step();
    EXPECT_EQ(dialogText(), "");
    ASSERT_NE(overlay(scene), nullptr);
    EXPECT_TRUE(scene->getIsGuide());
    ASSERT_TRUE(tap(overlay(scene)->getChildByName("Button_1")));
    step();
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_FALSE(scene->getIsGuide());
    // Neither Cancel nor skip changes the scene: the child stays in the card editor.
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingGameScene);
}

TEST_F(SensorGuide, GuideOneExplainsWithOneSentenceAndNoRobotMeansNoSecondPage) {
    ProgrammingGameScene* scene = openGuide(1);
    ASSERT_NE(scene, nullptr);
    advance(7.5f);
    engine::Node* runButton = at(overlay(scene), "Node_5/Button_1");
    ASSERT_TRUE(tap(runButton));
    // No controller: the run is refused and the overlay waits for skip.
    advance(1.0f);
    EXPECT_FALSE(at(overlay(scene), "Node_6")->isVisible());
    // Without a controller no download ends, so the second page is asked for directly. This way
    // its text for guide 1 can be checked without a robot.
    scene->guideAnimation2();
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(at(overlay(scene), "Node_6/Text_1_0"))->getString(),
              text("Sensor used tip"));
    EXPECT_FALSE(at(overlay(scene), "Node_6/Node_2")->isVisible());
    ASSERT_NE(overlay(scene), nullptr);
    EXPECT_TRUE(scene->getIsGuide());
}

class BeginnerGuideTour : public editortest::EditorTest {
protected:
    void TearDown() override {
        // No screen of the app opens the guide level, so it has no lesson texts of its own
        // ("taskTip-1000"); every other key must still have its text.
        for (const CultrureService::MissingText& miss : CultrureService::takeMissingTexts()) {
            // Taking the missing texts also checks the lesson tests as a whole: a key that has no
            // text fails the test even if no expectation in its body looked at it.
            const std::string guide = std::to_string(ProgrammingTeachingScene::kGuideLevel);
            // Tests whether the key ends in the level number, as "taskTip-1000" does. The size is
            // compared first because the subtraction is unsigned and would wrap round for a
            // shorter key. A key that is nothing but the number is not excused.
            const bool ofTheGuideLevel =
                miss.key.size() > guide.size() &&
                miss.key.compare(miss.key.size() - guide.size(), guide.size(), guide) == 0;
            EXPECT_TRUE(ofTheGuideLevel) << "text key \"" << miss.key << "\" asked at " << miss.where;
        }
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
        engine::UserDefault::destroyInstance();
    }
    // Opens the lesson scene, loads the guide level and accepts the offer of the guide. Each stage
    // needs the one before it: the panel comes with the level, its button brings up the offer, and
    // confirming the offer starts the guide. Null is returned when the scene, the panel's tap or
    // the offer fails.
    ProgrammingTeachingScene* guideLevel() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingTeachingScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
        auto* scene = dynamic_cast<ProgrammingTeachingScene*>(
            engine::Director::getInstance()->getRunningScene()->getChildByTag(
                ProgrammingTeachingScene::kLayerTag));
        if (scene == nullptr) return nullptr;
        scene->initByLevel(ProgrammingTeachingScene::kGuideLevel);
        engine::Node* tip = scene->getChildByTag(ProgrammingTeachingScene::kPanelTag);
        EXPECT_NE(tip, nullptr);
        if (tip == nullptr || !tap(tip->getChildByName("Button_11"))) return nullptr;
        auto* offer = dynamic_cast<PopMenu*>(scene->getChildByName("popscene"));
        EXPECT_NE(offer, nullptr);
        if (offer == nullptr) return nullptr;
        tap(offer->getChildByTag(PopMenu::kBackgroundTag)->getChildByTag(PopMenu::kConfirmButtonTag));
        step();
        return scene;
    }
    static engine::Node* tab0(ProgrammingTeachingScene* scene) {
        return scene->getCategoryList()->getItems().front()->getChildByName("Button_1_1");
    }
    // The palette is a list item of its own, named "tempwidget", which the tests look for after
    // the category tab has been pressed. Without that item, or with no card under the tag, the
    // result is null. The tag picks the card within the open palette.
    static ElementMenu* paletteCard(ProgrammingTeachingScene* scene, int tag) {
        for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
            if (item->getName() == "tempwidget") return dynamic_cast<ElementMenu*>(item->getChildByTag(tag));
        }
        return nullptr;
    }
    // The step after the drop lets the scene take it in before the test asks for the guide's new
    // step or the card's links.
    void dragBelow(ElementMenu* sample, ElementUnit* target) {
        palettedrag::dragBelow(sample, target);
        step();
    }
};

TEST_F(BeginnerGuideTour, TheGuideWalksThroughThreeCardsAndOnlyTheSpotlightTakesTouches) {
    ProgrammingTeachingScene* scene = guideLevel();
    ASSERT_NE(scene, nullptr);
    BeginnerGuide* guide = scene->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(ElementOperation::getInstance()->getIsHelp());
    EXPECT_EQ(guide->getCurrentStep(), STEP_TAB);
    // The dark area swallows a tap: the menu does not slide.
    engine::Node* menu = scene->getRootLayout()->getChildByName("Node_1");
    const engine::Vec2 menuAt = menu->getPosition();
    // The tap counts as made although the dark area takes it, so the proof lies in the menu's
    // position, compared half a second later to leave time for a slide.
    ASSERT_TRUE(tap(menu->getChildByName("Button_1")));
    advance(0.5f);
    EXPECT_EQ(menu->getPosition(), menuAt);
    // The spotlighted tab opens the first palette.
    ASSERT_TRUE(tap(tab0(scene)));
    EXPECT_EQ(guide->getCurrentStep(), STEP_FIRST_DROP);
    EXPECT_TRUE(guide->getHintBorder()->isVisible());
    // The start card is the fixed point for the three drops. The column grows by one card each
    // time, and each target is the last card so far: the start card, then the one below it, then
    // the one below that.
    ElementUnit* start = ElementOperation::getInstance()->getStartElement();
    dragBelow(paletteCard(scene, 0), start);
    ASSERT_NE(start->getChildrenBottom(), nullptr);
    EXPECT_EQ(guide->getCurrentStep(), STEP_SECOND_DROP);
    // The card is looked up in the palette again for each drop, so no pointer from an earlier step
    // is relied on.
    dragBelow(paletteCard(scene, 1), start->getChildrenBottom());
    EXPECT_EQ(guide->getCurrentStep(), STEP_THIRD_DROP);
    dragBelow(paletteCard(scene, 0), start->getChildrenBottom()->getChildrenBottom());
    EXPECT_EQ(guide->getCurrentStep(), STEP_SWITCH);
    // The border marks where a card is to be dropped, so it goes when the third drop is done and
    // the guide turns to the switch.
    EXPECT_FALSE(guide->getHintBorder()->isVisible());
    EXPECT_EQ(start->getMostChildElement()->getIndex(), 2);
    // The play button's steps: a press inside the spotlight removes the guide and plays.
    guide->setStep(STEP_PLAY);
    EXPECT_EQ(guide->getCurrentStep(), STEP_PLAY_PRESS);
    ASSERT_TRUE(tap(scene->getPlayToggle()));
    // One press has two effects: the guide leaves the scene, and the same touch still reaches the
    // play button beneath, which brings the panel up.
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_NE(scene->getChildByTag(ProgrammingTeachingScene::kPanelTag), nullptr);
}

TEST_F(BeginnerGuideTour, ACardDroppedAnywhereElseDoesNotMoveTheGuideOn) {
    ProgrammingTeachingScene* scene = guideLevel();
    ASSERT_NE(scene, nullptr);
    BeginnerGuide* guide = scene->getGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(tap(tab0(scene)));
    ElementMenu* sample = paletteCard(scene, 0);
    ASSERT_NE(sample, nullptr);
    engine::Vec2 finger;
    // The finger starts on the card's first picture, at a point the kit finds for it. Without such
    // a point the drag would begin beside the card and the test would pass for the wrong reason.
    ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &finger));
    testsupport::touchBegan(finger);
    testsupport::touchMoved(finger + engine::Vec2(40, 0));
    // The finger lifts at the very point of its last move, so the card is dropped where it was
    // last dragged to, away from the start card.
    testsupport::touchMoved(finger + engine::Vec2(400, 200));
    testsupport::touchEnded(finger + engine::Vec2(400, 200));
    step();
    EXPECT_EQ(ElementOperation::getInstance()->getStartElement()->getChildrenBottom(), nullptr);
    // The guide follows the links between cards and not the mere end of a drag: nothing hangs
    // below the start card, so the same step is still asked for.
    EXPECT_EQ(guide->getCurrentStep(), STEP_FIRST_DROP);
    // The guide's back button leaves for the level selection from any step.
    ASSERT_TRUE(tap(testsupport::findNode(guide, "guideBack")));
    // The back button was pressed in the middle of a drop step, so it takes touches although the
    // dark area swallows others. The scene change has to settle before the game state is read.
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingChooseScene);
}

}  // namespace
