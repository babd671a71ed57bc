/*
 * Converts text between UTF-8 and UTF-16 and carries it across JNI. Both directions copy runs of
 * ASCII quickly and decode only what lies between them, replacing malformed input with U+FFFD
 * instead of failing. Going out, the whole text is converted before one NewString; coming in,
 * fixed-size pieces are appended to one growing string. Nothing is shared between calls.
 */
#include "bridge/JavaText.h"

#include <cstdint>
#include <cstring>

#include "bridge/Utf8.h"

namespace javatext {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Counts the leading units below 0x80, four at a time. The mask keeps the bits that no ASCII unit
// has set, so one other unit, say 0x00E9 (0x00E9 & 0xFF80 = 0x0080), stops the wide loop and the
// second loop finds its exact place.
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

// Writes one code point as one to four bytes; U+20AC takes the three-byte branch and gives E2 82
// AC. Callers pass no surrogates, which this function would encode as they stand.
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

}  // namespace

std::u16string toUtf16(const std::string& utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // Never more units than bytes: written in place, cut to size at the end.
    std::u16string out(n, u'\0');
    char16_t* const dst = &out[0];
    std::size_t w = 0;
    std::size_t i = 0;
    while (i < n && p[i] != 0) {
        const std::size_t run = utf8::asciiRun(p + i, n - i);
        if (run > 0) {
            for (std::size_t k = 0; k < run; ++k) dst[w + k] = p[i + k];
            w += run;
            i += run;
            continue;
        }
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t length = utf8::validSequence(p, n, i, &cp, &bad);
        // A length of zero means invalid input; `bad` is how many bytes the single U+FFFD covers.
        if (length == 0) {
            dst[w++] = kReplacement;
            i += bad;
        } else if (cp < 0x10000) {
            dst[w++] = static_cast<char16_t>(cp);
            i += length;
        } else {
            // Above the Basic Multilingual Plane: U+1F600 less 0x10000 is 0xF600, giving D83D and
            // DE00. Two units from four bytes keep `w` from overtaking `i`.
            cp -= 0x10000;
            dst[w++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            dst[w++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
            i += length;
        }
    }
    out.resize(w);
    return out;
}

namespace {

void appendUtf8Units(std::string& out, const char16_t* units, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const std::size_t run = asciiRun(units + i, length - i);
        if (run > 0) {
            const std::size_t at = out.size();
            out.resize(at + run);
            char* dst = &out[at];
            for (std::size_t k = 0; k < run; ++k) dst[k] = static_cast<char>(units[i + k]);
            // One less than the run, because the loop header adds the last step.
            i += run - 1;
            continue;
        }
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

std::string toUtf8(const char16_t* units, std::size_t length) {
    std::string out;
    out.reserve(length);
    appendUtf8Units(out, units, length);
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "a jchar is one UTF-16 unit");
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
        // A pending exception would break the caller's next JNI call.
        env->ExceptionClear();
        if (text) env->DeleteLocalRef(text);
        return nullptr;
    }
    return text;
}

std::string javaStringText(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    if (length <= 0) return std::string();
    // The units come over a piece at a time, so a long answer needs no second
    // copy of itself in UTF-16; a high surrogate that ends a piece waits for
    // its partner at the start of the next.
    static_assert(sizeof(jchar) == sizeof(char16_t), "a jchar is one UTF-16 unit");
    constexpr jsize kPiece = 8192;
    // The extra slot holds a high surrogate carried over from the piece before.
    char16_t units[kPiece + 1];
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    std::size_t carried = 0;
    for (jsize start = 0; start < length;) {
        const jsize count = length - start < kPiece ? length - start : kPiece;
        env->GetStringRegion(text, start, count, reinterpret_cast<jchar*>(units + carried));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
            return std::string();
        }
        start += count;
        std::size_t ready = carried + static_cast<std::size_t>(count);
        carried = 0;
        // At the end of the text nothing can follow, so a last high surrogate is not held back and
        // becomes U+FFFD.
        if (start < length && isHighSurrogate(units[ready - 1])) {
            --ready;
            carried = 1;
        }
        appendUtf8Units(out, units, ready);
        // Only after the append, which still reads `units[0]`. If units[8191] was held back, the
        // next piece is read in from units[1].
        if (carried) units[0] = units[ready];
    }
    return out;
}

}  // namespace javatext
