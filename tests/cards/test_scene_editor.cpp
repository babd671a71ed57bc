// The card editor scene: opening it, its category palettes, the card limit, run and
// stop on the simulated controller with the download overlay and its lock, the model
// check, and leaving through the save question.
#include "../program/EditorTestKit.h"
#include "app/GameSceneManager.h"
#include "app/GlobalConstants.h"
#include "app/PopMenu.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/MenuItemToggle.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "program/editor/DownloadCodeLayer.h"

namespace {

// What a card's face draws (its visible parts), in the space of `space`.
engine::Rect faceIn(engine::Node* face, engine::Node* space) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (engine::Node* part : face->getChildren()) {
        if (!part->isVisible()) continue;
        const engine::Rect r = part->getBoundingBox();
        for (const engine::Vec2& corner : {engine::Vec2(r.getMinX(), r.getMinY()), engine::Vec2(r.getMaxX(), r.getMaxY())}) {
            const engine::Vec2 at = space->convertToNodeSpace(face->convertToWorldSpace(corner));
            minX = std::min(minX, at.x);
            minY = std::min(minY, at.y);
            maxX = std::max(maxX, at.x);
            maxY = std::max(maxY, at.y);
        }
    }
    return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

class CardEditorScene : public editortest::EditorTest {
protected:
    void TearDown() override {
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        EditorTest::TearDown();
    }
    ProgrammingGameScene* open() {
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingGameScene,
                                                                    GameSceneManager::kTransitionNone));
        testsupport::settleScenes();
        step();
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* scene = dynamic_cast<ProgrammingGameScene*>(child)) return scene;
        }
        ADD_FAILURE() << "the card editor is not the running scene";
        return nullptr;
    }
    // The open palette's cards, top to bottom.
    static std::vector<int> paletteCards(ProgrammingGameScene* scene) {
        std::vector<int> out;
        for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
            if (item->getName() != "tempwidget") continue;
            for (engine::Node* child : item->getChildren()) {
                if (auto* card = dynamic_cast<ElementMenu*>(child)) out.push_back(card->getIndex());
            }
        }
        return out;
    }
    static engine::Node* tabButton(ProgrammingGameScene* scene, int tab) {
        for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
            engine::Node* button = item->getChildByName("Button_1_1");
            if (button != nullptr && button->getTag() == tab) return button;
        }
        return nullptr;
    }
    // The message of the dialog shown, empty without one.
    static std::string shownDialog() { return dialogText(); }
    ElementUnit* start() { return ElementOperation::getInstance()->getStartElement(); }
    // Start card, then a wait of 1 s, built as the editor links cards.
    void waitProgram(const char* seconds = "1") {
        ElementNormal* wait = ElementNormal::create();
        ElementOperation::getInstance()->getCardCanvas()->addChild(wait);
        wait->initElementByIndex(12);
        wait->setFieldText(seconds);
        ElementOperation::getInstance()->addElementUnitSingle(wait);
        start()->addChildrenElement(wait);
        start()->orderChildren();
    }
    void press(ProgrammingGameScene* scene) {
        scene->getPlayToggle()->activate();
        step();
    }
};

TEST_F(CardEditorScene, StateTwoOpensTheEditorWithAStartCardAndTheFirstPalette) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(start()->getIndex(), 1);
    EXPECT_EQ(ElementOperation::getInstance()->getCruProgrammingGameScene(), scene);
    EXPECT_EQ(scene->getCurTab(), 0);
    EXPECT_EQ(paletteCards(scene), (std::vector<int>{2, 30, 31, 12, 21}));
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(BlueService::getInstance()->getTimeoutHanglling(), 30);
}

