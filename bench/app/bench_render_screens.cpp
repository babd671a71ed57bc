// Drawing the busiest screen the app builds (the one with the most nodes, panels
// included) at 960x540. Goal: at most 8 ms per frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "../support/StartedApp.h"
#include "app/GameSceneManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/render/SceneRenderer.h"

namespace {

// Counts the node itself plus its whole subtree by recursion, so a childless node gives 1; the
// pointer is dereferenced at once and must not be null.
std::size_t countNodes(const engine::Node* node) {
    std::size_t n = 1;
    for (const engine::Node* child : node->getChildren()) n += countNodes(child);
    return n;
}

using benchapp::settle;

void BM_RenderBusiestScreen(benchmark::State& state) {
    benchapp::StartedApp app("bench_render");
    if (!app.started()) {
        state.SkipWithError("no start-up entry point");
        return;
    }
    GameSceneManager* manager = GameSceneManager::getInstance();
    // Stays 0 until a screen has been counted, and 0 skips the switch after the loop.
    int busiest = 0;
    std::size_t most = 0;
    for (int s = StateFirst; s <= StateLast; ++s) {
        if (!manager->hasScreen(static_cast<eGameState>(s))) continue;
        manager->changeCurScene(static_cast<eGameState>(s), GameSceneManager::kTransitionNone);
        settle();
        const std::size_t nodes = countNodes(engine::Director::getInstance()->getRunningScene());
        // Strictly more, so a tie keeps the earlier state: counts of 40, 70 and 70 pick the
        // second.
        if (nodes > most) {
            most = nodes;
            busiest = s;
        }
    }
    if (busiest != 0) {
        // The search leaves the last screen it visited running, so the busiest one is entered
        // again before timing.
        manager->changeCurScene(static_cast<eGameState>(busiest), GameSceneManager::kTransitionNone);
        settle();
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size design = director->getWinSize();
    // Pixels per design unit, taken from the width alone: a design 1920 wide gives 0.5.
    engine::render::SceneRenderer renderer(960.0f / design.width);
    // Made once and drawn into by every iteration, keeping its construction out of the timing.
    engine::render::Image image(960, 540);
    for (auto _ : state) {
        renderer.renderInto(director->getRunningScene(), image);
        benchmark::DoNotOptimize(image.surface());
    }
    state.counters["state"] = busiest;
    // Counted afresh from the scene that was drawn, not copied from the search.
    state.counters["nodes"] = static_cast<double>(countNodes(director->getRunningScene()));
}

}  // namespace

BENCHMARK(BM_RenderBusiestScreen)->Unit(benchmark::kMillisecond);
