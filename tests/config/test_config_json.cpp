// config.json: the exact document, loading rules, round trips and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigTestKit.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace {

using configtest::ConfigTest;
using Lang = engine::Application::LanguageType;

// Compared as plain text, so the member order and the lack of blanks matter as much as the values.
// With no sensors the "sensor" array still holds one empty object. "sensorNum" is 0 although a
// fresh model's getSensorNum() returns 4: the written number follows the sensor list, not that
// field.
const char kFresh[] =
    "{\"languageType\":1,\"skinIndex\":1,\"appEffect\":1,\"robotEffect\":1,\"robotVolume\":100,"
    "\"sensorNum\":0,\"dotMatrix\":[],\"sensor\":[{}]}";

// Fills the text members that end up in the document with recognisable values. nameNum joins the
// type and ten fixed digits, so type "0x50" gives "0x500102030405".
Sensor storedSensor(const std::string& reg, const std::string& type) {
    Sensor s;
    s.registerId = reg;
    s.name1 = "left eye";
    s.states = "1";
    s.channelId = "02";
    s.versionId = "v1.2.0";
    s.name = "Infrared" + reg;
    s.kind = "00";
    s.nameNum = type + "0102030405";
    s.workStates = "01";
    s.uiWorkStates = "on";
    s.typeText = type;
    return s;
}

TEST_F(ConfigTest, FreshModelOnAnEnglishPhoneWritesTheExactDocument) {
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_EQ(stored(), kFresh);
    EXPECT_EQ(model()->buildConfigJson(), kFresh);
}

// The phone language is set before the first model() call because the model takes it on its first
// run. Loading a missing file creates an empty one and logs steps one and two, but never reaches
// step four.
TEST_F(ConfigTest, FirstRunOnAChinesePhoneCreatesAnEmptyFileThenSavesChinese) {
    engine::Application::setCurrentLanguage(Lang::CHINESE);
    engine::Log::clearRecent();
    model()->LoadingJson("config.json");
    EXPECT_TRUE(tempDir_.exists("config.json"));
    EXPECT_EQ(stored(), "");
    EXPECT_TRUE(engine::Log::recentContains("LoadingJson one"));
    EXPECT_TRUE(engine::Log::recentContains("LoadingJson two"));
    EXPECT_FALSE(engine::Log::recentContains("LoadingJson four"));
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    // Chinese is stored as 0, English as 1.
    EXPECT_EQ(stored().rfind("{\"languageType\":0,", 0), 0u) << stored();
    EXPECT_FALSE(tempDir_.exists("config.json.bad"));
}

TEST_F(ConfigTest, StoredLanguageWinsOverTheEnglishPhone) {
    // Called for its effect: the first run is over before the file exists, so the language checked
    // below comes from the load.
    model();
    tempDir_.write("config.json", "{\"languageType\":0}");
    model()->LoadingJson("config.json");
    EXPECT_EQ(model()->getLanguageType(), LanguageChinese);
}

TEST_F(ConfigTest, StoredLanguageIsIgnoredWhileThePhoneLanguageIsNotTaken) {
    model();
    // The first run sets this flag to true, so it has to be cleared after model() and before the
    // load. With it false, the stored 0 is passed over and the language stays English.
    engine::UserDefault::getInstance()->setBoolForKey("phoneLanguage", false);
    tempDir_.write("config.json", "{\"languageType\":0}");
    model()->LoadingJson("config.json");
    EXPECT_EQ(model()->getLanguageType(), LanguageEnglish);
}

TEST_F(ConfigTest, OutOfRangeStoredLanguageIsTakenAsTheDefault) {
    // Only 0 and 1 are valid. 2 and -1 are the nearest values outside on either side.
    for (const char* value : {"2", "-1", "99"}) {
        // Chinese is put back before each load, so an English result can only come from the load
        // itself.
        model()->setLanguageType(LanguageChinese);
        tempDir_.write("config.json", std::string("{\"languageType\":") + value + "}");
        model()->LoadingJson("config.json");
        EXPECT_EQ(model()->getLanguageType(), LanguageEnglish) << value;
        EXPECT_EQ(model()->fullPathForLanguage("data.xml"), "en/data.xml");
    }
}

