// The text table: loading language files, lookups, and the shipped files holding every
// key the code asks for.
#include <gtest/gtest-spi.h>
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
#include "app/GlobalFunction.h"
#include "app/UIManager.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "support/MissingTexts.h"
#include "support/TempDir.h"

namespace {

// Exercises the path from a language file to a displayed text: an XML file is loaded into the
// service's table, getString looks keys up, and lookups without a text are recorded together with
// the place that asked. Taking the record empties it, so tests drain it before the lookups they
// want to examine. The sensor name hook and the recent log are shared too, and are reset around
// each test. The later tests leave the fixture and compare the shipped files with the keys found
// in the sources and with each other.
class TextTableTest : public testsupport::TempDirTest {
protected:
    void SetUp() override {
        // Several tests provoke errors on purpose, so echoing is off while they run. Clearing the
        // recent lines makes recentContains answer for this test alone.
        engine::Log::setEcho(false);
        engine::Log::clearRecent();
        CultrureService::setSensorNameRefresher(nullptr);
    }
    void TearDown() override {
        // One test installs a callback that refers to its own local variables, so it must not be
        // called by a later load.
        CultrureService::setSensorNameRefresher(nullptr);
        // These tests ask for keys of their own tables on purpose.
        CultrureService::takeMissingTexts();
        engine::Log::setEcho(true);
    }

    // Writes a language file into the writable folder and loads it.
    void load(const std::string& xml, const std::string& name = "data.xml") {
        // ASSERT leaves only this helper, not the test that called it; the test goes on with
        // whatever table was there before.
        ASSERT_TRUE(tempDir_.write(name, xml));
        texts()->init(tempDir_.file(name));
    }
    static CultrureService* texts() { return CultrureService::getInstance(); }
    // A lookup made through here is recorded with this line as the asker. Tests that check the
    // asker therefore call getString directly.
    static std::string text(const std::string& key) { return texts()->getString(key); }
};

// Root and element names differ on purpose, since only the key and value attributes count. The
// doubled percent sign must come back as it is: the table stores texts and does not format them.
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
    // The folder was never created, so the file cannot be opened. Unlike a malformed file, an
    // absent one leaves the old texts usable, and only the flag tells that the load failed.
    const std::string missing = tempDir_.file("nowhere/data.xml");
    texts()->init(missing);
    EXPECT_FALSE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("OK"), "OK");
    EXPECT_EQ(text("twice"), "second");
    // The message is matched letter for letter, spelling included.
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
        // Reloaded in each round, because the table emptied by the previous broken file would
        // otherwise let the next one pass without proving anything.
        load(kSample);
        ASSERT_EQ(text("OK"), "OK");
        // The load just above has logged its own success line, which must not be taken for one
        // from the broken file.
        engine::Log::clearRecent();
        load(xml, "broken.xml");
        EXPECT_FALSE(texts()->getLanguareParseResult()) << xml;
        // The unclosed file holds a complete "OK" entry before its error, so an empty result shows
        // that neither the old table nor a partly read one is kept.
        EXPECT_EQ(text("OK"), "") << xml;
        EXPECT_EQ(text(""), "") << xml;
        // This line is logged even when parsing failed, so only the flag tells whether a load
        // worked.
        EXPECT_TRUE(engine::Log::recentContains("Language success")) << xml;
    }
}

TEST_F(TextTableTest, ReloadReplacesTheWholeTable) {
    load(kSample);
    load("<r><s key=\"OK\" value=\"Fine\"/></r>", "other.xml");
    // "battery" exists only in the first file, so its empty result shows that tables are replaced
    // and not merged.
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
        // The flag turns true only after the refresher has returned, so a refresher can read the
        // new texts but cannot rely on the flag.
        EXPECT_FALSE(texts()->getLanguareParseResult());
    });
    load(kSample);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(seen, "OK");
    load("<broken", "broken.xml");
    texts()->init(tempDir_.file("absent.xml"));
    // Neither the malformed nor the absent file called the refresher again.
    EXPECT_EQ(refreshes, 1);
}

