// Feeds arbitrary answers of the Java part's SQL store to the splitter and to
// the result table built from it. Neither may read outside the answer, and a
// reader that checks hasRow never reads past the last cell.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge/LocalStorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LocalStorageAnswer answer = localStorageSplitAnswer(text);
    if (answer.rows < 0 || answer.cols < 0) std::abort();

    // Every cell decodes to at most its encoded length.
    std::size_t decoded = 0;
    for (const std::string& cell : answer.cells) decoded += cell.size();
    if (decoded > text.size()) std::abort();

    for (int row = 1; row <= answer.rows && answer.hasRow(row); ++row) {
        for (int col = 0; col < answer.cols; ++col) {
            const std::string& cell = answer.cell(row, col);
            if (cell.size() > text.size()) std::abort();
        }
    }
    // Decoding is the identity on texts without '%'.
    if (text.find('%') == std::string::npos && localStorageDecodeCell(text.data(), text.size()) != text)
        std::abort();
    return 0;
}
