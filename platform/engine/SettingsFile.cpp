/*
 * Turns a map of settings into length-prefixed text and reads it back. serialize writes the header
 * and one record per entry through appendText; parse walks the same layout with a single position
 * that readText moves forward, and stops at the first malformed record.
 */
#include "engine/SettingsFile.h"

#include <cstddef>

namespace engine {

namespace {

const char kHeader[] = "KITSETTINGS 1\n";
constexpr std::size_t kMaxLengthDigits = 10;

void appendText(std::string& out, const std::string& text) {
    out += std::to_string(text.size());
    out += ':';
    out += text;
}

// Reads "<digits>:<bytes>" at pos; advances pos past the bytes.
bool readText(const std::string& in, std::size_t& pos, std::string* text) {
    std::size_t start = pos;
    unsigned long long length = 0;
    while (pos < in.size() && in[pos] >= '0' && in[pos] <= '9') {
        // The eleventh digit is refused, so length stays at or below 9999999999 and the
        // multiplication cannot overflow.
        if (pos - start >= kMaxLengthDigits) return false;
        length = length * 10 + static_cast<unsigned>(in[pos] - '0');
        ++pos;
    }
    if (pos == start || pos >= in.size() || in[pos] != ':') return false;
    if (pos - start > 1 && in[start] == '0') return false;  // one way to write each number
    ++pos;
    // Compares with the bytes left rather than adding to pos, so a huge length cannot wrap around.
    if (length > in.size() - pos) return false;
    text->assign(in, pos, static_cast<std::size_t>(length));
    pos += static_cast<std::size_t>(length);
    return true;
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

std::string SettingsFile::serialize(const Entries& entries) {
    std::string out = kHeader;
    for (const auto& entry : entries) {
        // An entry "a" with value "bc" becomes "1:a2:bc" and a newline.
        appendText(out, entry.first);
        appendText(out, entry.second);
        out += '\n';
    }
    return out;
}

bool SettingsFile::parse(const std::string& bytes, Entries* out, std::string* error) {
    Entries entries;
    if (!bytes.empty()) {
        // Leaves out the array's terminating NUL, which is not in the file.
        const std::size_t headerSize = sizeof kHeader - 1;
        if (bytes.compare(0, headerSize, kHeader) != 0) return fail(error, "unknown header");
        std::size_t pos = headerSize;
        while (pos < bytes.size()) {
            std::string key, value;
            if (!readText(bytes, pos, &key)) return fail(error, "bad key record");
            if (!readText(bytes, pos, &value)) return fail(error, "bad value record");
            if (pos >= bytes.size() || bytes[pos] != '\n') return fail(error, "record not ended");
            ++pos;
            entries[key] = std::move(value);
        }
    }
    // Reached only when every record was read, so a failed parse leaves *out untouched.
    if (out) *out = std::move(entries);
    return true;
}

}  // namespace engine
