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

namespace {

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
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
    service->startScan("", true);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::vector<std::string> f = fields(text.substr(start, end - start));
        start = end + 1;
        const int rssi = std::atoi(f[3].c_str());
        if (f[0] == "L") {
            const std::string& uuid = f[4];
            service->onLeScan(f[1], f[2], rssi, reinterpret_cast<const unsigned char*>(uuid.data()),
                              static_cast<int>(uuid.size()), static_cast<std::int16_t>(std::atoi(f[5].c_str())),
                              f[6]);
        } else {
            service->onNormalScan(f[1], f[2], rssi);
        }
    }
    onePerAddress(service->getDeviceDianJiVec());
    onePerAddress(service->getDeviceDuoJiVec());
    onePerAddress(service->getNormalDeviceVec());
    // The records of this input leave the pool, so a long run does not pile them up.
    for (ConnectDeviceInfo* record : service->getScanDevicePool()) {
        engine::RefPtr<ConnectDeviceInfo> gone(new ConnectDeviceInfo());
        gone->release();
        gone->deviceBDAddr = record->deviceBDAddr;
        service->updateNativeInMeshDevice(gone);
    }
    return 0;
}
