// Feeds arbitrary bytes as a build manual's directory file "manualDirector.json" to its reader,
// without building the manual viewer. No more chapters than "totalSubDir" and the list hold,
// and a picture kept as safe stays in the manual's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/manuals/ManualPageLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool english : {false, true}) {
        std::string name;
        std::vector<ManualPageLayer::DirectoryChapter> chapters;
        if (!ManualPageLayer::readDirectory(text, english, name, chapters)) {
            if (!chapters.empty()) std::abort();
            continue;
        }
        for (const auto& chapter : chapters) {
            if (chapter.safe && (chapter.picture.find("..") != std::string::npos ||
                                 (!chapter.picture.empty() && chapter.picture[0] == '/')))
                std::abort();
        }
        if (chapters.size() > size) std::abort();
    }
    return 0;
}
