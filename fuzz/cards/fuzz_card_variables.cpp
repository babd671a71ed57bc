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
    const std::string& folder = fuzzfolder::writable("fuzz-card-variables");
    fuzzfolder::clearKeptAside(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(data, size, cardvariables::filePath())) std::abort();
    std::vector<std::string> before;
    const cardvariables::NameFile found =
        cardvariables::readNames(cardvariables::filePath(), "CustomVaribaleArray", before);
    if (found == cardvariables::NameFile::Missing) std::abort();
    for (const std::string& name : before)
        if (name.empty()) std::abort();
    cardvariables::saveCusVariData("0", "zz-new");
    std::vector<std::string> after;
    if (cardvariables::readNames(cardvariables::filePath(), "CustomVaribaleArray", after) !=
        cardvariables::NameFile::Read)
        std::abort();
    if (after.empty() || after.back() != "zz-new") std::abort();
    if (found == cardvariables::NameFile::Read) {
        after.pop_back();
        if (after != before) std::abort();
    } else if (after.size() != 1) {
        std::abort();
    }
    return 0;
}
