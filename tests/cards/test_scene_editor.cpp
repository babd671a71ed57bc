// The card editor scene: opening it, its category palettes, the card limit, run and
// stop on the simulated controller with the download overlay and its lock, the model
// check, and leaving through the save question.
#include <cmath>
#include <functional>

#include "../program/EditorTestKit.h"
#include "app/GameSceneManager.h"
#include "app/base/GlobalConstants.h"
#include "app/PopMenu.h"
#include "cards/ElementImage.h"
#include "cards/ElementMenu.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "cards/editor/ProgrammingGameScene.h"
#include "MenuBoxKit.h"
#include "PaletteDragKit.h"
#include "screens/manuals/GuideBuildLayer.h"
#include "engine/Clock.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/MenuItemToggle.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "program/editor/DownloadCodeLayer.h"
#include "program/editor/InstructModelLayer.h"

namespace {

// What a card draws (its shown pictures and words, not the full-screen layers its fields
// keep for a keypad), in the space of `space`.
engine::Rect drawnIn(engine::Node* card, engine::Node* space) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
        for (engine::Node* part : node->getChildren()) {
            if (!part->isVisible() || dynamic_cast<engine::Layer*>(part) != nullptr) continue;
            if (dynamic_cast<engine::Sprite*>(part) || dynamic_cast<engine::Label*>(part) ||
                dynamic_cast<engine::ui::ImageView*>(part) || dynamic_cast<engine::ui::Text*>(part)) {
                const engine::Size size = part->getContentSize();
                for (const engine::Vec2& corner : {engine::Vec2(), engine::Vec2(size.width, size.height)}) {
                    const engine::Vec2 at = space->convertToNodeSpace(part->convertToWorldSpace(corner));
                    minX = std::min(minX, at.x);
                    minY = std::min(minY, at.y);
                    maxX = std::max(maxX, at.x);
                    maxY = std::max(maxY, at.y);
                }
            }
            visit(part);
        }
    };
    visit(card);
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
    // A finger on the play toggle: whatever lies over it takes the touch instead.
    void press(ProgrammingGameScene* scene) {
        ASSERT_TRUE(tap(scene->getPlayToggle()));
        step();
    }
    static GuideBuildLayer* menuBox(ProgrammingGameScene* scene) { return menubox::find(scene); }
    // Opens the menu box in the top-right corner and taps its entry `row` (0 help, 1 save,
    // 2 read).
    void tapMenuEntry(ProgrammingGameScene* scene, int row) { menubox::tapEntry(scene, row); }
    // The open menu box lies over the whole editor; its close button shuts it.
    void closeMenuBox(ProgrammingGameScene* scene) {
        GuideBuildLayer* box = menuBox(scene);
        ASSERT_NE(box, nullptr);
        engine::Node* close = nullptr;
        std::vector<engine::Node*> pending{box};
        while (!pending.empty() && close == nullptr) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (node->getTag() == GuideBuildLayer::kCloseTag) close = node;
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        ASSERT_NE(close, nullptr) << "the menu box is not open";
        ASSERT_TRUE(tap(close));
        advance(GuideBuildLayer::kSlideSeconds + 0.1f);
        EXPECT_TRUE(box->getChildByTag(GuideBuildLayer::kOpenTag)->isVisible());
    }
    // A finger on the editor's back button.
    void tapBack(ProgrammingGameScene* scene) {
        ASSERT_TRUE(tap(scene->getRootLayout()->getChildByName("Button_1")));
        step();
    }
    // The saved programs of the store, as its list shows them.
    // The saved programs as loaded, each with its stored document.
    static std::vector<ArchiveDataBase> rows() {
        DataBaseManage* store = DataBaseManage::getInstance();
        store->queryArchive();
        std::vector<ArchiveDataBase> rows = store->getArchiveData();
        for (ArchiveDataBase& row : rows) row.ArchiveJSON = store->archiveJSON(row);
        return rows;
    }
    static const ArchiveDataBase* rowNamed(const std::vector<ArchiveDataBase>& list,
                                           const std::string& name) {
        for (const ArchiveDataBase& row : list) {
            if (row.ArchiveName == name) return &row;
        }
        return nullptr;
    }
    // Ten programs the user saved before: each a start card with a wait of its number.
    void tenSavedPrograms() {
        for (int i = 1; i <= 10; ++i) {
            ArchiveDataBase row;
            row.ArchiveName = "old " + std::to_string(i);
            row.ArchiveJSON =
                "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":12,\"Text\":\"" +
                std::to_string(i) + "\"}]}]}";
            DataBaseManage::getInstance()->insertArchive(row);
            run(0.02);
        }
        ASSERT_EQ(rows().size(), 10u);
    }
    // The button of the shown dialog titled `title`.
    static engine::ui::Button* dialogButton(const std::string& title) {
        engine::Node* found = nullptr;
        std::vector<engine::Node*> pending{engine::Director::getInstance()->getRunningScene()};
        while (!pending.empty() && found == nullptr) {
            engine::Node* node = pending.back();
            pending.pop_back();
            if (auto* dialog = dynamic_cast<PopMenu*>(node)) {
                for (engine::Node* child : dialog->getChildByTag(PopMenu::kBackgroundTag)->getChildren()) {
                    auto* button = dynamic_cast<engine::ui::Button*>(child);
                    if (button != nullptr && button->getTitleText() == title) found = button;
                }
            }
            for (engine::Node* child : node->getChildren()) pending.push_back(child);
        }
        return dynamic_cast<engine::ui::Button*>(found);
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

// A long program: forty cards hung one under another, the widest card among them. The
// canvas grows with the chain, the start card stays below the title bar's buttons, and every
// card lies within the canvas a finger can pan to.
TEST_F(CardEditorScene, EveryCardOfALongProgramCanBeReached) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ElementUnit* last = start();
    ASSERT_NE(last, nullptr);
    for (int i = 0; i < 40; ++i) {
        ElementNormal* card = ElementNormal::create();
        ElementOperation::getInstance()->getCardCanvas()->addChild(card);
        card->initElementByIndex(i % 10 == 9 ? 31 : 12);
        ElementOperation::getInstance()->addElementUnitSingle(card);
        last->addChildrenElement(card);
        last = card;
    }
    start()->orderChildren();
    ElementOperation::getInstance()->changeScrollViewSize();
    step();
    auto* scroll =
        dynamic_cast<engine::ui::ScrollView*>(scene->getRootLayout()->getChildByName("ScrollView_1"));
    ASSERT_NE(scroll, nullptr);
    engine::Node* inner = scroll->getInnerContainer();
    const engine::Size innerSize = scroll->getInnerContainerSize();
    const engine::Rect canvas(0.0f, 0.0f, innerSize.width, innerSize.height);
    int cards = 0;
    for (ElementUnit* card = start(); card != nullptr; card = card->getChildrenBottom()) {
        engine::Node* face = card->getElementNode()->getChildByName("Image_1");
        ASSERT_NE(face, nullptr);
        const engine::Rect world = engine::TouchTarget::worldRect(face);
        const engine::Vec2 low = inner->convertToNodeSpace(world.origin);
        const engine::Rect drawn(low.x, low.y, world.size.width, world.size.height);
        EXPECT_TRUE(canvas.containsPoint(drawn.origin) &&
                    canvas.containsPoint(engine::Vec2(drawn.getMaxX(), drawn.getMaxY())))
            << "card " << cards << " at " << drawn.origin.x << "," << drawn.origin.y << " "
            << drawn.size.width << "x" << drawn.size.height << " of " << innerSize.width << "x"
            << innerSize.height;
        ++cards;
    }
    EXPECT_EQ(cards, 41);
    const engine::Rect first =
        engine::TouchTarget::worldRect(start()->getElementNode()->getChildByName("Image_1"));
    const float belowBar = engine::Director::getInstance()->getVisibleOrigin().y +
                           engine::Director::getInstance()->getVisibleSize().height - 110.0f;
    EXPECT_LE(first.getMaxY(), belowBar);
    EXPECT_LE(first.getMaxX(), engine::Director::getInstance()->getVisibleOrigin().x +
                                   engine::Director::getInstance()->getVisibleSize().width);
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

// Each tab's title names the cards it opens, and every palette card (the variable card's
// list included, a card shown smaller to fit) is drawn wholly inside its palette, over no
// other card.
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
            std::vector<std::pair<int, engine::Rect>> drawn;
            for (engine::Node* child : item->getChildren()) {
                auto* card = dynamic_cast<ElementMenu*>(child);
                if (card == nullptr) continue;
                const engine::Rect face = drawnIn(card, item);
                EXPECT_GE(face.getMinY(), inside.getMinY()) << "card " << card->getIndex();
                EXPECT_LE(face.getMaxY(), inside.getMaxY()) << "card " << card->getIndex();
                EXPECT_GE(face.getMinX(), inside.getMinX()) << "card " << card->getIndex();
                EXPECT_LE(face.getMaxX(), inside.getMaxX()) << "card " << card->getIndex();
                // A condition card shown in another card's slot lies over that card.
                if (card->getElementParent() == nullptr) drawn.emplace_back(card->getIndex(), face);
            }
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    EXPECT_FALSE(drawn[i].second.intersectsRect(drawn[j].second))
                        << "card " << drawn[i].first << " lies over card " << drawn[j].first;
                }
            }
        }
    }
}

