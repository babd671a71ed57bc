/*
 * Reads JSON text into a document after a scan of its bracket depth, so text nested too deeply is
 * refused before parsing starts.
 */
#include "app/JsonRead.h"

#include <rapidjson/error/error.h>

namespace jsonread {

// Brackets inside strings do not count: [[1],{"a":"]]"}] has depth 2. The scan stops at the first
// level past the limit, so the result is then limit + 1, not the full depth.
std::size_t nestingDepth(const char* data, std::size_t size, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool readJson(rapidjson::Document& document, const char* data, std::size_t size, std::size_t maxDepth) {
    if (data == nullptr || nestingDepth(data, size, maxDepth) > maxDepth) {
        // An error document, as a failed parse leaves it.
        document.SetNull();
        document.Parse("");
        return false;
    }
    // The iterative parser keeps its state on its own heap stack, so nesting does not use up the
    // call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(data, size);
    return !document.HasParseError();
}

bool readJson(rapidjson::Document& document, const std::string& text, std::size_t maxDepth) {
    return readJson(document, text.data(), text.size(), maxDepth);
}

}  // namespace jsonread
