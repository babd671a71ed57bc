// Opening saved programs that came from outside (the program hall, archive sync):
// what cannot be opened whole opens as far as it can, and says so.
#include "EditorTestKit.h"

#include <algorithm>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Scale9Sprite.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/ImageView.h"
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
    using Kind = BlockLoadProblem::Kind;
    static int count(const std::vector<BlockLoadProblem>& problems, Kind kind) {
        int n = 0;
        for (const BlockLoadProblem& p : problems) n += p.kind == kind ? 1 : 0;
        return n;
    }
    bool saysOpenedPartly() { return dialogText().rfind(text("ProgramOpenedPartly"), 0) == 0; }
    // Deep programs are taken apart from their far end, not by one deep release.
    static void dismantle(ElementBase* start) {
        std::vector<ElementBase*> blocks;
        std::vector<ElementBase*> pending{start->getNextElement()};
        while (!pending.empty()) {
            ElementBase* b = pending.back();
            pending.pop_back();
            if (!b) continue;
            blocks.push_back(b);
            for (ElementBase* inner : {b->getNextElement(), b->getCenterElement1(), b->getCenterElement2()})
                pending.push_back(inner);
        }
        start->setNextElementWithPro(nullptr);
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) (*it)->removeFromParentAndCleanup(true);
    }
    // Start, then `loops` loops, each the body of the one before (pre-order: the loops,
    // then their ends from the innermost out).
    static std::string nestedLoops(int loops) {
        const auto number = [](int n) { return std::to_string(n); };
        std::string e = "{\"typeName\":\"BeginE\",\"nextE\":1}";
        for (int k = 1; k <= loops; ++k) {
            e += ",{\"typeName\":\"LoopE\",\"nextE\":" + number(2 * loops + 1 - k);
            e += k == 1 ? ",\"proE\":0" : ",\"proCE1\":" + number(k - 1);
            if (k < loops) e += ",\"centerE1\":" + number(k + 1);
            e += "}";
        }
        for (int k = loops; k >= 1; --k) e += ",{\"typeName\":\"LoopEndE\",\"proE\":" + number(k) + "}";
        return e;
    }
};

TEST_F(EditorOpen, AChainNestedPastTheLimitOpensAsFarAsTheLimit) {
    const int limit = BlockGroupJson::kMaxNesting;
    // A chain a little longer than the limit, each block the child node of the one before.
    ProgrammingScene* scene = openText(program(chainOf(limit + 10)));
    ElementBase* start = scene->getNodeBeginElement();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(chainLength(start), limit + 1);
    EXPECT_TRUE(saysOpenedPartly());
    // One entry for the cut, none for each block under it.
    ASSERT_EQ(scene->getOpenProblems().size(), 1u);
    const BlockLoadProblem& cut = scene->getOpenProblems().front();
    EXPECT_EQ(cut.kind, Kind::TooDeep);
    EXPECT_EQ(cut.group, 0);
    EXPECT_EQ(cut.element, limit);
    EXPECT_NE(dialogText().find(cut.text()), std::string::npos);
    step();
    dismantle(start);
}

TEST_F(EditorOpen, LoopsNestedPastTheLimitOpenDownToTheLimit) {
    ProgrammingScene* scene = openText(program(nestedLoops(BlockGroupJson::kMaxNesting + 10)));
    ElementBase* loop = scene->getNodeBeginElement()->getNextElement();
    int depth = 0;
    for (ElementBase* b = loop; b; b = b->getCenterElement1()) ++depth;
    EXPECT_EQ(depth, BlockGroupJson::kMaxNesting);
    ASSERT_EQ(scene->getOpenProblems().size(), 1u);
    EXPECT_EQ(scene->getOpenProblems().front().kind, Kind::TooDeep);
    EXPECT_TRUE(saysOpenedPartly());
    step();
    dismantle(scene->getNodeBeginElement());
}

TEST_F(EditorOpen, AChainUpToTheLimitOpensWhole) {
    ProgrammingScene* scene = openText(program(chainOf(BlockGroupJson::kMaxNesting)));
    EXPECT_EQ(chainLength(scene->getNodeBeginElement()), BlockGroupJson::kMaxNesting + 1);
    EXPECT_TRUE(scene->getOpenProblems().empty());
    dismantle(scene->getNodeBeginElement());
}

