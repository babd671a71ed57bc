// Saved programs of 100,000 blocks opened as a person opens them: a row of the
// saved-program table picked in the saved-program list, read from the store,
// parsed, and shown on a new block editor once its transition has run. Every
// shape under a second with room (at most 0.6 s): a chain (built down to the
// nesting limit), loops nested down to the limit, and 100,000 loose groups.
// Goals beside: the nested loops and the loose groups at most 1.25 times the
// chain, and the chain at most 100 times a chain of 1,000 blocks.
// BM_OpenShapesInTurns opens them one after the other and shows those ratios,
// which a reader can take on any machine. BM_OpenChain1kBesideLargeRows opens
// the chain of 1,000 blocks alone in the table and beside the three large
// programs: one open costs what its own row costs. BM_SaveChain1kBesideLargeRows
// does the same for saving it over its row.
// A card program of 100,000 start cards reaches the conversion prompt in under
// a second as well.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CanvasBlocks.h"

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
// The chain is cut where it passes the nesting limit: the start block and the
// waits down to the limit stay.
constexpr std::size_t kChainKept = BlockGroupJson::kMaxNesting + 1;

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

// A saved program and what the editor must show of it.
struct Shape {
    std::string text;
    std::size_t problems;
    std::size_t blocks;
};

// The program's row in the saved-program table while it is measured, stored
// alone; what rows beside it cost is BM_OpenChain1kBesideLargeRows's to show.
struct StoredRow {
    explicit StoredRow(const Shape& shape) {
        world();
        id = DataBaseManage::getInstance()->insertArchiveUn("outside", shape.text);
        DataBaseManage::getInstance()->queryArchive();
    }
    ~StoredRow() {
        DataBaseManage::getInstance()->delArchive(std::vector<std::string>{id});
        DataBaseManage::getInstance()->queryArchive();
    }
    StoredRow(const StoredRow&) = delete;
    StoredRow& operator=(const StoredRow&) = delete;
    std::string id;
};

// Opens the row through the saved-program list's step until the editor shows it.
bool open(const StoredRow& row) {
    return ProgrammingScene::openArchive(row.id) && testsupport::settleScenes();
}

// Empty when the open editor shows the program as far as it goes, else what it lacks.
std::string shown(const Shape& shape) {
    ProgrammingScene* editor = openEditor();
    if (!editor || editor->getOpenProblems().size() != shape.problems)
        return "the program did not open as far as it goes";
    if (benchprograms::blocksOn(editor->getNodeProgrammingBg()) != shape.blocks)
        return "the editor does not show every block of the program";
    return {};
}

void openRow(benchmark::State& state, const Shape& shape) {
    const StoredRow row(shape);
    for (auto _ : state) {
        if (!open(row)) {
            state.SkipWithError("the program did not open");
            break;
        }
        state.PauseTiming();
        const std::string lacking = shown(shape);
        if (!lacking.empty()) {
            state.SkipWithError(lacking.c_str());
            break;
        }
        leaveEditor();
        state.ResumeTiming();
    }
    leaveEditor();
    state.counters["bytes"] = static_cast<double>(shape.text.size());
    state.counters["blocks"] = static_cast<double>(shape.blocks);
}

// The shapes, each written once for the program's run.
const Shape& chain1k() {
    static const Shape shape{chain(1000), 0, 1001};
    return shape;
}
const Shape& chain100k() {
    // Cut at the nesting limit, said once.
    static const Shape shape{chain(kBlocks), 1, kChainKept};
    return shape;
}
const Shape& nestedLoops50k() {
    // 50,000 loops and their ends, nested as deep as a program may be.
    static const Shape shape{nestedLoops(kBlocks / 2), 0, kBlocks + 1};
    return shape;
}
const Shape& looseGroups100k() {
    static const Shape shape{looseGroups(kBlocks), 0, kBlocks + 1};
    return shape;
}

void BM_OpenChain1k(benchmark::State& state) { openRow(state, chain1k()); }
BENCHMARK(BM_OpenChain1k)->Unit(benchmark::kMillisecond);

