// Card programs opened from the saved-program table: the conversion prompt, the
// converted program in the block editor, and the saved rows of card programs.
#include "../program/EditorTestKit.h"

#include "cards/CardArchives.h"
#include "cards/CardDocument.h"
#include "cards/CardVariables.h"
#include "cards/ChangeNewElement.h"
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "program/ProgramParser.h"
#include "program/blocks/ProgramCompiler.h"

#include <algorithm>
#include <sstream>

namespace {

// Fixture for tests that go through the program's singletons: ProgrammingData makes and saves
// cards, ElementOperation holds the canvas, and DataBaseManage holds the saved rows. The helpers
// build a canvas, look up the conversion prompt and reduce both program forms to lists of
// instruction text that can be compared with a plain EXPECT_EQ.
class CardProgramEditorTest : public editortest::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ProgrammingData::getInstance()->refreshTextData();
    }
    void TearDown() override {
        // The canvas belongs to a singleton, so cards left on it would still be there for the next
        // test. They are removed before the base fixture tears down.
        ElementOperation::getInstance()->removeAllElementUnits();
        EditorTest::TearDown();
    }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
    ElementNormal* card(int index) {
        ElementNormal* made = pd()->createElement();
        made->initElementByIndex(index);
        return made;
    }
    // convertCanvas() writes the document from the registered start element, so a canvas that is
    // to be converted has to begin with this card.
    ElementNormal* start() {
        ElementNormal* begin = card(1);
        ElementOperation::getInstance()->setStartElement(begin);
        return begin;
    }
    // Links each card to the one after it: {a, b, c} gives a->b and b->c. Writing the bound as i +
    // 1 < size avoids the unsigned wrap of size - 1, so an empty or one-card list links nothing.
    static void below(std::vector<ElementUnit*> cards) {
        for (std::size_t i = 0; i + 1 < cards.size(); ++i) cards[i]->setChildrenBottom(cards[i + 1]);
    }
    // The saved programs as loaded, each with its stored document.
    static std::vector<ArchiveDataBase> rows() {
        // The query is run again on every call, so a test sees the rows as they are stored after
        // its last save. The result is a fresh copy each time; iterators from two calls must not
        // be mixed.
        DataBaseManage* store = DataBaseManage::getInstance();
        store->queryArchive();
        std::vector<ArchiveDataBase> rows = store->getArchiveData();
        for (ArchiveDataBase& row : rows) row.ArchiveJSON = store->archiveJSON(row);
        return rows;
    }
    // Looks only at the direct children of the running scene and returns the last dialog among
    // them, or null when there is none.
    static PopMenu* prompt() {
        PopMenu* found = nullptr;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<PopMenu*>(child)) found = dialog;
        }
        return found;
    }
    // The dialog's button of a tag (the scroll view shares the cancel button's tag).
    static engine::Node* byTag(engine::Node* root, int tag) {
        // Depth-first search that returns null when nothing matches. A node with the right tag
        // that is not a button is not returned, but its children are still searched. The root must
        // not be null, so callers assert prompt() first.
        for (engine::Node* child : root->getChildren()) {
            if (child->getTag() == tag && dynamic_cast<engine::ui::Button*>(child) != nullptr) return child;
            if (engine::Node* found = byTag(child, tag)) return found;
        }
        return nullptr;
    }
    // Turns statement text into one string per 14-byte instruction. The parser hands over arrays
    // the caller owns, hence the delete[] once each has been copied to text. The echo stream is
    // declared before the parser so that it outlives it.
    static std::vector<std::string> parsed(const std::string& text) {
        std::ostringstream echo;
        ProgramParser parser(&echo);
        std::vector<std::string> out;
        for (unsigned char* bytes : parser.parseResults(text)) {
            out.push_back(testhex::text(bytes, 14));
            delete[] bytes;
        }
        return out;
    }
    // The canvas's card program saved, read back and converted; `converted` gets the
    // instructions the blocks compile to.
    void convertCanvas(std::vector<std::string>& converted) {
        // The result goes through an out parameter because gtest's ASSERT macros need a function
        // returning void. A failed ASSERT here leaves only this helper, so callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE.
        rapidjson::Document document;
        ASSERT_TRUE(carddocument::read(
            document, carddocument::write(ElementOperation::getInstance()->getStartElement())));
        ChangeNewElement conversion;
        ElementBase* first = conversion.getFirstElement(document);
        ASSERT_NE(first, nullptr);
        engine::Director::getInstance()->getRunningScene()->addChild(first);
        converted = blocks(first);
    }
    static std::vector<std::string> blocks(ElementBase* first) {
        std::vector<std::string> out;
        // The compiled instructions are read from the ProgrammingStatement singleton, so they must
        // be copied out right after compile(). Unlike in parsed(), the arrays are not freed here.
        // EXPECT is used because this function returns a value, so a failed compile is reported
        // and the function carries on.
        ProgramCompiler::Result result = ProgramCompiler::compile(first);
        EXPECT_TRUE(result.ok) << result.error;
        for (const unsigned char* i : ProgrammingStatement::getInstance()->getVecBYTE())
            out.push_back(testhex::text(i, 14));
        return out;
    }
};

