// Feeds arbitrary bytes to the configuration model as its config.json. Loading never
// fails hard, and whatever the model took from the file survives a save and a load in the
// next run unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "config/ConfigDataManager.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace {

const std::string& writableFolder() {
    // Every input writes config.json a few times: in memory, without syncs.
    return fuzzfolder::writable("fuzz-config");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string folder = writableFolder();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeFile(folder + "config.json.bad");
    if (!files->writeDataToFile(data, size, folder + "config.json")) std::abort();

    ConfigDataManager::destroyInstance();
    ConfigDataManager* model = ConfigDataManager::getInstance();
    model->LoadingJson("config.json");
    const std::string taken = model->buildConfigJson();
    if (!model->SaveConfigJson("config.json")) std::abort();

    ConfigDataManager::destroyInstance();
    model = ConfigDataManager::getInstance();
    model->LoadingJson("config.json");
    if (model->buildConfigJson() != taken) std::abort();
    return 0;
}
