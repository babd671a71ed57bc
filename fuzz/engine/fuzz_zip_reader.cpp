// Feeds arbitrary bytes to the zip reader as an archive file. Opening, reading every entry
// and unpacking never fail hard; an unpack that fails leaves nothing in the destination, and
// nothing ever lands outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "../stored/FuzzFolder.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/ZipReader.h"

namespace {

const std::string& folder() { return fuzzfolder::writable("fuzz-zip"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string archive = folder() + "in.zip";
    const std::string dest = folder() + "out/";
    files->removeDirectory(dest);
    if (!files->writeDataToFile(data, size, archive)) std::abort();

    engine::ZipReader reader;
    if (reader.open(archive)) {
        for (std::size_t i = 0; i < reader.entries().size() && i < 64; ++i) {
            std::vector<unsigned char> bytes;
            if (reader.entries()[i].size < (1u << 20)) reader.read(static_cast<int>(i), &bytes);
        }
    }
    engine::ZipLimits limits;
    limits.maxUnpackedSize = 4u << 20;
    std::string error;
    const bool unpacked = engine::ZipReader::unzipTo(archive, dest, &error, limits);
    if (!unpacked && files->isDirectoryExist(dest)) std::abort();
    // Only the archive and the destination may be in the folder.
    for (const std::string& path : files->listFiles(folder())) {
        if (path != archive && path != dest) std::abort();
    }
    return 0;
}
