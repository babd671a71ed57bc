#pragma once
// Default flags for a target whose every input reaches tens of thousands of edges (a reader
// that builds cards or blocks, each with its face of engine nodes). libFuzzer's entropic
// schedule compares every feature an input hits with its list of rare features, which stays
// as long as the corpus is young: with so many features per input that comparison, not the
// reader, took nine tenths of each input's time. Such a target runs with the plain schedule;
// a flag given on the command line comes after these and wins. A reader of deeply nested
// documents gets a larger longest input (-max_len) the same way.
#include <vector>

namespace fuzzschedule {

// For LLVMFuzzerInitialize: puts `flags` right after the program's name in argv.
inline void defaultFlags(int* argc, char*** argv, std::vector<const char*> flags) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + 1);
    for (const char* flag : flags) args.push_back(const_cast<char*>(flag));
    args.insert(args.end(), *argv + 1, *argv + *argc);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

}  // namespace fuzzschedule
