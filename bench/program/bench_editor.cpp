// The block editor at program scale. One frame of the editor with 500 blocks
// on the canvas while one block is dragged over them (the move's search for a
// place, the placeholder and the engine step): at most 0.5 ms. Saving and
// opening a program of 1,000 blocks (its JSON text written; parsed and rebuilt
// on the canvas): at most 10 ms each. Opening a program of 100,000 blocks from
// outside: under a second.
#include <benchmark/benchmark.h>

#include <string>

#include "../support/BenchMain.h"
#include "CanvasBlocks.h"
#include "SavedProgramText.h"

#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "program/ProgrammingData.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

struct World {
    World() {
        testsupport::setUpEngine();
        engine::Log::setEcho(false);
        CultrureService::getInstance();
        editor = ProgrammingScene::create();
        editor->retain();
        engine::Director::getInstance()->replaceScene(editor);
        testsupport::stepFrames(2);
    }
    testsupport::TempDir dir;
    ProgrammingScene* editor = nullptr;
};

World& world() {
    static World w;
    return w;
}

// `waits` waits under the start block, in a chain.
void buildChain(ProgrammingScene* editor, int waits) {
    ElementBase* last = editor->getNodeBeginElement();
    for (int i = 0; i < waits; ++i) {
        ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
        last->insertAfter(wait);
        last = wait;
    }
}

// Counted loops of 98 waits each, a hundred blocks with the loop's end: ten
// loops make 1,000 blocks under the start block.
void buildLoopsOfWaits(ProgrammingScene* editor, int loops) {
    ElementBase* last = editor->getNodeBeginElement();
    for (int g = 0; g < loops; ++g) {
        ElementBase* loop = ElementBase::createWithType("LoopE");
        loop->setValue("looptype", "LoopCount_3");
        last->insertAfter(loop);
        ElementBase* tail = nullptr;
        for (int w = 0; w < 98; ++w) {
            ElementBase* wait = ElementBase::createWithType("DeltaTimeE");
            if (tail)
                tail->insertAfter(wait);
            else
                loop->insertBodyHead(1, wait);
            tail = wait;
        }
        last = loop->getNextElement();
    }
}

// The blocks of a saved text's first group, the one under the start block.
int savedBlocks(const std::string& text) {
    rapidjson::Document document;
    if (!jsonread::readJson(document, text) || !document.IsObject()) return -1;
    const auto groups = document.FindMember("elementGroup");
    if (groups == document.MemberEnd() || !groups->value.IsArray() || groups->value.Empty()) return -1;
    const rapidjson::Value& group = groups->value[0];
    const auto blocks = group.FindMember("element");
    if (blocks == group.MemberEnd() || !blocks->value.IsArray()) return -1;
    return static_cast<int>(blocks->value.Size());
}

void clearCanvas(ProgrammingScene* editor) {
    if (ElementBase* first = editor->getNodeBeginElement()->getNextElement()) {
        editor->getNodeBeginElement()->setNextElementWithPro(nullptr);
        first->removeFromParentAndCleanup(true);
    }
    engine::AutoreleasePool::getInstance().clear();
}

void BM_EditorFrameDragging500(benchmark::State& state) {
    ProgrammingScene* editor = world().editor;
    clearCanvas(editor);
    buildChain(editor, 500);
    // One loose block on the open part of the canvas, right of the palette and
    // under the title bar, picked up by a finger and held there.
    ElementBase* dragged = ElementBase::createWithType("DeltaTimeE");
    engine::Node* canvas = editor->getNodeProgrammingBg();
    canvas->addChild(dragged);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 spot(origin.x + visible.width * 0.7f, origin.y + visible.height * 0.4f);
    const engine::Rect r = dragged->getTouchRect();
    dragged->setPosition(canvas->convertToNodeSpace(spot) - engine::Vec2(r.getMidX(), r.getMidY()));
    dragged->setAllCurState(eElementStateLoose);
    engine::Vec2 at =
        dragged->convertToWorldSpace(engine::Vec2(r.getMinX() + r.size.width * 0.2f, r.getMidY()));
    testsupport::touchBegan(at);
    for (int i = 0; i < 5; ++i) {
        at.x += 1.0f;
        testsupport::touchMoved(at);
        testsupport::stepFrames(1);
    }
    if (dragged->getCurState() != eElementStateDragging) {
        state.SkipWithError("the block was not picked up");
        return;
    }
    float dx = 1.0f;
    for (auto _ : state) {
        at.x += dx;
        dx = -dx;
        testsupport::touchMoved(at);
        testsupport::stepFrames(1);
    }
    testsupport::touchEnded(at);
    testsupport::stepFrames(1);
    clearCanvas(editor);
    if (engine::Node* loose = dragged->getParent()) {
        (void)loose;
        dragged->removeFromParentAndCleanup(true);
    }
}
BENCHMARK(BM_EditorFrameDragging500)->Unit(benchmark::kMicrosecond);

