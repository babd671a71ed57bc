// Saving and opening block programs: the name rules, the change check on
// leaving, the round trip through the saved-program table, and damaged rows.
#include "EditorTestKit.h"

#include <ostream>

#include <rapidjson/document.h>

#include "app/InputBoxLayer.h"
#include "bridge/LocalStorage.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/LoopElement.h"
#include "program/blocks/ProgramCompiler.h"

namespace {

// The helpers look for dialogs and the name box among the direct children of the current editor
// scene, so they see a box only while its editor is the open one. Most tests pair them with
// rows(), which reads the table itself, to compare what the screen says with what was stored.
class EditorSave : public editortest::EditorTest {
protected:
    // Null is a normal answer here and means that no name box is open; tests use it to check that
    // the box closed after OK or Cancel.
    static InputBoxLayer* nameBox() {
        for (engine::Node* child : editor()->getChildren()) {
            if (auto* box = dynamic_cast<InputBoxLayer*>(child)) return box;
        }
        return nullptr;
    }
    // Types the name into the open name box and presses OK.
    void typeName(const std::string& name) {
        // A failed ASSERT inside a helper returns from the helper, not from the calling test. The
        // caller therefore goes on after a failure here and has to check the result it depends on.
        InputBoxLayer* box = nameBox();
        ASSERT_NE(box, nullptr);
        box->setInputString(name);
        ASSERT_TRUE(tap(testsupport::findNode(box, "btn_OK")));
        step();
    }
    // Depth-first search that tests a child before its descendants and never the root itself. A
    // match deep inside an earlier child wins over a direct child that comes later.
    static engine::Node* byTag(engine::Node* root, int tag) {
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    // The saved programs as loaded, each with its stored document.
    static std::vector<ArchiveDataBase> rows() {
        // The query has to run before the list is read, so that the list reflects the table after
        // the latest save. The documents are fetched row by row through archiveJSON() and put into
        // a copy, so a result kept by a test does not change when rows() is called again.
        DataBaseManage* store = DataBaseManage::getInstance();
        store->queryArchive();
        std::vector<ArchiveDataBase> rows = store->getArchiveData();
        for (ArchiveDataBase& row : rows) row.ArchiveJSON = store->archiveJSON(row);
        return rows;
    }
    static void closeDialogs() {
        // The dialogs are collected first and removed in a second loop, because removing a child
        // while walking the child list would change the list under the iteration.
        std::vector<engine::Node*> dialogs;
        for (engine::Node* child : editor()->getChildren()) {
            if (dynamic_cast<PopMenu*>(child)) dialogs.push_back(child);
        }
        for (engine::Node* d : dialogs) d->removeFromParentAndCleanup(true);
    }
    // A row written straight into the table.
    static std::string storeRow(const std::string& name, const std::string& json) {
        // Goes around the editor, so neither the name rules nor the document format is applied;
        // that is how the tests plant broken or foreign documents. The returned id is what
        // openArchive() takes.
        return DataBaseManage::getInstance()->insertArchiveUn(name, json);
    }
    // The compiler leaves its output in the ProgrammingStatement singleton, so the list must be
    // read right after compile(). Each 14-byte instruction is turned into text of its own, which
    // lets a test keep one result and compare it with a later compile. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    std::vector<std::string> compiled(ElementBase* start) {
        std::vector<std::string> out;
        ProgramCompiler::Result result = ProgramCompiler::compile(start);
        EXPECT_TRUE(result.ok) << result.error;
        for (const unsigned char* i : ProgrammingStatement::getInstance()->getVecBYTE())
            out.push_back(testhex::text(i, 14));
        return out;
    }
};

// Calls the return handler directly with ENDED, the end of a tap. With no edit made, neither the
// name box nor a dialog may appear, and no row may be created.
TEST_F(EditorSave, AnUntouchedScreenLeavesWithoutAsking) {
    ProgrammingScene* scene = openEditor();
    scene->onTouchReturn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(nameBox(), nullptr);
    EXPECT_EQ(dialogText(), "");
    EXPECT_TRUE(rows().empty());
}

// One dropped block is enough to make the program count as changed, and since it has no row yet,
// leaving asks for a name rather than for a plain confirmation.
TEST_F(EditorSave, ANewProgramAsksForANameThenStoresIt) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    dragFromPalette("DeltaTimeE", under(scene->getNodeBeginElement()));
    ASSERT_TRUE(tapButton("btn_return"));
    InputBoxLayer* box = nameBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getInputString(), text("My archive"));
    // The box says what the field is for, in the user's language.
    ASSERT_NE(box->getTitleText(), nullptr);
    EXPECT_EQ(box->getTitleText()->getString(), "Enter a name for the program");
    EXPECT_TRUE(box->getTitleText()->isVisible());
    typeName("walk");
    EXPECT_EQ(nameBox(), nullptr);
    EXPECT_EQ(dialogText(), text("Save success"));
    const std::vector<ArchiveDataBase> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ArchiveName, "walk");
    // After a first save the scene has to take over the new row: its baseline text equals the
    // stored document, and it holds the row's id and name. Later saves and the change check start
    // from these.
    EXPECT_EQ(stored[0].ArchiveJSON, scene->getFileSaveData());
    EXPECT_EQ(scene->getArchiveUniqueId(), stored[0].UniqueID);
    EXPECT_EQ(scene->getFileName(), "walk");
}