// The help from the menu box: each of its rows shows the picture of the card it explains,
// found by the texture cache and drawn; none is reported missing.
TEST_F(CardEditorScene, TheHelpShowsAPictureOnEveryRow) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    engine::Log::clearRecent();
    tapMenuEntry(scene, 0);
    step(2);
    InstructModelLayer* help = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if ((help = dynamic_cast<InstructModelLayer*>(child)) != nullptr) break;
    }
    ASSERT_NE(help, nullptr);
    std::vector<engine::ui::ImageView*> pictures;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(node);
        if (image != nullptr && image->getRenderFile().find("helpImageName") != std::string::npos)
            pictures.push_back(image);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(help);
    ASSERT_EQ(pictures.size(), 36u) << "one picture a row";
    EXPECT_EQ(pictures.front()->getRenderFile(), "skin001/helpImageName001.png");
    EXPECT_EQ(pictures.back()->getRenderFile(), "skin001/helpImageName038.png");
    for (engine::ui::ImageView* picture : pictures) {
        SCOPED_TRACE(picture->getRenderFile());
        EXPECT_TRUE(picture->isTextureLoaded());
        EXPECT_GT(picture->getContentSize().width, 0.0f);
    }
    const engine::render::Image shown = engine::render::SceneRenderer(1.0f).renderRunningScene();
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(engine::Log::recentContains("picture not found")) << "a picture the help names is missing";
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
    // The controller's report of mode 10 or 11 reaches the card controller through the
    // hook the app's start-up set.
    ASSERT_TRUE(bool(BlueService::hooks().cardModeLeft));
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
    // The last frame went, then the controller said it runs the program: both signals.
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
}

