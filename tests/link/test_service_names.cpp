// The robot names store and its file "bluetooth.json".
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/base/CultrureService.h"
#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "link/BlueNameData.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// Checks the robot name store by calling it and comparing both the answers and the exact text of
// the JSON file it leaves. The store is a single object that outlives each test, so SetUp() puts
// its language, flag and name pool back to a known start. Many tests first write a file by hand,
// then read or save through the store. The flag lives in the store and in the file, and reads can
// change the store's copy, so the order of reads and saves matters. The name rules, split() and
// copyFile() are covered at the end.
class Names : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Drawn names come out in the loaded language, and tests that look for "Lucky Bot" need
        // the English texts.
        CultrureService::getInstance()->init("skin001/en/data.xml");
        store_ = BlueNameData::getInstance();
        store_->setSpeechrecognition(0);
        // Each draw takes a name out of the pool, so without this a test would start with what the
        // one before it left.
        store_->setRandomBlueName(BlueNameData::defaultNames());
    }
    void TearDown() override {
        // The switch is static: left on, it would make saves in the next test fail.
        engine::AtomicFile::setInterruptBeforeRename(false);
        EngineFixture::TearDown();
    }
    BlueNameData* store() const { return store_; }
    std::string file() const { return dir_.read("bluetooth.json"); }

    // A new folder for each test, so a test starts with no "bluetooth.json" until it writes or
    // saves one.
    testsupport::TempDir dir_;
    BlueNameData* store_ = nullptr;
};

}  // namespace

TEST_F(Names, TheStoreIsOneObject) { EXPECT_EQ(BlueNameData::getInstance(), store()); }

TEST_F(Names, FirstSaveCreatesTheFileWithOneRobotAndTheFlag) {
    // Differs from the 0 of SetUp(), so the 2 in the file shows that the save took the flag from
    // the store.
    store()->setSpeechrecognition(2);
    EXPECT_TRUE(store()->saveData("AA:BB", "Robo"));
    EXPECT_EQ(
        file(),
        R"({"Instructions":"BluetoothMatch","m_speechrecognition":2,"Bluetooth":[{"name":"Robo","UUID":"AA:BB"}]})");
}

TEST_F(Names, SavingAKnownAddressRenamesEveryEntryOfIt) {
    dir_.write(
        "bluetooth.json",
        R"({"Instructions":"BluetoothMatch","m_speechrecognition":1,"Bluetooth":[{"name":"A","UUID":"X"},)"
        R"({"name":"B","UUID":"Y"},{"name":"C","UUID":"X"}]})");
    // The file says 1 and the store says 2: the save writes the store's value. Both entries of "X"
    // get the new name, while "Y" and the order of the list stay as they were.
    store()->setSpeechrecognition(2);
    EXPECT_TRUE(store()->saveData("X", "New"));
    EXPECT_EQ(
        file(),
        R"({"Instructions":"BluetoothMatch","m_speechrecognition":2,"Bluetooth":[{"name":"New","UUID":"X"},)"
        R"({"name":"B","UUID":"Y"},{"name":"New","UUID":"X"}]})");
}

TEST_F(Names, SavingAnUnknownAddressAppendsOneEntry) {
    store()->saveData("X", "One");
    store()->saveData("Y", "Two");
    EXPECT_EQ(store()->readData("X"), "One");
    EXPECT_EQ(store()->readData("Y"), "Two");
    EXPECT_NE(file().find(R"([{"name":"One","UUID":"X"},{"name":"Two","UUID":"Y"}])"), std::string::npos);
}

// The flag and the "Instructions" text are put in when a save creates the file, but not added to a
// readable file that lacks them.
TEST_F(Names, AFileWithoutTheFlagIsWrittenBackWithoutIt) {
    dir_.write("bluetooth.json", R"({"Bluetooth":[]})");
    EXPECT_TRUE(store()->saveData("X", "N"));
    EXPECT_EQ(file(), R"({"Bluetooth":[{"name":"N","UUID":"X"}]})");
}

// Case counts: "aa:bb" and "AA:BB" are two robots with an entry each.
TEST_F(Names, AddressesAreComparedByteForByte) {
    store()->saveData("aa:bb", "Lower");
    store()->saveData("AA:BB", "Upper");
    EXPECT_EQ(store()->readData("aa:bb"), "Lower");
    EXPECT_EQ(store()->readData("AA:BB"), "Upper");
    store()->saveData("", "Empty");
    EXPECT_EQ(store()->readData(""), "Empty");
}

