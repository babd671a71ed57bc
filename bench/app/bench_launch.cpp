// A first launch, from the start-up entry point to the first frame: the delegate is
// made, the launch reads the (missing) configuration, loads the text table, writes a
// fresh config.json and runs the start screen for one frame. Goal: at most 20 ms (wall),
// and a wall time at most twice the processor time at any load (counter wall_per_cpu):
// the files' writes and syncs are left to the background writer. A later launch on the
// same, unchanged data writes nothing: also at most 20 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/root/AppDelegate.h"
#include "config/ConfigDataManager.h"
#include "engine/Application.h"
#include "engine/BackgroundWriter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The timed parts' wall and processor time (of the launching thread, as the CPU column),
// summed over the iterations.
class WallAndCpu {
public:
    void start() {
        wallAt_ = secondsOf(CLOCK_MONOTONIC);
        cpuAt_ = secondsOf(CLOCK_THREAD_CPUTIME_ID);
    }
    void stop() {
        wall_ += secondsOf(CLOCK_MONOTONIC) - wallAt_;
        cpu_ += secondsOf(CLOCK_THREAD_CPUTIME_ID) - cpuAt_;
    }
    void report(benchmark::State& state) const {
        if (cpu_ > 0.0) state.counters["wall_per_cpu"] = wall_ / cpu_;
    }

private:
    double wallAt_ = 0.0;
    double cpuAt_ = 0.0;
    double wall_ = 0.0;
    double cpu_ = 0.0;
};

// What a launch must leave once its writes are done: the start screen running, and both
// files, config.json holding the model's document.
bool launchLeftItsFiles(const std::string& folder, engine::Director* director) {
    engine::BackgroundWriter::waitForAll();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string config;
    return director->getRunningScene() != nullptr && files->getContents(folder + "config.json", &config) &&
           config == ConfigDataManager::getInstance()->buildConfigJson() &&
           files->getFileSize(folder + engine::UserDefault::kFileName) > 0;
}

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
    WallAndCpu times;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!folders.empty() && !launchLeftItsFiles(folders.back(), director)) {
            state.SkipWithError("the launch did not leave config.json and the settings file");
            break;
        }
        folders.push_back(freshFolder(run++));
        files->setWritablePath(folders.back());
        files->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        ConfigDataManager::destroyInstance();
        state.ResumeTiming();
        times.start();

        if (!engine::runLibraryLoadHook(nullptr)) {
            state.SkipWithError("no start-up entry point");
            break;
        }
        AppDelegate::heldDelegate()->applicationDidFinishLaunching();
        director->step(1.0f / 60.0f);
        times.stop();
    }
    if (!folders.empty() && !launchLeftItsFiles(folders.back(), director))
        state.SkipWithError("the launch did not leave config.json and the settings file");
    times.report(state);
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
    WallAndCpu times;
    for (auto _ : state) {
        state.PauseTiming();
        files->setSearchPaths({});
        engine::UserDefault::destroyInstance();
        ConfigDataManager::destroyInstance();
        state.ResumeTiming();
        times.start();

        engine::runLibraryLoadHook(nullptr);
        AppDelegate::heldDelegate()->applicationDidFinishLaunching();
        director->step(1.0f / 60.0f);
        times.stop();
    }
    if (!launchLeftItsFiles(folder, director))
        state.SkipWithError("the launch did not leave config.json and the settings file");
    times.report(state);
    AppDelegate::releaseHeldDelegate();
    files->removeDirectory(folder.substr(0, folder.rfind('/', folder.size() - 2) + 1));
}
BENCHMARK(BM_LaterLaunch)->Unit(benchmark::kMillisecond);

}  // namespace