void BM_OpenChain100k(benchmark::State& state) { openRow(state, chain100k()); }
BENCHMARK(BM_OpenChain100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenNestedLoops50k(benchmark::State& state) { openRow(state, nestedLoops50k()); }
BENCHMARK(BM_OpenNestedLoops50k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenLooseGroups100k(benchmark::State& state) { openRow(state, looseGroups100k()); }
BENCHMARK(BM_OpenLooseGroups100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The processor time this thread has taken, in seconds.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Opens the row `opens` times, each open timed by the processor time the
// thread takes, which a machine busy with other work does not stretch as it
// stretches the wall clock; the benchmark's time is theirs together. Empty
// when every open showed the shape, else what the editor lacked.
std::string timedOpens(benchmark::State& state, const StoredRow& row, const Shape& shape, int opens,
                       std::vector<double>& times) {
    times.clear();
    for (int n = 0; n < opens; ++n) {
        state.ResumeTiming();
        const double start = threadSeconds();
        const bool opened = open(row);
        const double took = threadSeconds() - start;
        state.PauseTiming();
        times.push_back(took);
        const std::string lacking = opened ? shown(shape) : "the program did not open";
        leaveEditor();
        if (!lacking.empty()) return lacking;
    }
    return {};
}

// The middle of the times, so that an open the machine held up now and then does not count.
double middleOf(std::vector<double>& times) {
    const auto mid = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), mid, times.end());
    return *mid;
}

// Each shape opened in turn, in the same minutes, so that a busy machine slows
// them alike: the counters are the ratios the shapes are held to, each open's
// whole time against the long chain's (all three are saved lists of 100,001
// blocks), and the same per block built ("per block"; the chain is cut at the
// nesting limit). Each shape is opened a few times a turn and the middle time
// taken; the first open of a turn, which takes its memory from the system
// anew, is shown apart ("first ...").
void BM_OpenShapesInTurns(benchmark::State& state) {
    const Shape* shapes[] = {&chain1k(), &chain100k(), &nestedLoops50k(), &looseGroups100k()};
    // The short chain is opened often enough to be measured well above the clock's grain.
    const int opens[] = {21, 3, 3, 3};
    double middle[std::size(shapes)] = {};
    double first[std::size(shapes)] = {};
    std::vector<double> times;
    for (auto _ : state) {
        for (std::size_t s = 0; s < std::size(shapes); ++s) {
            state.PauseTiming();
            auto row = std::make_unique<StoredRow>(*shapes[s]);
            const std::string lacking = timedOpens(state, *row, *shapes[s], opens[s], times);
            if (!lacking.empty()) {
                state.SkipWithError(lacking.c_str());
                return;
            }
            first[s] += times.front();
            middle[s] += middleOf(times);
            row.reset();
            state.ResumeTiming();
        }
    }
    state.counters["loops/chain"] = middle[2] / middle[1];
    state.counters["groups/chain"] = middle[3] / middle[1];
    state.counters["chain/1k"] = middle[1] / middle[0];
    state.counters["first loops/chain"] = first[2] / first[1];
    state.counters["first groups/chain"] = first[3] / first[1];
    const auto perBlock = [&](std::size_t s) { return middle[s] / static_cast<double>(shapes[s]->blocks); };
    state.counters["loops/chain per block"] = perBlock(2) / perBlock(1);
    state.counters["groups/chain per block"] = perBlock(3) / perBlock(1);
}
BENCHMARK(BM_OpenShapesInTurns)->Unit(benchmark::kMillisecond)->Iterations(3);

// `timed` (an open or a save of the short chain's row, as often as it likes, its
// times in the list) run on a table holding that row alone, then beside the three
// programs of 100,000 blocks, in turns, in the same minutes: "beside/alone" is the
// ratio of the middle times. An error is reported as the benchmark's.
using TimedSteps = std::function<std::string(const StoredRow& row, std::vector<double>& times)>;

void besideLargeRows(benchmark::State& state, const TimedSteps& timed) {
    double alone = 0;
    double beside = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        {
            const StoredRow row(chain1k());
            std::string lacking = timed(row, times);
            if (lacking.empty()) {
                alone += middleOf(times);
                const std::size_t rows = DataBaseManage::getInstance()->getArchiveData().size();
                const StoredRow chain(chain100k());
                const StoredRow loops(nestedLoops50k());
                const StoredRow groups(looseGroups100k());
                if (DataBaseManage::getInstance()->getArchiveData().size() != rows + 3)
                    lacking = "the large programs are not stored beside the short one";
                else
                    lacking = timed(row, times);
                if (lacking.empty()) beside += middleOf(times);
            }
            if (!lacking.empty()) {
                state.SkipWithError(lacking.c_str());
                return;
            }
        }
        state.ResumeTiming();
    }
    state.counters["beside/alone"] = beside / alone;
}

// Opening one program reads its own row only, so "beside/alone" stays near 1
// however large the others.
void BM_OpenChain1kBesideLargeRows(benchmark::State& state) {
    constexpr int kOpens = 21;
    besideLargeRows(state, [&state](const StoredRow& row, std::vector<double>& times) {
        return timedOpens(state, row, chain1k(), kOpens, times);
    });
    state.counters["blocks"] = static_cast<double>(chain1k().blocks);
}
BENCHMARK(BM_OpenChain1kBesideLargeRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Saves the row `saves` times, alternating two documents, each save timed by
// the processor time the thread takes. Empty when every save was read back
// from the row, else what went wrong.
std::string timedSaves(benchmark::State& state, const StoredRow& row, const std::string (&texts)[2],
                       int saves, std::vector<double>& times) {
    DataBaseManage* store = DataBaseManage::getInstance();
    times.clear();
    for (int n = 0; n < saves; ++n) {
        const std::string& text = texts[n % 2];
        state.ResumeTiming();
        const double start = threadSeconds();
        store->updateArchiveByJSON(row.id, text);
        const double took = threadSeconds() - start;
        state.PauseTiming();
        times.push_back(took);
        ArchiveDataBase saved;
        std::string key = row.id;
        store->queryArchiveByUniqueID(key, saved);
        if (saved.UniqueID != row.id || saved.ArchiveJSON != text) return "the save did not reach the row";
    }
    return {};
}

// The short chain saved over its row as the editor saves it. A save writes its
// own row only, so "beside/alone" stays near 1 however large the others.
void BM_SaveChain1kBesideLargeRows(benchmark::State& state) {
    constexpr int kSaves = 21;
    const std::string texts[2] = {chain1k().text, chain(999)};
    besideLargeRows(state, [&state, &texts](const StoredRow& row, std::vector<double>& times) {
        return timedSaves(state, row, texts, kSaves, times);
    });
    state.counters["bytes"] = static_cast<double>(chain1k().text.size());
}
BENCHMARK(BM_SaveChain1kBesideLargeRows)->Unit(benchmark::kMillisecond)->Iterations(3);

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