TEST_F(CardProgramEditorTest, SavingACardProgramStoresItsTreeAndVariables) {
    ElementNormal* set = card(17);
    set->setFieldText("10");
    below({start(), set});
    pd()->archiveSave("first");
    ASSERT_EQ(rows().size(), 1u);
    // A sequence is stored as nesting: the card below sits in the BottomArray of the card above
    // it, so card 17 is inside card 1 rather than beside it.
    const std::string tree =
        "[{\"Index\":1,\"FileNode_1\":\"0\",\"BottomArray\":[{\"Index\":17,\"FileNode_1\":\"0\",\"TextField_"
        "1\":\"10\"}]}]";
    EXPECT_EQ(rows()[0].ArchiveJSON, "{\"array\":" + tree + "}");
    EXPECT_EQ(rows()[0].ServiceArchiveID, 0);

    // With a variable file, its names but blanked ones; updating writes the variables first.
    pd()->saveCusVariData("0", "ab");
    pd()->saveCusVariData("0", "cd");
    pd()->deleteVarByName("ab");
    const int id = rows()[0].ArchiveID;
    pd()->archiveUpdate(id);
    EXPECT_EQ(rows()[0].ArchiveJSON, "{\"CustomVarDataArray\":[{\"name\":\"cd\"}],\"array\":" + tree + "}");
    // An update has to write over the same row. The unique id, the creation time and the row count
    // are all compared across a second update.
    const std::string uniqueId = rows()[0].UniqueID;
    const long long created = rows()[0].CreateTime;
    pd()->archiveUpdate(id);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].UniqueID, uniqueId);
    EXPECT_EQ(rows()[0].CreateTime, created);

    // A broken variable file is kept aside, and the program is saved (over its row or new)
    // without variables.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The order of the passes matters. The update runs first and leaves one row and a ".bad" file;
    // the new save then makes a second row, and its broken file becomes ".bad.1" because ".bad" is
    // already taken.
    for (bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "new");
        ASSERT_TRUE(dir().write(cardvariables::kFileName, "{broken"));
        if (update) {
            pd()->archiveUpdate(id);
        } else {
            pd()->archiveSave("second");
        }
        const std::vector<ArchiveDataBase> saved = rows();
        ASSERT_EQ(saved.size(), update ? 1u : 2u);
        const char* name = update ? "first" : "second";
        // The row is found by name so that the check does not depend on the order in which the two
        // rows come back.
        const auto row = std::find_if(saved.begin(), saved.end(),
                                      [name](const ArchiveDataBase& r) { return r.ArchiveName == name; });
        ASSERT_NE(row, saved.end());
        EXPECT_EQ(row->ArchiveJSON, "{\"array\":" + tree + "}");
        EXPECT_FALSE(files->isFileExist(cardvariables::filePath()));
        EXPECT_EQ(files->getStringFromFile(cardvariables::filePath() + (update ? ".bad" : ".bad.1")),
                  "{broken");
    }
    // Rows saved here carry service id 0, as checked above, so 0 counts as downloaded while 5 does
    // not.
    EXPECT_FALSE(pd()->isDownloadByServiceID(5));
    EXPECT_TRUE(pd()->isDownloadByServiceID(0));
}

