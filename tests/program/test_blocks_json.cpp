// Block JSON: member order, the saved-group list, write-read-write identity
// and documents from outside that break the rules.
#include <gtest/gtest.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "BlockTestKit.h"
#include "app/base/JsonRead.h"
#include "engine/Log.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ConditionElementBase.h"
#include "program/blocks/LoopElement.h"
#include "program/blocks/ProgramCompiler.h"

namespace {

using blocktest::BlockTest;

// Turns chains of blocks into JSON lists and back, and compares the text, the compiled
// instructions and the problems reported on the way. Blocks in a list name each other by position,
// counted from 0, so the order of writing decides every link number. The fixture carries the round
// trip: one helper writes a chain, one reads a text and hangs the result on the running scene, and
// one joins both with two compiles. The later tests feed the reader faulty lists and check the
// first problem it reports and what it still loads.
std::string textOf(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

class BlockJsonTest : public BlockTest {
protected:
    std::string write(ElementBase* first) {
        rapidjson::Document doc;
        // The document serves only as the source of memory for the values, so the text has to be
        // made while it still exists.
        return textOf(BlockGroupJson::writeElements(first, doc.GetAllocator()));
    }
    // Reads a list, keeps the chain on the running scene.
    ElementBase* read(const std::string& text, std::vector<BlockLoadProblem>* problems = nullptr) {
        rapidjson::Document doc;
        // Text that does not parse gives null and adds nothing to the problems, unlike a list that
        // parses but breaks a rule.
        if (!jsonread::readJson(doc, text)) return nullptr;
        // The 2 is the state the blocks get; tests below find it again with getCurState.
        ElementBase* first = BlockGroupJson::readElements(doc, 2, problems);
        if (first) engine::Director::getInstance()->getRunningScene()->addChild(first);
        return first;
    }
    // Writes one block without its list, so a link to its container shows whatever index the
    // container holds at that moment.
    std::string blockText(ElementBase* block) {
        rapidjson::Document doc;
        rapidjson::Value object(rapidjson::kObjectType);
        return textOf(block->getRapidjson(object, doc.GetAllocator()));
    }
    // Saves the program and reads it back: the copy must read without a problem, save as
    // the same text and compile to the same instructions. The copy, or null.
    ElementBase* reopenSaved(ElementBase* begin) {
        const std::string saved = write(begin);
        const ProgramCompiler::Result compiled = ProgramCompiler::compile(begin);
        // The fatal ASSERT macros return without a value and cannot stand in a function that
        // returns a pointer. Hence the plain checks followed by a return of null, which callers
        // must test for.
        EXPECT_TRUE(compiled.ok) << compiled.error;
        if (!compiled.ok) return nullptr;
        // Copied now, because the second compile below replaces what emitted() reports.
        const std::vector<std::string> built = blocktest::emitted();
        std::vector<BlockLoadProblem> problems;
        ElementBase* reopened = read(saved, &problems);
        EXPECT_NE(reopened, nullptr);
        if (!reopened) return nullptr;
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list. The same form is used in the tests below.
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        EXPECT_EQ(write(reopened), saved);
        EXPECT_TRUE(ProgramCompiler::compile(reopened).ok);
        EXPECT_EQ(blocktest::emitted(), built);
        return reopened;
    }
};

// start -> endless loop { wait }
constexpr const char* kLoopProgram =
    R"([{"typeName":"BeginE","nextE":1,"selfMap":{"mode":"1"}},)"
    R"({"typeName":"LoopE","nextE":3,"proE":0,"selfMap":{"looptype":"LoopInfinite_"},"centerE1":2},)"
    R"({"typeName":"DeltaTimeE","proCE1":1,"defaultMap":{"time":"1.0"}},)"
    R"({"typeName":"LoopEndE","proE":1}])";

// A body is listed before whatever follows its container. The loop at position 1 therefore has its
// wait at 2 and its end at 3, which gives "centerE1":2 and "nextE":3.
TEST_F(BlockJsonTest, ProgramBuiltInCodeIsWrittenInMemberOrder) {
    ElementBase* begin = make("BeginE");
    begin->setValue("mode", "1");
    // No end block is added here, yet the text holds a LoopEndE: a loop is created together with
    // its own end.
    ElementBase* loop = ElementBase::createWithType("LoopE");
    begin->insertAfter(loop);
    loop->insertBodyHead(1, ElementBase::createWithType("DeltaTimeE"));
    EXPECT_EQ(write(begin), kLoopProgram);
}

TEST_F(BlockJsonTest, SingleBlocksAndBodyMembers) {
    // A block without parameters or links is written as its type name alone; empty maps and
    // missing links leave no member behind.
    EXPECT_EQ(blockText(make("ProgrammingEndE")), R"({"typeName":"ProgrammingEndE"})");
    EXPECT_EQ(blockText(make("BreakE")), R"({"typeName":"BreakE"})");
    // A block in body 1 of the container at list position 4.
    ElementBase* loop = make("LoopE");
    ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
    loop->insertBodyHead(1, wait);
    // No list is written here that would number the container, so its position is set by hand and
    // comes back as "proCE1":4.
    loop->setCurIndex(4);
    EXPECT_EQ(blockText(wait), R"({"typeName":"DeltaTimeE","proCE1":4,"defaultMap":{"time":"1.0"}})");
}

// Adds nothing to ElementBase and only gives createBlock a type to make. The unnamed namespace
// keeps it apart from a class of the same name in another source file.
class RowDataBlock : public ElementBase {};

TEST_F(BlockJsonTest, PluggedBlockIsWrittenInsideItsHolder) {
    static const BlockRow row{"VariableE",
                              &createBlock<RowDataBlock>,
                              "Scene/ProgrammingScene/ElementNode/DeltaTimeElementNode",
                              {{"Variable", "A", "VariableE", "img_programFrame", ImputShowVariable}},
                              nullptr,
                              {},
                              "img_programFrame",
                              -1,
                              eElementPosData};
    ElementBase* variable = createBlock<RowDataBlock>(row, "VariableE");
    variable->parameterData("Variable")->value = "B";
    ElementBase* wait = make("DeltaTimeE");
    // Plugging leaves the holder's typed value in place: "time":"1.0" is still written next to the
    // changeMap. The plugged block is nested there whole and takes no list position of its own.
    ProgrammingData::getInstance()->addChangeElement(wait, wait->parameterNode("time"), variable, "time");
    EXPECT_EQ(blockText(wait),
              R"({"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"},)"
              R"("changeMap":{"time":{"typeName":"VariableE","defaultMap":{"Variable":"B"}}}})");
}

TEST_F(BlockJsonTest, WriteReadWriteIsIdentical) {
    // The texts are compared character by character, so they must have the writer's member order,
    // no blanks, and defaults spelled out. In the third, the loop at 1 ends at 7 and the one at 3
    // ends at 6. A block inside a body names its container in proCE1, and also the block before it
    // in proE unless it is the body's head.
    const char* documents[] = {
        kLoopProgram,
        R"([{"typeName":"BeginE","selfMap":{"mode":"0"}}])",
        // start, counted loop { wait 2.5, timed loop { break } end }, end, wait 0.5, switch off
        R"([{"typeName":"BeginE","nextE":1,"selfMap":{"mode":"1"}},)"
        R"({"typeName":"LoopE","nextE":7,"proE":0,"selfMap":{"looptype":"LoopCount_3"},"centerE1":2},)"
        R"({"typeName":"DeltaTimeE","nextE":3,"proCE1":1,"defaultMap":{"time":"2.5"}},)"
        R"({"typeName":"LoopE","nextE":6,"proE":2,"proCE1":1,"selfMap":{"looptype":"LoopTime_1.5"},"centerE1":4},)"
        R"({"typeName":"BreakE","nextE":5,"proCE1":3},)"
        R"({"typeName":"DeltaTimeE","proE":4,"proCE1":3,"defaultMap":{"time":"4.0"}},)"
        R"({"typeName":"LoopEndE","proE":3,"proCE1":1},)"
        R"({"typeName":"LoopEndE","nextE":8,"proE":1},)"
        R"({"typeName":"DeltaTimeE","nextE":9,"proE":7,"defaultMap":{"time":"0.5"}},)"
        R"({"typeName":"DisconnectE","proE":8,"defaultMap":{"isDelayed":"0"}}])",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        std::vector<BlockLoadProblem> problems;
        ElementBase* first = read(text, &problems);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        const std::string once = write(first);
        EXPECT_EQ(once, text);
        EXPECT_EQ(write(read(once)), once);
    }
}

// One block of every row, as the editor makes them: the statement blocks in a chain
// under the start block (a wait in the body of each container), the data and
// condition blocks each a loose group. Read from their saved text, each list is
// saved as the same text again, and the program compiles to the same instructions.
TEST_F(BlockJsonTest, EveryRowReadsBackAsItWasSaved) {
    const sElementTpye& types = elementTypes();
    ElementBase* begin = make(types.BeginE);
    ASSERT_NE(begin, nullptr);
    begin->setCurState(2);
    ElementBase* last = begin;
    std::vector<ElementBase*> loose;
    for (const BlockRows* family : blockFamilies()) {
        for (const BlockRow& row : *family) {
            // A row for any board has no single type name to use, so the first name in the board
            // map stands for it. The map must hold at least one entry here.
            const std::string name =
                row.anyBoard ? ProgrammingData::getInstance()->getMapBoardS().begin()->first : row.typeName;
            // The start block already heads the chain and a loop end comes with its loop. The
            // reader refuses the other two as program blocks, so a saved copy of them could not
            // come back.
            if (name == types.BeginE || name == types.LoopEndE || name == types.CopyE ||
                name == types.ProgrammingEndE)
                continue;
            SCOPED_TRACE(name);
            ElementBase* block = ElementBase::createWithType(name);
            ASSERT_NE(block, nullptr);
            // A statement block that cannot make a program by itself (a sensor without
            // its configuration) is kept loose, as the editor would show it.
            bool inProgram = block->getElementPosType() == eElementPosStatement;
            if (inProgram) {
                // A start block of its own keeps the trial away from the real chain, which would
                // otherwise stop compiling at the first unfit block.
                ElementBase* trial = make(types.BeginE);
                trial->insertAfter(block);
                inProgram = ProgramCompiler::compile(trial).ok;
                // The trial is undone on both sides, the chain link and the parent node, before
                // the block is put anywhere else.
                trial->setNextElementWithPro(nullptr);
                block->addToParent(nullptr, 0);
            }
            if (!inProgram) {
                block->setAllCurState(eElementStateLoose);
                engine::Director::getInstance()->getRunningScene()->addChild(block);
                loose.push_back(block);
                continue;
            }
            last->insertAfter(block);
            // Only body 1 gets a wait, so a container with two bodies is also saved with an empty
            // one.
            if (dynamic_cast<LoopElement*>(block) || dynamic_cast<ConditionElementBase*>(block))
                block->insertBodyHead(1, ElementBase::createWithType(types.DeltaTimeE));
            // For a loop this is its end block. Going on from the loop itself would put the next
            // block between the loop and its end.
            last = block->getLastElement();
        }
    }
    // Without a loose block the second half of the test would check nothing and still pass.
    ASSERT_FALSE(loose.empty());
    // Gives the last row's block a follower too, so that its next link is saved and read like the
    // others.
    last->insertAfter(ElementBase::createWithType(types.DeltaTimeE));
    ASSERT_NE(reopenSaved(begin), nullptr);
    // One list serves all loose blocks, so a problem from one block also fails the checks of those
    // after it.
    std::vector<BlockLoadProblem> problems;
    for (ElementBase* block : loose) {
        SCOPED_TRACE(block->getElementType());
        const std::string alone = write(block);
        ElementBase* again = read(alone, &problems);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        EXPECT_EQ(write(again), alone);
    }
}

// Bodies far longer than a few blocks, one inside the other: the reader meets each
// container's end only after its whole body. Read back, the program is the one built in
// code, down to where every block stands and how tall every bar is.
TEST_F(BlockJsonTest, LongBodiesReadBackWhereTheyWereBuilt) {
    // The first wait becomes the head of the body and each later one follows the wait before it.
    // The result is the last wait, or null for a count of 0, so a caller that goes on from it must
    // ask for at least one.
    const auto buildWaits = [](ElementBase* container, int body, int count, int first) {
        ElementBase* last = nullptr;
        for (int i = 0; i < count; ++i) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            wait->setValue("time", std::to_string(first + i) + ".5");
            if (last)
                last->insertAfter(wait);
            else
                container->insertBodyHead(body, wait);
            last = wait;
        }
        return last;
    };
    // start, counted loop { 300 waits, if/else { 200 waits | 150 waits }, timed loop { 260 waits } }, wait
    ElementBase* begin = make("BeginE");
    begin->setValue("mode", "1");
    ElementBase* outer = ElementBase::createWithType("LoopE");
    outer->setValue("looptype", "LoopCount_7");
    begin->insertAfter(outer);
    // The start numbers 0, 300, 500 and 650 continue from the counts before them, so the times run
    // from 0.5 to 909.5 without a repeat. A wait that lands in the wrong place therefore changes
    // the saved text.
    ElementBase* last = buildWaits(outer, 1, 300, 0);
    ElementBase* ifElse = ElementBase::createWithType("ConditionE1");
    last->insertAfter(ifElse);
    buildWaits(ifElse, 1, 200, 300);
    buildWaits(ifElse, 2, 150, 500);
    ElementBase* inner = ElementBase::createWithType("LoopE");
    inner->setValue("looptype", "LoopTime_1.5");
    ifElse->insertAfter(inner);
    buildWaits(inner, 1, 260, 650);
    // Reached through the outer loop's last element, so that this wait follows the whole loop and
    // not its first block.
    outer->getLastElement()->insertAfter(ElementBase::createWithType("DeltaTimeE"));
    ElementBase* reopened = reopenSaved(begin);
    ASSERT_NE(reopened, nullptr);

    // The height of a container's side bar, 0 for another block.
    const auto bar = [](ElementBase* block) -> float {
        engine::Node* frame = nullptr;
        if (const auto* loop = dynamic_cast<LoopElement*>(block)) frame = loop->getImgConditionFrame4();
        if (const auto* condition = dynamic_cast<ConditionElementBase*>(block))
            frame = condition->getImgConditionFrame4();
        return frame ? frame->getContentSize().height : 0.0f;
    };
    std::vector<ElementBase*> made;
    std::vector<ElementBase*> read;
    // Both chains are walked in the same way, so entries with the same index are counterparts and
    // can be compared one by one.
    ProgramCompiler::setElementCurIndex(begin, made, true);
    ProgramCompiler::setElementCurIndex(reopened, read, true);
    // Has to stop the test on a difference, since the loop below indexes both lists by the length
    // of one.
    ASSERT_EQ(read.size(), made.size());
    // The four bodies alone hold 300 + 200 + 150 + 260 = 910 waits, so a walk that skipped the
    // bodies would fail here.
    ASSERT_GT(made.size(), 900u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->getElementType(), made[i]->getElementType());
        EXPECT_FLOAT_EQ(read[i]->getPositionX(), made[i]->getPositionX());
        EXPECT_FLOAT_EQ(read[i]->getPositionY(), made[i]->getPositionY());
        EXPECT_FLOAT_EQ(read[i]->getAllHeight(), made[i]->getAllHeight());
        EXPECT_EQ(read[i]->getCurState(), 2);
        EXPECT_FLOAT_EQ(bar(read[i]), bar(made[i]));
    }
}

