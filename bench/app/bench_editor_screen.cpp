// The block editor as the app runs it, with programs of many blocks: the library
// is started through its load hook, the editor entered through the scene manager
// and a saved program opened in it. Drawing one frame of the editor at 960x540
// with 500 blocks: at most 4 ms, with 2,000: at most 8 ms. One frame while a
// block is dragged (the touch's move and the engine step), held on the open canvas
// or over the middle of the program, with 500 or 2,000 blocks: at most 0.25 ms,
// after the same process has opened and closed a program of 10,000 blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "../program/SavedProgramText.h"
#include "../support/StartedApp.h"
#include "app/GameSceneManager.h"
#include "app/base/JsonRead.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Ref.h"
#include "engine/render/SceneRenderer.h"
#include "program/blocks/CopyElement.h"
#include "program/blocks/ElementBase.h"
#include "program/editor/ProgrammingScene.h"

namespace {

using benchapp::kFrame;
using benchapp::settle;

std::string programText(int loops, int waits) { return benchprograms::loopsOfWaits(loops, waits, "1.0"); }

// The app, started once for the whole run.
benchapp::StartedApp& app() {
    static benchapp::StartedApp instance("bench_editor_screen");
    return instance;
}

// Enters the editor afresh and opens a program of `blocks` blocks (loops of 98
// waits with their ends, after the start block); null when it did not open whole.
ProgrammingScene* openEditorWith(int blocks) {
    if (!app().started()) return nullptr;
    GameSceneManager* manager = GameSceneManager::getInstance();
    manager->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
    settle();
    if (!manager->changeCurScene(StateProgrammingScene, GameSceneManager::kTransitionNone)) return nullptr;
    settle();
    ProgrammingScene* editor = manager->getCurProgrammingScene();
    if (!editor) return nullptr;
    const std::string text = programText(blocks / 100, 98);
    rapidjson::Document document;
    if (!jsonread::readJson(document, text)) return nullptr;
    editor->readProgrammingFile(document, text, -1);
    if (!editor->getOpenProblems().empty()) return nullptr;
    settle();
    return editor;
}

// Once per process: a program of 10,000 blocks opened in the editor and closed.
void openAndCloseLargeProgram() {
    static bool done = false;
    if (done) return;
    done = true;
    openEditorWith(10000);
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
    settle();
    engine::AutoreleasePool::getInstance().clear();
}

void BM_DrawEditor(benchmark::State& state) {
    ProgrammingScene* editor = openEditorWith(static_cast<int>(state.range(0)));
    if (!editor) {
        state.SkipWithError("the editor did not open the program");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::render::SceneRenderer renderer(960.0f / director->getWinSize().width);
    engine::render::Image image(960, 540);
    for (auto _ : state) {
        renderer.renderInto(director->getRunningScene(), image);
        benchmark::DoNotOptimize(image.surface());
    }
}
BENCHMARK(BM_DrawEditor)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void send(engine::EventTouch::EventCode code, const engine::Vec2& at) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouches(code, {0}, {at});
}

// A block in the middle of the open program of `blocks` blocks: the 50th wait of its
// middle loop (after a loop comes its end, then the next loop).
ElementBase* middleBlock(ProgrammingScene* editor, int blocks) {
    ElementBase* loop = editor->getNodeBeginElement()->getNextElement();
    for (int i = 0; i < blocks / 200 && loop && loop->getNextElement(); ++i)
        loop = loop->getNextElement()->getNextElement();
    ElementBase* wait = loop ? loop->getCenterElement1() : nullptr;
    for (int i = 1; i < 50 && wait; ++i) wait = wait->getNextElement();
    return wait;
}

// One loose block, picked up by a finger where it lies and held there, moving a point
// either way each frame. `overProgram`: the canvas panned so that a block in the middle of
// the program is on the screen, and the block held over its lower edge (it shows its
// placeholder there); else held on the open part of the canvas, right of the palette and
// under the title bar (a finger cannot take it where the canvas's window cuts it away).
void dragFrames(benchmark::State& state, bool overProgram) {
    openAndCloseLargeProgram();
    const int blocks = static_cast<int>(state.range(0));
    ProgrammingScene* editor = openEditorWith(blocks);
    if (!editor) {
        state.SkipWithError("the editor did not open the program");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    ElementBase* dragged = ElementBase::createWithType("DeltaTimeE");
    engine::Node* canvas = editor->getNodeProgrammingBg();
    canvas->addChild(dragged);
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 spot(origin.x + visible.width * 0.7f, origin.y + visible.height * 0.4f);
    const engine::Rect r = dragged->getTouchRect();
    dragged->setPosition(canvas->convertToNodeSpace(spot) - engine::Vec2(r.getMidX(), r.getMidY()));
    dragged->setAllCurState(eElementStateLoose);
    engine::Vec2 at = dragged->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
    send(engine::EventTouch::EventCode::BEGAN, at);
    for (int i = 0; i < 20; ++i) director->step(kFrame);
    for (int i = 0; i < 5; ++i) {
        at.x += 1.0f;
        send(engine::EventTouch::EventCode::MOVED, at);
        director->step(kFrame);
    }
    if (dragged->getCurState() != eElementStateDragging) {
        state.SkipWithError("the block was not picked up");
        return;
    }
    ElementBase* target = nullptr;
    if (overProgram) {
        target = middleBlock(editor, blocks);
        if (!target) {
            state.SkipWithError("the program has no middle block");
            return;
        }
        // The target's lower edge to the middle of the screen, then the finger brings the
        // block there.
        const engine::Rect t = target->getTouchRect();
        const engine::Vec2 edge = target->convertToWorldSpace(engine::Vec2(t.getMidX(), t.getMinY()));
        const engine::Vec2 centre(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
        canvas->setPosition(canvas->getPosition() + (centre - edge));
        const engine::Vec2 held = dragged->convertToWorldSpace(engine::Vec2(r.getMidX(), r.getMidY()));
        for (int i = 1; i <= 4; ++i) {
            at += (centre - held) * 0.25f;
            send(engine::EventTouch::EventCode::MOVED, at);
            director->step(kFrame);
        }
        if (!dynamic_cast<CopyElement*>(target->getNextElement())) {
            state.SkipWithError("the block shows no placeholder over the program");
            return;
        }
    }
    float dx = 1.0f;
    for (auto _ : state) {
        at.x += dx;
        dx = -dx;
        send(engine::EventTouch::EventCode::MOVED, at);
        director->step(kFrame);
    }
    if (target && !dynamic_cast<CopyElement*>(target->getNextElement()))
        state.SkipWithError("the placeholder left the block it was shown after");
    send(engine::EventTouch::EventCode::ENDED, at);
    settle();
}

void BM_DragFrame(benchmark::State& state) { dragFrames(state, false); }
BENCHMARK(BM_DragFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_DragFrameOverProgram(benchmark::State& state) { dragFrames(state, true); }
BENCHMARK(BM_DragFrameOverProgram)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
