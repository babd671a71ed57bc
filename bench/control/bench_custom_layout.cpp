// Opening the controller's custom joystick screen on a layout file of 100,000 entries, each on
// cells an earlier control already holds (a file no screen writes), against an empty layout.
// Goal: well under a second; at most what the grids hold is built.
#include <benchmark/benchmark.h>

#include <string>

#include "../support/StartedApp.h"
#include "app/GameSceneManager.h"
#include "control/CustomJoystickLayer.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

// One frame after the screen has settled.
void settle() { benchapp::settle(1); }

std::string hostileLayout(int entries) {
    const std::string pad =
        "{\"componentType\":0,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":1},{\"x\":1,"
        "\"y\":0},"
        "{\"x\":1,\"y\":1}],\"data\":{\"0\":[{\"ID\":0,\"turnType\":2,\"dirType\":0,\"turnSpeed\":127}]}}";
    const std::string slider =
        "{\"componentType\":4,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":1},{\"x\":1,\"y\":1}],\"data\":{"
        "\"rudder_id\":1,\"rudder_speed\":10,\"rudder_auto_back\":true}}";
    std::string text = "{\"componentArry\":[";
    for (int i = 0; i < entries; ++i) text += (i ? "," : "") + (i % 2 ? slider : pad);
    return text + "]}";
}

void BM_OpenCustomJoystickLayout(benchmark::State& state) {
    benchapp::StartedApp app("bench_custom_layout");
    if (!app.started()) {
        state.SkipWithError("no start-up entry point");
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::UserDefault::getInstance()->setBoolForKey(CustomJoystickLayer::kGuideKey, true);
    const std::string layout = hostileLayout(static_cast<int>(state.range(0)));
    files->writeStringToFile(layout, files->getWritablePath() + CustomJoystickLayer::kFileName);
    GameSceneManager* manager = GameSceneManager::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        manager->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
        settle();
        state.ResumeTiming();
        manager->changeCurScene(StateCustomJoystickLayer, GameSceneManager::kTransitionNone);
        settle();
    }
    state.counters["MB"] = static_cast<double>(layout.size()) / 1e6;
}
BENCHMARK(BM_OpenCustomJoystickLayout)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
