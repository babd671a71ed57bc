#pragma once
// Small UTF-8 helpers for text fields and labels: lengths and edits by code
// point, so a Chinese character counts as one, like on the phone.
#include <cstddef>
#include <string>

namespace engine {
namespace utf8 {

inline bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Number of code points (bytes that start a sequence).
inline std::size_t length(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c)) ++count;
    }
    return count;
}

// The first `count` code points.
inline std::string prefix(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

// Removes the last code point; nothing on an empty text.
inline void popBack(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(text[i]))) --i;
    text.erase(i);
}

// `text` followed by as much of `insert` as fits in `maxLength` code points
// (no limit when maxLength <= 0).
inline std::string appendWithin(const std::string& text, const std::string& insert, long maxLength) {
    if (maxLength <= 0) return text + insert;
    std::size_t have = length(text);
    auto limit = static_cast<std::size_t>(maxLength);
    if (have >= limit) return text;
    return text + prefix(insert, limit - have);
}

}  // namespace utf8
}  // namespace engine
