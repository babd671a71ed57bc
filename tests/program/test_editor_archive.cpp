// The saved-program list: rows from the store, select all, delete, rename,
// open, back and the back key.
#include "EditorTestKit.h"
#include "engine/FontMetrics.h"

#include "app/GlobalFunction.h"
#include "app/InputBoxLayer.h"
#include "link/titlebar/QVBaseLayer.h"
#include "bridge/LocalStorage.h"
#include "engine/Label.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "program/editor/InstructModelLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/ui/Button.h"
#include "program/editor/ProgramInstructLayer.h"
#include "program/editor/ProgrammingArchiveScene.h"

namespace {

// Fixture for the saved-program list. Tests put rows straight into the store, open the list
// through the scene manager, then work it by taps or by calling its callbacks. Results are checked
// on both sides: in the widgets and in the names read back from the store.
class EditorArchive : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Plain stand-ins for the screens the list goes back to.
        for (eGameState state :
             {StateStartProgrammingScene, StateProgramHallScene, StateProgramDownloadScene}) {
            GameSceneManager::getInstance()->registerScreen(state, []() { return engine::Scene::create(); });
        }
    }
    void TearDown() override {
        for (eGameState state :
             {StateStartProgrammingScene, StateProgramHallScene, StateProgramDownloadScene}) {
            GameSceneManager::getInstance()->registerScreen(state, nullptr);
        }
        EditorTest::TearDown();
    }
    // Writes a program with no blocks directly to the store and returns its unique id. The name
    // rules of the list are not applied on this path, so a test can store a name longer than a
    // rename would accept.
    static std::string store(const std::string& name) {
        const std::string id = DataBaseManage::getInstance()->insertArchiveUn(
            name,
            "{\"ver\":\"\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":1.5,\"y\":1.5},\"elementGroup\":[]"
            "}");
        // Creation times one second apart keep the order fixed.
        testsupport::advanceSeconds(1.0f);
        return id;
    }
    ProgrammingArchiveScene* openList() {
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns a pointer.
        EXPECT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateProgrammingArchiveScene,
                                                                    GameSceneManager::kTransitionNone));
        // The search below reads the running scene, so the screen change has to be settled first.
        testsupport::settleScenes();
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* list = dynamic_cast<ProgrammingArchiveScene*>(child)) return list;
        }
        return nullptr;
    }
    // The tick boxes in row order. A row without one leaves a null in its place, so position i
    // still belongs to row i.
    static std::vector<engine::ui::CheckBox*> ticks(ProgrammingArchiveScene* list) {
        std::vector<engine::ui::CheckBox*> out;
        for (engine::ui::Widget* row : list->getListView()->getItems()) {
            out.push_back(
                dynamic_cast<engine::ui::CheckBox*>(row->getChildByTag(ProgrammingArchiveScene::kTickTag)));
        }
        return out;
    }
    // Finds a row's name field by the program's unique id, which the field carries as its node
    // name. Unlike a position, the id still fits after a rename has changed the order.
    static engine::ui::EditBox* field(ProgrammingArchiveScene* list, const std::string& uid) {
        for (engine::ui::Widget* row : list->getListView()->getItems()) {
            for (engine::Node* child : row->getChildren()) {
                auto* box = dynamic_cast<engine::ui::EditBox*>(child);
                if (box && box->getName() == uid) return box;
            }
        }
        return nullptr;
    }
    static engine::ui::Button* button(ProgrammingArchiveScene* list, int tag) {
        return dynamic_cast<engine::ui::Button*>(list->getChildByTag(tag));
    }
    // Queries the store first, so the answer is what the table holds now. The query also refreshes
    // the records getArchiveData returns, so a test that wants to see those as the list left them
    // must read them before calling this.
    static std::vector<std::string> names() {
        DataBaseManage::getInstance()->queryArchive();
        std::vector<std::string> out;
        for (const ArchiveDataBase& row : DataBaseManage::getInstance()->getArchiveData())
            out.push_back(row.ArchiveName);
        return out;
    }
    // Ticks or clears a box as a touch does.
    static void toggle(ProgrammingArchiveScene* list, engine::ui::CheckBox* box) {
        // The box changes first and the callback then gets the event that matches its new state,
        // so the list sees box and event agree.
        box->setSelected(!box->isSelected());
        list->checkBoxCallfun(box,
                              box->isSelected() ? engine::ui::CheckBox::EventType::SELECTED
                                                : engine::ui::CheckBox::EventType::UNSELECTED,
                              0);
    }
};