// Blocks are read a batch at a time once built. In a chain each block adds the one
// before it to the batch and the last adds itself too: after 128 waits (or a multiple)
// under the start block the batch is one short of full when the last adds two.
TEST_F(BlockJsonTest, ABatchFullAtABlockThatAddsTwoReadsEveryBlock) {
    // 1024 is eight times 128, so the same situation is met once at the first batch and once after
    // several full ones.
    for (const int waits : {128, 1024}) {
        SCOPED_TRACE(waits);
        ElementBase* begin = make("BeginE");
        begin->setValue("mode", "1");
        ElementBase* last = begin;
        for (int i = 0; i < waits; ++i) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            // Each wait's time carries its place in the chain, 0.5 for the first and 1.5 for the
            // second, which the walk at the end relies on.
            wait->setValue("time", std::to_string(i) + ".5");
            last->insertAfter(wait);
            last = wait;
        }
        ElementBase* reopened = reopenSaved(begin);
        ASSERT_NE(reopened, nullptr);
        int n = 0;
        // Counts and compares in one pass: a lost or swapped wait stops the test at its place, and
        // the total afterwards shows a chain that was cut short.
        for (ElementBase* b = reopened->getNextElement(); b; b = b->getNextElement(), ++n)
            ASSERT_EQ(b->value("time"), std::to_string(n) + ".5");
        EXPECT_EQ(n, waits);
    }
}

