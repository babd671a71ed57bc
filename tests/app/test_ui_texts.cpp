// The text table: loading language files, lookups, and the shipped files holding every
// key the code asks for.
#include <gtest/gtest.h>
#include "KitPaths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "app/CultrureService.h"
#include "app/UIManager.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

class TextTableTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clearRecent();
        CultrureService::setSensorNameRefresher(nullptr);
    }
    void TearDown() override {
        CultrureService::setSensorNameRefresher(nullptr);
        engine::Log::setEcho(true);
    }

    // Writes a language file into the writable folder and loads it.
    void load(const std::string& xml, const std::string& name = "data.xml") {
        ASSERT_TRUE(tempDir_.write(name, xml));
        texts()->init(tempDir_.file(name));
    }
    static CultrureService* texts() { return CultrureService::getInstance(); }
    static std::string text(const std::string& key) { return texts()->getString(key); }
};

const char* const kSample =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<anything>\n"
    "  <string key=\"OK\" value=\"OK\"/>\n"
    "  <entry value=\"Battery %d%%\" key=\"battery\"/>\n"
    "  <string key=\"twice\" value=\"first\"/>\n"
    "  <string key=\"twice\" value=\"second\"/>\n"
    "  <string value=\"no key here\"/>\n"
    "  <string key=\"extra\" note=\"ignored\" value=\"kept\">text content<inner key=\"nested\" "
    "value=\"no\"/></string>\n"
    "  <string key=\"amp\" value=\"Tom &amp; Jerry\"/>\n"
    "  <string key=\"spaced\" value=\"  two  spaces  \"/>\n"
    "  <string key=\"cn\" value=\"\xe7\xa1\xae\xe5\xae\x9a\"/>\n"
    "</anything>\n";

TEST_F(TextTableTest, LooksUpEveryEntryOfTheFile) {
    load(kSample);
    EXPECT_TRUE(texts()->getLanguareParseResult());
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"OK", "OK"},
        {"battery", "Battery %d%%"},  // attributes in the order value, key
        {"twice", "second"},          // the last entry of a key wins
        {"", "no key here"},          // an entry without a key sits under the empty key
        {"extra", "kept"},            // other attributes and content are ignored
        {"nested", ""},               // nested elements are not entries
        {"amp", "Tom & Jerry"},       // entities are processed
        {"spaced", "  two  spaces  "},
        {"cn", "\xe7\xa1\xae\xe5\xae\x9a"},
        {"missing", ""},  // a key the table lacks gives an empty text
    };
    for (const Case& c : cases) EXPECT_EQ(text(c.key), c.expected) << "key \"" << c.key << "\"";
    EXPECT_TRUE(engine::Log::recentContains("Language loading"));
    EXPECT_TRUE(engine::Log::recentContains("Language success"));
}

TEST_F(TextTableTest, MissingFileKeepsThePreviousTableWithTheFlagFalse) {
    load(kSample);
    ASSERT_TRUE(texts()->getLanguareParseResult());
    const std::string missing = tempDir_.file("nowhere/data.xml");
    texts()->init(missing);
    EXPECT_FALSE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("OK"), "OK");
    EXPECT_EQ(text("twice"), "second");
    EXPECT_TRUE(engine::Log::recentContains("the fileAddress: " + missing + " not exit"));
}

TEST_F(TextTableTest, MalformedFileEmptiesTheTable) {
    load(kSample);
    const char* const broken[] = {
        "<language><string key=\"OK\" value=\"OK\"/>",                   // not closed
        "",                                                              // empty file
        "<language><string key=\"OK\" value=\"a\" value=/></language>",  // broken attribute
        "<language><string key=\"OK\" value=\"unterminated/></language>",
    };
    for (const char* xml : broken) {
        load(kSample);
        ASSERT_EQ(text("OK"), "OK");
        engine::Log::clearRecent();
        load(xml, "broken.xml");
        EXPECT_FALSE(texts()->getLanguareParseResult()) << xml;
        EXPECT_EQ(text("OK"), "") << xml;
        EXPECT_EQ(text(""), "") << xml;
        EXPECT_TRUE(engine::Log::recentContains("Language success")) << xml;
    }
}

TEST_F(TextTableTest, ReloadReplacesTheWholeTable) {
    load(kSample);
    load("<r><s key=\"OK\" value=\"Fine\"/></r>", "other.xml");
    EXPECT_EQ(text("OK"), "Fine");
    EXPECT_EQ(text("battery"), "");
    EXPECT_TRUE(texts()->getLanguareParseResult());
}