TEST_F(CardProgramEditorTest, OpeningACardProgramAsksAndConvertsOnlyOnConfirm) {
    const std::string json =
        "{\"array\":[{\"Index\":1,\"FileNode_1\":\"1\",\"BottomArray\":[{\"Index\":17,\"FileNode_1\":\"1\","
        "\"TextField_1\":\"8\",\"BottomArray\":[{\"Index\":16}]}]}],\"CustomVarDataArray\":[{\"name\":\"ab\"}"
        "]}";
    const std::string uniqueId = DataBaseManage::getInstance()->insertArchiveUn("cards", json);
    DataBaseManage::getInstance()->queryArchive();
    const int id = rows()[0].ArchiveID;
    // A different variable is stored first, so that finding "ab" last after the load shows the
    // row's own names took over.
    pd()->saveCusVariData("0", "zz");
    ASSERT_EQ(editor(), nullptr);

    pd()->archiveLoading(id);
    ASSERT_EQ(editor(), nullptr);
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(dialogText(), text("NewVersionTip"));
    // Opening by id replaced the custom variables by the row's.
    EXPECT_EQ(pd()->getCardTexts().varNames.back(), "ab");
    // Declining: nothing else changes.
    ASSERT_TRUE(tap(byTag(prompt(), PopMenu::kFirstButtonTag)));
    step(2);
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_EQ(editor(), nullptr);

    // The second opening goes by unique id instead of row id; both ways must raise the prompt.
    pd()->archiveLoading(uniqueId);
    ASSERT_NE(prompt(), nullptr);
    ASSERT_TRUE(tap(byTag(prompt(), PopMenu::kConfirmButtonTag)));
    // Confirming changes the scene, so the editor is looked up only after the change has settled.
    testsupport::settleScenes();
    step(2);
    ProgrammingScene* scene = editor();
    ASSERT_NE(scene, nullptr);
    ElementBase* first = scene->getNodeBeginElement();
    ASSERT_NE(first, nullptr);
    // The picker values in the document carry over: FileNode_1 "1" on the start card arrives as
    // mode "1", and the same value on card 17 arrives as variable B.
    EXPECT_EQ(first->value("mode"), "1");
    ASSERT_NE(first->getNextElement(), nullptr);
    EXPECT_EQ(first->getNextElement()->getElementType(), "VarAssignmentE");
    EXPECT_EQ(first->getNextElement()->value("VarAssVar"), "B");
    // The user is told which card had no block.
    EXPECT_NE(dialogText().find("card \u201cSensor reading\u201d"), std::string::npos) << dialogText();
    // The card program itself is untouched.
    EXPECT_EQ(rows()[0].ArchiveJSON, json);
}

TEST_F(CardProgramEditorTest, TheSavedProgramListOpensACardProgramThroughThePrompt) {
    const std::string json = "{\"array\":[{\"Index\":1,\"BottomArray\":[{\"Index\":12,\"Text\":\"2\"}]}]}";
    const std::string uniqueId = DataBaseManage::getInstance()->insertArchiveUn("cards", json);
    // A true result means only that the opening was started: the prompt is still waiting, and the
    // blocks are read after it has been confirmed.
    ASSERT_TRUE(ProgrammingScene::openArchive(uniqueId));
    ASSERT_NE(prompt(), nullptr);
    ASSERT_TRUE(tap(byTag(prompt(), PopMenu::kConfirmButtonTag)));
    testsupport::settleScenes();
    step(2);
    ASSERT_NE(editor(), nullptr);
    ElementBase* first = editor()->getNodeBeginElement();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getNextElement(), nullptr);
    EXPECT_EQ(first->getNextElement()->getElementType(), "DeltaTimeE");
    // Everything converted: no message.
    EXPECT_EQ(dialogText(), "");
    EXPECT_EQ(rows()[0].ArchiveJSON, json);
}

TEST_F(CardProgramEditorTest, ABlockProgramOpensStraightAwayAndByIdResetsTheVariables) {
    // This document has no "array" of cards, so it opens in the editor without asking.
    const std::string uniqueId = DataBaseManage::getInstance()->insertArchiveUn("sample", "{}");
    DataBaseManage::getInstance()->queryArchive();
    pd()->saveCusVariData("0", "zz");
    pd()->archiveLoading(uniqueId);
    testsupport::settleScenes();
    EXPECT_NE(editor(), nullptr);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(cardvariables::filePath()));

    // Opening by unique id left the variable file alone. Opening the same row by id removes it,
    // since the row brings no variables of its own.
    pd()->archiveLoading(rows()[0].ArchiveID);
    testsupport::settleScenes();
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(cardvariables::filePath()));
    // Rows that do not exist or do not parse open nothing.
    pd()->archiveLoading(999);
    pd()->archiveLoading(std::string("no such row"));
    EXPECT_EQ(prompt(), nullptr);
}

