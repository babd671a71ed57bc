// Feeds arbitrary text as a melody card's note records ("key,length,tempo,instrument,note,
// seconds;" each). The notes read, written again as the melody editor writes them, read back
// to the same keys and lengths.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cards/editor/ProgrammingMusicLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<ProgrammingMusicLayer::MelodyRecord> notes = ProgrammingMusicLayer::readMelody(text);
    std::size_t records = 0;
    for (char c : text) records += c == ';' ? 1 : 0;
    if (notes.size() > records) std::abort();
    std::string again;
    for (const auto& note : notes)
        again += std::to_string(note.key) + "," + std::to_string(note.length) + "," +
                 std::to_string(note.tempo) + "," + std::to_string(note.instrument) + "," +
                 std::to_string(note.noteNumber) + ",0.5;";
    const std::vector<ProgrammingMusicLayer::MelodyRecord> read = ProgrammingMusicLayer::readMelody(again);
    if (read.size() != notes.size()) std::abort();
    for (std::size_t i = 0; i < read.size(); ++i)
        if (read[i].key != notes[i].key || read[i].length != notes[i].length) std::abort();
    return 0;
}