// The link's last frame marks the overlay and the controller's report that it runs the program
// takes it away. A stop the controller never confirms (its reports are lost) keeps the toggle
// locked for the 30 s and no longer.
TEST_F(CardEditorScene, TheOverlayLeavesAtTheSecondSignalAndTheLockEndsAfterThirtySeconds) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("2");
    press(scene);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    bool markedAndShown = false;
    double waited = 0.0;
    while (scene->getDownloadCodeLayer() != nullptr && waited < 5.0) {
        markedAndShown = markedAndShown || scene->getDownloadCodeLayer()->getIsDone();
        run(0.01);
        waited += testsupport::kFrameTime;
    }
    EXPECT_TRUE(markedAndShown) << "the first signal took the overlay away";
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_TRUE(kept().complete);
    ASSERT_TRUE(scene->getPlayToggle()->isEnabled());

    transport_->sim().withController([](sim::SimulatedController& c) { c.corruptChecksums(1000000); });
    press(scene);  // stop
    ASSERT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
    // Engine time: one frame for each 0.01 s of the controller's.
    const auto engineSeconds = [this](double seconds) {
        for (double t = 0.0; t < seconds; t += testsupport::kFrameTime) run(0.01);
    };
    engineSeconds(ProgrammingGameScene::kRunLockSeconds - 0.5);
    EXPECT_FALSE(scene->getPlayToggle()->isEnabled());
    EXPECT_EQ(shownDialog(), "");
    engineSeconds(1.0);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
}

// The controller reports that it runs the downloaded program (mode 10): the overlay goes and the
// toggle unlocks then, long before the 30 s release.
TEST_F(CardEditorScene, TheOverlayEndsWhenTheControllerRunsTheDownloadedProgram) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("2");
    press(scene);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    // Engine time: one frame for each 0.01 s of the controller's.
    double waited = 0.0;
    while (scene->getDownloadCodeLayer() != nullptr && waited < ProgrammingGameScene::kRunLockSeconds + 1.0) {
        run(0.01);
        waited += testsupport::kFrameTime;
    }
    EXPECT_LT(waited, 5.0);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 1u);
    EXPECT_TRUE(kept().complete);
    transport_->sim().withController([](sim::SimulatedController& c) {
        EXPECT_TRUE(c.running());
        EXPECT_EQ(c.mode(), 10);
    });
}