TEST_F(Names, ReadingTakesTheFlagFromTheFileOnlyForUnknownAddresses) {
    dir_.write(
        "bluetooth.json",
        R"({"Instructions":"BluetoothMatch","m_speechrecognition":2,"Bluetooth":[{"name":"A","UUID":"X"}]})");
    store()->setSpeechrecognition(1);
    // A known address leaves the store's 1 alone although the file says 2; the unknown "Z" below
    // then brings in the 2.
    EXPECT_EQ(store()->readData("X"), "A");
    EXPECT_EQ(store()->getSpeechrecognition(), 1);
    EXPECT_EQ(store()->readData("Z"), "");
    EXPECT_EQ(store()->getSpeechrecognition(), 2);
    dir_.write("bluetooth.json", R"({"Bluetooth":[{"name":"A","UUID":"X"}]})");
    EXPECT_EQ(store()->readData("Z"), "");
    // A file without the flag counts as 0 for an unknown address, so the 2 from the read before
    // does not stay.
    EXPECT_EQ(store()->getSpeechrecognition(), 0);
}

// Unlike a file that can be read but lacks the address, a missing one leaves the store's flag
// untouched.
TEST_F(Names, AMissingFileGivesNoNameAndKeepsTheFlag) {
    store()->setSpeechrecognition(2);
    EXPECT_EQ(store()->readData("X"), "");
    EXPECT_EQ(store()->getSpeechrecognition(), 2);
}

TEST_F(Names, ACorruptFileGivesNoNameSetsTheFlagAndIsKeptAsideByTheNextSave) {
    const std::string corrupt = R"({"Bluetooth":[{"name":"A","UUID")";
    dir_.write("bluetooth.json", corrupt);
    store()->setSpeechrecognition(2);
    EXPECT_EQ(store()->readData("X"), "");
    // The failed read replaces the 2 with 1, and the new file written below carries this 1.
    EXPECT_EQ(store()->getSpeechrecognition(), 1);
    // Emptied here so that the message found below can only come from the save.
    engine::Log::clearRecent();
    EXPECT_TRUE(store()->saveData("X", "New"));
    EXPECT_EQ(dir_.read("bluetooth.json.bad"), corrupt);
    EXPECT_TRUE(engine::Log::recentContains("bluetooth.json.bad"));
    EXPECT_EQ(
        file(),
        R"({"Instructions":"BluetoothMatch","m_speechrecognition":1,"Bluetooth":[{"name":"New","UUID":"X"}]})");
    EXPECT_EQ(store()->readData("X"), "New");
}

TEST_F(Names, EveryKindOfBrokenFileIsKeptAsideAndNoneOverwritesAnEarlierOne) {
    // From no text at all to a wrong type at the root or in the list. The last is well-formed
    // JSON, but its lists are nested 20000 deep and it counts as broken too.
    const std::vector<std::string> broken = {
        "",
        "garbage",
        R"([1,2])",
        R"({"Bluetooth":"not a list"})",
        "{\"Bluetooth\":" + std::string(20000, '[') + std::string(20000, ']') + "}",
    };
    // Each round overwrites the good file left by the save of the round before, so every save
    // meets a broken one.
    for (const std::string& text : broken) {
        dir_.write("bluetooth.json", text);
        EXPECT_EQ(store()->readData("X"), "");
        EXPECT_TRUE(store()->saveData("X", "N")) << text.substr(0, 20);
        EXPECT_EQ(store()->readData("X"), "N") << text.substr(0, 20);
    }
    EXPECT_EQ(dir_.read("bluetooth.json.bad"), broken[0]);
    // The first broken file took the plain ".bad" name; the next four get ".bad.1" to ".bad.4", so
    // the index in the list is also the number in the name.
    for (std::size_t i = 1; i < broken.size(); ++i) {
        EXPECT_EQ(dir_.read("bluetooth.json.bad." + std::to_string(i)), broken[i]);
    }
}

TEST_F(Names, SavingLogsNoRobotAddress) {
    EXPECT_TRUE(store()->saveData("AA:BB:CC:DD:EE:01", "First"));
    // Only the second save is judged, the one that works on a file already holding an address. The
    // text searched for is the start of both addresses, so either one would be noticed.
    engine::Log::clearRecent();
    EXPECT_TRUE(store()->saveData("AA:BB:CC:DD:EE:02", "Second"));
    EXPECT_FALSE(engine::Log::recentContains("AA:BB:CC"));
}

