// Feeds arbitrary statement text to the compiler. Every instruction it gives
// must be a whole 14-byte array, one per hex text, and nothing may read
// outside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/ProgramParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ProgramParser parser(nullptr);

    const std::vector<std::string> hex = parser.parse(text);
    for (const std::string& digits : hex) {
        if (digits.size() != 28) {
            std::abort();
        }
    }
    std::vector<unsigned char*> program = parser.parseResults(text);
    if (program.size() != hex.size()) {
        std::abort();
    }
    for (unsigned char* instruction : program) {
        // Touch every byte so a short allocation shows.
        volatile unsigned char sum = 0;
        for (int i = 0; i < 14; ++i) {
            sum = sum + instruction[i];
        }
        delete[] instruction;
    }

    // The helpers the card generator and the melody editor call on their own texts.
    parser.parseToStrVect(text, ";|,");
    parser.subArgs(text);
    parser.str_to_hex(text);
    parser.str_to_hex_low(text);
    parser.getFlotToString(text);
    return 0;
}