// While the overlay is up the back key waits with it: no save question opens under it and the
// editor stays; once the overlay has gone, the back key asks to save again.
TEST_F(CardEditorScene, TheBackKeyWaitsWithTheDownloadOverlay) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("2");
    press(scene);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    testsupport::sendBackKey();
    EXPECT_EQ(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingGameScene);
    EXPECT_NE(scene->getDownloadCodeLayer(), nullptr);
    double waited = 0.0;
    while (scene->getDownloadCodeLayer() != nullptr && waited < ProgrammingGameScene::kRunLockSeconds + 1.0) {
        run(0.01);
        waited += testsupport::kFrameTime;
    }
    ASSERT_EQ(scene->getDownloadCodeLayer(), nullptr);
    EXPECT_EQ(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
    testsupport::sendBackKey();
    EXPECT_NE(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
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
    if (refusedInSecond) {
        EXPECT_EQ(shownDialog(), text("Model Tip2"));
    }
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
    tapBack(scene);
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

// Saved once from the menu box, then changed: Back asks "Save the changes to this
// program?" and both answers leave; "Save" overwrites the program's own row, with ten
// older programs in the store, "Don't save" keeps the saved copy.
TEST_F(CardEditorScene, AfterASaveBothAnswersOfTheSaveQuestionLeaveAndSaveOverwritesTheRow) {
    struct Case {
        const char* answer;
        const char* stored;  // the wait card's seconds in the saved row afterwards
    };
    for (const Case& c : {Case{"Save", "2"}, Case{"Don't save", "1"}}) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> earlier;
        for (const ArchiveDataBase& row : rows()) earlier.push_back(row.UniqueID);
        DataBaseManage::getInstance()->delArchive(earlier);
        ASSERT_TRUE(rows().empty());
        tenSavedPrograms();
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        waitProgram("1");
        tapMenuEntry(scene, 1);
        engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(tap(save->getChildByName("Button_1")));
        run(0.1);  // the store's answers arrive
        EXPECT_EQ(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
        ASSERT_EQ(rows().size(), 11u);
        ASSERT_NE(rowNamed(rows(), "My program"), nullptr);

        start()->getChildrenBottom()->setFieldText("2");
        run(0.5);
        closeMenuBox(scene);  // still open from the save entry, over the back button
        tapBack(scene);
        EXPECT_EQ(shownDialog(), "Save the changes to this program?");
        engine::ui::Button* answer = dialogButton(c.answer);
        ASSERT_NE(answer, nullptr);
        run(0.5);  // frames pass before the finger comes
        ASSERT_TRUE(tap(answer));
        step();
        testsupport::settleScenes();
        EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
        const std::vector<ArchiveDataBase> after = rows();
        EXPECT_EQ(after.size(), 11u);
        const ArchiveDataBase* mine = rowNamed(after, "My program");
        ASSERT_NE(mine, nullptr);
        EXPECT_NE(mine->ArchiveJSON.find(std::string("\"Index\":12,\"Text\":\"") + c.stored + "\""),
                  std::string::npos)
            << mine->ArchiveJSON;
        for (int i = 1; i <= 10; ++i) {
            const ArchiveDataBase* old = rowNamed(after, "old " + std::to_string(i));
            ASSERT_NE(old, nullptr);
            EXPECT_NE(old->ArchiveJSON.find("\"Text\":\"" + std::to_string(i) + "\""), std::string::npos);
        }
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
}

// A custom-variable file that does not parse stands in the way of no save: the menu box's
// save and then "Save" on the question at Back both store the program, without variables,
// and the broken file is kept aside each time rather than lost.
TEST_F(CardEditorScene, ABrokenVariableFileIsSetAsideAndTheProgramIsSaved) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + "customVaribale.json";
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("1");
    ASSERT_TRUE(dir().write("customVaribale.json", "{broken"));
    tapMenuEntry(scene, 1);
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    run(0.1);  // the store's answers arrive
    EXPECT_EQ(shownDialog(), "");
    EXPECT_EQ(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].ArchiveName, "My program");
    EXPECT_EQ(rows()[0].ArchiveJSON,
              "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":12,\"Text\":"
              "\"1\"}]}]}");
    EXPECT_FALSE(files->isFileExist(path));
    EXPECT_EQ(files->getStringFromFile(path + ".bad"), "{broken");

    start()->getChildrenBottom()->setFieldText("2");
    ASSERT_TRUE(dir().write("customVaribale.json", "[also broken"));
    run(0.5);
    closeMenuBox(scene);
    tapBack(scene);
    engine::ui::Button* answer = dialogButton("Save");
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(tap(answer));
    step();
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_NE(rows()[0].ArchiveJSON.find("\"Index\":12,\"Text\":\"2\""), std::string::npos)
        << rows()[0].ArchiveJSON;
    EXPECT_EQ(rows()[0].ArchiveJSON.find("CustomVarDataArray"), std::string::npos);
    EXPECT_EQ(files->getStringFromFile(path + ".bad.1"), "[also broken");
}

// The save question raised while a card is held over the program, its marker standing
// under the wait: a second finger on "Save" is not let through while the first holds, and
// the save after the drop writes the dropped card once and no marker.
TEST_F(CardEditorScene, ASaveAskedDuringADragNeverWritesTheMarker) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("1");
    scene->showAddArchiveLayer(false);
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(tap(save->getChildByName("Button_1")));
    run(0.1);
    ASSERT_EQ(rows().size(), 1u);
    const std::string before = rows()[0].ArchiveJSON;
    EXPECT_EQ(before,
              "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":12,"
              "\"Text\":\"1\"}]}]}");

    // A sound card out of the palette, held just below the wait.
    ElementMenu* sample = palettedrag::paletteCard(scene, 21);
    ASSERT_NE(sample, nullptr);
    engine::Vec2 finger;
    ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &finger));
    ElementUnit* wait = start()->getChildrenBottom();
    const engine::Vec2 end =
        finger + (palettedrag::worldOf(wait) + engine::Vec2(10, -50) - palettedrag::worldOf(sample));
    const engine::Vec2 out = finger + engine::Vec2(40, 0);
    testsupport::touchBegan(finger);
    testsupport::touchMoved(out);
    for (int i = 1; i <= 4; ++i) testsupport::touchMoved(out + (end - out) * (i / 4.0f));
    step();
    ASSERT_TRUE(ElementOperation::getInstance()->getIsShowSign());
    ASSERT_NE(wait->getChildrenBottom(), nullptr);

    // The back key, then "Save" on the question.
    testsupport::sendBackKey();
    step();
    EXPECT_EQ(shownDialog(), "Save the changes to this program?");
    engine::ui::Button* answer = dialogButton("Save");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(tap(answer, 1));  // a second finger
    step();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].ArchiveJSON, before);
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingGameScene);
    testsupport::touchEnded(end);
    step();
    EXPECT_FALSE(ElementOperation::getInstance()->getIsShowSign());
    ASSERT_TRUE(tap(answer));
    step();
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].ArchiveJSON,
              "{\"array\":[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":12,"
              "\"Text\":\"1\",\"BottomArray\":[{\"Index\":21,\"FileNode_1\":3,\"FileNode_2\":0,"
              "\"isVisible\":true}]}]}]}");
}

