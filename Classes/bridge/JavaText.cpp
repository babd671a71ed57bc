#include "bridge/JavaText.h"

#include <vector>

namespace javatext {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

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

// Length of the valid sequence at text[i] (1 to 4); 0 when none starts there,
// with *bad the bytes that one replacement character stands for: the longest
// start of a valid sequence, at least one byte.
std::size_t validSequence(const std::string& text, std::size_t i, char32_t* cp, std::size_t* bad) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const std::size_t n = text.size();
    const unsigned char c = byte(i);
    *bad = 1;
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        *cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        *cp = c & 0x0F;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        *cp = c & 0x07;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= n) return 0;
        const unsigned char b = byte(i + k);
        if (k == 1 ? (b < low || b > high) : !isContinuation(b)) return 0;
        *cp = (*cp << 6) | (b & 0x3F);
        *bad = k + 1;
    }
    return length;
}

}  // namespace

std::u16string toUtf16(const std::string& utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size() && utf8[i] != '\0') {
        // Runs of plain ASCII, most of a program's text, are copied unit for byte.
        std::size_t end = i;
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) - 1u < 0x7Fu) ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char16_t>(utf8[k]);
            i = end;
            continue;
        }
        char32_t cp = 0;
        std::size_t bad = 1;
        const std::size_t length = validSequence(utf8, i, &cp, &bad);
        if (length == 0) {
            out.push_back(kReplacement);
            i += bad;
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
            i += length;
        } else {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            i += length;
        }
    }
    return out;
}

std::string toUtf8(const char16_t* units, std::size_t length) {
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        std::size_t end = i;
        while (end < length && units[end] < 0x80) ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k) out[at + (k - i)] = static_cast<char>(units[k]);
            i = end - 1;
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
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    const std::u16string units = toUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t), "a jchar is one UTF-16 unit");
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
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
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return toUtf8(reinterpret_cast<const char16_t*>(units.data()), units.size());
}

}  // namespace javatext