// Each value set here differs from a fresh model's default (English, skin 1, both effects 1,
// volume 100, an empty picture), so a member that was not stored or not read would show up as its
// default.
TEST_F(ConfigTest, SettingsRoundTripIntoTheNextRun) {
    ConfigDataManager* m = model();
    m->setLanguageType(LanguageChinese);
    m->setSkinIndex(3);
    m->setAppEffect(0);
    m->setRobotEffect(0);
    m->setRobotVolume(42.0);
    m->setImageDisplay({0, 255, 17, 3});
    ASSERT_TRUE(m->SaveConfigJson("config.json"));

    // A new run starts with default fields, so whatever the checks below find must have come
    // through the file.
    ConfigDataManager* next = restart();
    next->LoadingJson("config.json");
    EXPECT_EQ(next->getLanguageType(), LanguageChinese);
    EXPECT_EQ(next->getSkinIndex(), 3);
    EXPECT_EQ(next->getAppEffect(), 0);
    EXPECT_EQ(next->getRobotEffect(), 0);
    EXPECT_DOUBLE_EQ(next->getRobotVolume(), 42.0);
    EXPECT_EQ(next->getImageDisplay(), (std::vector<int>{0, 255, 17, 3}));
    // The document was saved with an empty sensor list and so holds 0, which replaces the 4 a new
    // model starts with.
    EXPECT_EQ(next->getSensorNum(), 0);
}

TEST_F(ConfigTest, RobotVolumeIsWrittenCutTowardZero) {
    model()->setRobotVolume(55.9);
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_NE(stored().find("\"robotVolume\":55,"), std::string::npos) << stored();
    // Moves the volume away from the expected value first, so the 55.0 below is proved to come
    // from the file.
    model()->setRobotVolume(0.0);
    model()->LoadingJson("config.json");
    EXPECT_DOUBLE_EQ(model()->getRobotVolume(), 55.0);
}

// Reading and writing differ: a stored 12.75 is read in full, but the writer puts out a whole
// number. A value too big for a 32-bit int is held at its maximum, 2147483647, and -7.9 is cut to
// -7, where rounding down would give -8.
TEST_F(ConfigTest, RobotVolumeReadsFractionsAndOutOfRangeValuesStayIntegers) {
    tempDir_.write("config.json", "{\"robotVolume\":12.75}");
    model()->LoadingJson("config.json");
    EXPECT_DOUBLE_EQ(model()->getRobotVolume(), 12.75);
    model()->setRobotVolume(1e300);
    EXPECT_NE(model()->buildConfigJson().find("\"robotVolume\":2147483647,"), std::string::npos);
    model()->setRobotVolume(-7.9);
    EXPECT_NE(model()->buildConfigJson().find("\"robotVolume\":-7,"), std::string::npos);
}

TEST_F(ConfigTest, StoredSensorsAreWrittenButNeverReadBack) {
    tempDir_.write("config.json",
                   "{\"sensorNum\":3,\"sensor\":[{\"sensor0\":{\"ID\":\"1\"},\"sensor1\":{\"ID\":\"2\"},"
                   "\"sensor2\":{\"ID\":\"3\"}}]}");
    model()->LoadingJson("config.json");
    EXPECT_TRUE(model()->getConfigSensors().empty());
    // The stored count is taken as it stands, even though no sensor was read with it. The next
    // save counts the empty list and writes 0 again.
    EXPECT_EQ(model()->getSensorNum(), 3);
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_NE(stored().find("\"sensorNum\":0,"), std::string::npos);
    EXPECT_NE(stored().find("\"sensor\":[{}]"), std::string::npos);
}

TEST_F(ConfigTest, SensorsAreWrittenAsThirteenTextsEach) {
    // Both types are registered ones; others would be dropped from the list. registerSensor also
    // saves, which is why the document can be read without a SaveConfigJson call.
    model()->registerSensor({storedSensor("1", "0x50"), storedSensor("a", "0x52")});
    const std::string doc = stored();
    EXPECT_NE(doc.find("\"sensorNum\":2,"), std::string::npos) << doc;
    // The register id appears as both ID and RegisterId. Name is "1", not the "Infrared1" given by
    // storedSensor: registering computes the name again, and where the kind has no text only the
    // register id is left.
    const std::string first =
        "\"sensor\":[{\"sensor0\":{\"ID\":\"1\",\"Name1\":\"left eye\",\"States\":\"1\",\"RegisterId\":\"1\","
        "\"ChannelId\":\"02\",\"VersionId\":\"v1.2.0\",\"Name\":\"1\",\"IsVirSensor\":\"00\","
        "\"NameNum\":\"0x500102030405\",\"WorkStates\":\"01\",\"UIworkStates\":\"on\",\"type\":\"0x50\","
        "\"commandsMess\":\"\"},\"sensor1\":{\"ID\":\"a\"";
    EXPECT_NE(doc.find(first), std::string::npos) << doc;
    // The four characters close the second sensor, the object holding all sensors, the array and
    // the document, so nothing follows the sensors.
    EXPECT_EQ(doc.substr(doc.size() - 4), "}}]}");
}