TEST_F(EditorArchive, AnEmptyStoreShowsTheNoArchiveText) {
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    auto* label = dynamic_cast<engine::Label*>(list->getChildByTag(ProgrammingArchiveScene::kNoArchiveTag));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), text("no archive"));
    // With no rows there is nothing to select or delete, so both buttons stay hidden.
    EXPECT_FALSE(button(list, ProgrammingArchiveScene::kSelectAllTag)->isVisible());
    EXPECT_FALSE(button(list, ProgrammingArchiveScene::kDeleteTag)->isVisible());
    // Select all on an empty list does nothing.
    list->menuButtonCallback(button(list, ProgrammingArchiveScene::kSelectAllTag));
    EXPECT_EQ(list->getSelectedNum(), 0);
}

TEST_F(EditorArchive, ARowShowsTheWholeNameAndKeepsOpenAndTheTickApart) {
    // Twenty characters, twice what a rename accepts, so the field is measured with a long name.
    const std::string uid = store("Twenty letters named");
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), 1u);
    engine::ui::Widget* row = list->getListView()->getItems()[0];
    const float width = list->getListView()->getContentSize().width;
    engine::ui::EditBox* name = field(list, uid);
    auto* open = dynamic_cast<engine::ui::Button*>(row->getChildByTag(ProgrammingArchiveScene::kReadTag));
    auto* tick = dynamic_cast<engine::ui::CheckBox*>(row->getChildByTag(ProgrammingArchiveScene::kTickTag));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(open, nullptr);
    ASSERT_NE(tick, nullptr);
    // All three are children of the same row, so their bounding boxes share one coordinate system
    // and can be compared directly.
    const engine::Rect nameBox = name->getBoundingBox();
    const engine::Rect openBox = open->getBoundingBox();
    const engine::Rect tickBox = tick->getBoundingBox();
    // A box of no size would pass the order checks below without being usable, so a minimum size
    // is asked for first.
    for (const engine::Rect* box : {&nameBox, &openBox, &tickBox}) {
        EXPECT_GT(box->size.width, 20.0f);
        EXPECT_GT(box->size.height, 20.0f);
    }
    EXPECT_GE(nameBox.getMinX(), 0.0f) << "the name is cut at the left";
    // Font and size are given here by hand; the comparison means something only while they match
    // those of the name field.
    EXPECT_LE(engine::FontMetrics::measure(name->getText(), "fonts/LanTing_Regular.ttf", 20.0f, 0.0f).width,
              nameBox.size.width);
    // From left to right: name, Open, tick box, edge of the list. The strict comparisons ask for a
    // gap between neighbours.
    EXPECT_LT(nameBox.getMaxX(), openBox.getMinX());
    EXPECT_LT(openBox.getMaxX(), tickBox.getMinX()) << "Open and the tick box overlap";
    EXPECT_LE(tickBox.getMaxX(), width);
}

TEST_F(EditorArchive, RowsComeNewestFirstAndSelectAllTogglesEveryTick) {
    // store() moves the clock on by a second after each row, so "five" is the newest and must come
    // first.
    for (const char* name : {"one", "two", "three", "four", "five"}) store(name);
    ProgrammingArchiveScene* list = openList();
    ASSERT_EQ(list->getListView()->getItems().size(), 5u);
    EXPECT_EQ(names(), (std::vector<std::string>{"five", "four", "three", "two", "one"}));
    engine::ui::Button* all = button(list, ProgrammingArchiveScene::kSelectAllTag);
    engine::ui::Button* del = button(list, ProgrammingArchiveScene::kDeleteTag);
    ASSERT_TRUE(all->isVisible());
    // One button does both jobs. With all rows ticked its title changes to the text for clearing,
    // and the next press takes every tick away and brings the first title back. The delete button
    // follows the count: shown at 5, hidden at 0.
    list->menuButtonCallback(all);
    for (engine::ui::CheckBox* box : ticks(list)) EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(list->getSelectedNum(), 5);
    EXPECT_TRUE(del->isVisible());
    EXPECT_EQ(all->getTitleText(), text("All dont"));
    list->menuButtonCallback(all);
    for (engine::ui::CheckBox* box : ticks(list)) EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(list->getSelectedNum(), 0);
    EXPECT_FALSE(del->isVisible());
    EXPECT_EQ(all->getTitleText(), text("All"));
}