TEST_F(CardEditorScene, TabsOpenAndCloseAndFollowTheModel) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    scene->onClickRadioButton(tabButton(scene, 0));
    EXPECT_TRUE(paletteCards(scene).empty());
    scene->onClickRadioButton(tabButton(scene, 0));
    EXPECT_EQ(paletteCards(scene).size(), 5u);
    scene->onClickRadioButton(tabButton(scene, 1));
    EXPECT_EQ(paletteCards(scene), (std::vector<int>{36, 40, 41, 42, 48, 49, 43, 44, 37, 52}));
    scene->onClickRadioButton(tabButton(scene, 5));
    EXPECT_EQ(paletteCards(scene), (std::vector<int>{1000}));
    // The second model on the start card: its motion cards and three sensor cards more.
    start()->setPickerTitle("FileNode_1", ProgrammingData::getInstance()->getCardTexts().modelNames.at(1));
    scene->listInit();
    EXPECT_EQ(paletteCards(scene), (std::vector<int>{12, 20, 27, 28, 21}));
    EXPECT_EQ(ProgrammingGameScene::paletteOf(1, true).size(), 13u);
    for (int tab = 0; tab < 6; ++tab) {
        for (bool second : {false, true}) {
            const std::vector<int> cards = ProgrammingGameScene::paletteOf(tab, second);
            EXPECT_EQ(std::count(cards.begin(), cards.end(), 1001), 0);
        }
    }
}

// Each tab's title names the cards it opens, and no palette card (the variable card's
// list included) hangs below its palette.
TEST_F(CardEditorScene, EveryTabIsTitledByItsCardsAndItsPaletteHoldsThem) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    const char* const titles[6] = {"Delay class", "Peripherals class", "Conditional class",
                                   "Cycle class", "Operation class",   "CustomVarClass"};
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        engine::Node* button = tabButton(scene, tab);
        ASSERT_NE(button, nullptr);
        auto* title = dynamic_cast<engine::ui::Button*>(button->getParent()->getChildByName("Button_1"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getTitleText(), CultrureService::getInstance()->getString(titles[tab]));
        if (scene->getCurTab() != tab || paletteCards(scene).empty()) scene->onClickRadioButton(button);
        ASSERT_FALSE(paletteCards(scene).empty());
        for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
            if (item->getName() != "tempwidget") continue;
            const engine::Rect inside(0, 0, item->getContentSize().width, item->getContentSize().height);
            for (engine::Node* child : item->getChildren()) {
                auto* card = dynamic_cast<ElementMenu*>(child);
                if (card == nullptr) continue;
                const engine::Rect drawn = faceIn(card->getElementNode(), item);
                EXPECT_GE(drawn.getMinY(), inside.getMinY()) << "card " << card->getIndex();
            }
        }
    }
}

TEST_F(CardEditorScene, AHundredCardsAllowOneMoreAndThenTheLimitIsShown) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementOperation* operation = ElementOperation::getInstance();
    while (operation->getElementUnits().size() < 100) {
        ElementNormal* card = ElementNormal::create();
        scene->getCardCanvas()->addChild(card);
        card->initElementByIndex(12);
        card->setPosition(engine::Vec2(1500, 100));
        operation->addElementUnitSingle(card);
    }
    ElementMenu* sample = nullptr;
    for (engine::ui::Widget* item : scene->getCategoryList()->getItems()) {
        if (item->getName() != "tempwidget") continue;
        for (engine::Node* child : item->getChildren()) {
            if (auto* card = dynamic_cast<ElementMenu*>(child); card != nullptr && card->getIndex() == 12)
                sample = card;
        }
    }
    ASSERT_NE(sample, nullptr);
    engine::Vec2 from;
    ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &from));
    auto dragOut = [&]() {
        testsupport::touchBegan(from);
        testsupport::touchMoved(from + engine::Vec2(40, 2));
        testsupport::touchMoved(from + engine::Vec2(300, 2));
        testsupport::touchEnded(from + engine::Vec2(300, 2));
        advance(0.3f);
    };
    dragOut();
    EXPECT_EQ(operation->getElementUnits().size(), 101u);
    EXPECT_EQ(shownDialog(), "");
    dragOut();
    EXPECT_EQ(operation->getElementUnits().size(), 101u);
    EXPECT_EQ(shownDialog(), text("The card number maximum"));
}