// The menu box's save entry after the first save shows "Saved" only when the row took
// the program; a row that is gone (deleted from the saved-program list meanwhile) is a
// failure the user is told of.
TEST_F(CardEditorScene, ASaveThatStoresNothingSaysSo) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("1");
    tapMenuEntry(scene, 1);
    ASSERT_TRUE(tap(scene->getChildByTag(ProgrammingGameScene::kSaveTag)->getChildByName("Button_1")));
    run(0.1);
    start()->getChildrenBottom()->setFieldText("3");
    tapMenuEntry(scene, 1);
    EXPECT_EQ(shownDialog(), "Saved");
    ASSERT_TRUE(tap(dialogButton("OK")));
    step();
    const std::vector<ArchiveDataBase> saved = rows();
    const ArchiveDataBase* mine = rowNamed(saved, "My program");
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine->ArchiveJSON.find("\"Text\":\"3\""), std::string::npos);

    DataBaseManage::getInstance()->delArchiveById(mine->ArchiveID);
    start()->getChildrenBottom()->setFieldText("4");
    tapMenuEntry(scene, 1);
    EXPECT_EQ(shownDialog(), "The program could not be saved; the saved copy is unchanged");
    ASSERT_TRUE(tap(dialogButton("OK")));
    step();
    // Back (the menu box closed first): the question, and "Save" that cannot store keeps the
    // editor open.
    closeMenuBox(scene);
    tapBack(scene);
    ASSERT_TRUE(tap(dialogButton("Save")));
    step(2);
    EXPECT_EQ(shownDialog(), "The program could not be saved; the saved copy is unchanged");
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingGameScene);
}

