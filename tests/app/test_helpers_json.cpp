#include <gtest/gtest.h>

#include <string>

#include "app/JsonRead.h"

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

TEST(JsonRead, HostileDepthIsRefusedWithoutOverflow) {
    rapidjson::Document doc;
    EXPECT_FALSE(jsonread::readJson(doc, nested(200000)));
    EXPECT_FALSE(jsonread::readJson(doc, std::string(200000, '{')));
}

}  // namespace