// Same start as the test before, but the box is cancelled: it must close and the dropped block
// must not reach the table.
TEST_F(EditorSave, CancelOnLeavingLeavesWithoutSaving) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    dragFromPalette("DeltaTimeE", under(scene->getNodeBeginElement()));
    ASSERT_TRUE(tapButton("btn_return"));
    ASSERT_NE(nameBox(), nullptr);
    ASSERT_TRUE(tap(testsupport::findNode(nameBox(), "btn_cancel")));
    step();
    EXPECT_EQ(nameBox(), nullptr);
    EXPECT_TRUE(rows().empty());
}

// The cases depend on their order. saveAsFile(true, ...) opens the name box once, each refused
// name must leave it open for the next case, and the accepted name comes last because it closes
// the box.
TEST_F(EditorSave, NamesAreCheckedInCharacters) {
    storeRow("taken", "{}");
    ProgrammingScene* scene = openEditor();
    scene->saveAsFile(true, false);
    struct Case {
        std::string name;
        std::string message;  // "" when the name is accepted
    };
    // Both long names have eleven characters: eleven letters in eleven bytes, and eleven Chinese
    // characters in thirty-three bytes. Together with the ten-character name accepted further down
    // they pin the limit at ten characters, whatever the byte length. "Taken " differs from the
    // stored "taken" in its capital and its trailing space, and that is enough to be no duplicate.
    const Case cases[] = {
        {"", text("NameEmpty")},
        {"abcdefghijk", text("NameBeyondLength2")},
        {"\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99"
         "\xE5\x86\x99"
         "\xE5\x86\x99\xE5\x86\x99",
         text("NameBeyondLength2")},
        {"taken", text("NameDuplicate")},
        {"Taken ", ""},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nameBox(), nullptr) << c.name;
        typeName(c.name);
        EXPECT_EQ(dialogText(), c.message.empty() ? text("Save success") : c.message) << c.name;
        // Without this, the next turn could read the message left by the previous name.
        closeDialogs();
    }
    EXPECT_EQ(nameBox(), nullptr);
    // Ten Chinese characters are thirty bytes and still a valid name.
    scene->saveAsFile(true, false);
    typeName(
        "\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5\x86\x99\xE5"
        "\x86\x99"
        "\xE5\x86\x99");
    EXPECT_EQ(dialogText(), text("Save success"));
    // One row planted at the start, one for "Taken " and one for the ten Chinese characters; the
    // refused names added nothing.
    EXPECT_EQ(rows().size(), 3u);
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // together, "\x99a" would be read as one escape. The four bytes count as two characters.
    EXPECT_EQ(ProgrammingScene::characterCount("\xE5\x86\x99"
                                               "a"),
              2);
}