void buildThousand(ProgrammingScene* editor) { buildLoopsOfWaits(editor, 10); }

// Saving a program of 1,000 and of 10,000 blocks, checked by the number of blocks
// the text holds; its growth from the one to the other is shown at the end.
void BM_SaveProgram(benchmark::State& state) {
    ProgrammingScene* editor = world().editor;
    clearCanvas(editor);
    const int blocks = static_cast<int>(state.range(0));
    buildLoopsOfWaits(editor, blocks / 100);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text;
        editor->getSaveData(text, "");
        size = text.size();
        benchmark::DoNotOptimize(size);
        state.PauseTiming();
        if (savedBlocks(text) != blocks + 1) {
            state.SkipWithError(("the text holds " + std::to_string(savedBlocks(text)) + " blocks").c_str());
            break;
        }
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(size);
    clearCanvas(editor);
}
BENCHMARK(BM_SaveProgram)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(10000);
const bool kGrowthShown = (benchsupport::showGrowth(1000, 10000), true);

// True when the program opened without a problem and the canvas shows the `saved` blocks of
// its text (counted into `shown`); else the benchmark stops with what went wrong.
bool openWhole(benchmark::State& state, ProgrammingScene* editor, int saved, std::size_t* shown) {
    if (!editor->getOpenProblems().empty()) {
        state.SkipWithError(editor->getOpenProblems().front().text().c_str());
        return false;
    }
    *shown = benchprograms::blocksOn(editor->getNodeProgrammingBg());
    if (static_cast<int>(*shown) != saved) {
        state.SkipWithError(
            ("the editor shows " + std::to_string(*shown) + " of the " + std::to_string(saved) + " blocks")
                .c_str());
        return false;
    }
    return true;
}

void BM_OpenProgram1000(benchmark::State& state) {
    ProgrammingScene* editor = world().editor;
    clearCanvas(editor);
    buildThousand(editor);
    std::string text;
    editor->getSaveData(text, "");
    clearCanvas(editor);
    const int saved = savedBlocks(text);
    std::size_t shown = 0;
    for (auto _ : state) {
        // As on a fresh screen: the canvas holds only a start block.
        rapidjson::Document document;
        if (!jsonread::readJson(document, text)) {
            state.SkipWithError("the program text does not parse");
            break;
        }
        editor->readProgrammingFile(document, text, -1);
        state.PauseTiming();
        if (!openWhole(state, editor, saved, &shown)) break;
        clearCanvas(editor);
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(shown);
    clearCanvas(editor);
}
BENCHMARK(BM_OpenProgram1000)->Unit(benchmark::kMillisecond);

// The editor writes its programs at a canvas scale of 1.5.
std::string programText(int loops, int waits) { return benchprograms::loopsOfWaits(loops, waits, "1.5"); }

// A saved program of 100,000 blocks (100 loops of 998 waits with their ends)
// from outside, parsed and rebuilt on the canvas: under a second.
void BM_OpenProgram100k(benchmark::State& state) {
    ProgrammingScene* editor = world().editor;
    clearCanvas(editor);
    const std::string text = programText(100, 998);
    const int saved = savedBlocks(text);
    std::size_t shown = 0;
    for (auto _ : state) {
        rapidjson::Document document;
        if (!jsonread::readJson(document, text)) {
            state.SkipWithError("the program text does not parse");
            break;
        }
        editor->readProgrammingFile(document, text, -1);
        state.PauseTiming();
        if (!openWhole(state, editor, saved, &shown)) break;
        clearCanvas(editor);
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(shown);
    clearCanvas(editor);
}
BENCHMARK(BM_OpenProgram100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