TEST_F(EditorArchive, TickedRowsAreDeletedAfterTheConfirmation) {
    store("keep");
    const std::string gone = store("gone");
    store("also");
    ProgrammingArchiveScene* list = openList();
    std::vector<engine::ui::CheckBox*> boxes = ticks(list);
    // Newest first, so position 0 is "also", 1 is "gone" and 2 is "keep".
    ASSERT_EQ(boxes.size(), 3u);
    engine::ui::Button* del = button(list, ProgrammingArchiveScene::kDeleteTag);
    // Two ticks on and the same two off again: the delete button shows while something is ticked
    // and hides once the count is back at zero.
    toggle(list, boxes[0]);
    toggle(list, boxes[1]);
    EXPECT_TRUE(del->isVisible());
    toggle(list, boxes[0]);
    toggle(list, boxes[1]);
    EXPECT_FALSE(del->isVisible());
    // The second row is "gone".
    ASSERT_EQ(boxes[1]->getName(), gone);
    toggle(list, boxes[1]);
    // Pressing delete only asks. The store still holds three programs while the dialog is open.
    list->menuButtonCallback(del);
    EXPECT_EQ(dialogText(), text("sure to delete"));
    EXPECT_EQ(names().size(), 3u);
    // The loop does not stop at a match, so if several dialogs are present the last one is used.
    PopMenu* dialog = nullptr;
    for (engine::Node* child : list->getChildren()) {
        if (auto* d = dynamic_cast<PopMenu*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    // A lambda cannot call itself through an auto variable without help, hence the std::function
    // captured by reference. It searches depth first and returns null when no node has the tag.
    std::function<engine::Node*(engine::Node*)> confirm = [&](engine::Node* n) -> engine::Node* {
        for (engine::Node* c : n->getChildren()) {
            if (c->getTag() == PopMenu::kConfirmButtonTag) return c;
            if (engine::Node* f = confirm(c)) return f;
        }
        return nullptr;
    };
    ASSERT_TRUE(tap(confirm(dialog)));
    step(2);
    // Checked in the store and in the list, since a row could vanish from one and stay in the
    // other.
    EXPECT_EQ(names(), (std::vector<std::string>{"also", "keep"}));
    EXPECT_EQ(list->getListView()->getItems().size(), 2u);
    EXPECT_FALSE(del->isVisible());
}

TEST_F(EditorArchive, RenameFollowsTheNameRules) {
    const std::string a = store("alpha");
    store("beta");
    ProgrammingArchiveScene* list = openList();
    engine::ui::EditBox* box = field(list, a);
    ASSERT_NE(box, nullptr);
    // Goes through the edit callbacks without the keyboard. The begin callback has to come before
    // the new text: the name in the box at that moment is the one a refusal puts back.
    auto rename = [&](const std::string& name) {
        list->editBoxEditingDidBegin(box);
        box->setText(name);
        list->editBoxReturn(box);
        step();
    };
    // Its own name stores nothing.
    rename("alpha");
    // The unchanged order is the proof. A stored rename moves its program to the top, as
    // "abcdefghij" does below, so "alpha" in second place means nothing was written.
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha"}));
    // Eleven characters are refused, ten accepted.
    rename("abcdefghijk");
    EXPECT_EQ(dialogText(), text("NameBeyondLength2"));
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha"}));
    // Another program's name: refused, and the dialog's button puts the old name back.
    box->setText("alpha");
    // Editing starts with "alpha" in the box again, because the refused long name was typed over
    // it and its dialog has not been answered.
    list->editBoxEditingDidBegin(box);
    box->setText("beta");
    list->editBoxReturn(box);
    EXPECT_EQ(dialogText(), text("NameDuplicate"));
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha"}));
    PopMenu* dialog = nullptr;
    for (engine::Node* child : list->getChildren()) {
        if (auto* d = dynamic_cast<PopMenu*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    std::function<engine::Node*(engine::Node*)> ok = [&](engine::Node* n) -> engine::Node* {
        for (engine::Node* c : n->getChildren()) {
            // The tag alone is not enough here: the node must also be a button, so another kind of
            // node with the same tag is passed over.
            if (c->getTag() == PopMenu::kFirstButtonTag && dynamic_cast<engine::ui::Button*>(c)) return c;
            if (engine::Node* f = ok(c)) return f;
        }
        return nullptr;
    };
    ASSERT_TRUE(tap(ok(dialog)));
    // The box is read only after the dialog has had half a second to finish.
    advance(0.5f);
    EXPECT_EQ(box->getText(), "alpha");
    rename("abcdefghij");
    // The renamed program moves to the top at the next refresh.
    EXPECT_EQ(names(), (std::vector<std::string>{"abcdefghij", "beta"}));
    // Ten characters of three bytes each in UTF-8. The limit counts characters: counted in bytes,
    // these 30 would be far over ten.
    rename(
        "\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5"
        "\x86\x99"
        "\xE5\x86\x99");
    // 10 characters times 3 bytes is 30, so the whole name was stored and not cut.
    EXPECT_EQ(names().front().size(), 30u);
}

// A rename or a delete the store refuses (a full disk) is said, and the list shows what the
// store still holds: the old name in the box and in the list's record, the rows that were to go.
TEST_F(EditorArchive, ARenameOrADeleteTheStoreRefusesIsSaidAndTheListShowsWhatItHolds) {
    const std::string a = store("alpha");
    store("beta");
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    // Plants an SQLite trigger that makes each UPDATE or DELETE of a row in the table fail with
    // the full-disk message. The trigger's name is fixed, so one has to be dropped before the next
    // can be made.
    auto refuse = [](const char* event) {
        localStorageUpdate((std::string("CREATE TRIGGER full_disk BEFORE ") + event +
                            " ON ArchiveTable BEGIN SELECT RAISE(FAIL,'database or disk is full'); END;")
                               .c_str());
    };
    // Looks inside the first dialog found on the list and returns null when none is open, or when
    // that dialog has no button with the tag.
    auto dialogButton = [list](int tag) -> engine::Node* {
        std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
            for (engine::Node* c : n->getChildren()) {
                if (c->getTag() == tag && dynamic_cast<engine::ui::Button*>(c)) return c;
                if (engine::Node* f = find(c)) return f;
            }
            return nullptr;
        };
        for (engine::Node* child : list->getChildren())
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) return find(dialog);
        return nullptr;
    };
    const std::string refused = "The program could not be saved; the saved copy is unchanged";

    engine::ui::EditBox* box = field(list, a);
    ASSERT_NE(box, nullptr);
    refuse("UPDATE");
    // Here the name is really typed: a tap on the field, deletions, letters and return, so the
    // refusal is met on the path a user takes.
    ASSERT_TRUE(tap(box));
    ASSERT_TRUE(box->isEditing());
    // Five deletions, one for each letter of "alpha"; the box is then empty and "gamma" replaces
    // the name.
    for (int i = 0; i < 5; ++i) box->deleteBackward();
    box->typeText("gamma");
    box->pressReturn();
    step(2);
    EXPECT_EQ(dialogText(), refused);
    EXPECT_EQ(box->getText(), "alpha");
    // Reads the records in memory before names() is called, since that would query the store again
    // and cover up a record still holding "gamma".
    for (const ArchiveDataBase& row : DataBaseManage::getInstance()->getArchiveData())
        if (row.UniqueID == a) EXPECT_EQ(row.ArchiveName, "alpha");
    ASSERT_TRUE(tap(dialogButton(PopMenu::kFirstButtonTag)));
    // After the dialog is gone the box has to show the old name still; closing it must not bring
    // "gamma" back.
    advance(0.5f);
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(box->getText(), "alpha");
    // Removed here so that the DELETE trigger below can be made under the same name.
    localStorageUpdate("DROP TRIGGER full_disk;");
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha"}));

    refuse("DELETE");
    std::vector<engine::ui::CheckBox*> boxes = ticks(list);
    ASSERT_EQ(boxes.size(), 2u);
    // Position 1 is "alpha", the older of the two programs.
    ASSERT_TRUE(tap(boxes[1]));
    ASSERT_TRUE(tap(button(list, ProgrammingArchiveScene::kDeleteTag)));
    ASSERT_EQ(dialogText(), "Delete the selected programs?");
    ASSERT_TRUE(tap(dialogButton(PopMenu::kConfirmButtonTag)));
    step(2);
    EXPECT_EQ(dialogText(), refused);
    // The rows stay on screen because the store still holds both programs.
    EXPECT_EQ(list->getListView()->getItems().size(), 2u);
    localStorageUpdate("DROP TRIGGER full_disk;");
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "alpha"}));
}