TEST_F(BlockJsonTest, ReadProgramCompilesLikeTheOneBuiltInCode) {
    ElementBase* first = read(kLoopProgram);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ProgramCompiler::compile(first).ok);
    // Four blocks give five instructions, as the compiler closes the program with one that no
    // block in the list stands for.
    EXPECT_EQ(blocktest::emitted(), (std::vector<std::string>{
                                        "A1 01 00 00 00 00 00 00 00 00 00 00 00 01",
                                        "A3 01 00 00 00 00 00 00 00 00 00 00 00 02",
                                        "A4 01 00 0A 00 00 00 00 00 00 00 02 00 03",
                                        "A3 81 00 00 00 00 00 00 00 00 00 00 00 01",
                                        "A2 00 00 00 00 00 00 00 00 00 00 00 00 04",
                                    }));
    EXPECT_EQ(first->getCurState(), 2);
    // The state given to the reader must reach blocks inside a body as well, not only those in the
    // main chain.
    EXPECT_EQ(first->getNextElement()->getCenterElement1()->getCurState(), 2);
}

// Names that the block does not have are passed over: "speed" is no parameter of this wait, so its
// 5 goes nowhere and the time stays at "1.0".
TEST_F(BlockJsonTest, UnknownMembersAndKeysKeepTheDefaults) {
    ElementBase* first =
        read(R"([{"typeName":"DeltaTimeE","defaultMap":{"speed":"5"},"selfMap":{"x":"1"},"colour":7}])");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value("time"), "1.0");
}

