// Saved programs of 100,000 blocks opened as a person opens them: a row of the
// saved-program table picked in the saved-program list, read from the store,
// parsed, and shown on a new block editor once its transition has run. Every
// shape under a second with room (at most 0.6 s): a chain (built down to the
// nesting limit), loops nested down to the limit, and 100,000 loose groups.
// A card program of 100,000 start cards reaches the conversion prompt in under
// a second as well.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "config/DataBaseManage.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "java/standins/StandIns.h"
#include "program/ProgrammingData.h"
#include "program/blocks/BlockGroupJson.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"
#include "screens/root/ScreenTable.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

constexpr int kBlocks = 100000;

struct World {
    World() {
        testsupport::setUpEngine();
        engine::Log::setEcho(false);
        CultrureService::getInstance()->init(
            engine::FileUtils::getInstance()->fullPathForFilename("skin001/en/data.xml"));
        javapart::installStandIns();
        ScreenTable::install();
        DataBaseManage::getInstance()->createArchiveTable();
        DataBaseManage::getInstance()->queryArchive();
    }
    testsupport::TempDir dir;
};

World& world() {
    static World w;
    return w;
}

std::string number(int n) { return std::to_string(n); }

std::string program(const std::string& groups) {
    return "{\"ver\":\"1\",\"pos\":{\"x\":0.0,\"y\":0.0},\"scale\":{\"x\":1.0,\"y\":1.0},"
           "\"elementGroup\":[" +
           groups + "]}";
}

std::string group(const std::string& elements) {
    return "{\"pos\":{\"x\":0.0,\"y\":0.0},\"element\":[" + elements + "]}";
}

// The start block and `waits` waits, each the next block of the one before.
std::string chain(int waits) {
    std::string e = "{\"typeName\":\"BeginE\",\"nextE\":1,\"selfMap\":{\"mode\":\"0\"}}";
    for (int i = 1; i <= waits; ++i) {
        e += ",{\"typeName\":\"DeltaTimeE\",\"proE\":" + number(i - 1);
        if (i < waits) e += ",\"nextE\":" + number(i + 1);
        e += ",\"defaultMap\":{\"time\":\"1.0\"}}";
    }
    return program(group(e));
}

// The start block and `loops` counted loops, each the body of the one before
// (pre-order: the loops, then their ends from the innermost out).
std::string nestedLoops(int loops) {
    std::string e = "{\"typeName\":\"BeginE\",\"nextE\":1,\"selfMap\":{\"mode\":\"0\"}}";
    for (int k = 1; k <= loops; ++k) {
        e += ",{\"typeName\":\"LoopE\",\"nextE\":" + number(2 * loops + 1 - k);
        e += k == 1 ? ",\"proE\":0" : ",\"proCE1\":" + number(k - 1);
        if (k < loops) e += ",\"centerE1\":" + number(k + 1);
        e += ",\"selfMap\":{\"looptype\":\"LoopCount_3\"}}";
    }
    for (int k = loops; k >= 1; --k) e += ",{\"typeName\":\"LoopEndE\",\"proE\":" + number(k) + "}";
    return program(group(e));
}

// The start block alone, and `groups` loose waits beside it.
std::string looseGroups(int groups) {
    std::string g = group("{\"typeName\":\"BeginE\",\"selfMap\":{\"mode\":\"0\"}}");
    for (int i = 0; i < groups; ++i)
        g += "," + group("{\"typeName\":\"DeltaTimeE\",\"defaultMap\":{\"time\":\"1.0\"}}");
    return program(g);
}

ProgrammingScene* openEditor() { return GameSceneManager::getInstance()->getCurProgrammingScene(); }

// Deep programs are taken apart from their far end: one deep release would
// take as many frames of the stack as the program is deep. The groups
// themselves go with the canvas.
void dismantle(engine::Node* canvas) {
    std::vector<ElementBase*> blocks;
    for (engine::Node* top : canvas->getChildren()) {
        auto* b = dynamic_cast<ElementBase*>(top);
        if (!b) continue;
        std::vector<ElementBase*> pending{b->getNextElement(), b->getCenterElement1(),
                                          b->getCenterElement2()};
        while (!pending.empty()) {
            ElementBase* inner = pending.back();
            pending.pop_back();
            if (!inner) continue;
            blocks.push_back(inner);
            for (ElementBase* below :
                 {inner->getNextElement(), inner->getCenterElement1(), inner->getCenterElement2()})
                pending.push_back(below);
        }
    }
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) (*it)->removeFromParentAndCleanup(true);
    canvas->removeAllChildrenWithCleanup(true);
}

// Back to an empty screen, the editor and its blocks gone.
void leaveEditor() {
    if (ProgrammingScene* editor = openEditor()) dismantle(editor->getNodeProgrammingBg());
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    testsupport::stepFrames(2);
    GameSceneManager::getInstance()->setCurProgrammingScene(nullptr);
    engine::AutoreleasePool::getInstance().clear();
}

// Opens the row through the saved-program list's step until the editor shows it.
void openRow(benchmark::State& state, const std::string& text, std::size_t expectedProblems) {
    world();
    const std::string id = DataBaseManage::getInstance()->insertArchiveUn("outside", text);
    DataBaseManage::getInstance()->queryArchive();
    for (auto _ : state) {
        if (!ProgrammingScene::openArchive(id) || !testsupport::settleScenes()) {
            state.SkipWithError("the program did not open");
            break;
        }
        state.PauseTiming();
        ProgrammingScene* editor = openEditor();
        if (!editor || editor->getOpenProblems().size() != expectedProblems) {
            state.SkipWithError("the program did not open as far as it goes");
            break;
        }
        leaveEditor();
        state.ResumeTiming();
    }
    leaveEditor();
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_OpenChain100k(benchmark::State& state) {
    // Cut at the nesting limit, said once.
    openRow(state, chain(kBlocks), 1);
}
BENCHMARK(BM_OpenChain100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNestedLoops50k(benchmark::State& state) {
    // 50,000 loops and their ends, nested as deep as a program may be.
    openRow(state, nestedLoops(kBlocks / 2), 0);
}
BENCHMARK(BM_OpenNestedLoops50k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLooseGroups100k(benchmark::State& state) { openRow(state, looseGroups(kBlocks), 0); }
BENCHMARK(BM_OpenLooseGroups100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A card program of 100,000 start cards (only the first program is kept): the
// saved-program list offers to convert it.
std::string startCards() {
    std::string cards;
    for (int i = 0; i < kBlocks; ++i)
        cards += std::string(i ? "," : "") + "{\"Index\":1,\"FileNode_1\":\"1\"}";
    return "{\"array\":[" + cards + "]}";
}

template <class Open>
void promptFor(benchmark::State& state, Open open) {
    world();
    const std::string text = startCards();
    const std::string id = DataBaseManage::getInstance()->insertArchiveUn("cards", text);
    DataBaseManage::getInstance()->queryArchive();
    for (auto _ : state) {
        engine::Scene* here = engine::Director::getInstance()->getRunningScene();
        const std::size_t before = here->getChildrenCount();
        open(id);
        if (here->getChildrenCount() != before + 1) {
            state.SkipWithError("no conversion prompt");
            break;
        }
        state.PauseTiming();
        leaveEditor();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_CardProgram100kStartsToPrompt(benchmark::State& state) {
    promptFor(state, [](const std::string& id) { ProgrammingScene::openArchive(id); });
}
BENCHMARK(BM_CardProgram100kStartsToPrompt)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