TEST_F(EditorArchive, BackGoesToTheHallAfterTheDownloadScreenElseToTheStart) {
    store("x");
    GameSceneManager* manager = GameSceneManager::getInstance();
    // The download screen is shown first only so that it is the previous screen when the list
    // opens; the back button decides by that.
    manager->changeCurScene(StateProgramDownloadScene, GameSceneManager::kTransitionNone);
    testsupport::settleScenes();
    ProgrammingArchiveScene* list = openList();
    ASSERT_EQ(manager->getPreScene(), StateProgramDownloadScene);
    list->menuButtonCallback(list->getChildByTag(ProgrammingArchiveScene::kBackTag));
    testsupport::settleScenes();
    EXPECT_EQ(manager->getGameState(), StateProgramHallScene);

    list = openList();
    // This time the list was opened from the hall, where the first back press ended, so back has
    // to lead to the start screen.
    ASSERT_NE(manager->getPreScene(), StateProgramDownloadScene);
    list->menuButtonCallback(list->getChildByTag(ProgrammingArchiveScene::kBackTag));
    testsupport::settleScenes();
    EXPECT_EQ(manager->getGameState(), StateStartProgrammingScene);

    // The back key: to the start screen, unless a dialog takes it.
    openList();
    // With this flag set, the first back key is used up: it clears the flag and the list stays.
    // Only the second one leaves the screen.
    ConfigDataManager::getInstance()->setIsCanelExit(true);
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager->getGameState(), StateProgrammingArchiveScene);
    EXPECT_FALSE(ConfigDataManager::getInstance()->getIsCanelExit());
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager->getGameState(), StateStartProgrammingScene);
}

