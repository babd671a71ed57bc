// Feeds arbitrary bodies to the reader of the cube solver's reply to the photo upload. It
// never fails hard, reading it without asking for the solution gives the same answer, and a
// reply it refuses leaves the solution alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../FuzzSchedule.h"
#include "net/uploadFile.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Inputs long enough to nest past the reader's depth limit.
    fuzzschedule::defaultFlags(argc, argv, {"-max_len=4096"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string solution = "unset";
    const bool solved = uploadFile::readReply(body, &solution);
    if (solved != uploadFile::readReply(body, nullptr)) std::abort();
    if (!solved && solution != "unset") std::abort();
    return 0;
}
