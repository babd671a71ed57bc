// Feeds arbitrary bytes to the firmware catalogue: as the server's list and as a description
// file. No entry that is kept names a file outside its folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "config/ConfigDataManager.h"

namespace {

void checkEntries(const std::vector<firmWare>& list) {
    for (const firmWare& entry : list) {
        if (!ConfigDataManager::isSafeFileName(entry.filename)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzfolder::writable("fuzz-firmware");
    const std::string text(reinterpret_cast<const char*>(data), size);
    ConfigDataManager* model = ConfigDataManager::getInstance();
    model->serverInitFirmLocal(text);
    checkEntries(model->getFirmVector());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->createDirectory(folder + "sensor/") || !files->createDirectory(folder + "sound/"))
        std::abort();
    if (!files->writeStringToFile(text, folder + "sensor/desc.json")) std::abort();
    if (!files->writeStringToFile(text, folder + "sound/desc.json")) std::abort();
    model->serverInitLocal("desc.json");
    checkEntries(model->getFirmVector());
    model->serverInitLocal1("desc.json");
    checkEntries(model->getSoundVector());
    return 0;
}
