// Opening saved programs that came from outside (the program hall, archive sync):
// what cannot be opened whole opens as far as it can, and says so.
#include "EditorTestKit.h"

#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/LoopElement.h"

namespace {

class EditorOpen : public editortest::EditorTest {
protected:
    // Opens a program text stored as a row; the editor that opened it.
    ProgrammingScene* openText(const std::string& json) {
        const std::string id = DataBaseManage::getInstance()->insertArchiveUn("outside", json);
        EXPECT_TRUE(ProgrammingScene::openArchive(id));
        testsupport::settleScenes();
        return editor();
    }
    static std::string program(const std::string& elements) {
        return "{\"ver\":\"1\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":1.0,\"y\":1.0},"
               "\"elementGroup\":[{\"pos\":{\"x\":0.0,\"y\":0.0},\"element\":[" +
               elements + "]}]}";
    }
    // Start, then `waits` waits, each the next block of the one before.
    static std::string chainOf(int waits) {
        std::string e = "{\"typeName\":\"BeginE\",\"nextE\":1}";
        for (int i = 1; i <= waits; ++i) {
            e += ",{\"typeName\":\"DeltaTimeE\",\"proE\":" + std::to_string(i - 1);
            if (i < waits) e += ",\"nextE\":" + std::to_string(i + 1);
            e += "}";
        }
        return e;
    }
    static int chainLength(ElementBase* head) {
        int n = 0;
        for (ElementBase* b = head; b; b = b->getNextElement()) ++n;
        return n;
    }
    static int linesContaining(const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const std::string& line : lines) n += line.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    bool saysOpenedPartly() { return dialogText().rfind(text("ProgramOpenedPartly"), 0) == 0; }
    // Deep chains are taken apart from their far end, not by one deep release.
    static void dismantle(ElementBase* head) {
        std::vector<ElementBase*> blocks;
        for (ElementBase* b = head->getNextElement(); b; b = b->getNextElement()) blocks.push_back(b);
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) (*it)->removeFromParentAndCleanup(true);
    }
};

TEST_F(EditorOpen, AChainNestedPastTheLimitOpensAsFarAsTheLimit) {
    const int limit = BlockGroupJson::kMaxNesting;
    ProgrammingScene* scene = openText(program(chainOf(limit + 25)));
    ElementBase* start = scene->getNodeBeginElement();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(chainLength(start), limit + 1);
    EXPECT_TRUE(saysOpenedPartly());
    // One line for the cut, none for each block under it.
    EXPECT_EQ(linesContaining(scene->getOpenProblems(), "nested deeper"), 1);
    EXPECT_EQ(scene->getOpenProblems().size(), 1u);
    step();
    dismantle(start);
}

TEST_F(EditorOpen, AChainUpToTheLimitOpensWhole) {
    ProgrammingScene* scene = openText(program(chainOf(BlockGroupJson::kMaxNesting)));
    EXPECT_EQ(chainLength(scene->getNodeBeginElement()), BlockGroupJson::kMaxNesting + 1);
    EXPECT_TRUE(scene->getOpenProblems().empty());
    dismantle(scene->getNodeBeginElement());
}

TEST_F(EditorOpen, AnEntryNoBlockHoldsIsReported) {
    // The wait claims entry 2 as a body head, which a wait does not read.
    ProgrammingScene* scene = openText(
        program("{\"typeName\":\"BeginE\",\"nextE\":1},{\"typeName\":\"DeltaTimeE\",\"proE\":0,\"centerE1\":2},"
                "{\"typeName\":\"DeltaTimeE\",\"proCE1\":1}"));
    EXPECT_EQ(chainLength(scene->getNodeBeginElement()), 2);
    EXPECT_EQ(linesContaining(scene->getOpenProblems(), "element 2"), 1);
    EXPECT_TRUE(saysOpenedPartly());
}

TEST_F(EditorOpen, ALoopWithoutAModeOpensAsANewLoop) {
    ProgrammingScene* scene = openText(
        program("{\"typeName\":\"BeginE\",\"nextE\":1},"
                "{\"typeName\":\"LoopE\",\"nextE\":2,\"proE\":0,\"selfMap\":{\"looptype\":\"Sometimes_3\"}},"
                "{\"typeName\":\"LoopEndE\",\"proE\":1}"));
    auto* loop = dynamic_cast<LoopElement*>(scene->getNodeBeginElement()->getNextElement());
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getLoopMode(), LoopElement::Mode::Infinite);
    EXPECT_EQ(loop->value("looptype"), "LoopInfinite_");
    EXPECT_TRUE(saysOpenedPartly());
    EXPECT_EQ(linesContaining(scene->getOpenProblems(), "LoopE"), 1);
}

}  // namespace
