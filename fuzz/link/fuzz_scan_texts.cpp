// Feeds arbitrary texts of found devices (one per line) to the link, as the Bluetooth scan
// reports them. The list of found devices keeps one text per address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include <unistd.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BlueService* link = [] {
        char folder[] = "/tmp/fuzz-scan-XXXXXX";
        const char* made = ::mkdtemp(folder);
        engine::FileUtils::getInstance()->setWritablePath(std::string(made ? made : "/tmp") + "/");
        engine::Log::setEcho(false);
        return BlueService::getInstance();
    }();
    BlueService::destroyInstance();
    link = BlueService::getInstance();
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
    return 0;
}
