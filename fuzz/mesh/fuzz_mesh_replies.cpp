// Feeds arbitrary replies of a linked module to the wireless-module service, as the mesh stack
// delivers them (each reply: one byte of length, then that many bytes). A reply never reads
// past its bytes, and the linked module stays the service's current one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WirelessBlueService* service = fuzzmesh::linkedService("fuzz-mesh-replies");
    ConnectDeviceInfo* module = service->getCurConnectDevice();
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = data[at++];
        const std::size_t take = length < size - at ? length : size - at;
        // A copy of its own size, so a read past the reply is seen.
        unsigned char* reply = new unsigned char[take ? take : 1];
        for (std::size_t i = 0; i < take; ++i) reply[i] = data[at + i];
        service->onReadData("5C:00:00:00:01:01", take ? reply : nullptr, static_cast<int>(take));
        delete[] reply;
        at += take;
    }
    if (service->getCurConnectDevice() != module) std::abort();
    if (service->getInMeshDeviceVec().size() > 1) std::abort();
    return 0;
}