TEST_F(EditorOpen, AChainOfTwentyThousandBlocksOpensRunsSavesAndReopensWhole) {
    constexpr int kWaits = 20000;
    connect();
    ProgrammingScene* scene = openText(program(chainOf(kWaits)));
    ElementBase* start = scene->getNodeBeginElement();
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(chainLength(start), kWaits + 1);
    EXPECT_TRUE(scene->getOpenProblems().empty());
    // Drawn and touched as on the phone: the chain nests one node per block.
    const engine::render::Image picture = engine::render::SceneRenderer(0.25f).renderRunningScene();
    EXPECT_GT(picture.width(), 0);

    start->setValue("mode", "1");
    ASSERT_TRUE(tap(scene->getRunButton()));
    EXPECT_TRUE(scene->getIsRunning());
    // The controller paces the download at about twenty instructions a second.
    for (int second = 0; second < 3000 && !kept().complete; ++second) run(1.0);
    const sim::DownloadedProgram sent = kept();
    EXPECT_TRUE(sent.complete);
    EXPECT_EQ(sent.instructions.size(), static_cast<std::size_t>(kWaits + 2));
    EXPECT_EQ(chainLength(start), kWaits + 1);

    scene->saveAsFile(false, false);
    EXPECT_EQ(dialogText(), text("Save success"));
    DataBaseManage::getInstance()->queryArchive();
    const std::vector<ArchiveDataBase> rows = DataBaseManage::getInstance()->getArchiveData();
    ASSERT_EQ(rows.size(), 1u);
    std::string saved;
    scene->getSaveData(saved, "");
    EXPECT_EQ(DataBaseManage::getInstance()->archiveJSON(rows[0]), saved);

    ASSERT_TRUE(ProgrammingScene::openArchive(rows[0].UniqueID));
    testsupport::settleScenes();
    ProgrammingScene* reopened = editor();
    ASSERT_NE(reopened, scene);
    EXPECT_EQ(chainLength(reopened->getNodeBeginElement()), kWaits + 1);
    EXPECT_TRUE(reopened->getOpenProblems().empty());
    std::string again;
    reopened->getSaveData(again, "");
    EXPECT_EQ(again, saved);
}

TEST_F(EditorOpen, AnEntryNoBlockHoldsIsReported) {
    // The wait claims entry 2 as a body head, which a wait does not read; entry 3 hangs
    // under entry 2 and goes with it, said once.
    ProgrammingScene* scene = openText(program(
        "{\"typeName\":\"BeginE\",\"nextE\":1},{\"typeName\":\"DeltaTimeE\",\"proE\":0,\"centerE1\":2},"
        "{\"typeName\":\"DeltaTimeE\",\"nextE\":3,\"proCE1\":1},{\"typeName\":\"BreakE\",\"proE\":2}"));
    EXPECT_EQ(chainLength(scene->getNodeBeginElement()), 2);
    ASSERT_EQ(scene->getOpenProblems().size(), 1u);
    EXPECT_EQ(scene->getOpenProblems().front().kind, Kind::HangsUnderNoBlock);
    EXPECT_EQ(scene->getOpenProblems().front().element, 2);
    EXPECT_TRUE(saysOpenedPartly());
}

// The last wait is listed but no block's link reaches it: the program opens without it
// and the alert names it, in the words the user reads.
TEST_F(EditorOpen, AnEntryNoBlockLinksToIsNamedInTheOpenedPartlyAlert) {
    ProgrammingScene* scene =
        openText(program("{\"typeName\":\"BeginE\",\"nextE\":1},{\"typeName\":\"DeltaTimeE\",\"proE\":0},"
                         "{\"typeName\":\"DeltaTimeE\"}"));
    EXPECT_EQ(chainLength(scene->getNodeBeginElement()), 2);
    EXPECT_EQ(dialogText(),
              "Some parts of this program could not be opened:\n"
              "group 0, element 2 (DeltaTimeE): hangs under no block");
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
    ASSERT_EQ(count(scene->getOpenProblems(), Kind::BadMember), 1);
    EXPECT_EQ(scene->getOpenProblems().front().type, "LoopE");
}

// A canvas or group place past a float's range (1e95 reads as an endless float) counts as
// not given: the program opens, saves as a document that opens again, and keeps its blocks.
TEST_F(EditorOpen, APlacePastAFloatsRangeOpensAsNotGivenAndSavesAProgramThatOpensAgain) {
    ProgrammingScene* scene = openText(
        "{\"ver\":\"1\",\"pos\":{\"x\":1e95,\"y\":20.0},\"scale\":{\"x\":1.5,\"y\":1.5},"
        "\"elementGroup\":[{\"pos\":{\"x\":-1e300,\"y\":5.0},\"element\":["
        "{\"typeName\":\"BeginE\",\"nextE\":1},{\"typeName\":\"DeltaTimeE\",\"proE\":0}]}]}");
    EXPECT_EQ(scene->getNodeProgrammingBg()->getPosition(), engine::Vec2(0.0f, 20.0f));
    EXPECT_EQ(scene->getNodeBeginElement()->getPosition(), engine::Vec2(0.0f, 5.0f));
    const std::string uid = scene->getArchiveUniqueId();
    scene->saveAsFile(false, false);
    DataBaseManage* store = DataBaseManage::getInstance();
    store->queryArchive();
    ASSERT_EQ(store->getArchiveData().size(), 1u);
    rapidjson::Document saved;
    ASSERT_FALSE(saved.Parse(store->archiveJSON(store->getArchiveData().front()).c_str()).HasParseError());

    ASSERT_TRUE(ProgrammingScene::openArchive(uid));
    testsupport::settleScenes();
    ProgrammingScene* reopened = editor();
    ASSERT_NE(reopened, scene);
    EXPECT_TRUE(reopened->getOpenProblems().empty());
    EXPECT_EQ(chainLength(reopened->getNodeBeginElement()), 2);
    EXPECT_EQ(reopened->getNodeProgrammingBg()->getPosition(), engine::Vec2(0.0f, 20.0f));
}

