// Feeds arbitrary bytes to the simulated maker's server as the file it keeps its users in
// (simulated-server.json on the desktop). Reading never fails hard; a file it cannot take
// whole is kept aside byte for byte and never rewritten, one it takes stays as it was, and
// whatever the server writes next is a file a later server takes without keeping it aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../FuzzSchedule.h"
#include "../stored/FuzzFolder.h"
#include "engine/FileUtils.h"
#include "server/MakerServer.h"

namespace {

// One server for the run: it listens on a port of its own, which a start per input would
// spend most of the time on.
sim::MakerServer& server() {
    static sim::MakerServer* made = new sim::MakerServer();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Deep nesting needs long inputs: a million "[" stopped every start of the desktop app.
    fuzzschedule::defaultFlags(argc, argv, {"-max_len=262144"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = fuzzfolder::writable("fuzz-server-state") + "simulated-server.json";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!files->writeDataToFile(data, size, path)) std::abort();

    server().keepUsersIn(path);
    std::string kept;
    const bool keptAside = files->getContents(path + ".bad", &kept);
    if (keptAside) {
        if (kept != bytes || files->isFileExist(path)) std::abort();
    } else if (files->getStringFromFile(path) != bytes) {
        std::abort();
    }

    // A change is written, and a later reading takes it with the rest.
    server().setArchives("fuzz-uuid", "{\"RootArray\":[]}");
    server().keepUsersIn(path);
    if (server().archivesOf("fuzz-uuid") != "{\"RootArray\":[]}") std::abort();
    if (files->isFileExist(keptAside ? path + ".bad.1" : path + ".bad")) std::abort();

    files->removeFile(path);
    fuzzfolder::removeKeptAside(path);
    return 0;
}
