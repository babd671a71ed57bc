// Opening the controller's custom joystick screen on a layout file of 100,000 entries, each on
// cells an earlier control already holds (a file no screen writes), against an empty layout.
// Goal: well under a second; at most what the grids hold is built.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "KitPaths.h"
#include "app/AppDelegate.h"
#include "app/GameSceneManager.h"
#include "control/CustomJoystickLayer.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/UserDefault.h"

namespace {

void settle() {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < 60 && (!director->getRunningScene() ||
                               dynamic_cast<engine::TransitionScene*>(director->getRunningScene()));
         ++i)
        director->step(1.0f / 60.0f);
    director->step(1.0f / 60.0f);
}

std::string hostileLayout(int entries) {
    const std::string pad =
        "{\"componentType\":0,\"mapIndex\":2,\"mapcells\":[{\"x\":0,\"y\":0},{\"x\":0,\"y\":1},{\"x\":1,\"y\":0},"
        "{\"x\":1,\"y\":1}],\"data\":{\"0\":[{\"ID\":0,\"turnType\":2,\"dirType\":0,\"turnSpeed\":127}]}}";
    const std::string slider =
        "{\"componentType\":4,\"mapIndex\":1,\"mapcells\":[{\"x\":0,\"y\":1},{\"x\":1,\"y\":1}],\"data\":{"
        "\"rudder_id\":1,\"rudder_speed\":10,\"rudder_auto_back\":true}}";
    std::string text = "{\"componentArry\":[";
    for (int i = 0; i < entries; ++i) text += (i ? "," : "") + (i % 2 ? slider : pad);
    return text + "]}";
}

void BM_OpenCustomJoystickLayout(benchmark::State& state) {
    engine::Log::setEcho(false);
    char pattern[] = "/tmp/bench_custom_layout_XXXXXX";
    const char* made = mkdtemp(pattern);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(std::string(made ? made : "/tmp") + "/");
    files->setDefaultResourceRootPath(std::string(KIT_SOURCE_DIR) + "/resources/");
    if (!engine::runLibraryLoadHook(nullptr)) {
        state.SkipWithError("no start-up entry point");
        return;
    }
    AppDelegate::heldDelegate()->applicationDidFinishLaunching();
    settle();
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
    AppDelegate::releaseHeldDelegate();
    files->removeDirectory(files->getWritablePath());
}
BENCHMARK(BM_OpenCustomJoystickLayout)->Arg(0)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