// The duplicate check also counts the program's own row. Saving under a new name with the old name
// typed in is refused and must neither add a second row nor replace the first.
TEST_F(EditorSave, SaveAsWithTheProgramsOwnNameIsRefused) {
    ProgrammingScene* scene = openEditor();
    scene->saveAsFile(true, false);
    typeName("mine");
    closeDialogs();
    ASSERT_EQ(rows().size(), 1u);
    // A save over the program empties the remembered name.
    scene->saveAsFile(false, false);
    EXPECT_EQ(dialogText(), text("Save success"));
    closeDialogs();
    EXPECT_EQ(scene->getFileName(), "");
    scene->saveAsFile(true, false);
    // With the remembered name emptied, the box falls back to the default name instead of offering
    // "mine".
    EXPECT_EQ(nameBox()->getInputString(), text("My archive"));
    typeName("mine");
    EXPECT_EQ(dialogText(), text("NameDuplicate"));
    EXPECT_EQ(rows().size(), 1u);
}

// Builds a program with a nested block, changed values, a loose chain and a moved, scaled canvas,
// then compares it before saving and after opening in three ways: document text, scene state and
// compiled instructions.
TEST_F(EditorSave, RoundTripKeepsGroupsLinksValuesCanvasAndGreyLooseGroups) {
    ProgrammingScene* scene = openEditor();
    ElementBase* start = scene->getNodeBeginElement();
    start->setValue("mode", "1");
    openTab(3);
    dragFromPalette("LoopE", under(start));
    auto* loop = dynamic_cast<LoopElement*>(start->getNextElement());
    ASSERT_NE(loop, nullptr);
    loop->setValue("looptype", "LoopCount_4");
    openTab(0);
    engine::Node* mouth = loop->findChildByName("img_loopFrame1");
    const engine::Rect box = mouth->getBoundingBox();
    // The drop point is 10 units below the middle of the lower edge of the loop's frame picture. A
    // bounding box is given in the parent's coordinates, hence the conversion through the mouth's
    // parent and not through the mouth itself.
    dragFromPalette("DeltaTimeE",
                    mouth->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY())) -
                        engine::Vec2(0.0f, 10.0f));
    ASSERT_NE(loop->getCenterElement1(), nullptr);
    loop->getCenterElement1()->setValue("time", "2.5");
    // A loose chain of two.
    dragFromPalette("DeltaTimeE", engine::Vec2(520.0f, 50.0f));
    // The block dropped last is the canvas's newest child, so it is found at the back of the list.
    // The state check makes sure that it did not snap onto the program.
    auto* loose = dynamic_cast<ElementBase*>(scene->getNodeProgrammingBg()->getChildren().back());
    ASSERT_NE(loose, nullptr);
    ASSERT_EQ(loose->getCurState(), eElementStateLoose);
    // The second block is linked in code, without a drag. Its state and value are checked after
    // reopening, where the whole chain must still be loose.
    loose->insertAfter(ElementBase::createWithType("DeltaTimeE"));
    loose->getNextElement()->setValue("time", "7");
    // The canvas is changed after the last drop, so the drop points above did not have to allow
    // for the scale and the shift.
    scene->getNodeProgrammingBg()->setScale(2.0f);
    scene->getNodeProgrammingBg()->setPosition(engine::Vec2(400.0f, 380.0f));
    // Compiled before the save, because opening the row puts a new scene in place of this one and
    // the blocks held here must not be used after that.
    const std::vector<std::string> bytes = compiled(start);

    scene->saveAsFile(true, false);
    typeName("round");
    const std::string stored = rows().at(0).ArchiveJSON;
    const std::string uid = rows().at(0).UniqueID;
    rapidjson::Document document;
    ASSERT_FALSE(document.Parse(stored.c_str()).HasParseError());
    // Two groups are expected: the chain from the start block and the loose chain.
    ASSERT_EQ(document["elementGroup"].Size(), 2u);
    EXPECT_STREQ(document["elementGroup"][0]["element"][0]["typeName"].GetString(), "BeginE");
    // Numbering order: start, loop, its body, its end.
    EXPECT_STREQ(document["elementGroup"][0]["element"][2]["typeName"].GetString(), "DeltaTimeE");
    EXPECT_STREQ(document["elementGroup"][0]["element"][3]["typeName"].GetString(), "LoopEndE");
    EXPECT_DOUBLE_EQ(document["scale"]["x"].GetDouble(), 2.0);
    const std::string head = "{\"ver\":";
    // The version has to be the first member of the text, so the raw string is compared; a parsed
    // document would not be tied to that position.
    EXPECT_EQ(stored.compare(0, head.size(), head), 0);

    ASSERT_TRUE(ProgrammingScene::openArchive(uid));
    testsupport::settleScenes();
    ProgrammingScene* reopened = editor();
    ASSERT_NE(reopened, nullptr);
    // The old scene pointer serves as an address to compare with and is not followed again.
    ASSERT_NE(reopened, scene);
    EXPECT_TRUE(reopened->getOpenProblems().empty());
    EXPECT_EQ(reopened->getArchiveUniqueId(), uid);
    EXPECT_TRUE(reopened->getReadSave());
    std::string again;
    reopened->getSaveData(again, "");
    // Comparing text is stricter than comparing values: member order, block numbering and number
    // format must all come out the same when an opened program is written again.
    EXPECT_EQ(again, stored);
    EXPECT_FLOAT_EQ(reopened->getNodeProgrammingBg()->getScale(), 2.0f);
    EXPECT_EQ(reopened->getNodeProgrammingBg()->getPosition(), engine::Vec2(400.0f, 380.0f));
    // Six blocks were saved but the canvas has two direct children, one for each group; linked
    // blocks are reached through their chain.
    ASSERT_EQ(reopened->getNodeProgrammingBg()->getChildrenCount(), 2u);
    auto* looseAgain = dynamic_cast<ElementBase*>(reopened->getNodeProgrammingBg()->getChildren().back());
    ASSERT_NE(looseAgain, nullptr);
    EXPECT_EQ(looseAgain->getCurState(), eElementStateLoose);
    EXPECT_EQ(looseAgain->getNextElement()->getCurState(), eElementStateLoose);
    // The value was set as "7" and reads "7.0" after the round trip.
    EXPECT_EQ(looseAgain->getNextElement()->value("time"), "7.0");
    EXPECT_EQ(compiled(reopened->getNodeBeginElement()), bytes);
    // Leaving unchanged asks nothing.
    reopened->onTouchReturn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(dialogText(), "");
}