// One file text and the picture expected after loading it over a model that holds {9, 9}.
struct DotCase {
    const char* stored;
    std::vector<int> expected;
};

// Only a non-empty array made up of integers replaces the picture. One text among the numbers
// drops the whole array: [1,"2",3] leaves {9, 9} and does not become {1, 3}.
TEST_F(ConfigTest, DotMatrixRule) {
    const std::vector<DotCase> cases = {
        {"{\"dotMatrix\":[]}", {9, 9}},
        {"{\"dotMatrix\":[3,0,7]}", {3, 0, 7}},
        {"{\"dotMatrix\":[1,\"2\",3]}", {9, 9}},
        {"{\"dotMatrix\":5}", {9, 9}},
        {"{}", {9, 9}},
    };
    for (const auto& c : cases) {
        // Set again for each case, since the accepted {3, 0, 7} would otherwise still be there for
        // the next one.
        model()->setImageDisplay({9, 9});
        tempDir_.write("config.json", c.stored);
        model()->LoadingJson("config.json");
        EXPECT_EQ(model()->getImageDisplay(), c.expected) << c.stored;
    }
}

// A wrong type costs only its own member: 2.5 is no integer, so the skin stays 1, and the text
// "80" leaves the volume at 100, while the valid appEffect beside them is still taken. A null
// leaves sensorNum at 4.
TEST_F(ConfigTest, MembersOfAnotherTypeAreIgnoredOneByOne) {
    tempDir_.write("config.json",
                   "{\"languageType\":\"0\",\"skinIndex\":2.5,\"appEffect\":0,\"robotEffect\":true,"
                   "\"robotVolume\":\"80\",\"sensorNum\":null}");
    model()->LoadingJson("config.json");
    EXPECT_EQ(model()->getLanguageType(), LanguageEnglish);
    EXPECT_EQ(model()->getSkinIndex(), 1);
    EXPECT_EQ(model()->getAppEffect(), 0);
    EXPECT_EQ(model()->getRobotEffect(), 1);
    EXPECT_DOUBLE_EQ(model()->getRobotVolume(), 100.0);
    EXPECT_EQ(model()->getSensorNum(), 4);
}