// The same program saved again under the same name, in the same second, from a new visit
// to the editor: a row of its own with its own id, and the visit's later saves go to that
// row, never to the first.
TEST_F(CardEditorScene, TheSameProgramSavedTwiceUnderOneNameGetsARowOfItsOwn) {
    // Both saves in one second of the store's clock (the fixture puts its own back).
    engine::Clock::setMillisSource([] { return std::int64_t{1700000000500}; });
    std::vector<std::string> ids;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        waitProgram("1");
        tapMenuEntry(scene, 1);
        engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(tap(save->getChildByName("Button_1")));
        step(2);  // the store's answers arrive
        const std::vector<ArchiveDataBase> saved = rows();
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(visit + 1));
        std::string added;
        for (const ArchiveDataBase& row : saved) {
            EXPECT_EQ(row.ArchiveName, "My program");
            if (std::find(ids.begin(), ids.end(), row.UniqueID) == ids.end()) added = row.UniqueID;
        }
        ASSERT_FALSE(added.empty());
        ids.push_back(added);
        if (visit == 0) {
            ElementOperation::getInstance()->removeAllElementUnits();
            ElementOperation::getInstance()->resetData();
            continue;
        }
        ASSERT_EQ(saved[0].CreateTime, saved[1].CreateTime);
        // Changed and saved again: the second row takes it.
        start()->getChildrenBottom()->setFieldText("5");
        tapMenuEntry(scene, 1);
        EXPECT_EQ(shownDialog(), "Saved");
        ASSERT_TRUE(tap(dialogButton("OK")));
        step();
    }
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], ids[1]);
    const std::vector<ArchiveDataBase> after = rows();
    ASSERT_EQ(after.size(), 2u);
    for (const ArchiveDataBase& row : after) {
        const char* wait = row.UniqueID == ids[0] ? "1" : "5";
        EXPECT_NE(row.ArchiveJSON.find(std::string("\"Index\":12,\"Text\":\"") + wait + "\""),
                  std::string::npos)
            << row.UniqueID << " " << row.ArchiveJSON;
    }
}

}  // namespace

namespace {

// Card 44 needs the microphone: without the permission, pressing it opens the dialog that
// explains why, with "Settings" (the phone's setting) and "Cancel"; each button works when
// pressed frames after the dialog came up.
TEST_F(CardEditorScene, TheMicrophoneCardsPermissionDialogAnswersBothButtons) {
    struct Case {
        const char* button;
        bool granted;  // the phone's setting was opened and allowed the microphone
    };
    for (const Case& c : {Case{"Settings", true}, Case{"Cancel", false}}) {
        SCOPED_TRACE(c.button);
        standIns_->sdkCommonUtils().setAudioPermission(false);
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        scene->onClickRadioButton(tabButton(scene, 1));
        scene->getCategoryList()->jumpToBottom();
        step();
        ElementMenu* sample = palettedrag::paletteCard(scene, 44);
        ASSERT_NE(sample, nullptr);
        engine::Vec2 finger;
        ASSERT_TRUE(testsupport::fingerPointOf(sample->getElementImages()[0]->getImage(), &finger));
        testsupport::touchBegan(finger);
        testsupport::touchEnded(finger);
        advance(0.2f);
        engine::ui::Button* answer = dialogButton(c.button);
        ASSERT_NE(answer, nullptr);
        EXPECT_NE(dialogButton("Settings"), nullptr);
        EXPECT_NE(dialogButton("Cancel"), nullptr);
        run(0.5);
        ASSERT_TRUE(tap(answer));
        run(0.1);
        EXPECT_EQ(dialogButton(c.button), nullptr);
        EXPECT_EQ(BlueService::getInstance()->isAudioEnable(), c.granted);
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
    }
}

}  // namespace

