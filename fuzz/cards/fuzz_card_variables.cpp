// Feeds arbitrary bytes as the card programs' custom variables "customVaribale.json". The names
// read are kept by an addition, which is listed afterwards; a broken file is kept aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../stored/FuzzFolder.h"
#include "cards/CardVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writable("fuzz-card-variables");
    const std::string path = cardvariables::filePath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, path)) std::abort();
    std::vector<std::string> before;
    const cardvariables::NameFile found = cardvariables::readNames(path, "CustomVaribaleArray", before);
    if (found == cardvariables::NameFile::Missing) std::abort();
    for (const std::string& name : before)
        if (name.empty()) std::abort();
    cardvariables::saveCusVariData("0", "zz-new");
    std::vector<std::string> after;
    if (cardvariables::readNames(path, "CustomVaribaleArray", after) != cardvariables::NameFile::Read)
        std::abort();
    if (after.empty() || after.back() != "zz-new") std::abort();
    if (found == cardvariables::NameFile::Read) {
        after.pop_back();
        if (after != before) std::abort();
    } else if (after.size() != 1) {
        std::abort();
    }
    fuzzfolder::removeKeptAside(path);
    return 0;
}