// Depth 2 gives {"skinIndex":3,"x":[[]]}, which is well formed at any depth. skinIndex stands
// before the nesting, so a load that took members before failing would show 3 where the tests
// expect 1.
std::string deepDocument(std::size_t depth) {
    return "{\"skinIndex\":3,\"x\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

struct BrokenCase {
    std::string text;
    const char* logged;  // "LoadingJson three" for a parse error, "LoadingJson four" otherwise
};

TEST_F(ConfigTest, EmptyOrBrokenFilesKeepEveryDefault) {
    const std::vector<BrokenCase> cases = {
        {"", "LoadingJson three"},
        {"{\"skinIndex\":3", "LoadingJson three"},
        {"not json", "LoadingJson three"},
        {"\xff\xfe{", "LoadingJson three"},
        {deepDocument(20000), "LoadingJson three"},
        // These parse; a root that is no object just has no members to take.
        {"[1,2]", "LoadingJson four"},
        {"7", "LoadingJson four"},
    };
    for (const auto& c : cases) {
        // The deep document is over 40,000 characters long, so failure messages show just the
        // start.
        const std::string shown = c.text.substr(0, 20);
        // A new model per case, so that no value is carried over from the case before.
        ConfigDataManager* m = restart();
        tempDir_.write("config.json", c.text);
        engine::Log::clearRecent();
        m->LoadingJson("config.json");
        const bool parseError = std::string(c.logged) == "LoadingJson three";
        // Exactly one of the two messages must appear. The buffer was cleared just before the
        // load, so neither can be left over from an earlier case.
        EXPECT_EQ(engine::Log::recentContains("LoadingJson three"), parseError) << shown;
        EXPECT_EQ(engine::Log::recentContains("LoadingJson four"), !parseError) << shown;
        EXPECT_EQ(m->getSkinIndex(), 1) << shown;
        EXPECT_EQ(m->getLanguageType(), LanguageEnglish) << shown;
        // Loading never repairs or moves the file. A broken one is set aside only by the next
        // save.
        EXPECT_EQ(stored(), c.text);
    }
}

TEST_F(ConfigTest, ADeeplyNestedFileIsKeptAsideLikeAnyBrokenOne) {
    const std::string deep = deepDocument(20000);
    tempDir_.write("config.json", deep);
    model()->LoadingJson("config.json");
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_EQ(tempDir_.read("config.json.bad"), deep);
    EXPECT_EQ(stored(), kFresh);
}

// No load comes first, so the save itself must find out that the file on disk is broken. The first
// one goes to .bad, and while that name is taken the next ones get .bad.1 and .bad.2.
TEST_F(ConfigTest, ASecondBrokenFileNeverOverwritesTheFirstKeptAside) {
    for (const char* broken : {"{first", "{second", "{third"}) {
        tempDir_.write("config.json", broken);
        ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    }
    EXPECT_EQ(tempDir_.read("config.json.bad"), "{first");
    EXPECT_EQ(tempDir_.read("config.json.bad.1"), "{second");
    EXPECT_EQ(tempDir_.read("config.json.bad.2"), "{third");
    EXPECT_EQ(stored(), kFresh);
}

TEST_F(ConfigTest, OutOfRangeLanguageOnTheFirstRunIsThePhoneLanguage) {
    engine::Application::setCurrentLanguage(Lang::CHINESE);
    ConfigDataManager* m = model();  // the first run: the phone's language is the default
    tempDir_.write("config.json", "{\"languageType\":7}");
    m->LoadingJson("config.json");
    EXPECT_EQ(m->getLanguageType(), LanguageChinese);
    // A later run keeps the table's default, English, whatever the phone says.
    ConfigDataManager* next = restart();
    // Chinese is set so that the English result shows the load at work: 7 is out of range and
    // turns into this run's default.
    next->setLanguageType(LanguageChinese);
    next->LoadingJson("config.json");
    EXPECT_EQ(next->getLanguageType(), LanguageEnglish);
}

TEST_F(ConfigTest, ABrokenFileIsKeptAsideBeforeTheFreshDocumentReplacesIt) {
    const std::string broken = "{\"skinIndex\":3,\"dotMatrix\":[1,2";
    tempDir_.write("config.json", broken);
    model()->LoadingJson("config.json");
    // Cleared after the load, so the message checked below must come from the save.
    engine::Log::clearRecent();
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_EQ(tempDir_.read("config.json.bad"), broken);
    EXPECT_EQ(stored(), kFresh);
    EXPECT_TRUE(engine::Log::recentContains("config.json.bad"));
}

// An empty text does not parse either, yet there is nothing in it worth keeping, so no .bad file
// appears.
TEST_F(ConfigTest, AnEmptyFileIsReplacedWithoutKeepingItAside) {
    tempDir_.write("config.json", "");
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    EXPECT_FALSE(tempDir_.exists("config.json.bad"));
    EXPECT_EQ(stored(), kFresh);
}

TEST_F(ConfigTest, ASaveCutShortLeavesTheOldDocumentWhole) {
    model()->setSkinIndex(2);
    model()->setImageDisplay({4, 5});
    ASSERT_TRUE(model()->SaveConfigJson("config.json"));
    const std::string before = stored();

    model()->setSkinIndex(7);
    model()->setImageDisplay({});
    // The switch is static and stays on until it is turned off. The save is therefore checked with
    // EXPECT, which goes on after a failure; an ASSERT would leave the test with the switch still
    // on for later saves.
    engine::AtomicFile::setInterruptBeforeRename(true);
    EXPECT_FALSE(model()->SaveConfigJson("config.json"));
    engine::AtomicFile::setInterruptBeforeRename(false);
    EXPECT_EQ(stored(), before);
}

// The clearing steps edit the text on disk and do not write the model's own document: the unknown
// member "a" survives and no default members are added. Clearing a member that is already gone
// changes nothing.
TEST_F(ConfigTest, ClearingStepsRewriteTheStoredDocumentWithoutTheirMember) {
    tempDir_.write("config.json", "{\"a\":1,\"sensor\":[{}],\"dotMatrix\":[1]}");
    model()->removeAllSensor("config.json");
    EXPECT_EQ(stored(), "{\"a\":1,\"dotMatrix\":[1]}");
    model()->removeDot("config.json");
    EXPECT_EQ(stored(), "{\"a\":1}");
    model()->removeDot("config.json");
    EXPECT_EQ(stored(), "{\"a\":1}");
}

// A missing file is not created, and a text that does not parse is left byte for byte as it was.
TEST_F(ConfigTest, ClearingStepsLeaveMissingAndBrokenFilesAlone) {
    model()->removeAllSensor("config.json");
    EXPECT_FALSE(tempDir_.exists("config.json"));
    tempDir_.write("config.json", "{broken");
    model()->removeDot("config.json");
    EXPECT_EQ(stored(), "{broken");
}

}  // namespace
