// Feeds arbitrary bytes to the text table as a language file. Whatever the bytes, the
// load must not crash, and a file that did not parse must leave the table empty: a text
// loaded before it is gone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/base/CultrureService.h"
#include "engine/Log.h"

namespace {

// The two files of this process, in memory where the system has such a folder, removed when
// it ends.
struct TemporaryFiles {
    std::string prefix = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") +
                         "fuzz_data_xml_" + std::to_string(::getpid()) + "_";
    ~TemporaryFiles() {
        std::remove((prefix + "known.xml").c_str());
        std::remove((prefix + "input.xml").c_str());
    }
};

std::string writeFile(const std::string& name, const char* data, std::size_t size) {
    static const TemporaryFiles files;
    const std::string path = files.prefix + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string known = [] {
        engine::Log::setEcho(false);
        static const char text[] = "<t><s key=\"sentinel-key\" value=\"kept\"/></t>";
        return writeFile("known.xml", text, sizeof text - 1);
    }();
    CultrureService* texts = CultrureService::getInstance();
    texts->init(known);
    if (!texts->getLanguareParseResult() || texts->getString("sentinel-key") != "kept") std::abort();

    const std::string input = writeFile("input.xml", reinterpret_cast<const char*>(data), size);
    texts->init(input);
    if (!texts->getLanguareParseResult() &&
        (!texts->getString("sentinel-key").empty() || !texts->getString("").empty())) {
        std::abort();
    }
    return 0;
}
