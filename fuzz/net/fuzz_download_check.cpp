// Feeds arbitrary downloads to the check a download passes before the app keeps it. The
// first byte picks the kind (picture, firmware, package); the second whether the catalogue
// gives a size (the true one, one off, or none) and whether the cap is the kind's own or
// one just under the input. The bytes in memory and the same bytes as a file on disk must
// be judged alike, with the same reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../stored/FuzzFolder.h"
#include "engine/FileUtils.h"
#include "net/DownloadCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const std::string path = fuzzfolder::writable("fuzz-download") + ".download.tmp-verify";
    const DownloadRule rules[] = {DownloadRule::picture(), DownloadRule::firmware(), DownloadRule::package()};
    DownloadRule rule = rules[data[0] % 3];
    const unsigned char* body = data + 2;
    const std::size_t bodySize = size - 2;
    switch (data[1] % 3) {
        case 0:
            rule.expectedSize = static_cast<std::int64_t>(bodySize);
            break;
        case 1:
            rule.expectedSize = static_cast<std::int64_t>(bodySize) + 1;
            break;
        default:
            break;
    }
    if (data[1] & 0x80) rule.maxBytes = bodySize > 0 ? static_cast<std::int64_t>(bodySize) - 1 : 0;

    std::string inMemory;
    const bool byBytes = downloadcheck::acceptBytes(rule, body, bodySize, &inMemory);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->writeDataToFile(body, bodySize, path)) std::abort();
    std::string onDisk;
    const bool byFile = downloadcheck::acceptFile(rule, path, &onDisk);
    files->removeFile(path);
    if (byBytes != byFile) std::abort();
    if (!byBytes && inMemory != onDisk) std::abort();
    return 0;
}