TEST_F(TextTableTest, FlagIsFalseBeforeTheFirstLoadAndSettable) {
    EXPECT_FALSE(texts()->getLanguareParseResult());
    EXPECT_TRUE(texts()->init());
    // The flag is a plain stored value: setting it loads nothing, and lookups stay empty although
    // it says true.
    texts()->setLanguareParseResult(true);
    EXPECT_TRUE(texts()->getLanguareParseResult());
    EXPECT_EQ(text("OK"), "");
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The length check has to come first, because the unsigned subtraction would wrap around for a
    // tail longer than the text. For "abc" and "bc" it compares 2 characters from position 1.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(TextTableTest, RecordsEveryKeyWithoutATextOnceForEachAsker) {
    load(kSample);
    CultrureService::takeMissingTexts();
    // Works out the line number of the next line, so nothing may be inserted between the two.
    const int firstLine = __LINE__ + 1;
    for (int i = 0; i < 3; ++i) texts()->getString("missing");  // one asker, recorded once
    // Must also stay directly above the lookup it measures.
    const int secondLine = __LINE__ + 1;
    texts()->getString("missing");
    texts()->getString("asked only here");
    texts()->getString("OK");  // found: not recorded
    const std::vector<CultrureService::MissingText> missed = CultrureService::takeMissingTexts();
    // Five lookups failed, but the three from the loop share key and line and count once, which
    // leaves three records in the order of asking.
    ASSERT_EQ(missed.size(), 3u);
    EXPECT_EQ(missed[0].key, "missing");
    // Only the end is compared, as the folder in front of the file name depends on where the
    // sources were built.
    EXPECT_TRUE(endsWith(missed[0].where, "test_ui_texts.cpp:" + std::to_string(firstLine)))
        << missed[0].where;
    EXPECT_EQ(missed[1].key, "missing");
    EXPECT_TRUE(endsWith(missed[1].where, "test_ui_texts.cpp:" + std::to_string(secondLine)))
        << missed[1].where;
    EXPECT_EQ(missed[2].key, "asked only here");
    EXPECT_TRUE(CultrureService::takeMissingTexts().empty());  // taking empties the record
    EXPECT_TRUE(engine::Log::recentContains("no text for key \"asked only here\" (asked at "));
}

TEST_F(TextTableTest, AnEmptyTextIsRecordedAsMissing) {
    load("<r><s key=\"blank\" value=\"\"/></r>", "blank.xml");
    CultrureService::takeMissingTexts();
    EXPECT_EQ(text("blank"), "");
    const std::vector<CultrureService::MissingText> missed = CultrureService::takeMissingTexts();
    // The key is in the table, but an empty value counts as no text, so a blank translation is
    // noticed as well.
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].key, "blank");
}

TEST_F(TextTableTest, ALayoutNodeWithoutTextIsRecordedWithItsPath) {
    load(kSample);
    CultrureService::takeMissingTexts();
    // The "custom" field carries the text key. One of the two nodes has a key from the sample
    // table and the other does not, so exactly one record is expected.
    engine::Node* root = engine::LayoutLoader::createNodeFromText(
        R"({"name": "planted", "children": [{"name": "panel", "children": [
              {"type": "Text", "name": "Text_ok", "text": "x", "custom": "OK"},
              {"type": "Text", "name": "Text_lost", "text": "as laid out", "custom": "no such key"}]}]})");
    ASSERT_NE(root, nullptr);
    // Refers to the call on the next line, so the two have to stay together.
    const int line = __LINE__ + 1;
    GlobalFunction::StudioChangeLanguage(root);
    auto* lost = dynamic_cast<engine::ui::Text*>(root->getChildByName("panel")->getChildByName("Text_lost"));
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getString(), "as laid out");  // the layout's own text stays
    const std::vector<CultrureService::MissingText> missed = CultrureService::takeMissingTexts();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].key, "no such key");
    // The record names both the node's path from the root and the C++ line that started the
    // language change, since the layout alone would not show who asked.
    EXPECT_NE(missed[0].where.find("layout node planted/panel/Text_lost"), std::string::npos)
        << missed[0].where;
    EXPECT_NE(missed[0].where.find("test_ui_texts.cpp:" + std::to_string(line)), std::string::npos)
        << missed[0].where;
}

// What every test program checks after each test: a planted key that no shipped file holds
// fails, naming the key, the asker and both files; a key both files hold does not, even with
// no table loaded.
void askForAPlantedKey() { CultrureService::getInstance()->getString("planted key of no language file"); }