// Moving the canvas by 10 units without touching a block already counts as a change, since the
// canvas position is part of the saved document. A program that has a row gets a confirmation
// here, not the name box.
TEST_F(EditorSave, AChangedSavedProgramAsksToSaveOnLeaving) {
    ProgrammingScene* scene = openEditor();
    scene->saveAsFile(true, false);
    typeName("moved");
    closeDialogs();
    const std::string before = rows().at(0).ArchiveJSON;
    scene->getNodeProgrammingBg()->setPosition(scene->getNodeProgrammingBg()->getPosition() +
                                               engine::Vec2(10.0f, 0.0f));
    scene->onTouchReturn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(dialogText(), text("textSaveTip"));
    // Asking must not write: the row keeps its old text until the dialog is confirmed.
    EXPECT_EQ(rows().at(0).ArchiveJSON, before);
    // Confirm stores into the same row.
    PopMenu* dialog = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* d = dynamic_cast<PopMenu*>(child)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(byTag(dialog, PopMenu::kConfirmButtonTag)));
    step(2);
    // The row count shows that the save replaced the row, and the changed text below shows that it
    // really wrote.
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_NE(rows().at(0).ArchiveJSON, before);
}

TEST_F(EditorSave, AFailedStoreWriteTellsTheUserAndKeepsTheOldCopy) {
    ProgrammingScene* scene = openEditor();
    scene->saveAsFile(true, false);
    typeName("kept");
    closeDialogs();
    const std::string before = rows().at(0).ArchiveJSON;
    // The trigger aborts every UPDATE on the table, while reading still works. It is created after
    // the first save so that the row exists, and what then fails is the overwrite.
    localStorageUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON ArchiveTable BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    scene->getNodeProgrammingBg()->setScale(1.0f);
    scene->saveAsFile(false, false);
    EXPECT_EQ(dialogText(), text("SaveFailed"));
    EXPECT_EQ(rows().at(0).ArchiveJSON, before);
    // The baseline did not move: leaving still asks.
    EXPECT_EQ(scene->getFileSaveData(), before);
    // A trigger belongs to the database and not to the scene, so it would go on refusing updates
    // in whatever uses the same database next.
    localStorageUpdate("DROP TRIGGER refuse;");
}

