// The saved-program table through the bridge, the Java part's stand-in and
// SQLite. Goals: loading 1,000 saved programs of 20 KB each at most 300 ms;
// saving one program at most 5 ms. A load reads the list's columns, every
// document staying in the table; it rewrites the table only when the rows
// need new numbers or dates, which the second load measures. Opening a
// program reads its one document.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bridge/LocalStorage.h"
#include "config/DataBaseManage.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "java/standins/StandIns.h"
#include "../support/BenchMain.h"

namespace {

constexpr int kPrograms = 1000;
constexpr std::size_t kDocumentBytes = 20 * 1024;

// The folder holds a database of some hundred megabytes; it goes at the end.
std::string s_folder;

void tidyAway() {
    javapart::uninstallStandIns();  // closes the database first
    if (!s_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(s_folder, ignored);
    }
}

void useFreshFolder() {
    char pattern[] = "/tmp/bench-archives-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    s_folder = pattern;
    benchsupport::whenFinished(tidyAway);
    engine::FileUtils::getInstance()->setWritablePath(std::string(pattern) + "/");
    engine::UserDefault::destroyInstance();
}

// A program document of about 20 KB with the characters real ones carry.
std::string document(int i) {
    std::string text = "{\"ver\":2,\"name\":\"program " + std::to_string(i) + "\",\"blocks\":[";
    while (text.size() < kDocumentBytes - 64)
        text += "{\"type\":\"motor\",\"speed\":50,\"say\":\"it's @&%\"},";
    text += "{}]}";
    return text;
}

DataBaseManage* storeWithPrograms() {
    static DataBaseManage* store = [] {
        engine::Log::setEcho(false);
        useFreshFolder();
        javapart::installStandIns();
        DataBaseManage* s = DataBaseManage::getInstance();
        for (int i = 0; i < kPrograms; ++i) s->insertArchiveUn("program " + std::to_string(i), document(i));
        return s;
    }();
    return store;
}

void BM_LoadThousandPrograms(benchmark::State& state) {
    DataBaseManage* store = storeWithPrograms();
    for (auto _ : state) {
        store->queryArchive();
        benchmark::DoNotOptimize(store->getArchiveData().data());
    }
    if (store->getArchiveData().size() != static_cast<std::size_t>(kPrograms))
        state.SkipWithError("rows lost");
}
BENCHMARK(BM_LoadThousandPrograms)->Unit(benchmark::kMillisecond)->Iterations(10);

// Each load finds the rows out of order and rewrites all of them.
void BM_LoadAndRewriteThousandPrograms(benchmark::State& state) {
    DataBaseManage* store = storeWithPrograms();
    for (auto _ : state) {
        state.PauseTiming();
        localStorageUpdate("UPDATE ArchiveTable SET ArchiveID = ArchiveID + 5000;");
        state.ResumeTiming();
        store->queryArchive();
        benchmark::DoNotOptimize(store->getArchiveData().data());
    }
    if (store->getArchiveData().size() != static_cast<std::size_t>(kPrograms))
        state.SkipWithError("rows lost");
}
BENCHMARK(BM_LoadAndRewriteThousandPrograms)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReadOneDocument(benchmark::State& state) {
    DataBaseManage* store = storeWithPrograms();
    store->queryArchive();
    const std::vector<ArchiveDataBase>& list = store->getArchiveData();
    std::size_t k = 0;
    for (auto _ : state) {
        std::string json = store->archiveJSON(list[k++ % list.size()]);
        if (json.size() < kDocumentBytes / 2) state.SkipWithError("document lost");
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(BM_ReadOneDocument)->Unit(benchmark::kMillisecond);

void BM_SaveOneProgram(benchmark::State& state) {
    DataBaseManage* store = storeWithPrograms();
    std::string doc = document(7);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->insertArchiveUn("saved " + std::to_string(n++), doc));
    }
}
BENCHMARK(BM_SaveOneProgram)->Unit(benchmark::kMillisecond);

}  // namespace
