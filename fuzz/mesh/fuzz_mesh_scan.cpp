// Feeds arbitrary scan records to the wireless-module service, one per line, as the mesh stack
// reports modules: "L" (a module advertising unprovisioned) or "N" (a provisioned one), then
// name, address, signal, the beacon's UUID bytes, OOB information and URI hash, separated by
// tabs. Every list keeps one record per address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "FuzzMesh.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

// The first seven tab-separated fields of text[from, to), empty ones where the line has fewer.
std::vector<std::string> fields(const std::string& text, std::size_t from, std::size_t to) {
    std::vector<std::string> out;
    out.reserve(7);
    for (;;) {
        std::size_t tab = text.find('\t', from);
        if (tab == std::string::npos || tab > to) tab = to;
        out.emplace_back(text, from, tab - from);
        if (tab == to || out.size() == 7) break;
        from = tab + 1;
    }
    out.resize(7);
    return out;
}

void onePerAddress(const std::vector<ConnectDeviceInfo*>& list) {
    std::set<std::string> seen;
    for (ConnectDeviceInfo* record : list)
        if (!seen.insert(record->deviceBDAddr).second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static WirelessBlueService* service = fuzzmesh::freshService("fuzz-mesh-scan");
    static const std::string settingsPath = engine::UserDefault::getInstance()->getFilePath();
    static const std::string settingsAtStart =
        engine::FileUtils::getInstance()->getStringFromFile(settingsPath);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> f = fields(text, start, end);
        start = end + 1;
        const int rssi = std::atoi(f[3].c_str());
        if (f[0] == "L") {
            const std::string& uuid = f[4];
            service->onLeScan(f[1], f[2], rssi, reinterpret_cast<const unsigned char*>(uuid.data()),
                              static_cast<int>(uuid.size()),
                              static_cast<std::int16_t>(std::atoi(f[5].c_str())), f[6]);
        } else {
            service->onNormalScan(f[1], f[2], rssi);
        }
    }
    onePerAddress(service->getDeviceDianJiVec());
    onePerAddress(service->getDeviceDuoJiVec());
    onePerAddress(service->getNormalDeviceVec());
    // The records of this input leave the settings (each address seen is given a display
    // number there), the pool and, as a fresh scan starts, the lists. So every input starts
    // from the same state, frees what it made, and a long run piles nothing up. The settings
    // file goes back to what the start left in one write, after the instance (which writes its
    // changes as it goes) is dropped: taking the numbers out one by one wrote the whole file
    // once per module, the input's time growing with the square of its modules.
    engine::UserDefault::destroyInstance();
    if (!engine::FileUtils::getInstance()->writeStringToFile(settingsAtStart, settingsPath)) std::abort();
    fuzzmesh::emptyPool(service);
    service->startScan("", true);
    return 0;
}
