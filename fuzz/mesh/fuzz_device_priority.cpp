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
    const std::string& folder = fuzzfolder::writable("fuzz-device-priority");
    fuzzfolder::clearKeptAside(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, folder + WirelessBlueService::kPriorityFile)) std::abort();
    // The file is read at the service's start, by this step.
    static WirelessBlueService* service = fuzzmesh::freshService("fuzz-device-priority");
    service->loadDevicePriority();
    const std::vector<std::string> order = service->getDevicePriority();
    service->saveDevicePriority(order);
    service->loadDevicePriority();
    if (service->getDevicePriority() != order) std::abort();
    return 0;
}