TEST_F(CardEditorScene, WithoutAControllerTheToggleShowsRunAgain) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    press(scene);
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
}

TEST_F(CardEditorScene, TheSameProgramRunsAgainWithoutADownload) {
    // The controller's report of mode 10 or 11 reaches the card controller.
    BlueService::hooks().cardModeLeft = [] { ElementOperation::getInstance()->resetItemToggle(); };
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram();
    press(scene);
    EXPECT_FALSE(scene->getPlayToggle()->isEnabled());
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_EQ(scene->getLastSentence(), ProgrammingData::getInstance()->logicReturn());
    run(3.0);
    EXPECT_FALSE(kept().instructions.empty());
    // The last frame went: one signal; the overlay stays marked until the next.
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_TRUE(scene->getDownloadCodeLayer()->getIsDone());
    advance(ProgrammingGameScene::kRunLockSeconds);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());

    press(scene);  // stop: the controller's report unlocks the toggle
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
    run(1.0);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    const std::size_t instructions = kept().instructions.size();
    press(scene);  // run the same text again: only mode 10
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    run(1.0);
    EXPECT_EQ(kept().instructions.size(), instructions);
    transport_->sim().withController([](sim::SimulatedController& c) { EXPECT_EQ(c.mode(), 10); });
    // Changing a value downloads again.
    press(scene);
    run(1.0);
    start()->getChildrenBottom()->setFieldText("2");
    press(scene);
    EXPECT_NE(scene->getDownloadCodeLayer(), nullptr);
    BlueService::hooks().cardModeLeft = nullptr;
}

TEST_F(CardEditorScene, TheOverlayLeavesAtTheSecondSignalAndTheLockEndsAfterThirtySeconds) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("2");
    // A controller that never confirms: the link is cut before the download.
    link_->bluetoothClose();
    link_->setIsShakeHands(true);
    press(scene);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    engine::EventCustom finished(kFinishCardByteCommandEvent);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&finished);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_TRUE(scene->getDownloadCodeLayer()->getIsDone());
    advance(29.5f);
    EXPECT_FALSE(scene->getPlayToggle()->isEnabled());
    advance(1.0f);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
}

TEST_F(CardEditorScene, AMotorCardOfTheOtherModelIsRefused) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementNormal* motor = ElementNormal::create();
    scene->getCardCanvas()->addChild(motor);
    motor->initElementByIndex(2);
    ElementOperation::getInstance()->addElementUnitSingle(motor);
    start()->addChildrenElement(motor);
    const std::string text1 = ProgrammingData::getInstance()->logicReturn();
    start()->setPickerTitle("FileNode_1", ProgrammingData::getInstance()->getCardTexts().modelNames.at(1));
    const bool refusedInSecond = text1.find("equip_motor_control") != std::string::npos;
    press(scene);
    if (refusedInSecond) { EXPECT_EQ(shownDialog(), text("Model Tip2")); }
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_FALSE(scene->checkModel("equip_motor_control(1)"));
    start()->setPickerTitle("FileNode_1", ProgrammingData::getInstance()->getCardTexts().modelNames.at(0));
    EXPECT_TRUE(scene->checkModel("equip_motor_control(1)"));
    EXPECT_FALSE(scene->checkModel("equip_motor_alone_control(1)"));
}

TEST_F(CardEditorScene, BackAlwaysAsksToSave) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram();
    scene->backBtnClick(nullptr);
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    auto* name = dynamic_cast<engine::ui::EditBox*>(save->getChildByName("TextField_1"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getMaxLength(), 10);
    EXPECT_EQ(name->getText(), text("My archive"));
    // A second request while the dialog is open is ignored.
    scene->showAddArchiveLayer(false);
    int dialogs = 0;
    for (engine::Node* child : scene->getChildren())
        dialogs += child->getTag() == ProgrammingGameScene::kSaveTag;
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
    EXPECT_EQ(BlueService::getInstance()->getTimeoutHanglling(), 3);
    ASSERT_FALSE(DataBaseManage::getInstance()->getArchiveData().empty());
}

}  // namespace
