// Feeds arbitrary bytes as the response-order file "devicePriorty.json" to a starting
// wireless-module service. What it loads, saved again, is loaded again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzMesh.h"
#include "engine/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One service for the run; each input is read by the step its start reads the file with.
    static WirelessBlueService* service = fuzzmesh::freshService("fuzz-device-priority");
    const std::string path =
        fuzzfolder::writable("fuzz-device-priority") + WirelessBlueService::kPriorityFile;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, path)) std::abort();
    service->loadDevicePriority();
    const std::vector<std::string> order = service->getDevicePriority();
    service->saveDevicePriority(order);
    service->loadDevicePriority();
    if (service->getDevicePriority() != order) std::abort();
    fuzzfolder::removeKeptAside(path);
    return 0;
}
