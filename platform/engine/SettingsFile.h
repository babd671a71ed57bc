#pragma once
// The file format of the key-value settings: a header line, then one record
// per key, each text written with its byte length first, so every byte
// (control bytes, NUL, bytes that are not UTF-8) round-trips:
//
//   KITSETTINGS 1\n
//   <key length>:<key bytes><value length>:<value bytes>\n   (one per key)
#include <map>
#include <string>

namespace engine {

class SettingsFile {
public:
    using Entries = std::map<std::string, std::string>;

    static std::string serialize(const Entries& entries);
    // False, with *error set, for anything but a well-formed file; an empty
    // file is well-formed and holds nothing. A key given twice keeps the
    // last value.
    static bool parse(const std::string& bytes, Entries* out, std::string* error = nullptr);
};

}  // namespace engine