// Plants three rows: a document cut off in the middle, a card program, and a document that can be
// read in part. The texts are kept in local variables so that the end of the test can compare each
// row exactly.
TEST_F(EditorSave, DamagedRowsOpenWhatTheyCanAndAreNeverOverwritten) {
    const std::string corrupt = "{\"ver\":\"1\",\"elementGroup\":[";
    const std::string corruptId = storeRow("broken", corrupt);
    EXPECT_FALSE(ProgrammingScene::openArchive(corruptId));
    EXPECT_EQ(dialogText(), text("ProgramCannotOpen"));

    const std::string card = "{\"array\":[1,2,3]}";
    const std::string cardId = storeRow("cards", card);
    // A card program is offered for conversion; declining keeps everything.
    EXPECT_TRUE(ProgrammingScene::openArchive(cardId));
    EXPECT_EQ(dialogText(), text("NewVersionTip"));
    std::vector<engine::Node*> prompts;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (dynamic_cast<PopMenu*>(child)) prompts.push_back(child);
    }
    for (engine::Node* prompt : prompts) prompt->removeFromParentAndCleanup(true);

    // nextE and proE are positions in the same group's element list: the start block points to
    // entry 1, which has an unknown type and points back to entry 0. The second group is sound,
    // and the third has no blocks.
    const std::string unknown =
        "{\"ver\":\"1\",\"pos\":{\"x\":100.0,\"y\":200.0},\"scale\":{\"x\":1.5,\"y\":1.5},\"elementGroup\":["
        "{\"pos\":{\"x\":0.0,\"y\":0.0},\"element\":[{\"typeName\":\"BeginE\",\"nextE\":1,\"selfMap\":{"
        "\"mode\":\"1\"}},"
        "{\"typeName\":\"NoSuchBlockE\",\"proE\":0}]},"
        "{\"pos\":{\"x\":50.0,\"y\":50.0},\"element\":[{\"typeName\":\"DeltaTimeE\",\"defaultMap\":{\"time\":"
        "\"3\"}}]},"
        "{\"pos\":{\"x\":9.0,\"y\":9.0},\"element\":[]}]}";
    const std::string unknownId = storeRow("partly", unknown);
    ASSERT_TRUE(ProgrammingScene::openArchive(unknownId));
    testsupport::settleScenes();
    ProgrammingScene* scene = editor();
    EXPECT_FALSE(scene->getOpenProblems().empty());
    // rfind() with position 0 tests for a prefix, so the dialog may go on with details after the
    // fixed text.
    EXPECT_EQ(dialogText().rfind(text("ProgramOpenedPartly"), 0), 0u);
    ASSERT_NE(scene->getNodeBeginElement(), nullptr);
    // The unknown block is dropped together with the link to it, so the start block ends its
    // chain. The two canvas children are the start block and the lone wait; the empty group adds
    // nothing.
    EXPECT_EQ(scene->getNodeBeginElement()->getNextElement(), nullptr);
    EXPECT_EQ(scene->getNodeProgrammingBg()->getChildrenCount(), 2u);
    // Leaving without saving leaves every row as it was.
    closeDialogs();
    scene->onTouchReturn(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    for (const ArchiveDataBase& row : rows()) {
        // Rows are matched by id, so the check does not depend on the order in which the table
        // returns them.
        if (row.UniqueID == corruptId) {
            EXPECT_EQ(row.ArchiveJSON, corrupt);
        }
        if (row.UniqueID == cardId) {
            EXPECT_EQ(row.ArchiveJSON, card);
        }
        if (row.UniqueID == unknownId) {
            EXPECT_EQ(row.ArchiveJSON, unknown);
        }
    }
}

