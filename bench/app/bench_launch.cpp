// A first launch, from the start-up entry point to the first frame: the delegate is
// made, the launch reads the (missing) configuration, loads the text table, writes a
// fresh config.json and runs the start screen for one frame. Goal: at most 20 ms (wall).
// A later launch on the same, unchanged data writes nothing: also at most 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/root/AppDelegate.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

// A new, empty writable folder for each launch, so each one is a first run.
std::string freshFolder(int run) {
    char pattern[] = "/tmp/bench_launch_XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp") + "/run" + std::to_string(run) + "/";
}

void BM_FirstLaunch(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Director* director = engine::Director::getInstance();
    std::vector<std::string> folders;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        folders.push_back(freshFolder(run++));
        files->setWritablePath(folders.back());
        files->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        ConfigDataManager::destroyInstance();
        state.ResumeTiming();

        if (!engine::runLibraryLoadHook(nullptr)) {
            state.SkipWithError("no start-up entry point");
            break;
        }
        AppDelegate::heldDelegate()->applicationDidFinishLaunching();
        director->step(1.0f / 60.0f);
    }
    AppDelegate::releaseHeldDelegate();
    for (const std::string& folder : folders) {
        const std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
        files->removeDirectory(parent);
    }
}
BENCHMARK(BM_FirstLaunch)->Unit(benchmark::kMillisecond);

void BM_LaterLaunch(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const std::string folder = freshFolder(0);
    files->setWritablePath(folder);
    files->setSearchPaths({});
    engine::UserDefault::destroyInstance();
    ConfigDataManager::destroyInstance();
    // The first run, untimed: what it writes stays for the launches after it.
    if (!engine::runLibraryLoadHook(nullptr)) {
        state.SkipWithError("no start-up entry point");
        return;
    }
    AppDelegate::heldDelegate()->applicationDidFinishLaunching();
    director->step(1.0f / 60.0f);
    for (auto _ : state) {
        state.PauseTiming();
        files->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        ConfigDataManager::destroyInstance();
        state.ResumeTiming();

        engine::runLibraryLoadHook(nullptr);
        AppDelegate::heldDelegate()->applicationDidFinishLaunching();
        director->step(1.0f / 60.0f);
    }
    AppDelegate::releaseHeldDelegate();
    files->removeDirectory(folder.substr(0, folder.rfind('/', folder.size() - 2) + 1));
}
BENCHMARK(BM_LaterLaunch)->Unit(benchmark::kMillisecond);

}  // namespace