// Broken documents: what is left, written back.
TEST_F(BlockJsonTest, BrokenDocumentsLoadWhatTheyCan) {
    using K = BlockLoadProblem::Kind;
    // Each row pairs a faulty list with the kind of the first problem reported; later problems are
    // not compared. The texts written back show the repair: a broken link is dropped with
    // everything reachable only through it, and positions are counted anew.
    struct Case {
        const char* name;
        K reason;  // what the reader says was wrong
        const char* text;
        const char* left;  // the list written back; "" when nothing loads
    };
    // In the row where another loop took the end, both loops name entry 3. The outer one gets it,
    // so the inner one keeps the end it was created with. The BreakE at 2 is named by no link and
    // disappears, and the new list is outer loop 0, inner loop 1, inner end 2, outer end 3. In the
    // row with two parents the loop's claim on entry 2 likewise wins over that of the block in its
    // body.
    const Case cases[] = {
        {"not a list", K::NoElementList, R"({"typeName":"BeginE"})", ""},
        {"empty list", K::NoElementList, "[]", ""},
        {"first entry not an object", K::NotABlock, R"([7,{"typeName":"BreakE"}])", ""},
        {"unknown first type", K::UnknownType, R"([{"typeName":"NoSuchE","nextE":1},{"typeName":"BreakE"}])",
         ""},
        {"type name of the wrong kind", K::NotABlock, R"([{"typeName":5}])", ""},
        {"unknown type in the chain", K::UnknownType,
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"loopE","nextE":2},{"typeName":"BreakE"}])",
         R"([{"typeName":"BreakE"}])"},
        {"link past the end", K::LinkOutsideList, R"([{"typeName":"BreakE","nextE":9}])",
         R"([{"typeName":"BreakE"}])"},
        {"negative link", K::LinkOutsideList, R"([{"typeName":"BreakE","nextE":-1}])",
         R"([{"typeName":"BreakE"}])"},
        {"link of the wrong kind", K::LinkOutsideList,
         R"([{"typeName":"BreakE","nextE":"1"},{"typeName":"BreakE"}])", R"([{"typeName":"BreakE"}])"},
        {"link to itself", K::LinkBackOrShared, R"([{"typeName":"BreakE","nextE":0}])",
         R"([{"typeName":"BreakE"}])"},
        {"backward link (a cycle)", K::LinkBackOrShared,
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"BreakE","nextE":0}])",
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"BreakE","proE":0}])"},
        {"two parents", K::LinkBackOrShared,
         R"([{"typeName":"LoopE","nextE":2,"centerE1":1},{"typeName":"BreakE","nextE":2},{"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":2,"selfMap":{"looptype":"LoopInfinite_"},"centerE1":1},)"
         R"({"typeName":"BreakE","proCE1":0},{"typeName":"LoopEndE","proE":0}])"},
        {"body head that is the loop itself", K::LinkBackOrShared,
         R"([{"typeName":"LoopE","nextE":1,"centerE1":0},{"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":1,"selfMap":{"looptype":"LoopInfinite_"}},{"typeName":"LoopEndE","proE":0}])"},
        {"a second link of one name, after a first that is dropped", K::LinkBackOrShared,
         R"([{"typeName":"LoopE","nextE":1,"centerE1":0,"centerE1":1},{"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":1,"selfMap":{"looptype":"LoopInfinite_"}},{"typeName":"LoopEndE","proE":0}])"},
        {"loop whose next is no loop end: it keeps its own end", K::LoopWithoutEnd,
         R"([{"typeName":"LoopE","nextE":1},{"typeName":"BreakE"}])",
         R"([{"typeName":"LoopE","nextE":1,"selfMap":{"looptype":"LoopInfinite_"}},{"typeName":"LoopEndE","proE":0}])"},
        {"loop whose next points past the list: it keeps its own end", K::LinkOutsideList,
         R"([{"typeName":"LoopE","nextE":7},{"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":1,"selfMap":{"looptype":"LoopInfinite_"}},{"typeName":"LoopEndE","proE":0}])"},
        {"loop whose next is a text: it keeps its own end", K::LinkOutsideList,
         R"([{"typeName":"LoopE","nextE":"1"},{"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":1,"selfMap":{"looptype":"LoopInfinite_"}},{"typeName":"LoopEndE","proE":0}])"},
        {"loop whose end another loop took: it keeps its own end", K::LinkBackOrShared,
         R"([{"typeName":"LoopE","nextE":3,"centerE1":1},{"typeName":"LoopE","nextE":3},{"typeName":"BreakE"},)"
         R"({"typeName":"LoopEndE"}])",
         R"([{"typeName":"LoopE","nextE":3,"selfMap":{"looptype":"LoopInfinite_"},"centerE1":1},)"
         R"({"typeName":"LoopE","nextE":2,"proCE1":0,"selfMap":{"looptype":"LoopInfinite_"}},)"
         R"({"typeName":"LoopEndE","proE":1,"proCE1":0},{"typeName":"LoopEndE","proE":0}])"},
        {"loop end without its loop", K::NotABlock,
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"LoopEndE"}])", R"([{"typeName":"BreakE"}])"},
        {"placeholder and end block are no program blocks", K::NotABlock,
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"CopyE","nextE":2},{"typeName":"ProgrammingEndE"}])",
         R"([{"typeName":"BreakE"}])"},
        {"value of the wrong kind", K::BadMember, R"([{"typeName":"DeltaTimeE","defaultMap":{"time":5}}])",
         R"([{"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"}}])"},
        {"maps of the wrong kind", K::BadMember,
         R"([{"typeName":"DeltaTimeE","defaultMap":[1],"changeMap":"x"}])",
         R"([{"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"}}])"},
        {"plugged block for a socket the block lacks", K::BadMember,
         R"([{"typeName":"DeltaTimeE","changeMap":{"speed":{"typeName":"BreakE"}}}])",
         R"([{"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"}}])"},
        {"plugged statement block", K::BadMember,
         R"([{"typeName":"DeltaTimeE","changeMap":{"time":{"typeName":"BreakE"}}}])",
         R"([{"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"}}])"},
        {"plugged entry of the wrong kind", K::BadMember,
         R"([{"typeName":"DeltaTimeE","changeMap":{"time":3}}])",
         R"([{"typeName":"DeltaTimeE","defaultMap":{"time":"1.0"}}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockLoadProblem> problems;
        ElementBase* first = read(c.text, &problems);
        // Must end the test when it fails, because the next line reads the first problem.
        ASSERT_FALSE(problems.empty()) << "what was dropped is reported";
        EXPECT_EQ(problems.front().kind, c.reason) << problems.front().text();
        // An empty text marks a list from which nothing loads; there is then no chain to write or
        // compile.
        if (!*c.left) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(write(first), c.left);
        // What is left compiles.
        ProgramCompiler::compile(first);
    }
}

