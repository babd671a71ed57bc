#include <gtest/gtest.h>

#include <string>

#include "app/base/JsonRead.h"

namespace {

std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonRead, ReadsOrdinaryDocuments) {
    rapidjson::Document doc;
    ASSERT_TRUE(jsonread::readJson(doc, R"({"a":[1,{"b":"x]["}],"c":"\"{"})"));
    EXPECT_TRUE(doc.IsObject());
    EXPECT_STREQ(doc["a"][1]["b"].GetString(), "x][");
}

TEST(JsonRead, RefusesMalformedText) {
    for (const char* text : {"", "{", "{\"a\":}", "garbage", "[1,2"}) {
        SCOPED_TRACE(text);
        rapidjson::Document doc;
        EXPECT_FALSE(jsonread::readJson(doc, std::string(text)));
        EXPECT_TRUE(doc.HasParseError());
    }
}

TEST(JsonRead, DepthLimitCountsOnlyStructureOutsideStrings) {
    rapidjson::Document doc;
    EXPECT_TRUE(jsonread::readJson(doc, nested(jsonread::kMaxDepth)));
    EXPECT_FALSE(jsonread::readJson(doc, nested(jsonread::kMaxDepth + 1)));
    EXPECT_TRUE(doc.HasParseError());
    // Brackets inside strings, escaped quotes included, are text.
    EXPECT_TRUE(jsonread::readJson(doc, "[\"" + std::string(500, '[') + "\\\"" + "\"]"));
}

// `depth` levels, objects and arrays in turn, the innermost empty.
std::string mixed(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += i % 2 ? "[" : "{\"k\":";
    if (depth % 2) text += "null";  // the innermost object holds a value, not a level
    for (std::size_t i = depth; i-- > 0;) text += i % 2 ? "]" : "}";
    return text;
}

// Objects and arrays count alike, a closed one gives its level back, and a document
// refused once reads again as new.
TEST(JsonRead, DepthIsTheDeepestOpenNestingOfObjectsAndArrays) {
    rapidjson::Document doc;
    EXPECT_FALSE(jsonread::readJson(doc, mixed(jsonread::kMaxDepth + 1)));
    EXPECT_TRUE(doc.HasParseError());
    ASSERT_TRUE(jsonread::readJson(doc, mixed(jsonread::kMaxDepth)));
    EXPECT_FALSE(doc.HasParseError());
    EXPECT_TRUE(doc.IsObject());
    const std::string twice =
        "[" + nested(jsonread::kMaxDepth - 1) + "," + nested(jsonread::kMaxDepth - 1) + "]";
    ASSERT_TRUE(jsonread::readJson(doc, twice));
    EXPECT_EQ(doc.Size(), 2u);
    // A byte-order mark before the text is passed over.
    ASSERT_TRUE(jsonread::readJson(doc, "\xEF\xBB\xBF{\"a\":1}"));
    EXPECT_EQ(doc["a"].GetInt(), 1);
}

TEST(JsonRead, HostileDepthIsRefusedWithoutOverflow) {
    rapidjson::Document doc;
    EXPECT_FALSE(jsonread::readJson(doc, nested(200000)));
    EXPECT_FALSE(jsonread::readJson(doc, std::string(200000, '{')));
}

// A text held as a string and the same bytes read as a bounded buffer give the same document:
// a stray mark byte, a NUL inside or after the text, trailing space and tricky strings alike.
TEST(JsonRead, StringAndBufferReadTheSameBytesAlike) {
    const std::string cases[] = {
        "{\"a\":[1,2.5,\"x\"]}",
        "\xEF\xBB\xBF[true]",
        "\xBB\xBF{}",
        "\xEF{}",
        std::string("{\"a\":1}\0tail", 12),
        std::string("[\"a\0b\"]", 8),
        std::string("\0{}", 3),
        "  {\"k\":\"\\u00e9\\\"\"}  \n",
        "{\"a\":1} x",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        rapidjson::Document fromString;
        rapidjson::Document fromBuffer;
        const bool readString = jsonread::readJson(fromString, text);
        const bool readBuffer = jsonread::readJson(fromBuffer, text.data(), text.size());
        ASSERT_EQ(readString, readBuffer);
        if (readString) EXPECT_TRUE(fromString == fromBuffer);
    }
}

// The document keeps its strings (escapes read, keys and values alike) after the text it
// was read from is gone, and the caller's text is left as it was.
TEST(JsonRead, DocumentOutlivesTheTextItWasReadFrom) {
    const std::string original = "\xEF\xBB\xBF{\"na\\nme\":\"a\\\"b\",\"list\":[\"x\\u00e9y\",\"plain\"]}";
    for (const bool asBuffer : {false, true}) {
        SCOPED_TRACE(asBuffer ? "buffer" : "string");
        rapidjson::Document doc;
        {
            std::string text = original;
            ASSERT_TRUE(asBuffer ? jsonread::readJson(doc, text.data(), text.size())
                                 : jsonread::readJson(doc, text));
            EXPECT_EQ(text, original);
            text.assign(text.size(), '#');
        }
        ASSERT_TRUE(doc.IsObject());
        const auto member = doc.MemberBegin();
        EXPECT_EQ(std::string(member->name.GetString(), member->name.GetStringLength()), "na\nme");
        EXPECT_EQ(std::string(member->value.GetString(), member->value.GetStringLength()), "a\"b");
        ASSERT_TRUE(doc["list"].IsArray());
        EXPECT_EQ(std::string(doc["list"][0].GetString()), "x\xC3\xA9y");
        EXPECT_EQ(std::string(doc["list"][1].GetString()), "plain");
    }
}

// A large bound (card programs) still reads without recursion: nesting far past any stack.
TEST(JsonRead, LargeBoundsReadDeepTextWithoutRecursion) {
    rapidjson::Document doc;
    ASSERT_TRUE(jsonread::readJson(doc, nested(300000), 400000));
    EXPECT_TRUE(doc.IsArray());
    EXPECT_FALSE(jsonread::readJson(doc, nested(300000), 299999));
}

}  // namespace