// Each program reaches instructions by two routes: the cards' statement text through
// ProgramParser, and the saved document converted to blocks and compiled. Both lists must match
// byte for byte.
TEST_F(CardProgramEditorTest, AConvertedProgramDownloadsWhatTheCardProgramDid) {
    // The cards are made when build is called, not when the table is set up. Made earlier, they
    // would be caught by the removeAllElementUnits() that starts each pass.
    struct Program {
        const char* name;
        std::function<void()> build;
    };
    const Program programs[] = {
        {"assignments and a delay",
         [&] {
             ElementNormal* a = card(17);
             a->setFieldText("10");
             ElementNormal* wait = card(12);
             wait->setFieldText("2");
             ElementNormal* up = card(15);
             below({start(), a, wait, up});
         }},
        {"a comparison with a value",
         [&] {
             ElementNormal* test = card(4);
             ElementNormal* compare = card(19);
             compare->setPickerTitle("FileNode_2", ">");
             compare->setFieldText("10");
             // Three kinds of link meet in this program: the comparison goes in the centre of the
             // test card, the body hangs from its first element image, and the card that follows
             // is linked below.
             test->setChildrenCentr(compare);
             ElementNormal* set = card(17);
             set->setFieldText("5");
             test->getElementImages()[0]->setChildrenElement(set);
             below({start(), test, card(12)});
         }},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        ElementOperation::getInstance()->removeAllElementUnits();
        program.build();
        const std::vector<std::string> cards = parsed(pd()->logicReturn());
        std::vector<std::string> converted;
        ASSERT_NO_FATAL_FAILURE(convertCanvas(converted));
        EXPECT_EQ(converted, cards);
    }
}

TEST_F(CardProgramEditorTest, AConvertedLoopKeepsItsEndBeforeTheNextCard) {
    ElementNormal* loop = card(7);
    loop->setFieldText("3");
    loop->getElementImages()[0]->setChildrenElement(card(12));
    below({start(), loop, card(17)});
    const std::vector<std::string> cards = parsed(pd()->logicReturn());
    std::vector<std::string> converted;
    ASSERT_NO_FATAL_FAILURE(convertCanvas(converted));
    ASSERT_EQ(converted.size(), cards.size());
    // The block generation writes its own code for a counted loop's end (A3 A1 against
    // the statement text's A3 A0); every other byte is the same.
    ASSERT_EQ(converted[3].substr(0, 5), "A3 A1");
    // Each byte takes three characters, two hex digits and a space, so byte n starts at 3n and
    // position 3 is the second byte. Entry 3 is the loop's end, after the start, the loop's begin
    // and its one body card.
    converted[3].replace(3, 2, "A0");
    EXPECT_EQ(converted, cards);
}

// The timed-loop card's number is what the controller counts, tenths of a second; the
// converted loop block runs just as long, whatever was typed.
TEST_F(CardProgramEditorTest, AConvertedTimedLoopRunsAsLongAsTheCardLoop) {
    // In tenths, "10" is one second, "25" is 2.5 seconds and "30000" is 3000 seconds. The list
    // mixes whole seconds, fractions of a second and a number typed with decimals.
    for (const char* typed : {"1", "10", "25", "300", "2.50", "30000"}) {
        SCOPED_TRACE(typed);
        ElementOperation::getInstance()->removeAllElementUnits();
        ElementNormal* loop = card(11);
        loop->setFieldText(typed);
        loop->getElementImages()[0]->setChildrenElement(card(17));
        below({start(), loop, card(12)});
        const std::vector<std::string> cards = parsed(pd()->logicReturn());
        std::vector<std::string> converted;
        ASSERT_NO_FATAL_FAILURE(convertCanvas(converted));
        ASSERT_EQ(converted.size(), cards.size());
        // The block generation marks its timed loop its own way (its begin's sixth byte 01,
        // its end A3 C1 against the statement text's A3 C0); every other byte is the same.
        ASSERT_EQ(converted[1].substr(0, 5), "A3 41");
        // Position 15 is 5 * 3, the sixth byte. The marker is asserted before it is overwritten,
        // so a change in it fails here instead of being hidden by the replacement.
        ASSERT_EQ(converted[1].substr(15, 2), "01");
        converted[1].replace(15, 2, "00");
        ASSERT_EQ(converted[3].substr(0, 5), "A3 C1");
        converted[3].replace(3, 2, "C0");
        // With the two known differences levelled, this also compares the bytes that carry the
        // loop's duration.
        EXPECT_EQ(converted, cards);
    }
}

}  // namespace
