// Digest throughput on 1 MB buffers; the server client signs whole downloads with it.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/base/Md5.h"

static void BM_Md5Data1MB(benchmark::State& state) {
    std::vector<unsigned char> data(1 << 20);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + 17);
    char digest[33];
    for (auto _ : state) {
        benchmark::DoNotOptimize(lutil_md5_data(data.data(), static_cast<unsigned int>(data.size()), digest));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Md5Data1MB);
