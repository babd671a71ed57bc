#include "java/JavaText.h"

#include <cstdint>
#include <cstring>

namespace javapart {
namespace javatext {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the run of ASCII at p, tested a word at a time: texts are
// long and mostly ASCII.
std::size_t asciiRun(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

std::size_t asciiRun(const char16_t* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word & 0xFF80FF80FF80FF80ull) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// One unit of modified UTF-8 at `p`, as the JVM reads it; returns the bytes used.
std::size_t nextModifiedUnit(const unsigned char* p, char16_t* unit) {
    const unsigned char c = p[0];
    switch (c >> 4) {
        case 0xC:
        case 0xD:
            if (isContinuation(p[1])) {
                *unit = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
                return 2;
            }
            break;
        case 0xE:
            if (isContinuation(p[1]) && isContinuation(p[2])) {
                *unit = static_cast<char16_t>(((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
                return 3;
            }
            break;
        case 0x8:
        case 0x9:
        case 0xA:
        case 0xB:
        case 0xF:
            break;
        default:
            *unit = c;
            return 1;
    }
    *unit = c;  // not a form it knows: the byte's own value
    return 1;
}

}  // namespace

std::u16string fromUtf8(const std::string& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Never more units than bytes: written in place, cut to size at the end.
    std::u16string out(n, u'\0');
    char16_t* const dst = &out[0];
    std::size_t w = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            const std::size_t run = asciiRun(p + i, n - i);
            for (std::size_t k = 0; k < run; ++k) dst[w + k] = p[i + k];
            w += run;
            i += run;
            continue;
        }
        std::size_t need = 0;
        char32_t cp = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            dst[w++] = kReplacement;
            ++i;
            continue;
        }
        std::size_t used = 1;
        bool ok = true;
        for (std::size_t k = 0; k < need; ++k) {
            const std::size_t at = i + 1 + k;
            const unsigned char b = at < n ? p[at] : 0;
            const bool fits = at < n && (k == 0 ? (b >= low && b <= high) : isContinuation(b));
            if (!fits) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            ++used;
        }
        if (!ok) {
            dst[w++] = kReplacement;  // the valid start of a cut sequence counts as one
        } else if (cp < 0x10000) {
            dst[w++] = static_cast<char16_t>(cp);
        } else {
            cp -= 0x10000;
            dst[w++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            dst[w++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
        i += used;
    }
    out.resize(w);
    return out;
}

std::string toUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::size_t run = asciiRun(units.data() + i, units.size() - i);
        if (run > 0) {
            const std::size_t at = out.size();
            out.resize(at + run);
            char* dst = &out[at];
            for (std::size_t k = 0; k < run; ++k) dst[k] = static_cast<char>(units[i + k]);
            i += run - 1;
            continue;
        }
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back('?');
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::u16string fromModifiedUtf8(const char* bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const std::size_t n = std::strlen(bytes);
    std::size_t length = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!isContinuation(p[i])) ++length;
    }
    std::u16string out;
    out.reserve(length);
    std::size_t at = 0;
    while (out.size() < length) {
        char16_t unit = 0;
        at += nextModifiedUnit(p + at, &unit);
        out.push_back(unit);
    }
    return out;
}

std::string toModifiedUtf8(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (char16_t u : units) {
        if (u == 0) {
            out.push_back(static_cast<char>(0xC0));
            out.push_back(static_cast<char>(0x80));
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace javatext
}  // namespace javapart
