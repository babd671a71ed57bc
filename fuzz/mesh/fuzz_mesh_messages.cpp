// Feeds arbitrary messages of the mesh stack to the wireless-module service while a module is
// linked: the first byte of each picks the callback (a join's end with its device key and
// address, a subscription status, a subscription list as text, the stack's other reports), the
// bytes after it are the callback's values. None may fail hard.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzMesh.h"

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool more() const { return at < size; }
    int byte() { return at < size ? data[at++] : 0; }
    int word() { return static_cast<std::int16_t>((byte() << 8) | byte()); }
    std::string text() {
        const std::size_t length = static_cast<std::size_t>(byte());
        const std::size_t take = length < size - at ? length : size - at;
        std::string out(reinterpret_cast<const char*>(data + at), take);
        at += take;
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WirelessBlueService* service = fuzzmesh::linkedService("fuzz-mesh-messages");
    Reader in{data, size};
    while (in.more()) {
        switch (in.byte() % 9) {
            case 0: {
                unsigned char key[ConnectDeviceInfo::kKeyBytes];
                for (unsigned char& b : key) b = static_cast<unsigned char>(in.byte());
                service->onMeshProvStateChanged(in.byte() & 1, key, in.word());
                break;
            }
            case 1: {
                const int status = in.byte() - 1;
                const int first = in.word();
                service->onMeshConfigSubscriptionStatusReceived(status, first, in.word() & 0xFFFF);
                break;
            }
            case 2: {
                const int status = in.byte() % 3;
                const int address = in.word();
                service->onEventModelSububscriptionListAndroid(status, address, in.text());
                break;
            }
            case 3:
                service->onMeshConfigCompositionReceived();
                break;
            case 4:
                service->onMeshConfigAppKeyStatusReceived();
                break;
            case 5:
                service->bindModelFinish();
                break;
            case 6:
                service->onGattConnected();
                break;
            case 7:
                service->onGattDisconnected();
                break;
            default:
                service->onMeshInitDone();
                break;
        }
    }
    // A lost link is made again within the input that lost it, and the frame's end lets the
    // objects of this input go, so that every input leaves what it found.
    if (!service->getCurConnectDevice()) fuzzmesh::linkedModule(service);
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