// Each block read says in the debug log whether its entry read, in list order; an
// entry that makes no block says nothing.
TEST_F(BlockJsonTest, EachBlockReadSaysInTheLogWhetherItsEntryRead) {
    // The log is shared by the whole process, so lines left by earlier reads have to go before the
    // new ones are counted.
    engine::Log::clearRecent();
    std::vector<BlockLoadProblem> problems;
    // The second entry has a list where a map belongs: it logs a failure, yet its block is made
    // and the chain goes on to the third. The fourth has an unknown type and no link leads to it,
    // so it logs nothing.
    ElementBase* first = read(R"([{"typeName":"BreakE","nextE":1},)"
                              R"({"typeName":"DeltaTimeE","proE":0,"nextE":2,"defaultMap":[1]},)"
                              R"({"typeName":"DeltaTimeE","proE":1},{"typeName":"NoSuchE"}])",
                              &problems);
    ASSERT_NE(first, nullptr);
    std::vector<std::string> said;
    for (const engine::LogLine& line : engine::Log::recent()) {
        // Other parts of the program write to the same log, so only the reader's own lines are
        // picked out.
        if (line.text.find("element->initRapidjson") != std::string::npos) said.push_back(line.text);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"element->initRapidjson success", "element->initRapidjson fail",
                                              "element->initRapidjson success"}));
}

