// Block JSON of the logic blocks: exact objects, round trips of every block
// with plugged variables and conditions, a whole program saved and read back,
// and broken documents read as far as they go.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "LogicPrograms.h"
#include "LogicTestKit.h"
#include "program/blocks/BlockGroupJson.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {

using blocktest::emitted;
using logictest::blockJson;
using logictest::jsonText;
using logictest::LogicTest;

// Helpers that turn blocks into JSON text and back. Comparing texts rather than parsed values
// makes the order of members count as well. readBack handles a single block, saveGroup and
// loadGroup a whole chain with its nested bodies.
class LogicJsonTest : public LogicTest {
protected:
    // A fresh block of the same type that reads `text`; null when it cannot.
    ElementBase* readBack(const std::string& type, const std::string& text, bool* ok = nullptr) {
        // The document ends with this function, while the tests go on using the block, so a block
        // must copy any string it wants to keep.
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        EXPECT_FALSE(doc.HasParseError()) << text;
        ElementBase* fresh = make(type);
        if (!fresh) return nullptr;
        // A false result does not mean that no block comes back: the block is returned with
        // whatever could be read, and callers that care look at `ok`.
        const bool read = fresh->initRapidjson(doc, {});
        if (ok) *ok = read;
        return fresh;
    }

    std::string saveGroup(ElementBase* first) {
        // The elements are built with this document's allocator, so the document has to outlive
        // the conversion to text.
        rapidjson::Document doc;
        rapidjson::Value elements = BlockGroupJson::writeElements(first, doc.GetAllocator());
        return jsonText(elements);
    }

    // A program group read back; its first block hangs in the running scene.
    ElementBase* loadGroup(const std::string& text) {
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        if (doc.HasParseError()) return nullptr;
        std::vector<BlockLoadProblem> problems;
        ElementBase* first = BlockGroupJson::readElements(doc, 2, &problems);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front().text();
        if (first) engine::Director::getInstance()->getRunningScene()->addChild(first);
        return first;
    }
};

// Keys come out in alphabetical order, as AssS before AssVar1, whatever order the block creates
// its parameters in. A fresh block writes no "changeMap", and an if block writes its default
// condition even though nobody has touched it.
TEST_F(LogicJsonTest, ObjectsHoldTheirMapsInKeyOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"ConditionTrueE", R"({"typeName":"ConditionTrueE","selfMap":{"con":"1"}})"},
        {"VariableE", R"({"typeName":"VariableE","defaultMap":{"Variable":"A"}})"},
        {"ConContainE",
         R"({"typeName":"ConContainE","defaultMap":{"equal":"==","variable1":"A","variable2":"1"}})"},
        {"ConContainCE", R"({"typeName":"ConContainCE","defaultMap":{"variable1":"A","variable2":"0"}})"},
        {"VarAssignmentE",
         R"({"typeName":"VarAssignmentE","defaultMap":{"VarAssValue":"1","VarAssVar":"A"}})"},
        {"VarKeyValueE", R"({"typeName":"VarKeyValueE","selfMap":{"KeyValue":"0","VarAssVar":"A"}})"},
        {"VarSelfAssignmentE",
         R"({"typeName":"VarSelfAssignmentE","selfMap":{"VarSelfAssValue":"++","VarSelfAssVar":"A"}})"},
        {"VarShowE", R"({"typeName":"VarShowE","selfMap":{"Screen":"1","ShowVar":"A"}})"},
        {"AssignmentE",
         R"({"typeName":"AssignmentE","defaultMap":{"AssS":"+","AssVar1":"1","AssVar2":"1","AssVar3":"A"}})"},
        {"RanAssignmentE",
         R"({"typeName":"RanAssignmentE","defaultMap":{"AssignmentVar1":"1","AssignmentVar2":"1","AssignmentVar3":"A"}})"},
        {"TrigE", R"({"typeName":"TrigE","defaultMap":{"TrigNumber":"1","TrigTrig":"sin","TrigVar":"A"}})"},
        {"Trig2E",
         R"({"typeName":"Trig2E","defaultMap":{"Trig2Number":"1","Trig2Number2":"1","Trig2Trig2":"atan2","Trig2Var":"A"}})"},
        {"GeneralFunE",
         R"({"typeName":"GeneralFunE","defaultMap":{"GeneralFunGeneralFun":"0","GeneralFunNumber":"1","GeneralFunVar":"A"}})"},
        {"ConditionE2",
         R"({"typeName":"ConditionE2","defaultC":{"typeName":"ConditionTrueE","selfMap":{"con":"1"}}})"},
        {"ConditionE1",
         R"({"typeName":"ConditionE1","defaultC":{"typeName":"ConditionTrueE","selfMap":{"con":"1"}}})"},
    };
    for (const auto& [type, text] : cases) {
        SCOPED_TRACE(type);
        EXPECT_EQ(blockJson(make(type)), text);
    }
}

