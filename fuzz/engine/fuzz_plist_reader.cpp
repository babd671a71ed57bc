// Feeds arbitrary text to the property-list reader: it answers a map or nothing, never fails
// hard.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::FileUtils::valueMapFromPlistText(text);
    return 0;
}