// The links that name a block's parent are rebuilt from its parent's links: whatever an
// entry says of its parent is not read, and is no problem.
TEST_F(BlockJsonTest, LinksToAParentFollowTheParentsLinks) {
    struct Case {
        const char* name;
        const char* text;
        const char* left;
    };
    // In the first row the loop names entry 1 as its body head, so that entry's "proE":0 comes
    // back as "proCE1":0. In the second, "proE":5 points past a list of two but is not reported,
    // although a nextE of that kind would be.
    const Case cases[] = {
        {"a body head that names a block it would follow",
         R"([{"typeName":"LoopE","nextE":2,"centerE1":1},{"typeName":"BreakE","proE":0},)"
         R"({"typeName":"LoopEndE","proE":1}])",
         R"([{"typeName":"LoopE","nextE":2,"selfMap":{"looptype":"LoopInfinite_"},"centerE1":1},)"
         R"({"typeName":"BreakE","proCE1":0},{"typeName":"LoopEndE","proE":0}])"},
        {"a next block that names bodies it is not in",
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"BreakE","proE":5,"proCE1":0,"proCE2":0}])",
         R"([{"typeName":"BreakE","nextE":1},{"typeName":"BreakE","proE":0}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BlockLoadProblem> problems;
        ElementBase* first = read(c.text, &problems);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        EXPECT_EQ(write(first), c.left);
    }
}