namespace {

// Run on an unchanged program only tells the controller to run what it holds when it is
// known to hold this program; otherwise the program is downloaded again.
TEST_F(CardEditorScene, AnUnchangedProgramIsDownloadedAgainWhenTheControllerMayNotHoldIt) {
    struct Case {
        const char* what;
        std::function<void(editortest::EditorTest&)> disturb;
    };
    const Case cases[] = {
        {"nothing happened in between", nullptr},
        {"the link dropped and came back",
         [](editortest::EditorTest&) { BlueService::getInstance()->bluetoothClose(); }},
        {"another program was sent",
         [](editortest::EditorTest&) {
             unsigned char other[14] = {0xA1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
             BlueService::getInstance()->runProgram({other});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect();
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        waitProgram("2");
        press(scene);
        ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
        run(3.0);
        ASSERT_TRUE(kept().complete);
        advance(ProgrammingGameScene::kRunLockSeconds);
        press(scene);  // stop
        run(1.0);
        if (c.disturb) c.disturb(*this);
        run(3.0);
        if (!link_->getIsShakeHands()) connect();
        advance(ProgrammingGameScene::kRunLockSeconds);
        ASSERT_TRUE(scene->getPlayToggle()->isEnabled());
        const std::uint64_t sent = link_->getProgramSerial();
        press(scene);  // run the same program
        EXPECT_EQ(link_->getProgramSerial() != sent, c.disturb != nullptr);
        EXPECT_EQ(scene->getDownloadCodeLayer() != nullptr, c.disturb != nullptr);
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        link_->bluetoothClose();
        link_->resetVariable();
        run(0.1);
    }
}

// A download the link gives up (the controller refused it, or never took the download mode):
// the overlay goes then, not at the end of the lock, the toggle shows run again, the user is
// told why (the message closes by its button or by the back key, and the editor stays), and
// run downloads the same program again, the controller not holding it.
TEST_F(CardEditorScene, AFailedDownloadSaysSoAndTheSameProgramIsDownloadedAgain) {
    struct Case {
        const char* what;
        std::function<void(sim::SimulatedController&)> fail;
        bool byBackKey;  // else by the message's OK
    };
    const Case cases[] = {
        {"the controller refused it", [](sim::SimulatedController& c) { c.sendError(4, 0, 0, 0); }, false},
        {"the controller fell silent", [](sim::SimulatedController& c) { c.setSilent(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connect();
        ProgrammingGameScene* scene = open();
        ASSERT_NE(scene, nullptr);
        waitProgram("2");
        press(scene);
        ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
        // It fails once the program is on its way (the download mode confirmed first).
        for (int i = 0; i < 100 && link_->getProgramQueueFrames().empty(); ++i) run(0.01);
        ASSERT_FALSE(link_->getProgramQueueFrames().empty());
        transport_->sim().withController(c.fail);
        double waited = 0.0;
        while (shownDialog().empty() && waited < ProgrammingGameScene::kRunLockSeconds - 1.0) {
            run(0.01);
            waited += testsupport::kFrameTime;
        }
        EXPECT_EQ(shownDialog(),
                  "The program could not be downloaded to the robot. Check the robot and try again.");
        EXPECT_FALSE(kept().complete);
        EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
        EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u);
        EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
        EXPECT_EQ(ConfigDataManager::getInstance()->getItemToggle(), 0);
        engine::ui::Button* ok = dialogButton("OK");
        ASSERT_NE(ok, nullptr);
        if (c.byBackKey) {
            testsupport::sendBackKey();
        } else {
            ASSERT_TRUE(tap(ok));
        }
        step();
        EXPECT_EQ(shownDialog(), "");
        EXPECT_EQ(scene->getChildByTag(ProgrammingGameScene::kSaveTag), nullptr);
        EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingGameScene);

        transport_->sim().withController([](sim::SimulatedController& c) { c.setSilent(false); });
        const std::uint64_t sent = link_->getProgramSerial();
        press(scene);  // run, the same program
        EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 1u) << "the finger did not reach the toggle";
        EXPECT_EQ(link_->getProgramSerial(), sent + 1);
        EXPECT_NE(scene->getDownloadCodeLayer(), nullptr);
        run(3.0);
        EXPECT_TRUE(kept().complete);
        EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
        EXPECT_EQ(shownDialog(), "");
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementOperation::getInstance()->resetData();
        link_->bluetoothClose();
        link_->resetVariable();
        run(0.1);
    }
}

// A download cut by the controller dropping the link: once the lock's 30 s have passed its
// overlay has gone, a finger on the play toggle reaches it (asking to connect), and the back key
// leaves as it does without a run.
TEST_F(CardEditorScene, TheReleaseGivesTheScreenBackAfterADownloadNeverConfirmed) {
    connect();
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    waitProgram("2");
    press(scene);
    ASSERT_NE(scene->getDownloadCodeLayer(), nullptr);
    transport_->sim().withController([](sim::SimulatedController& c) { EXPECT_TRUE(c.dropLink()); });
    run(0.5);
    // The title bar asks to reconnect; the user stays.
    ASSERT_EQ(shownDialog(), "Bluetooth disconnected");
    ASSERT_TRUE(tap(dialogButton("Cancel")));
    step();
    run(3.0);
    advance(ProgrammingGameScene::kRunLockSeconds);
    EXPECT_FALSE(kept().complete);
    EXPECT_EQ(scene->getDownloadCodeLayer(), nullptr);
    ASSERT_TRUE(scene->getPlayToggle()->isEnabled());
    ASSERT_EQ(scene->getPlayToggle()->getSelectedIndex(), 1u);
    press(scene);  // stop
    EXPECT_EQ(scene->getPlayToggle()->getSelectedIndex(), 0u) << "the finger did not reach the toggle";
    // Without a link the press asks to connect instead; the user stays.
    run(1.0);
    ASSERT_EQ(shownDialog(), "Bluetooth not connected");
    ASSERT_TRUE(tap(dialogButton("Cancel")));
    step();
    EXPECT_TRUE(scene->getPlayToggle()->isEnabled());
    testsupport::sendBackKey();
    step();
    engine::Node* save = scene->getChildByTag(ProgrammingGameScene::kSaveTag);
    ASSERT_NE(save, nullptr) << "the back key did not ask to save";
    ASSERT_TRUE(tap(save->getChildByName("Button_2")));  // Cancel
    testsupport::settleScenes();
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateStartProgrammingScene);
}

}  // namespace

namespace {

class CardEditorArrows : public CardEditorScene {
protected:
    enum class Points { LEFT, RIGHT, DOWN };
    // True when the drawn picture shows a chevron pointing that way inside the node's
    // rectangle: light ink all along both of its straight strokes.
    static ::testing::AssertionResult drawnArrow(const engine::render::Image& shown, float k,
                                                 engine::Node* node, Points way) {
        const engine::Rect r = engine::TouchTarget::worldRect(node);
        const float height = engine::Director::getInstance()->getVisibleSize().height;
        const float s = 0.3f * std::min(r.size.width, r.size.height);
        const engine::Vec2 c(r.getMidX(), r.getMidY());
        engine::Vec2 tip, endA, endB;
        switch (way) {
            case Points::LEFT:
                tip = c + engine::Vec2(-0.55f * s, 0.0f);
                endA = c + engine::Vec2(0.45f * s, s);
                endB = c + engine::Vec2(0.45f * s, -s);
                break;
            case Points::RIGHT:
                tip = c + engine::Vec2(0.55f * s, 0.0f);
                endA = c + engine::Vec2(-0.45f * s, s);
                endB = c + engine::Vec2(-0.45f * s, -s);
                break;
            case Points::DOWN:
                tip = c + engine::Vec2(0.0f, -0.55f * s);
                endA = c + engine::Vec2(-s, 0.45f * s);
                endB = c + engine::Vec2(s, 0.45f * s);
                break;
        }
        auto inked = [&](const engine::Vec2& at) {
            const int x = static_cast<int>(at.x * k);
            const int y = static_cast<int>((height - at.y) * k);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const engine::render::Pixel p = shown.pixel(x + dx, y + dy);
                    if (p.r > 200 && p.g > 200 && p.b > 200) return true;
                }
            }
            return false;
        };
        for (const engine::Vec2& end : {endA, endB}) {
            for (float t : {0.15f, 0.35f, 0.5f, 0.65f, 0.85f}) {
                const engine::Vec2 at = tip + (end - tip) * t;
                if (!inked(at))
                    return ::testing::AssertionFailure() << "no ink on the stroke at " << at.x << "," << at.y
                                                         << " of \"" << node->getName() << "\"";
            }
        }
        return ::testing::AssertionSuccess();
    }
};

// The back button, the palette's slide button and the tabs' arrows are drawn as arrows
// (a chevron with two straight strokes), as large as they are shown, not bent into crescents:
// an open tab's points down, a closed one's to the right.
TEST_F(CardEditorArrows, TheArrowButtonsAreDrawnAsStraightArrows) {
    ProgrammingGameScene* scene = open();
    ASSERT_NE(scene, nullptr);
    advance(0.5f);
    const float k = 2.0f;
    const engine::render::Image shown = engine::render::SceneRenderer(k).renderRunningScene();
    ASSERT_FALSE(shown.empty());
    engine::Node* back = nullptr;
    engine::Node* slide = nullptr;
    std::vector<engine::Node*> openTabs, closedTabs;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (node->getName() == "Button_1" && dynamic_cast<engine::ui::Button*>(node) && !back &&
            node->getParent() && node->getParent()->getName() == "ProgrammingGameLayer")
            back = node;
        if (node->getName() == "icon_arrow_1") {
            if (node->getParent() && node->getParent()->getName() == "Node_1") {
                slide = node;
            } else if (engine::TouchTarget::reachableRect(node).size.width > 0.0f) {
                const float turn = std::fmod(std::fabs(node->getRotation()), 360.0f);
                (turn < 1.0f ? openTabs : closedTabs).push_back(node);
            }
        }
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(slide, nullptr);
    ASSERT_FALSE(openTabs.empty());
    ASSERT_FALSE(closedTabs.empty());
    EXPECT_TRUE(drawnArrow(shown, k, back, Points::LEFT));
    EXPECT_TRUE(drawnArrow(shown, k, slide, Points::LEFT));
    EXPECT_TRUE(drawnArrow(shown, k, openTabs.front(), Points::DOWN));
    EXPECT_TRUE(drawnArrow(shown, k, closedTabs.front(), Points::RIGHT));
}

}  // namespace
