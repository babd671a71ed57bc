// Feeds arbitrary bytes to the robot-names store as its bluetooth.json. Reading never fails
// hard; a save always succeeds (a broken file is kept aside) and the saved name reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFolder.h"
#include "link/BlueNameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzfolder::writable("fuzz-bluetooth") + BlueNameData::kFileName;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, path)) std::abort();
    BlueNameData* store = BlueNameData::getInstance();
    store->readData("AA:BB:CC:DD:EE:FF");
    if (!store->saveData("AA:BB:CC:DD:EE:FF", "Fuzz")) std::abort();
    if (store->readData("AA:BB:CC:DD:EE:FF") != "Fuzz") std::abort();
    fuzzfolder::removeKeptAside(path);
    return 0;
}