// A plugged block is written next to the value it covers, not instead of it: variable2 keeps its
// "1" in "defaultMap" while B stands under "changeMap". The same holds for an if block, which
// keeps "defaultC" beside "changeC".
TEST_F(LogicJsonTest, PluggedVariablesAndConditionsAreNested) {
    ElementBase* compare = block("ConContainE", {}, {{"variable2", "B"}});
    const std::string compareText =
        R"({"typeName":"ConContainE","defaultMap":{"equal":"==","variable1":"A","variable2":"1"},)"
        R"("changeMap":{"variable2":{"typeName":"VariableE","defaultMap":{"Variable":"B"}}}})";
    EXPECT_EQ(blockJson(compare), compareText);

    ElementBase* ifBlock = make("ConditionE2");
    plugCondition(ifBlock, compare);
    const std::string ifText =
        R"({"typeName":"ConditionE2","defaultC":{"typeName":"ConditionTrueE","selfMap":{"con":"1"}},)"
        R"("changeC":)" +
        compareText + "}";
    EXPECT_EQ(blockJson(ifBlock), ifText);

    bool ok = false;
    ElementBase* read = readBack("ConditionE2", ifText, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(blockJson(read), ifText);
    // Equal text is not enough. Reading must also rebuild what the JSON does not say: the links
    // back to the holder, and the hiding of the default condition and of the covered socket.
    ASSERT_NE(read->getConditionElement(), nullptr);
    EXPECT_TRUE(read->getConditionElement()->isVisible());
    EXPECT_FALSE(read->getDefaultConElement()->isVisible());
    EXPECT_EQ(read->getConditionElement()->getProConditionElement(), read);
    ElementBase* variable = read->getConditionElement()->pluggedBlock("variable2");
    ASSERT_NE(variable, nullptr);
    EXPECT_EQ(variable->getDataTypePosParentE(), read->getConditionElement());
    EXPECT_FALSE(read->getConditionElement()->parameterNode("variable2")->isVisible());
}

// Each block is compared with its copy in three ways: the JSON text, the compiled bytes and the
// layout. VarAssignmentE gets both a number and a variable for the same socket, so the covered
// -2.5 has to survive next to the plug.
TEST_F(LogicJsonTest, EveryBlockRoundTripsWithItsEditsAndPlugs) {
    const struct {
        const char* type;
        logictest::Values values;
        logictest::Plugs plugs;
    } cases[] = {
        {"ConditionTrueE", {{"con", "0"}}, {}},
        {"VariableE", {{"Variable", "speed"}}, {}},
        {"ConContainE", {{"equal", ">="}, {"variable1", "C"}}, {{"variable2", "N"}}},
        {"ConContainCE", {{"variable1", "D"}, {"variable2", "7"}}, {}},
        {"VarAssignmentE", {{"VarAssVar", "B"}, {"VarAssValue", "-2.5"}}, {{"VarAssValue", "C"}}},
        {"VarKeyValueE", {{"VarAssVar", "E"}, {"KeyValue", "224"}}, {}},
        {"VarSelfAssignmentE", {{"VarSelfAssVar", "F"}, {"VarSelfAssValue", "--"}}, {}},
        {"VarShowE", {{"Screen", "3"}, {"ShowVar", "G"}}, {}},
        {"AssignmentE", {{"AssS", "%"}, {"AssVar3", "H"}}, {{"AssVar1", "A"}, {"AssVar2", "B"}}},
        {"RanAssignmentE", {{"AssignmentVar1", "10"}}, {{"AssignmentVar2", "K"}}},
        {"TrigE", {{"TrigTrig", "tanh"}}, {{"TrigNumber", "L"}}},
        {"Trig2E", {{"Trig2Number", "0.25"}}, {{"Trig2Number2", "M"}}},
        {"GeneralFunE", {{"GeneralFunGeneralFun", "2"}}, {{"GeneralFunNumber", "J"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // This data is shared by all blocks, so it is dropped before each case to keep one case's
        // leftovers out of the next one's bytes. The original and its copy are compiled without a
        // reset between them.
        ProgrammingData::deleteProgrammingData();
        ElementBase* original = block(c.type, c.values, c.plugs);
        const std::string text = blockJson(original);
        const std::string bytes = compiled(original, 9);
        bool ok = false;
        ElementBase* read = readBack(c.type, text, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(blockJson(read), text);
        EXPECT_EQ(read->getMapChangeElement().size(), c.plugs.size());
        EXPECT_EQ(compiled(read, 9), bytes);
        // Its face as the one plugged by hand: every socket and plugged block in its place.
        EXPECT_FLOAT_EQ(read->getTouchRect().size.width, original->getTouchRect().size.width);
        // Runs over the sockets only. Blocks whose parameters are all saved under "selfMap" have
        // none here and are covered by the text, the bytes and the width.
        for (const auto& [key, socket] : original->getMapDefaulNode()) {
            SCOPED_TRACE(key);
            engine::Node* again = read->parameterNode(key);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->isVisible(), socket->isVisible());
            // A covered socket keeps where it last stood; it is laid out again when uncovered.
            if (socket->isVisible()) EXPECT_FLOAT_EQ(again->getPositionX(), socket->getPositionX());
        }
        // A plugged block must stand where the hand-plugged one does, so reading has to lay the
        // row out after the plugs are in, not before.
        for (const auto& [key, name] : c.plugs) {
            SCOPED_TRACE(key);
            ElementBase* plugged = original->pluggedBlock(key);
            ElementBase* again = read->pluggedBlock(key);
            ASSERT_NE(plugged, nullptr);
            ASSERT_NE(again, nullptr);
            EXPECT_FLOAT_EQ(again->getPositionX(), plugged->getPositionX());
            EXPECT_FLOAT_EQ(again->getPositionY(), plugged->getPositionY());
            EXPECT_TRUE(again->isVisible());
            EXPECT_FALSE(read->parameterNode(key)->isVisible());
        }
    }
}

TEST_F(LogicJsonTest, AWholeProgramSavesAndReadsBackTheSame) {
    ElementBase* begin = logictest::buildEveryLogicBlock(*this);
    const std::string saved = saveGroup(begin);
    // The text is taken first and the original then leaves the scene, so the loaded group does not
    // share it with the blocks it was saved from.
    begin->removeFromParentAndCleanup(true);

    ElementBase* loaded = loadGroup(saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(saveGroup(loaded), saved);
    // Compiling has to come before emitted() is read, since the comparison below is about the
    // bytes of the loaded program and not of the one that was saved.
    ASSERT_TRUE(ProgramCompiler::compile(loaded).ok);
    std::vector<std::string> expected;
    for (const std::string& t : logictest::everyLogicBlockBytes()) {
        // The expected text is parsed into 14 bytes and printed again, so spacing or letter case
        // in the list cannot cause a difference.
        expected.push_back(testhex::text(testhex::bytes(t, 14)));
    }
    EXPECT_EQ(emitted(), expected);

    // The if/else inside the loop shows its comparison and holds both bodies.
    ElementBase* ifElse = loaded->getNextElement()->getNextElement()->getNextElement()->getCenterElement1();
    ASSERT_NE(ifElse, nullptr);
    EXPECT_EQ(ifElse->getElementType(), "ConditionE1");
    ASSERT_NE(ifElse->getConditionElement(), nullptr);
    EXPECT_EQ(ifElse->getConditionElement()->getElementType(), "ConContainE");
    EXPECT_FALSE(ifElse->getDefaultConElement()->isVisible());
    ASSERT_NE(ifElse->getCenterElement1(), nullptr);
    ASSERT_NE(ifElse->getCenterElement2(), nullptr);
    EXPECT_EQ(ifElse->getCenterElement2()->getElementType(), "RanAssignmentE");
    EXPECT_EQ(ifElse->getCenterElement2()->getProCenterElement2(), ifElse);
    // This condition sits two levels deep, in an if block inside a loop, and still has the state
    // of a block in a program.
    EXPECT_EQ(ifElse->getConditionElement()->getCurState(), 2);
}

// A bad member makes the reader report false but does not stop it. The block must end up usable:
// the bad slot stays empty, the default condition is visible, and the good members are taken over.
TEST_F(LogicJsonTest, BrokenMembersAreSkippedAndTheRestIsRead) {
    const char* broken[] = {
        // A statement block in the condition slot, an unknown type, not an object.
        R"({"typeName":"ConditionE1","changeC":{"typeName":"VarShowE"}})",
        R"({"typeName":"ConditionE1","changeC":{"typeName":"NoSuchE"},"defaultC":{"typeName":"ConditionTrueE","selfMap":{"con":"0"}}})",
        R"({"typeName":"ConditionE1","changeC":7,"defaultC":"x"})",
        // Bodies outside the list.
        R"({"typeName":"ConditionE1","centerE1":3,"centerE2":-1})",
        R"({"typeName":"ConditionE1","centerE1":"0"})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        // Starts as true, so the check below passes only if the reader reported the failure.
        bool ok = true;
        ElementBase* read = readBack("ConditionE1", text, &ok);
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(ok);
        EXPECT_EQ(read->getConditionElement(), nullptr);
        EXPECT_EQ(read->getCenterElement1(), nullptr);
        EXPECT_EQ(read->getCenterElement2(), nullptr);
        ASSERT_NE(read->getDefaultConElement(), nullptr);
        EXPECT_TRUE(read->getDefaultConElement()->isVisible());
    }
    // The default condition's saved value is read even when the plug is unusable.
    ElementBase* read = readBack("ConditionE1", broken[1]);
    EXPECT_EQ(read->getDefaultConElement()->value("con"), "0");

    // A socket the block does not have, and a condition where a variable belongs.
    bool ok = true;
    // The two bad entries come before the good one, so AssVar2 is plugged only if the reader
    // passes over both. One plug remains of three, and the block still compiles.
    ElementBase* sum = readBack(
        "AssignmentE",
        R"({"typeName":"AssignmentE","changeMap":{"nope":{"typeName":"VariableE"},)"
        R"("AssVar1":{"typeName":"ConContainE"},"AssVar2":{"typeName":"VariableE","defaultMap":{"Variable":"C"}}}})",
        &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(sum->getMapChangeElement().size(), 1u);
    EXPECT_EQ(compiled(sum, 5), "A6 01 09 00 01 00 00 02 00 00 00 00 00 05");
}

}  // namespace