TEST_F(TextTableTest, APlantedKeyThatNoShippedFileHoldsFailsTheTest) {
    // With an empty table every lookup fails, even for keys that the shipped files hold.
    load("<r/>", "empty.xml");
    CultrureService::takeMissingTexts();
    askForAPlantedKey();
    // The macro catches the expected failure, so this test passes only if exactly one occurs and
    // its message contains the given text.
    EXPECT_NONFATAL_FAILURE(testsupport::failOnMissingTexts(),
                            "text key \"planted key of no language file\" asked at");
    // Asked again because the check before used up the record, and each macro can compare only one
    // piece of the message.
    askForAPlantedKey();
    EXPECT_NONFATAL_FAILURE(testsupport::failOnMissingTexts(), "has no text in ch/data.xml en/data.xml");
    // Recorded as missing like the planted key; what saves it from failing is the look into the
    // shipped files.
    EXPECT_EQ(text("prompt"), "");
    testsupport::failOnMissingTexts();  // "prompt" is in both files: no failure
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

// Reads the file without the service, because its table keeps one text for each key and so cannot
// show repeated keys or the order of entries.
std::vector<Entry> readEntries(const std::string& path) {
    std::vector<Entry> entries;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // ASSERT cannot be used in a function that returns a value. After a failed load there is no
    // root element, so the function returns an empty list.
    EXPECT_EQ(document.LoadFile(path.c_str()), tinyxml2::XML_SUCCESS) << path;
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return entries;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        // A missing attribute comes back as null, from which no string may be built, so it is
        // turned into an empty one.
        entries.push_back({key ? key : "", value ? value : ""});
    }
    return entries;
}

// Every literal key handed to getString anywhere in the library's sources.
std::set<std::string> keysUsedInCode() {
    std::set<std::string> keys;
    // Group 1 is the text between the quotes, where a backslash takes the next character with it
    // so that an escaped quote does not end the key. The closing bracket must follow the literal:
    // getString("OK") matches, while getString(key) or a joined key does not.
    const std::regex call(R"(getString\s*\(\s*\"((?:[^\"\\]|\\.)*)\"\s*\))");
    for (const auto& item :
         std::filesystem::recursive_directory_iterator(std::string(KIT_SOURCE_DIR) + "/Classes")) {
        if (!item.is_regular_file()) continue;
        const std::string extension = item.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(item.path());
        // The whole file is read at once, so a call broken over several lines is still found, as
        // the pattern's gaps accept line breaks.
        const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            keys.insert((*it)[1].str());
        }
    }
    return keys;
}

TEST(ShippedLanguageFiles, HoldEveryKeyTheCodeLooksUpInBothLanguages) {
    const std::set<std::string> used = keysUsedInCode();
    // If the pattern stopped matching, the set would be empty and the checks below would pass
    // without testing anything. Two keys known to be in use guard against that.
    ASSERT_TRUE(used.count("prompt") && used.count("OK")) << "the scan no longer finds the dialog's keys";
    for (const char* language : kLanguages) {
        std::set<std::string> present;
        for (const Entry& e : readEntries(kResources + "skin001/" + language + "/data.xml")) {
            // An entry with an empty value is left out, in line with the service, which reports
            // such a key as missing.
            if (!e.value.empty()) present.insert(e.key);
        }
        std::string missing;
        for (const std::string& key : used) {
            // Collected into one string so that a single failure lists all the missing keys of a
            // language.
            if (!present.count(key)) missing += " \"" + key + "\"";
        }
        EXPECT_TRUE(missing.empty()) << "keys without a text in " << language << "/data.xml:" << missing;
    }
}

TEST(ShippedLanguageFiles, HoldTheWirelessGroupColourNames) {
    for (const char* language : kLanguages) {
        CultrureService::getInstance()->init("skin001/" + std::string(language) + "/data.xml");
        for (int group = 1; group <= 6; ++group) {
            // These keys come from a function and not from literals, so the source scan in the
            // test above may not find them.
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
            // Demanding strictly less between neighbours covers order and repeats at once, as two
            // equal keys fail too. The comparison goes by character code, so "OK" comes before
            // "prompt".
            EXPECT_LT(keys[i - 1], keys[i]) << language << ": out of order or repeated";
        }
        // One entry per line, so merges of new keys stay reviewable.
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            size_t count = 0;
            // Each search starts one character after the last hit, so a line with two entries
            // counts 2 and fails, while lines without an entry count 0.
            for (size_t at = line.find("key=\""); at != std::string::npos; at = line.find("key=\"", at + 1))
                ++count;
            EXPECT_LE(count, 1u) << language << ": " << line;
        }
        keySets.push_back(keys);
    }
    // Compares the lists position by position. As both must be strictly sorted, equal lists mean
    // equal sets of keys.
    EXPECT_EQ(keySets[0], keySets[1]);
}

}  // namespace