// The document also has no version, canvas position or scale, and must still open. The start block
// is created during opening and has to stand on the canvas like a loaded one.
TEST_F(EditorSave, AProgramWithoutAStartGroupStillGetsAStartBlock) {
    const std::string noStart =
        "{\"elementGroup\":[{\"pos\":{\"x\":1.0,\"y\":2.0},\"element\":[{\"typeName\":\"DeltaTimeE\"}]}]}";
    ASSERT_TRUE(ProgrammingScene::openArchive(storeRow("loose only", noStart)));
    testsupport::settleScenes();
    ProgrammingScene* scene = editor();
    ASSERT_NE(scene->getNodeBeginElement(), nullptr);
    EXPECT_EQ(scene->getNodeBeginElement()->getElementType(), "BeginE");
    EXPECT_EQ(scene->getNodeBeginElement()->getParent(), scene->getNodeProgrammingBg());
}

}  // namespace

namespace {

// The scale is a float but is written as a double, with the fewest digits that read back to the
// same double. 0.3f widened is 0.3000000119209289..., so it is written as 0.30000001192092896,
// while 1.5 is exact and stays short. A whole number keeps its ".0".
TEST_F(EditorSave, CanvasNumbersAreWrittenAsTheNearestShortestDecimal) {
    ProgrammingScene* scene = openEditor();
    struct Case {
        float value;
        const char* written;
    };
    const Case cases[] = {
        {0.3f, "0.30000001192092896"}, {1.5f, "1.5"}, {2.0f, "2.0"}, {0.1f, "0.10000000149011612"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        scene->getNodeProgrammingBg()->setScale(c.value);
        std::string json;
        scene->getSaveData(json, "");
        const std::string expected =
            std::string("\"scale\":{\"x\":") + c.written + ",\"y\":" + c.written + "}";
        // Searches for the complete scale object, so x and y are both checked; a failure prints
        // the first 120 characters of the document.
        EXPECT_NE(json.find(expected), std::string::npos) << json.substr(0, 120);
    }
}

}  // namespace

namespace {

TEST_F(EditorSave, ASaveDuringADragWritesTheProgramWithoutThePlaceholder) {
    ProgrammingScene* scene = openEditor();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    dragFromPalette("DeltaTimeE", under(start));
    ASSERT_NE(start->getNextElement(), nullptr);
    std::string before;
    scene->getSaveData(before, "");

    // A second wait held over the program: its placeholder shows under the first.
    ElementBase* s = sample("DeltaTimeE");
    ASSERT_NE(s, nullptr);
    const engine::Rect r = editortest::blockWorldRect(s);
    // Grips the block 60 units in from its left edge, or at its middle if it is narrower than 120
    // units: 200 wide gives 60, 80 wide gives 40.
    const engine::Vec2 from(r.getMinX() + std::min(r.size.width / 2.0f, 60.0f), r.getMidY());
    testsupport::touchBegan(from);
    advance(0.25f);
    testsupport::touchMoved(from + engine::Vec2(5.0f, 0.0f));
    step();
    const engine::Vec2 to = under(start->getNextElement());
    // The finger is not lifted after this, so the save below runs while the block is still held
    // and its placeholder is in the chain.
    slide(from + engine::Vec2(5.0f, 0.0f), to, 6);

    std::string during;
    scene->getSaveData(during, "");
    EXPECT_EQ(during.find("CopyE"), std::string::npos) << during;
    testsupport::touchEnded(to);
    step();
    // Saving must not break the drag: once dropped, the held wait is the second block after the
    // start.
    EXPECT_EQ(start->getNextElement()->getNextElement() != nullptr, true);
}

// While one finger holds a block over the program, a second finger takes its placeholder
// (five small moves on it, as on any block: by its left half with the blocks below it, by
// its right half alone) and lets it go on the open canvas; then Save, from the more panel,
// with the second finger. The program, the held block and the blocks the placeholder took
// along are written, the placeholder is not; the held block then drops where its
// placeholder was shown, the placeholder is gone, and what it took along lies loose where
// the save put it.
struct TakenPlaceholder {
    // Also used as the suffix of the test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    bool blockBelow;  // a wait follows the place the placeholder shows
    // Chooses which half of the placeholder the second finger grips, and so whether the block
    // below goes along with it.
    bool leftHalf;
    // Expected block types, one inner list per group, in the order in which they are written.
    std::vector<std::vector<std::string>> saved;
};

// GoogleTest picks this up for failure messages and prints the case's name; without it the struct
// would show as raw bytes.
void PrintTo(const TakenPlaceholder& c, std::ostream* os) { *os << c.name; }

class EditorSaveTakenPlaceholder : public EditorSave,
                                   public ::testing::WithParamInterface<TakenPlaceholder> {};

TEST_P(EditorSaveTakenPlaceholder, SaveWritesNoGroupForThePlaceholderAndKeepsWhatItTook) {
    const TakenPlaceholder& c = GetParam();
    ProgrammingScene* scene = openEditor();
    engine::Node* canvas = scene->getNodeProgrammingBg();
    openTab(0);
    ElementBase* start = scene->getNodeBeginElement();
    dragFromPalette("DeltaTimeE", under(start));
    ElementBase* first = start->getNextElement();
    ASSERT_NE(first, nullptr);
    // Stays null when nothing follows the first wait, so one comparison with the placeholder's
    // next block serves both kinds of case.
    ElementBase* below = nullptr;
    if (c.blockBelow) {
        dragFromPalette("DeltaTimeE", under(first));
        below = first->getNextElement();
        ASSERT_NE(below, nullptr);
    }
    dragFromPalette("DeltaTimeE", engine::Vec2(720.0f, 150.0f));
    auto* held = dynamic_cast<ElementBase*>(canvas->getChildren().back());
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->getCurState(), eElementStateLoose);

