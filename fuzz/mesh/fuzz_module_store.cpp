// Feeds arbitrary bytes as the module store "inMeshDevice_new.json" to the wireless-module
// service's store reader, the one its start calls. The store stays within what a mesh holds,
// keeps only usable modules of the four known names, and what it writes back is read again to
// the same store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzMesh.h"
#include "engine/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One service for the run, started over a folder without a store.
    static WirelessBlueService* service = fuzzmesh::freshService("fuzz-module-store");
    const std::string& folder = fuzzfolder::writable("fuzz-module-store");
    const std::string path = folder + WirelessBlueService::kStoreFile;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, path)) std::abort();
    service->loadInMeshDeviceFromJson();
    const std::vector<ConnectDeviceInfo*> first = service->getInMeshDeviceVec();
    if (first.size() > static_cast<std::size_t>(WirelessBlueService::kMaxStoredModules)) std::abort();
    for (ConnectDeviceInfo* record : first) {
        if (ConnectDeviceInfo::deviceTypeOfName(record->deviceName) == 0 || !record->isDeviceConnect())
            std::abort();
    }
    for (const auto& [group, kind] : service->getGroupMap())
        if (group < 1 || group > 6 || kind < 0 || kind > 2) std::abort();
    service->saveInMeshDeviceToJson();
    const std::string written = files->getStringFromFile(path);
    service->loadInMeshDeviceFromJson();
    if (service->getInMeshDeviceVec().size() != first.size()) std::abort();
    service->saveInMeshDeviceToJson();
    if (files->getStringFromFile(path) != written) std::abort();
    fuzzmesh::forgetStore(service, path);
    return 0;
}