TEST_F(EditorArchive, ReadOpensTheProgramInTheEditor) {
    const std::string id = store("open me");
    ProgrammingArchiveScene* list = openList();
    // The handler is called directly, with no sender; the program to open comes from the id alone.
    list->onReadFile(nullptr, id);
    testsupport::settleScenes();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->getArchiveUniqueId(), id);
    EXPECT_EQ(GameSceneManager::getInstance()->getGameState(), StateProgrammingScene);
}

TEST_F(EditorArchive, TheOpenButtonOfAnUnchangedEditorShowsTheListOverIt) {
    store("x");
    ProgrammingScene* scene = openEditor();
    // The editor has no change to lose, so the list comes at once. It is laid over the editor as a
    // child of the same scene, not opened as a screen of its own.
    scene->onTouchReadFile(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    ProgrammingArchiveScene* overlay = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* l = dynamic_cast<ProgrammingArchiveScene*>(child)) overlay = l;
    }
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->getIsLayer());
    // The list at 105 lies just below the title bar, which is raised to 106 for as long as the
    // list is up and goes back to 2 afterwards.
    EXPECT_EQ(overlay->getLocalZOrder(), 105);
    EXPECT_EQ(scene->getChildByName(ProgrammingScene::kTitleBarName)->getLocalZOrder(), 106);
    // Its back button restores the title bar and removes it.
    overlay->menuButtonCallback(overlay->getChildByTag(ProgrammingArchiveScene::kBackTag));
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(scene->getChildByName(ProgrammingScene::kTitleBarName)->getLocalZOrder(), 2);
}

TEST_F(EditorArchive, TheBlockHelpListsItsRowsInTableOrder) {
    ASSERT_EQ(InstructModelLayer::blockHelpRows().size(), 45u);
    // A spot check in the middle of the table. Position and label number are not the same:
    // position 17 holds label 022.
    EXPECT_STREQ(InstructModelLayer::blockHelpRows()[17].key, "labelName022");
    EXPECT_EQ(InstructModelLayer::cardHelpNumbers().size(), 36u);
    InstructModelLayer* help = InstructModelLayer::create(true);
    ASSERT_NE(help, nullptr);
    engine::Director::getInstance()->getRunningScene()->addChild(help);
    step();
    // Rows for the block families that exist, in table order; the loop rows carry their loop types.
    std::vector<std::string> loopTypes;
    // The loop rows share one element type and differ in their looptype value, so the collected
    // values show both that all three are there and in what order.
    for (const EleAndInsStr* row : help->getRows()) {
        if (row->element->getElementType() == "LoopE") loopTypes.push_back(row->element->value("looptype"));
    }
    EXPECT_EQ(loopTypes, (std::vector<std::string>{"LoopTime_10", "LoopCount_10", "LoopInfinite_"}));
    ASSERT_FALSE(help->getRows().empty());
    EXPECT_EQ(help->getRows().front()->instructKey, "labelName001");
    // Samples never take a touch: they do not pick up.
    for (const EleAndInsStr* row : help->getRows()) EXPECT_NE(row->element->getParent(), nullptr);
}