TEST_F(TextTableTest, SensorNamesAreRefreshedAfterEverySuccessfulLoadOnly) {
    int refreshes = 0;
    std::string seen;
    CultrureService::setSensorNameRefresher([&] {
        ++refreshes;
        seen = text("OK");  // the new texts are in place when the registry reads them
        EXPECT_FALSE(texts()->getLanguareParseResult());
    });
    load(kSample);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(seen, "OK");
    load("<broken", "broken.xml");
    texts()->init(tempDir_.file("absent.xml"));
    EXPECT_EQ(refreshes, 1);
}

TEST_F(TextTableTest, FlagIsFalseBeforeTheFirstLoadAndSettable) {
    EXPECT_FALSE(texts()->getLanguareParseResult());
    EXPECT_TRUE(texts()->init());
    texts()->setLanguareParseResult(true);
    EXPECT_TRUE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("OK"), "");
}

TEST_F(TextTableTest, SwitchingLanguageReloadsFromTheOtherFolderOfTheSkin) {
    texts()->init("skin001/en/data.xml");
    ASSERT_TRUE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("prompt"), "Prompt");
    texts()->init("skin001/ch/data.xml");
    ASSERT_TRUE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("prompt"), "\xe6\x8f\x90\xe7\xa4\xba");
    EXPECT_EQ(text("OK"), "\xe7\xa1\xae\xe5\xae\x9a");
}

// ---- The shipped language files ----

const std::string kResources = std::string(KIT_SOURCE_DIR) + "/resources/";
const char* const kLanguages[] = {"ch", "en"};

struct Entry {
    std::string key;
    std::string value;
};

std::vector<Entry> readEntries(const std::string& path) {
    std::vector<Entry> entries;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return entries;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        entries.push_back({key ? key : "", value ? value : ""});
    }
    return entries;
}

// Every literal key handed to getString anywhere in the library's sources.
std::set<std::string> keysUsedInCode() {
    std::set<std::string> keys;
    const std::regex call(R"(getString\s*\(\s*\"((?:[^\"\\]|\\.)*)\"\s*\))");
    for (const auto& item :
         std::filesystem::recursive_directory_iterator(std::string(KIT_SOURCE_DIR) + "/Classes")) {
        if (!item.is_regular_file()) continue;
        const std::string extension = item.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(item.path());
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            keys.insert((*it)[1].str());
        }
    }
    return keys;
}

TEST(ShippedLanguageFiles, HoldEveryKeyTheCodeLooksUpInBothLanguages) {
    const std::set<std::string> used = keysUsedInCode();
    ASSERT_TRUE(used.count("prompt") && used.count("OK")) << "the scan no longer finds the dialog's keys";
    for (const char* language : kLanguages) {
        std::set<std::string> present;
        for (const Entry& e : readEntries(kResources + "skin001/" + language + "/data.xml")) {
            if (!e.value.empty()) present.insert(e.key);
        }
        std::string missing;
        for (const std::string& key : used) {
            if (!present.count(key)) missing += " \"" + key + "\"";
        }
        EXPECT_TRUE(missing.empty()) << "keys without a text in " << language << "/data.xml:" << missing;
    }
}

TEST(ShippedLanguageFiles, HoldTheWirelessGroupColourNames) {
    for (const char* language : kLanguages) {
        CultrureService::getInstance()->init("skin001/" + std::string(language) + "/data.xml");
        for (int group = 1; group <= 6; ++group) {
            EXPECT_NE(CultrureService::getInstance()->getString(UIManager::getColorName(group)), "")
                << language << " group " << group;
        }
    }
}

TEST(ShippedLanguageFiles, AreSortedByKeyWithTheSameKeysInBothLanguages) {
    std::vector<std::vector<std::string>> keySets;
    for (const char* language : kLanguages) {
        const std::string path = kResources + "skin001/" + language + "/data.xml";
        std::vector<std::string> keys;
        for (const Entry& e : readEntries(path)) keys.push_back(e.key);
        for (size_t i = 1; i < keys.size(); ++i) {
            EXPECT_LT(keys[i - 1], keys[i]) << language << ": out of order or repeated";
        }
        // One entry per line, so merges of new keys stay reviewable.
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            size_t count = 0;
            for (size_t at = line.find("key=\""); at != std::string::npos; at = line.find("key=\"", at + 1))
                ++count;
            EXPECT_LE(count, 1u) << language << ": " << line;
        }
        keySets.push_back(keys);
    }
    EXPECT_EQ(keySets[0], keySets[1]);
}

}  // namespace
