// Starting the wireless-module service on the largest module store it loads (one module per
// unicast address of a mesh), as at the app's start. Goal: linear in the stored modules, well
// under a second. No Java part is installed, so the mesh stack's calls take their neutral path.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "mesh/WirelessBlueService.h"

namespace {

std::string store(int modules) {
    std::string text = "{\"Devices\":[";
    char address[32];
    for (int i = 0; i < modules; ++i) {
        std::snprintf(address, sizeof address, "5C:00:00:%02X:%02X:%02X", (i >> 16) & 0xFF, (i >> 8) & 0xFF,
                      i & 0xFF);
        text += std::string(i ? "," : "") + "{\"deviceName\":\"" + (i % 2 ? "ORLO_St" : "ORLO_XL") +
                "\",\"deviceBDAddr\":\"" + address +
                "\",\"rssi\":-60,\"uuid\":\"\",\"oob_info\":0,\"uri_hash\":\"\",\"dstAddr\":" +
                std::to_string(i + 1) +
                ",\"devicekey\":\"a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1\",\"netkeyIndex\":0,\"inviteState\":1,"
                "\"groupIndex\":" +
                std::to_string(i % 7) + ",\"version\":1002}";
    }
    return text + "]}";
}

void BM_StartWithModuleStore(benchmark::State& state) {
    engine::Log::setEcho(false);
    char folder[] = "/tmp/bench_module_store_XXXXXX";
    const char* made = mkdtemp(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(std::string(made ? made : "/tmp") + "/");
    const int modules = static_cast<int>(state.range(0));
    files->writeStringToFile(store(modules), files->getWritablePath() + WirelessBlueService::kStoreFile);
    for (auto _ : state) {
        WirelessBlueService* service = WirelessBlueService::getInstance();
        if (!service || static_cast<int>(service->getInMeshDeviceVec().size()) != modules) {
            state.SkipWithError("the store did not load whole");
            break;
        }
        state.PauseTiming();
        WirelessBlueService::finalize();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * modules);
    files->removeDirectory(files->getWritablePath());
}
BENCHMARK(BM_StartWithModuleStore)
    ->Arg(1000)
    ->Arg(WirelessBlueService::kMaxStoredModules)
    ->Unit(benchmark::kMillisecond);

}  // namespace