TEST_F(EditorArchive, TheEditorsHelpCoversItsSamplesAndClosesAgain) {
    ProgrammingScene* scene = openEditor();
    scene->onTouchInstruction(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    step(2);
    InstructModelLayer* help = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* h = dynamic_cast<InstructModelLayer*>(child)) help = h;
    }
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(scene->getChildByName(ProgrammingScene::kTitleBarName)->getLocalZOrder(), 106);
    ASSERT_FALSE(help->getRows().empty());
    // Holding and dragging a sample takes nothing out of the list.
    ElementBase* sample = help->getRows().front()->element;
    // The sample's parent is noted before the drag; a block that had been picked up would no
    // longer hang in that cell.
    engine::Node* cell = sample->getParent();
    const engine::Vec2 at = editortest::blockCentre(sample);
    // The finger rests for a quarter of a second before it moves, then goes 200 units to the
    // right, so both a hold and a drag are tried on the sample.
    testsupport::touchBegan(at);
    advance(0.25f);
    slide(at + engine::Vec2(2.0f, 0.0f), at + engine::Vec2(200.0f, 0.0f), 4);
    testsupport::touchEnded(at + engine::Vec2(200.0f, 0.0f));
    step();
    EXPECT_EQ(sample->getParent(), cell);
    // The state is compared as well as the parent, since a pick-up could change one without the
    // other.
    EXPECT_EQ(sample->getCurState(), eElementStateNew);
    // Its close button takes the help away and puts the title bar back.
    engine::Node* close = testsupport::findNode(scene->getChildByName("ProgrammingHelpLayer"), "Button_1");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(tap(close));
    step();
    // Closing has to remove the layer altogether, not just hide it: a hidden one would still be
    // found by its name.
    EXPECT_EQ(scene->getChildByName("ProgrammingHelpLayer"), nullptr);
    EXPECT_EQ(scene->getChildByName(ProgrammingScene::kTitleBarName)->getLocalZOrder(), 2);
}

TEST_F(EditorArchive, TheHelpScreenGoesBackToWhereItCameFrom) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    // The start screen is made current first, so there is a known screen for the back key to
    // return to.
    manager->changeCurScene(StateStartProgrammingScene, GameSceneManager::kTransitionNone);
    testsupport::settleScenes();
    ASSERT_TRUE(manager->changeCurScene(StateProgramInstructLayer, GameSceneManager::kTransitionNone));
    testsupport::settleScenes();
    testsupport::sendBackKey();
    testsupport::settleScenes();
    EXPECT_EQ(manager->getGameState(), StateStartProgrammingScene);
}

// The line under the title bar spans the whole screen, not its left half.
TEST_F(EditorArchive, TheHelpScreensTitleLineSpansTheScreen) {
    GameSceneManager* manager = GameSceneManager::getInstance();
    ASSERT_TRUE(manager->changeCurScene(StateProgramInstructLayer, GameSceneManager::kTransitionNone));
    testsupport::settleScenes();
    engine::Node* line =
        testsupport::findNode(engine::Director::getInstance()->getRunningScene(), "titleLine");
    ASSERT_NE(line, nullptr);
    // Both ends of the line, 0 and its own width, are converted to world coordinates, so the check
    // holds however deeply the line is nested.
    const engine::Vec2 left = line->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 right = line->convertToWorldSpace(engine::Vec2(line->getContentSize().width, 0.0f));
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // One unit of slack at each side allows for rounding. A line over the left half only would end
    // near the middle of the screen and fail the second check.
    EXPECT_LE(left.x, origin.x + 1.0f);
    EXPECT_GE(right.x, origin.x + visible.width - 1.0f);
}

