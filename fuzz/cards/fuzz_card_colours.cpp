// Feeds arbitrary bytes as the colour card's custom colours "customColor.json". An added colour
// is listed after the names read, and removing it gives those names back; a broken file is
// kept aside and a fresh one started.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../stored/FuzzFolder.h"
#include "cards/CardColours.h"
#include "cards/CardVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzfolder::writable("fuzz-card-colours");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = cardcolours::filePath();
    if (!files->writeDataToFile(data, size, path)) std::abort();
    std::vector<std::string> before;
    const cardvariables::NameFile found = cardvariables::readNames(path, cardcolours::kArrayName, before);
    cardcolours::addColour("zz-colour");
    std::vector<std::string> after;
    if (cardvariables::readNames(path, cardcolours::kArrayName, after) != cardvariables::NameFile::Read)
        std::abort();
    if (after.empty() || after.back() != "zz-colour") std::abort();
    if (found != cardvariables::NameFile::Read) before.clear();
    before.erase(std::remove(before.begin(), before.end(), "zz-colour"), before.end());
    cardcolours::deleteColour("zz-colour");
    if (cardvariables::readNames(path, cardcolours::kArrayName, after) != cardvariables::NameFile::Read)
        std::abort();
    if (after != before) std::abort();
    fuzzfolder::removeKeptAside(path);
    return 0;
}