TEST_F(Names, HandMadeFilesWithOddEntriesAreReadSafely) {
    dir_.write("bluetooth.json",
               R"({"Bluetooth":[1,{"UUID":"X"},{"name":"B","UUID":7},{"name":"C","UUID":"Y"}]})");
    // An entry without a name reads like an unknown address. The number in the list and the
    // numeric UUID are passed over, and "Y" behind them is still found.
    EXPECT_EQ(store()->readData("X"), "");
    EXPECT_EQ(store()->readData("Y"), "C");
    EXPECT_TRUE(store()->saveData("X", "Named"));
    EXPECT_EQ(store()->readData("X"), "Named");
}

TEST_F(Names, ASaveCutShortLeavesTheOldFileWhole) {
    store()->saveData("X", "Old");
    const std::string before = file();
    // The save now stops before the new text is renamed over "bluetooth.json", so it reports
    // failure and the old file stays in place.
    engine::AtomicFile::setInterruptBeforeRename(true);
    EXPECT_FALSE(store()->saveData("X", "New"));
    EXPECT_EQ(file(), before);
    engine::AtomicFile::setInterruptBeforeRename(false);
    EXPECT_EQ(store()->readData("X"), "Old");
}

TEST_F(Names, ElevenDrawsGiveTenDifferentNamesAndNeverTheLast) {
    const auto& pool = BlueNameData::defaultNames();
    ASSERT_EQ(pool.size(), 11u);
    std::set<std::string> drawn;
    // A draw picks from all but the last of the pool, so ten draws use up the other ten names
    // without a repeat.
    for (int i = 0; i < 10; ++i) {
        const std::string name = store()->getCurRandomName();
        EXPECT_FALSE(name.empty());
        EXPECT_NE(name, "Lucky Bot");  // the last of the pool
        drawn.insert(name);
    }
    EXPECT_EQ(drawn.size(), 10u);
    // The pool holds text keys while a draw returns the translated name, hence the comparison with
    // pool.back() and not with "Lucky Bot".
    EXPECT_EQ(store()->getRandomBlueName(), (std::vector<std::string>{pool.back()}));
    // With one key left the pool is refilled to eleven before the draw, which leaves ten.
    const std::string eleventh = store()->getCurRandomName();
    EXPECT_NE(eleventh, "Lucky Bot");
    EXPECT_EQ(store()->getRandomBlueName().size(), 10u);
}

TEST_F(Names, DrawingFromATooSmallPoolRefillsIt) {
    store()->setRandomBlueName({});
    EXPECT_FALSE(store()->getCurRandomName().empty());
    EXPECT_EQ(store()->getRandomBlueName().size(), 10u);
}

// Given an address, the draw stores the name itself; no saveData() call is needed.
TEST_F(Names, ADrawForAnAddressIsSavedAtOnce) {
    const std::string name = store()->getCurRandomName("CC:DD");
    EXPECT_EQ(store()->readData("CC:DD"), name);
}

// The pool in each language, in its order: pet names ending in the same word, each one a
// name the renaming panel would accept.
TEST_F(Names, DefaultNamesAreDrawnInTheLanguageOfTheTexts) {
    const std::pair<const char*, std::vector<std::string>> languages[] = {
        {"skin001/en/data.xml",
         {"Beanie Bot", "Bubble Bot", "Rice Bot", "Happy Bot", "QQ Bot", "Dumpling Bot", "Candy Bot",
          "Fluffy Bot", "Berry Bot", "Plenty Bot", "Lucky Bot"}},
        {"skin001/ch/data.xml",
         {"豆豆仔", "球球仔", "米米仔", "乐乐仔", "QQ仔", "团团仔", "糖糖仔", "毛毛仔", "果果仔", "多多仔",
          "阿福仔"}},
    };
    for (const auto& [table, expected] : languages) {
        SCOPED_TRACE(table);
        CultrureService::getInstance()->init(table);
        std::vector<std::string> shown;
        // The keys are the same for every language; the table loaded just above decides which
        // names they turn into.
        for (const std::string& key : BlueNameData::defaultNames())
            shown.push_back(CultrureService::getInstance()->getString(key));
        // Order matters as well as content, since the last name of a full pool is never drawn.
        EXPECT_EQ(shown, expected);
        for (const std::string& name : shown)
            EXPECT_TRUE(store()->checkTextChineseOrNumberOrLetter(name)) << name;
        // A draw gives one of them.
        const std::string drawn = store()->getCurRandomName();
        EXPECT_NE(std::find(expected.begin(), expected.end(), drawn), expected.end()) << drawn;
    }
    // The loaded language is shared by the whole program, so it goes back to the one SetUp() uses.
    CultrureService::getInstance()->init("skin001/en/data.xml");
}