// In English "Sync" reads as large as "All" beside it, and fits its button.
TEST_F(EditorArchive, TheSyncTitleReadsAsLargeAsAll) {
    // Set before the list is opened, so that its buttons are built with the English titles.
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    ProgrammingArchiveScene* list = openList();
    ASSERT_NE(list, nullptr);
    auto* sync = dynamic_cast<engine::ui::Button*>(list->getChildByTag(ProgrammingArchiveScene::kSyncTag));
    auto* all =
        dynamic_cast<engine::ui::Button*>(list->getChildByTag(ProgrammingArchiveScene::kSelectAllTag));
    ASSERT_NE(sync, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_GE(sync->getTitleFontSize(), all->getTitleFontSize());
    // The title's drawn width is compared with the button's, so a larger font cannot pass by
    // running over the edge.
    EXPECT_LT(sync->getTitleRenderer()->getContentSize().width, sync->getContentSize().width);
}

// The list laid over the editor, or null.
ProgrammingArchiveScene* overlayOf(ProgrammingScene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* list = dynamic_cast<ProgrammingArchiveScene*>(child)) return list;
    }
    return nullptr;
}

// A button of the last dialog among the node's children (its confirm button, or the one
// button of a one-button dialog), or null.
engine::Node* confirmOfLastDialog(engine::Node* parent, int tag = PopMenu::kConfirmButtonTag) {
    PopMenu* dialog = nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* d = dynamic_cast<PopMenu*>(child)) dialog = d;
    }
    if (!dialog) return nullptr;
    std::function<engine::Node*(engine::Node*)> find = [&](engine::Node* n) -> engine::Node* {
        for (engine::Node* c : n->getChildren()) {
            if (c->getTag() == tag && dynamic_cast<engine::ui::Button*>(c)) return c;
            if (engine::Node* f = find(c)) return f;
        }
        return nullptr;
    };
    return find(dialog);
}

// The layer that asks for a name, or null. Null also serves as an answer: it shows that a save
// went through without asking.
InputBoxLayer* nameBoxOf(ProgrammingScene* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (auto* box = dynamic_cast<InputBoxLayer*>(child)) return box;
    }
    return nullptr;
}

// Sets up an editor that still has a program open whose row in the store has been deleted from the
// list laid over it.
class EditorOpenProgramDeleted : public EditorArchive {
protected:
    // A wait under the start block, saved as "mine" from the more panel; then the more
    // panel's open shows the list, where "mine" is ticked, deleted and the list left.
    ProgrammingScene* saveThenDeleteFromTheList() {
        ProgrammingScene* scene = openEditor();
        openTab(0);
        dragFromPalette("DeltaTimeE", under(scene->getNodeBeginElement()));
        EXPECT_TRUE(tapButton("btn_more"));
        advance(0.3f);
        EXPECT_TRUE(tapButton("btn_4"));
        step();
        typeName(scene, "mine");
        EXPECT_EQ(dialogText(), "Saved");
        // The "Saved" dialog is answered before the more panel is opened again.
        EXPECT_TRUE(tap(confirmOfLastDialog(scene, PopMenu::kFirstButtonTag)));
        step();
        EXPECT_EQ(names(), std::vector<std::string>{"mine"});

        EXPECT_TRUE(tapButton("btn_more"));
        advance(0.3f);
        EXPECT_TRUE(tapButton("btn_2"));
        step();
        ProgrammingArchiveScene* list = overlayOf(scene);
        if (!list) {
            // The helper returns a pointer, so ASSERT cannot be used. It records the failure and
            // returns early, and the test goes on with the scene it gets.
            ADD_FAILURE() << "no list over the editor";
            return scene;
        }
        std::vector<engine::ui::CheckBox*> boxes = ticks(list);
        EXPECT_EQ(boxes.size(), 1u);
        if (boxes.empty()) return scene;
        EXPECT_TRUE(tap(boxes[0]));
        step();
        EXPECT_TRUE(tap(button(list, ProgrammingArchiveScene::kDeleteTag)));
        step();
        EXPECT_TRUE(tap(confirmOfLastDialog(list)));
        step(2);
        EXPECT_TRUE(names().empty());
        EXPECT_TRUE(tap(button(list, ProgrammingArchiveScene::kBackTag)));
        step();
        // The list was opened from the more panel, which shows again once the list has gone, so
        // the panel is closed as well.
        EXPECT_TRUE(tapButton("btn_close"));
        advance(0.3f);
        // The wait block is changed after the save, so the editor holds something unsaved when the
        // test goes on to leave or save.
        scene->getNodeBeginElement()->getNextElement()->setValue("time", "4");
        return scene;
    }
    // Returns void so that ASSERT can be used. A failure ends only this helper, not the test that
    // called it.
    void typeName(ProgrammingScene* scene, const std::string& name) {
        InputBoxLayer* box = nameBoxOf(scene);
        ASSERT_NE(box, nullptr) << "the name box";
        box->setInputString(name);
        ASSERT_TRUE(tap(box->findChildByName("btn_OK")));
        step();
    }
};