TEST_F(BlockJsonTest, DeeplyNestedPluggedBlocksAreRefusedWithoutHarm) {
    std::string nested = R"({"typeName":"DeltaTimeE"})";
    // Built from the inside out. Each turn adds two levels, the block and its changeMap, so 40
    // turns around one block in a list make 82 levels.
    for (int i = 0; i < 40; ++i) nested = R"({"typeName":"DeltaTimeE","changeMap":{"time":)" + nested + "}}";
    const std::string text = "[" + nested + "]";
    rapidjson::Document doc;
    // Past the reader's nesting limit the text is refused whole.
    EXPECT_FALSE(jsonread::readJson(doc, text));
    std::string shallow = R"({"typeName":"DeltaTimeE"})";
    // Twenty turns make 42 levels, which the reader still accepts, so this text gets past the
    // parser to the rules for blocks.
    for (int i = 0; i < 20; ++i)
        shallow = R"({"typeName":"DeltaTimeE","changeMap":{"time":)" + shallow + "}}";
    ElementBase* first = read("[" + shallow + "]");
    ASSERT_NE(first, nullptr);
    // The wait is a statement block and may not be plugged into a socket, so the nested part is
    // dropped while the outermost block loads with its socket empty.
    EXPECT_EQ(first->pluggedBlock("time"), nullptr);
}

}  // namespace