    // The first finger takes it and holds it right of the place under the first wait, still
    // touching it: the placeholder's lower part lies clear of the held block.
    const engine::Rect h = editortest::blockWorldRect(held);
    const engine::Vec2 from(h.getMinX() + h.size.width * 0.2f, h.getMidY());
    testsupport::touchBegan(from);
    // Five moves of one unit each; the finger ends 5 units to the right, which is where grip
    // starts.
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(from + engine::Vec2(static_cast<float>(i), 0.0f));
        step();
    }
    const engine::Rect f = editortest::blockWorldRect(first);
    const engine::Vec2 grip = from + engine::Vec2(5.0f, 0.0f);
    const engine::Vec2 to =
        grip + (under(first) + engine::Vec2(f.size.width * 0.6f, 0.0f) - editortest::blockCentre(held));
    // The target adds to the grip the distance the block's centre has to travel, because finger
    // and block move by the same amount. The centre is aimed 0.6 of the first wait's width to the
    // right of the usual drop point, for example 60 units for a block 100 wide.
    slide(grip, to, 6);
    auto* copy = dynamic_cast<CopyElement*>(first->getNextElement());
    ASSERT_NE(copy, nullptr) << "the placeholder shows under the first wait";
    ASSERT_EQ(copy->getNextElement(), below);
    // Keeps the placeholder alive past the drop, so its parent can still be read after it has left
    // the canvas; release() near the end balances it.
    copy->retain();

    const engine::Rect p = editortest::blockWorldRect(copy);
    // One fifth in from the chosen side and one tenth up from the lower edge. The assertion below
    // makes sure that the held block does not cover the point, since the touch could otherwise
    // land on that block.
    const engine::Vec2 second(
        c.leftHalf ? p.getMinX() + p.size.width * 0.2f : p.getMaxX() - p.size.width * 0.2f,
        p.getMinY() + p.size.height * 0.1f);
    ASSERT_FALSE(editortest::blockWorldRect(held).containsPoint(second));
    testsupport::touchBegan(second, 1);
    for (int i = 1; i <= 5; ++i) {
        testsupport::touchMoved(second + engine::Vec2(static_cast<float>(i), 0.0f), 1);
        step();
    }
    // Its middle to an open spot of the canvas, right of the program, under the held block.
    const engine::Vec2 open =
        second + engine::Vec2(5.0f, 0.0f) +
        (engine::Vec2(720.0f, 150.0f) - p.origin - engine::Vec2(p.size.width, p.size.height) * 0.5f);
    // The finger travels as far as the placeholder's centre has to go to reach (720, 150). With
    // its origin at (300, 200) and a size of 100 by 40 the centre is (350, 220), so the shift is
    // (370, -70).
    slide(second + engine::Vec2(5.0f, 0.0f), open, 6, 1);
    testsupport::touchEnded(open, 1);
    step();
    // This is the state the save must cope with: the placeholder stands on the canvas like a loose
    // group of its own.
    ASSERT_EQ(copy->getParent(), canvas) << "the placeholder stands on the canvas";