// Saving again asks for a name and stores the program as a new one, instead of failing
// over the row that is gone.
TEST_F(EditorOpenProgramDeleted, LeavingAsksForANameAndSavesItAsANewProgram) {
    ProgrammingScene* scene = saveThenDeleteFromTheList();
    ASSERT_TRUE(tapButton("btn_return"));
    step();
    // The question about saving changes belongs to a program that still has its row. Here the name
    // box has to come in its place.
    EXPECT_NE(dialogText(), "Save the changes to this program?");
    typeName(scene, "again");
    step();
    EXPECT_EQ(names(), std::vector<std::string>{"again"});
    EXPECT_NE(dialogText(), "The program could not be saved; the saved copy is unchanged");
}

TEST_F(EditorOpenProgramDeleted, SaveAsksForANameThenSavesOverTheNewProgram) {
    ProgrammingScene* scene = saveThenDeleteFromTheList();
    ASSERT_TRUE(tapButton("btn_more"));
    advance(0.3f);
    ASSERT_TRUE(tapButton("btn_3"));
    step();
    typeName(scene, "again");
    EXPECT_EQ(dialogText(), "Saved");
    ASSERT_TRUE(tap(confirmOfLastDialog(scene, PopMenu::kFirstButtonTag)));
    step();
    ASSERT_EQ(names(), std::vector<std::string>{"again"});
    // The new program's id is kept to compare with after the second save.
    const std::string id = scene->getArchiveUniqueId();
    EXPECT_FALSE(id.empty());

    // Another change, so that the second save has new content to write.
    scene->getNodeBeginElement()->getNextElement()->setValue("time", "5");
    ASSERT_TRUE(tapButton("btn_more"));
    advance(0.3f);
    ASSERT_TRUE(tapButton("btn_3"));
    step();
    EXPECT_EQ(nameBoxOf(scene), nullptr) << "the new program is saved over";
    EXPECT_EQ(dialogText(), "Saved");
    // One name and the same id as before: the second save updated the row and did not add another.
    EXPECT_EQ(names(), std::vector<std::string>{"again"});
    EXPECT_EQ(scene->getArchiveUniqueId(), id);
}

// The list covers the more panel it was opened from: the title above it is not dimmed by
// the panel's shade, and the panel shows again when the list goes.
TEST_F(EditorArchive, TheListOverTheMorePanelHasABrightTitle) {
    for (const char* language : {"en", "ch"}) {
        SCOPED_TRACE(language);
        // Loads that language's texts before the editor is opened, so the whole screen is built
        // with them.
        CultrureService::getInstance()->init(engine::FileUtils::getInstance()->fullPathForFilename(
            std::string("skin001/") + language + "/data.xml"));
        ProgrammingScene* scene = openEditor();
        ASSERT_TRUE(tapButton("btn_more"));
        advance(0.3f);
        ASSERT_TRUE(tapButton("btn_2"));
        step();
        ProgrammingArchiveScene* list = overlayOf(scene);
        ASSERT_NE(list, nullptr);
        auto* bar = dynamic_cast<QVBaseLayer*>(scene->getChildByName(ProgrammingScene::kTitleBarName));
        ASSERT_NE(bar, nullptr);
        const engine::Color3B title = bar->getTitleLabel()->getColor();
        // 255 in all three channels is pure white; a title darkened by the panel's shade would
        // have lower values.
        EXPECT_EQ(title.r, 255);
        EXPECT_EQ(title.g, 255);
        EXPECT_EQ(title.b, 255);
        ASSERT_TRUE(tap(button(list, ProgrammingArchiveScene::kBackTag)));
        step();
        engine::Node* more = scene->getChildByName(ProgrammingScene::kMoreMaskName);
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->isVisible()) << "the more panel is back";
        // Visibility alone would not show that the panel reacts, so its close button is tapped as
        // well.
        EXPECT_TRUE(tapButton("btn_close")) << "and takes touches";
    }
}

}  // namespace