struct NameCheck {
    const char* name;
    bool accepted;
};

class NameRule : public Names, public ::testing::WithParamInterface<NameCheck> {};

TEST_P(NameRule, AcceptsLettersDigitsSpacesAndChinese) {
    EXPECT_EQ(store()->checkTextChineseOrNumberOrLetter(GetParam().name), GetParam().accepted)
        << GetParam().name;
}

// The length limit is 15 bytes of UTF-8, not 15 characters: five Chinese characters take 5 * 3 =
// 15 bytes and pass, and one more letter makes 16 and fails. Likewise 15 digits pass and 16
// letters and digits do not.
INSTANTIATE_TEST_SUITE_P(Names, NameRule,
                         ::testing::Values(NameCheck{"小车机器1", true}, NameCheck{"ab_c", false},
                                           NameCheck{"0123456789abcdef", false}, NameCheck{"", false},
                                           NameCheck{"a b", true}, NameCheck{"robot-1", false},
                                           NameCheck{"a.b", false}, NameCheck{"me@home", false},
                                           NameCheck{"小车机器人", true}, NameCheck{"小车机器人a", false},
                                           NameCheck{"123456789012345", true}));

// Not the opposite of the naming rule above: an underscore is not special here but is refused in a
// name, while spaces and Chinese characters are special here but allowed in a name.
TEST_F(Names, SpecialCharactersAreAnythingButLettersDigitsAndUnderscore) {
    EXPECT_FALSE(store()->hasSpecialCharacters(""));
    EXPECT_FALSE(store()->hasSpecialCharacters("abc_XYZ_09"));
    EXPECT_TRUE(store()->hasSpecialCharacters("a b"));
    EXPECT_TRUE(store()->hasSpecialCharacters("小"));
    EXPECT_TRUE(store()->hasSpecialCharacters("a-b"));
}

// Empty parts between or after delimiters are kept, but an empty text gives an empty list. An
// empty delimiter cuts nothing and returns the text whole.
TEST_F(Names, SplitCutsAtTheWholeDelimiter) {
    EXPECT_EQ(store()->split("a::b", "::"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store()->split("a::::b", "::"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(store()->split("a::", "::"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(store()->split("", "::").empty());
    EXPECT_EQ(store()->split("abc", ""), (std::vector<std::string>{"abc"}));
}

TEST_F(Names, CopyFileCopiesAResourceIntoTheWritableFolder) {
    testsupport::TempDir resources;
    auto* files = engine::FileUtils::getInstance();
    // The search paths belong to the shared file object, so they are kept here and put back at the
    // end.
    const auto oldPaths = files->getSearchPaths();
    // The resource folder and the writable folder are different temporary folders.
    engine::FileUtils::getInstance()->setWritablePath(dir_.path());
    resources.write("names/list.json", "{\"a\":1}");
    resources.write("names/empty.json", "");
    files->setSearchPaths({resources.path()});
    // The copy keeps its relative path, so the subfolder is made in the writable folder
    // beforehand.
    engine::FileUtils::getInstance()->createDirectory(dir_.path() + "names");
    EXPECT_TRUE(store()->copyFile("names/list.json"));
    EXPECT_EQ(dir_.read("names/list.json"), "{\"a\":1}");
    // An empty source is refused just like a missing one, and so are a path that climbs out with
    // ".." and an absolute path.
    EXPECT_FALSE(store()->copyFile("names/empty.json"));
    EXPECT_FALSE(store()->copyFile("names/missing.json"));
    EXPECT_FALSE(store()->copyFile("../outside.json"));
    EXPECT_FALSE(store()->copyFile("/etc/hostname"));
    files->setSearchPaths(oldPaths);
}