    // The first finger is still down, so each tap up to the save passes finger 1. For the same
    // reason the steps of typeName() are repeated here, as that helper names no finger.
    ASSERT_TRUE(testsupport::tapNode(testsupport::findNode("btn_more"), 1));
    advance(0.3f);
    ASSERT_TRUE(testsupport::tapNode(testsupport::findNode("btn_3"), 1));
    step();
    InputBoxLayer* box = nameBox();
    ASSERT_NE(box, nullptr);
    box->setInputString("held");
    ASSERT_TRUE(testsupport::tapNode(testsupport::findNode(box, "btn_OK"), 1));
    step();
    const std::vector<ArchiveDataBase> stored = rows();
    ASSERT_EQ(stored.size(), 1u);
    rapidjson::Document saved;
    saved.Parse(stored[0].ArchiveJSON.c_str());
    // The shape is checked before the loops, because rapidjson asserts when a value is read as a
    // type it does not have.
    ASSERT_TRUE(saved.IsObject() && saved.HasMember("elementGroup") && saved["elementGroup"].IsArray())
        << stored[0].ArchiveJSON;
    std::vector<std::vector<std::string>> types;
    for (const rapidjson::Value& group : saved["elementGroup"].GetArray()) {
        types.emplace_back();
        for (const rapidjson::Value& block : group["element"].GetArray())
            types.back().push_back(block["typeName"].GetString());
    }
    EXPECT_EQ(types, c.saved) << stored[0].ArchiveJSON;
    closeDialogs();

    testsupport::touchEnded(to);
    step();
    EXPECT_EQ(first->getNextElement(), held);
    EXPECT_EQ(copy->getParent(), nullptr) << "the placeholder left the canvas with the drop";
    copy->release();
    if (!below) return;
    // Gripped by its right half, the placeholder left alone and the block below stayed in the
    // program, so the held block is inserted between the two waits.
    if (!c.leftHalf) {
        EXPECT_EQ(held->getNextElement(), below);
        return;
    }
    // The wait it took along lies loose where the save said, and opens there.
    EXPECT_EQ(held->getNextElement(), nullptr);
    ASSERT_EQ(below->getParent(), canvas);
    EXPECT_EQ(below->getCurState(), eElementStateLoose);
    // Group 0 is the program, group 1 the held block and group 2 the wait that was taken along.
    // The last two have the same type, so the position is what tells them apart.
    const rapidjson::Value& pos = saved["elementGroup"][2]["pos"];
    EXPECT_NEAR(pos["x"].GetDouble(), below->getPositionX(), 1e-3);
    EXPECT_NEAR(pos["y"].GetDouble(), below->getPositionY(), 1e-3);
    // The first block of a group has no predecessor; a proE here would be a leftover link to the
    // placeholder that was not written.
    EXPECT_FALSE(saved["elementGroup"][2]["element"][0].HasMember("proE"));
}

// Between the two cases with a block below, the wait moves from the program's own group into a
// third one, depending on the half that was gripped.
INSTANTIATE_TEST_SUITE_P(
    Ways, EditorSaveTakenPlaceholder,
    ::testing::Values(TakenPlaceholder{"Alone", false, true, {{"BeginE", "DeltaTimeE"}, {"DeltaTimeE"}}},
                      TakenPlaceholder{"LeftHalfWithTheBlockBelow",
                                       true,
                                       true,
                                       {{"BeginE", "DeltaTimeE"}, {"DeltaTimeE"}, {"DeltaTimeE"}}},
                      TakenPlaceholder{"RightHalfLeavingTheBlockBelow",
                                       true,
                                       false,
                                       {{"BeginE", "DeltaTimeE", "DeltaTimeE"}, {"DeltaTimeE"}}}),
    [](const ::testing::TestParamInfo<TakenPlaceholder>& info) { return std::string(info.param.name); });

}  // namespace
