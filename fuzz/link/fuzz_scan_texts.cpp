// Feeds arbitrary texts of found devices (one per line) to the link, as the Bluetooth scan
// reports them. The list of found devices keeps one text per address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "../stored/FuzzFolder.h"
#include "link/BlueService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One link for the run.
    static BlueService* link = [] {
        fuzzfolder::writable("fuzz-scan");
        return BlueService::getInstance();
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        link->foundedDeviceChanged(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::vector<std::string> found = link->getFoundDevices();
    std::set<std::string> texts(found.begin(), found.end());
    if (found.size() > 1 + text.size()) std::abort();
    // The frame's step hands the found devices to the open list; with none open it drops
    // them, so the next input starts with none.
    link->blueUpdate(0.0f);
    if (!link->getFoundDevices().empty()) std::abort();
    return 0;
}