// The pictures of a block's own face (not of the blocks hung under it): each
// button state's and image's picture.
std::vector<const engine::Sprite*> picturesOf(ElementBase* block) {
    std::vector<const engine::Sprite*> pictures;
    std::vector<engine::Node*> pending{block};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
            if (engine::Scale9Sprite* normal = button->getRendererNormal())
                if (normal->getSprite()) pictures.push_back(normal->getSprite());
        } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) {
            if (engine::Scale9Sprite* renderer = image->getRenderer())
                if (renderer->getSprite()) pictures.push_back(renderer->getSprite());
        }
        for (engine::Node* child : node->getChildren())
            if (!dynamic_cast<ElementBase*>(child)) pending.push_back(child);
    }
    return pictures;
}

// The colour every picture of the block's face shows; "mixed" when they differ.
std::string colourOf(ElementBase* block) {
    const std::vector<const engine::Sprite*> pictures = picturesOf(block);
    if (pictures.empty()) return "no pictures";
    const std::string kind = pictures.front()->getShaderKind();
    for (const engine::Sprite* picture : pictures)
        if (picture->getShaderKind() != kind) return "mixed";
    return kind;
}

// Loose groups open grey, and loose blocks of one kind show one grey copy of
// each picture rather than a copy each. The copy stays shared only while no
// block changes it: a block dragged into the program takes its colours back
// alone, and a new block from the palette shows the pictures uncoloured.
TEST_F(EditorOpen, LooseBlocksOfOneKindOpenGreyOnOneCopyOfTheirPictures) {
    ProgrammingScene* scene = openText(
        "{\"ver\":\"1\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":1.0,\"y\":1.0},"
        "\"elementGroup\":[{\"pos\":{\"x\":200.0,\"y\":500.0},\"element\":[{\"typeName\":\"BeginE\"}]},"
        "{\"pos\":{\"x\":600.0,\"y\":450.0},\"element\":[{\"typeName\":\"DeltaTimeE\"}]},"
        "{\"pos\":{\"x\":600.0,\"y\":250.0},\"element\":[{\"typeName\":\"DeltaTimeE\"}]}]}");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getOpenProblems().empty());
    const auto& groups = scene->getNodeProgrammingBg()->getChildren();
    ASSERT_EQ(groups.size(), 3u);
    ElementBase* start = scene->getNodeBeginElement();
    auto* first = dynamic_cast<ElementBase*>(groups[1]);
    auto* second = dynamic_cast<ElementBase*>(groups[2]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(colourOf(first), "ColorAvgBlackWhite");
    EXPECT_EQ(colourOf(second), "ColorAvgBlackWhite");
    EXPECT_EQ(picturesOf(first), picturesOf(second));
    EXPECT_NE(colourOf(start), "ColorAvgBlackWhite");

    dragOnCanvas(first, false, under(start));
    ASSERT_EQ(start->getNextElement(), first);
    EXPECT_EQ(colourOf(first), "ColorNormal");
    EXPECT_EQ(colourOf(second), "ColorAvgBlackWhite");
    const std::vector<const engine::Sprite*> attached = picturesOf(first);
    for (const engine::Sprite* picture : picturesOf(second))
        EXPECT_EQ(std::count(attached.begin(), attached.end(), picture), 0);

    ASSERT_NE(openTab(0), nullptr);
    dragFromPalette("DeltaTimeE", under(first));
    ElementBase* fresh = first->getNextElement();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(colourOf(fresh), "ColorAvgBlackWhite");
    EXPECT_EQ(colourOf(second), "ColorAvgBlackWhite");
}

}  // namespace

// The editor keeps its canvas listener: an editor that ends after the dispatcher let go of
// every listener (as at the engine's end) takes off nothing that is gone.
TEST_F(EditorOpen, AnEditorEndingAfterItsListenersWentTouchesNothingFreed) {
    ASSERT_NE(openEditor(), nullptr);
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    ASSERT_TRUE(GameSceneManager::getInstance()->changeCurScene(StateStartProgrammingScene,
                                                                GameSceneManager::kTransitionNone));
    testsupport::settleScenes();
    step();
    EXPECT_EQ(editor(), nullptr);
}
