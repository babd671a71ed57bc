#include "app/base/JsonRead.h"

#include <cstring>

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

namespace jsonread {

namespace {

// Builds the document as its own parse does, refusing the first object or array
// past the bound: one pass over the text, the depth checked as it is read.
class BoundedBuilder {
public:
    BoundedBuilder(rapidjson::Document& document, std::size_t maxDepth)
        : document_(document), maxDepth_(maxDepth) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(str, length, copy);
    }
    bool String(const char* str, rapidjson::SizeType length, bool copy) {
        return document_.String(str, length, copy);
    }
    bool Key(const char* str, rapidjson::SizeType length, bool copy) {
        return document_.Key(str, length, copy);
    }
    bool StartObject() { return ++depth_ <= maxDepth_ && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return ++depth_ <= maxDepth_ && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    rapidjson::Document& document_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
};

}  // namespace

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

namespace {

// Up to this bound the reader may recurse: a frame per level, a few kilobytes in all. Deeper
// bounds (card programs) are parsed without recursion, which costs about a third more.
constexpr std::size_t kRecursiveDepth = kMaxDepth;

template <unsigned kFlags>
bool parseInto(rapidjson::Document& document, rapidjson::InsituStringStream& stream, std::size_t maxDepth) {
    bool parsed = false;
    auto generate = [&](rapidjson::Document& target) {
        BoundedBuilder builder(target, maxDepth);
        rapidjson::Reader reader;
        parsed = maxDepth <= kRecursiveDepth
                     ? !reader.Parse<kFlags>(stream, builder).IsError()
                     : !reader.Parse<kFlags | rapidjson::kParseIterativeFlag>(stream, builder).IsError();
        return parsed;
    };
    document.Populate(generate);
    return parsed;
}

// The text is copied once into the document's own pool and parsed there in place: its
// strings stay in that copy, which lives as long as the pool, instead of each being
// gathered and copied again. The copy ends in a NUL, which the reader takes as the end
// of the text, as it takes a NUL inside it (both read it as '\0' and never step past it).
bool parseText(rapidjson::Document& document, const char* data, std::size_t size, std::size_t maxDepth) {
    bool parsed = false;
    if (data != nullptr) {
        // A document that failed before says so until a parse succeeds.
        if (document.HasParseError()) document.Parse("null");
        // Past a byte-order mark, byte by byte.
        std::size_t start = 0;
        for (unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
            if (start < size && static_cast<unsigned char>(data[start]) == mark) ++start;
        }
        const std::size_t length = size - start;
        char* text = static_cast<char*>(document.GetAllocator().Malloc(length + 1));
        if (text != nullptr) {
            std::memcpy(text, data + start, length);
            text[length] = '\0';
            rapidjson::InsituStringStream stream(text);
            parsed = parseInto<rapidjson::kParseInsituFlag>(document, stream, maxDepth);
        }
    }
    if (!parsed) {
        // An error document, as a failed parse leaves it.
        document.SetNull();
        document.Parse("");
    }
    return parsed;
}

}  // namespace

bool readJson(rapidjson::Document& document, const char* data, std::size_t size, std::size_t maxDepth) {
    return parseText(document, data, size, maxDepth);
}

bool readJson(rapidjson::Document& document, const std::string& text, std::size_t maxDepth) {
    return parseText(document, text.data(), text.size(), maxDepth);
}

}  // namespace jsonread
