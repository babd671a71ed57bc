// Feeds arbitrary bytes to the settings-file reader. A file it accepts must
// write back to the same bytes' entries: serialize(parse(x)) parses to the
// same entries, and a rejected file leaves the output untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::SettingsFile::Entries entries{{"sentinel", "kept"}};
    std::string error;
    if (!engine::SettingsFile::parse(bytes, &entries, &error)) {
        if (error.empty() || entries.size() != 1 || entries.count("sentinel") != 1) std::abort();
        return 0;
    }
    engine::SettingsFile::Entries again;
    if (!engine::SettingsFile::parse(engine::SettingsFile::serialize(entries), &again) || again != entries)
        std::abort();
    return 0;
}
