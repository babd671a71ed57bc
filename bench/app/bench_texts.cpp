// The text table: every screen looks its texts up on the engine thread, and the language
// switch reloads the whole file. Goals: a 2,000-key data.xml loads in at most 5 ms, and a
// lookup takes at most 100 ns.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "engine/Log.h"

namespace {

constexpr int kKeys = 2000;

std::string keyOf(int i) { return "textKey" + std::to_string(i); }

// Removes the generated file when the program ends.
struct TemporaryFile {
    std::string path;
    ~TemporaryFile() { std::remove(path.c_str()); }
};

// A language file like the shipped ones: one entry per line, texts of sentence length.
const std::string& languageFile() {
    static const TemporaryFile temporary{"/tmp/bench_texts_" + std::to_string(::getpid()) + ".xml"};
    static const std::string path = [] {
        const std::string& file = temporary.path;
        std::ofstream out(file, std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<language>\n";
        for (int i = 0; i < kKeys; ++i) {
            out << "    <string key=\"" << keyOf(i) << "\" value=\"The robot reports value " << i
                << " and asks you to check the connection &amp; try again\"/>\n";
        }
        out << "</language>\n";
        engine::Log::setEcho(false);
        return file;
    }();
    return path;
}

void BM_LoadLanguageFile2000Keys(benchmark::State& state) {
    CultrureService* texts = CultrureService::getInstance();
    for (auto _ : state) {
        texts->init(languageFile());
        benchmark::ClobberMemory();
    }
    if (texts->getString(keyOf(kKeys - 1)).empty()) state.SkipWithError("the file did not load");
}
BENCHMARK(BM_LoadLanguageFile2000Keys)->Unit(benchmark::kMillisecond);

void BM_GetString(benchmark::State& state) {
    CultrureService* texts = CultrureService::getInstance();
    texts->init(languageFile());
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; i += 7) keys.push_back(keyOf(i));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(texts->getString(keys[next]));
        if (++next == keys.size()) next = 0;
    }
}
BENCHMARK(BM_GetString);

void BM_GetStringMissingKey(benchmark::State& state) {
    CultrureService* texts = CultrureService::getInstance();
    texts->init(languageFile());
    const std::string missing = "noSuchTextKey";
    for (auto _ : state) benchmark::DoNotOptimize(texts->getString(missing));
}
BENCHMARK(BM_GetStringMissingKey);

}  // namespace
