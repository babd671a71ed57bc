// The vocabulary tables of the programming data store, each read whole
// against the table it must hold.
#include "config/ConfigDataManager.h"
#include "program/DataKeyName.h"
#include "program/MusicType.h"
#include "program/MusicTypeType.h"
#include "program/PercussionType.h"
#include "program/ProgrammingData.h"
#include "program/SensorChildData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixture that gives each test a store of its own: the singleton is deleted before and after, so
// the first pd() in a test makes a new one. The tests then call a getter, which fills its table
// when it is empty, and compare the result with a literal list, mostly through expectTable. The
// swap calls empty a table again.
class TablesTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { ProgrammingData::deleteProgrammingData(); }
    // The configuration singleton goes too, after the store, so neither carries state into the
    // next test.
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
    }
    // Fetched anew at each call and not kept in the fixture, because one test deletes the store
    // halfway through and a kept pointer would then dangle.
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
};

// One expected row. The map key and the entry's own index are separate fields because they can
// differ: in the general functions key 0 holds index 16, and in the six-axis table key 13 holds
// index -1.
struct Entry {
    int key;
    int index;
    std::string keyName;
    std::string showName;
    std::string otherData;
    int type;
};

// Compares a whole table, entry by entry in key order.
void expectTable(const std::map<int, DataKeyName*>& table, const std::vector<Entry>& expected) {
    // The walk below moves the iterator once for each expected entry, so a shorter table would be
    // read past its end. A failed ASSERT leaves this helper only; the calling test goes on to its
    // next table.
    ASSERT_EQ(table.size(), expected.size());
    auto at = table.begin();
    for (const Entry& e : expected) {
        // Failures are reported at lines of this helper, so the trace adds which row was being
        // compared.
        SCOPED_TRACE("key " + std::to_string(e.key));
        // Keys are compared by position. A std::map runs in ascending key order, so the expected
        // list has to be written in that order as well, gaps included: after key 3 the colour
        // sensor's list goes straight on to key 6.
        ASSERT_EQ(at->first, e.key);
        ASSERT_NE(at->second, nullptr);
        EXPECT_EQ(at->second->getIndex(), e.index);
        EXPECT_EQ(at->second->getKeyName(), e.keyName);
        EXPECT_EQ(at->second->getShowName(), e.showName);
        EXPECT_EQ(at->second->getOtherData(), e.otherData);
        EXPECT_EQ(at->second->getType(), e.type);
        ++at;
    }
}

// ---- Sounds and drums ----

TEST(MusicTypeTable, EverySoundHasItsKeyAndLengthAndOtherNumbersNone) {
    struct Sound {
        int index;
        const char* key;
        float time;
    };
    // The number in the key name is the index less 17: 18 gives valueMusic1 and 40 gives
    // valueMusic23. The 23 indices run without a gap.
    const Sound sounds[] = {
        {18, "valueMusic1", 2.448f},  {19, "valueMusic2", 5.513f},  {20, "valueMusic3", 6.4f},
        {21, "valueMusic4", 0.899f},  {22, "valueMusic5", 1.841f},  {23, "valueMusic6", 1.31f},
        {24, "valueMusic7", 6.022f},  {25, "valueMusic8", 3.299f},  {26, "valueMusic9", 3.403f},
        {27, "valueMusic10", 1.583f}, {28, "valueMusic11", 2.83f},  {29, "valueMusic12", 2.599f},
        {30, "valueMusic13", 4.92f},  {31, "valueMusic14", 2.896f}, {32, "valueMusic15", 3.245f},
        {33, "valueMusic16", 2.8f},   {34, "valueMusic17", 3.04f},  {35, "valueMusic18", 2.7f},
        {36, "valueMusic19", 2.502f}, {37, "valueMusic20", 2.899f}, {38, "valueMusic21", 2.598f},
        {39, "valueMusic22", 0.43f},  {40, "valueMusic23", 2.89f},
    };
    for (const Sound& s : sounds) {
        // The factory hands back a raw pointer, and the test takes it over as its owner, so each
        // entry is freed at the end of its pass.
        std::unique_ptr<MusicType> sound(MusicType::createWithIndex(s.index));
        EXPECT_EQ(sound->getIndex(), s.index);
        EXPECT_EQ(sound->getKeyName(), s.key);
        // An exact float comparison with no tolerance: a length has to be the same float as the
        // literal in the list above.
        EXPECT_EQ(sound->getTime(), s.time) << s.index;
    }
    // 17 and 41 are the direct neighbours of the range 18 to 40. An unknown index still yields an
    // object, not null; it keeps the number it was given but has an empty key and a length of
    // zero.
    for (int outside : {17, 41, 0, -1}) {
        std::unique_ptr<MusicType> sound(MusicType::createWithIndex(outside));
        EXPECT_EQ(sound->getIndex(), outside);
        EXPECT_EQ(sound->getKeyName(), "");
        EXPECT_EQ(sound->getTime(), 0.0f);
    }
    // init on a used entry replaces every field.
    std::unique_ptr<MusicType> sound(MusicType::createWithIndex(39));
    // The entry held valueMusic22 and 0.43 before, so a field left over from index 39 would show
    // up here. init returns true for the unknown index 50 too, so its result does not tell a known
    // sound from an unknown one.
    EXPECT_TRUE(sound->initWithIndex(50));
    EXPECT_EQ(sound->getKeyName(), "");
    EXPECT_EQ(sound->getTime(), 0.0f);
}

TEST_F(TablesTest, SoundCategoriesHoldTheirSoundsInOrder) {
    // The numbers are sound indices as MusicType uses them. The categories do not follow index
    // order: the first holds 29 and 30, while 18 is in the second.
    const std::vector<std::pair<std::string, std::vector<int>>> expected = {
        {"valueMusicType1", {29, 30}},
        {"valueMusicType2", {18, 19, 20, 21, 22, 23, 24, 39, 40}},
        {"valueMusicType3", {25, 26, 27, 28}},
        {"valueMusicType4", {31, 32, 33, 34, 35, 36, 37, 38}},
    };
    std::vector<MusicTypeType*>& categories = pd()->getVecMusicTypeType();
    ASSERT_EQ(categories.size(), 4u);
    std::set<int> all;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(categories[i]->getKeyName(), expected[i].first);
        EXPECT_EQ(categories[i]->getVecMusicType(), expected[i].second);
        all.insert(categories[i]->getVecMusicType().begin(), categories[i]->getVecMusicType().end());
    }
    // The lists hold 2 + 9 + 4 + 8 = 23 numbers. With 23 different ones between 18 and 40, each
    // sound in that range is in exactly one category; a sound listed twice would make the set
    // smaller.
    EXPECT_EQ(all.size(), 23u);
    EXPECT_EQ(*all.begin(), 18);
    EXPECT_EQ(*all.rbegin(), 40);
    // The same address and still four entries: a second call gives back the same vector and does
    // not append the categories again.
    EXPECT_EQ(&pd()->getVecMusicTypeType(), &categories);
    EXPECT_EQ(pd()->getVecMusicTypeType().size(), 4u);

    // The cast makes a value that names none of the four categories. The object is made all the
    // same, with an empty name and no sounds, as with an unknown sound index.
    std::unique_ptr<MusicTypeType> outside(MusicTypeType::createWithIndex(static_cast<eMusicTypeType>(4)));
    EXPECT_EQ(outside->getKeyName(), "");
    EXPECT_TRUE(outside->getVecMusicType().empty());
}

TEST_F(TablesTest, DrumsAreTheNotes35To81InOrder) {
    std::vector<PercussionType*>& drums = pd()->getVecPercussionType();
    ASSERT_EQ(drums.size(), 47u);
    // Position and note are tied by a fixed offset: position 0 is note 35 and position 46 is note
    // 81, which makes 47 entries.
    for (int p = 0; p < 47; ++p) {
        EXPECT_EQ(drums[p]->getIndex(), 35 + p);
        EXPECT_EQ(drums[p]->getKeyName(), "PercussionName" + std::to_string(35 + p));
    }
    EXPECT_EQ(drums.front()->getKeyName(), "PercussionName35");
    EXPECT_EQ(drums.back()->getKeyName(), "PercussionName81");
    EXPECT_EQ(pd()->getVecPercussionType().size(), 47u);

    // After the swap calls the getters must give whole vectors again: 47 and 4, neither 0 nor
    // doubled to 94 and 8.
    pd()->swapVecPercussionType();
    pd()->swapVecMusicTypeType();
    EXPECT_EQ(pd()->getVecPercussionType().size(), 47u);
    EXPECT_EQ(pd()->getVecMusicTypeType().size(), 4u);
}

// ---- Choice tables ----

TEST_F(TablesTest, ChoiceTablesHoldTheirEntries) {
    // Keys count from 0 while the indices start at 16, so a key cannot stand in for an index here.
    // The text is in the show name and the key name stays empty.
    expectTable(pd()->getGeneralFunDataMap(),
                {{0, 16, "", "abs", "", 0}, {1, 17, "", "sqrt", "", 0}, {2, 18, "", "random", "", 0}});
    // Both timers carry the same key name, so only the index tells them apart.
    expectTable(pd()->getMapTimerData(), {{0, 0, "VS0x32", "", "", 0}, {1, 1, "VS0x32", "", "", 0}});
    expectTable(pd()->getMapTimerTypeData(), {{0, 0, "GetValue", "", "", 0}, {1, 1, "Reset", "", "", 0}});
    expectTable(pd()->getMapTimerUnitData(),
                {{0, 0, "", "us", "", 0}, {1, 1, "", "ms", "", 0}, {2, 2, "", "s", "", 0}});
    expectTable(pd()->getMapSlaveTypeData(),
                {{0, 0, "Sends Slave", "", "", 0}, {1, 1, "Obtain Slave", "", "", 0}});
    // Thirteen colours, 0 to 12, the same span as the range "0~12" of the colour sensor's
    // SensorColor reading further down.
    expectTable(pd()->getMapConColorData(), {
                                                {0, 0, "valueColorSensor0", "", "", 0},
                                                {1, 1, "valueColorSensor1", "", "", 0},
                                                {2, 2, "valueColorSensor2", "", "", 0},
                                                {3, 3, "valueColorSensor3", "", "", 0},
                                                {4, 4, "valueColorSensor4", "", "", 0},
                                                {5, 5, "valueColorSensor5", "", "", 0},
                                                {6, 6, "valueColorSensor6", "", "", 0},
                                                {7, 7, "valueColorSensor7", "", "", 0},
                                                {8, 8, "valueColorSensor8", "", "", 0},
                                                {9, 9, "valueColorSensor9", "", "", 0},
                                                {10, 10, "valueColorSensor10", "", "", 0},
                                                {11, 11, "valueColorSensor11", "", "", 0},
                                                {12, 12, "valueColorSensor12", "", "", 0},
                                            });
}

// Runs the same steps over six tables: fill, ask again, empty twice, fill again.
TEST_F(TablesTest, AChoiceTableIsBuiltOnceAndAgainAfterEmptying) {
    struct Table {
        // The getter is wrapped with a reference as its return type. The test holds on to the map
        // and watches it become empty, which would not work on a copy.
        std::function<std::map<int, DataKeyName*>&(ProgrammingData&)> get;
        std::function<void(ProgrammingData&)> empty;
        std::size_t size;
    };
    // The lambdas spell out a reference return. Without it they would return the map by value, and
    // the reference the wrapper passes on would point to a temporary that is already gone.
    const Table tables[] = {{[](ProgrammingData & s) -> auto& {return s.getGeneralFunDataMap();
}
, [](ProgrammingData& s) { s.swapMapGeneralFunData(); }, 3
}  // namespace
, {[](ProgrammingData & s) -> auto& {return s.getMapTimerData();
}
, [](ProgrammingData& s) { s.swapMapTimerData(); }, 2
}
, {[](ProgrammingData & s) -> auto& {return s.getMapTimerTypeData();
}
, [](ProgrammingData& s) { s.swapMapTimerTypeData(); }, 2
}
, {[](ProgrammingData & s) -> auto& {return s.getMapTimerUnitData();
}
, [](ProgrammingData& s) { s.swapMapTimerUnitData(); }, 3
}
, {[](ProgrammingData & s) -> auto& {return s.getMapSlaveTypeData();
}
, [](ProgrammingData& s) { s.swapMapSlaveTypeData(); }, 2
}
, {[](ProgrammingData & s) -> auto& {return s.getMapConColorData();
}
, [](ProgrammingData& s) { s.swapMapConColorData(); }, 13
}
,
}
;
for (const Table& t : tables) {
    ProgrammingData& store = *pd();
    std::map<int, DataKeyName*>& table = t.get(store);
    // The address of the first entry stands for the whole build: if the second call had made new
    // entries in place of the old one, the pointer would differ.
    const DataKeyName* first = table.begin()->second;
    EXPECT_EQ(t.get(store).size(), t.size);
    EXPECT_EQ(t.get(store).begin()->second, first) << "rebuilt on a second call";
    t.empty(store);
    EXPECT_TRUE(table.empty());
    // Emptying a table that is already empty must do no harm and must still let the next getter
    // fill it.
    t.empty(store);
    EXPECT_EQ(t.get(store).size(), t.size);
}
// The loop checks only sizes after a refill. This looks into a refilled table: key 1 is the entry
// with index 17.
EXPECT_EQ(pd()->getGeneralFunDataMap().at(1)->getShowName(), "sqrt");
}

// ---- Keyboard keys ----

TEST_F(TablesTest, KeyboardTableHoldsEveryOfferedUsageIdWithItsCaption) {
    // The numbers are USB HID keyboard usage ids. In a two-line caption the first line is mostly
    // the shifted character, as in "!" over "1"; on the number pad it is the digit and the second
    // line the other function. The arrows are written as UTF-8 bytes.
    const std::vector<std::pair<int, std::string>> keys = {
        {0, "null"},
        {4, "A\na"},
        {5, "B\nb"},
        {6, "C\nc"},
        {7, "D\nd"},
        {8, "E\ne"},
        {9, "F\nf"},
        {10, "G\ng"},
        {11, "H\nh"},
        {12, "I\ni"},
        {13, "J\nj"},
        {14, "K\nk"},
        {15, "L\nl"},
        {16, "M\nm"},
        {17, "N\nn"},
        {18, "O\no"},
        {19, "P\np"},
        {20, "Q\nq"},
        {21, "R\nr"},
        {22, "S\ns"},
        {23, "T\nt"},
        {24, "U\nu"},
        {25, "V\nv"},
        {26, "W\nw"},
        {27, "X\nx"},
        {28, "Y\ny"},
        {29, "Z\nz"},
        {30, "!\n1"},
        {31, "@\n2"},
        {32, "#\n3"},
        {33, "$\n4"},
        {34, "%\n5"},
        {35, "^\n6"},
        {36, "&\n7"},
        {37, "*\n8"},
        {38, "(\n9"},
        {39, ")\n0"},
        {40, "Enter"},
        {41, "Esc"},
        {42, "Backspace"},
        {43, "Tab"},
        {44, "Spacebar"},
        {45, "_\n-"},
        {46, "+\n="},
        {47, "{\n["},
        {48, "}\n]"},
        {49, "|\n\\"},
        {51, ":\n;"},
        {52, "\"\n'"},
        {53, "~\n`"},
        {54, "<\n,"},
        {55, ">\n."},
        {56, "?\n/"},
        {57, "Caps Lock"},
        {58, "F1"},
        {59, "F2"},
        {60, "F3"},
        {61, "F4"},
        {62, "F5"},
        {63, "F6"},
        {64, "F7"},
        {65, "F8"},
        {66, "F9"},
        {67, "F10"},
        {68, "F11"},
        {69, "F12"},
        {70, "PrintScreen"},
        {71, "Scroll Lock"},
        {72, "Pause"},
        {73, "Insert"},
        {74, "Home"},
        {75, "PageUp"},
        {76, "Delete Forward"},
        {77, "End"},
        {78, "PageDown"},
        {79, "\xE2\x86\x92"},
        {80, "\xE2\x86\x90"},
        {81, "\xE2\x86\x93"},
        {82, "\xE2\x86\x91"},
        {83, "Num Lock"},
        {84, "/"},
        {85, "*"},
        {86, "-"},
        {87, "+"},
        {88, "NEnter"},
        {89, "N1\nEnd"},
        {90, "N2\n\xE2\x86\x93"},
        {91, "N3\nPgDn"},
        {92, "N4\n\xE2\x86\x90"},
        {93, "N5"},
        {94, "N6\n\xE2\x86\x92"},
        {95, "N7\nHome"},
        {96, "N8\n\xE2\x86\x91"},
        {97, "N9\nPgUp"},
        {98, "N0\nIns"},
        {99, ".\nDel"},
        {224, "LeftControl"},
        {225, "LeftShift"},
        {226, "LeftAlt"},
        {227, "Left GUI"},
        {228, "RightControl"},
        {229, "RightShift"},
        {230, "RightAlt"},
        {231, "Right GUI"},
    };
    // Guards the list itself against a lost or doubled line: 1 for id 0, 46 for 4 to 49, 49 for 51
    // to 99 and 8 for 224 to 231 make 104.
    ASSERT_EQ(keys.size(), 104u);
    std::vector<Entry> expected;
    for (const auto& [id, caption] : keys) {
        // The usage id serves as both map key and index; only the caption is text.
        expected.push_back({id, id, "", caption, "", 0});
    }
    expectTable(pd()->getMapKeyValueData(), expected);

    const auto& table = pd()->getMapKeyValueData();
    // Ids in the gaps and just beyond the runs. count() looks without inserting, so asking for an
    // absent id does not change the table for the size check below.
    for (int absent : {1, 2, 3, 50, 100, 223, 232, 300, -1}) {
        EXPECT_EQ(table.count(absent), 0u) << absent;
    }
    // Three bytes, so the caption holds a real line break; a backslash followed by the letter n
    // would make four.
    EXPECT_EQ(table.at(4)->getShowName().size(), 3u);
    EXPECT_EQ(pd()->getMapKeyValueData().size(), 104u);
}

// ---- Sensor readings ----

TEST_F(TablesTest, SensorReadingsTablesOfTheThreeTypes) {
    SensorChildData* sixAxis = pd()->getChildDataByType(87);
    ASSERT_NE(sixAxis, nullptr);
    EXPECT_EQ(sixAxis->getIconPath(), "Texture/sensorScene/select_tuoluoyi.png");
    // Three axes share one key name and are told apart by the show name X, Y or Z. ResetSteps is
    // the odd row: index -1, type 1 and no range. The bytes C2 B0 are the degree sign in UTF-8.
    expectTable(sixAxis->m_mapChildData, {
                                             {0, 0, "DicePoints", "", "1~6", 0},
                                             {1, 1, "KeyState", "", "0~1", 0},
                                             {2, 2, "Acceleration", "X", "-2000.00cm/s*s~2000.00cm/s*s", 0},
                                             {3, 3, "Acceleration", "Y", "-2000.00cm/s*s~2000.00cm/s*s", 0},
                                             {4, 4, "Acceleration", "Z", "-2000.00cm/s*s~2000.00cm/s*s", 0},
                                             {5, 5, "Gyroscope", "X", "-500.00dps~500.00dps", 0},
                                             {6, 6, "Gyroscope", "Y", "-500.00dps~500.00dps", 0},
                                             {7, 7, "Gyroscope", "Z", "-500.00dps~500.00dps", 0},
                                             {8, 8, "SignalStrength", "", "-128dB~127dB", 0},
                                             {9, 9, "StepNumber", "", "0~32768", 0},
                                             {10, 10, "DipAngleX", "", "-180.00\xC2\xB0~180.00\xC2\xB0", 0},
                                             {11, 11, "DipAngleY", "", "-180.00\xC2\xB0~180.00\xC2\xB0", 0},
                                             {12, 12, "DipAngleZ", "", "-180.00\xC2\xB0~180.00\xC2\xB0", 0},
                                             {13, -1, "ResetSteps", "", "", 1},
                                         });

    SensorChildData* laser = pd()->getChildDataByType(81);
    ASSERT_NE(laser, nullptr);
    EXPECT_EQ(laser->getIconPath(), "Texture/sensorScene/select_speed.png");
    // The distance appears twice under the key name Ranging, once for each unit; the show name and
    // the range tell the two apart.
    expectTable(laser->m_mapChildData, {
                                           {0, 0, "Ranging", "(mm)", "0~1000", 0},
                                           {1, 1, "Ranging", "(cm)", "0~100", 0},
                                           {2, 2, "KeyState", "", "0~1", 0},
                                           {3, 3, "SignalStrength", "", "-128dB~127dB", 0},
                                       });

    SensorChildData* colour = pd()->getChildDataByType(82);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getIconPath(), "Texture/sensorScene/select_color.png");
    // Key and index part ways here: key 2 holds index 3, key 3 holds index 4, and keys 4 and 5 are
    // absent. The KeyState range is split into two literals because a hex escape takes in each hex
    // digit that follows, so the "1" would otherwise become part of the escape.
    expectTable(colour->m_mapChildData, {
                                            {0, 0, "SensorColor", "", "0~12", 0},
                                            {1, 1, "GrayLeve", "", "0~100", 0},
                                            {2, 3, "AmbientLight", "", "0~1000", 0},
                                            {3, 4, "KeyState", "",
                                             "0\xEF\xBD\x9E"
                                             "1",
                                             0},
                                            {6, 6, "SignalStrength", "", "-128dB~127dB", 0},
                                        });
}

TEST_F(TablesTest, OtherSensorTypesHaveNoReadingsTableAndTheTablesAreBuiltOnce) {
    // 80, 83 and 88 lie right beside the three types that have a table, 81, 82 and 87.
    for (int type : {0, 50, 88, 80, 83, -1}) {
        EXPECT_EQ(pd()->getChildDataByType(type), nullptr) << type;
    }
    SensorChildData* sixAxis = pd()->getChildDataByType(87);
    std::map<int, SensorChildData*>& tables = pd()->getMapSensorType();
    // Exactly three, even after six lookups of unknown types: a failed lookup must not leave a
    // null entry in the map.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables.at(87), sixAxis);
    EXPECT_EQ(pd()->getMapSensorType().size(), 3u);

    // sixAxis is not used after this line, since the table it came from is emptied. The lookup
    // below has to fill the tables by itself, without getMapSensorType being called first.
    pd()->swapMapSensorType();
    EXPECT_TRUE(tables.empty());
    ASSERT_NE(pd()->getChildDataByType(82), nullptr);
    EXPECT_EQ(pd()->getChildDataByType(82)->m_mapChildData.size(), 5u);
}

TEST(SensorChildDataRecord, KeepsItsPictureAndDeletesItsEntries) {
    SensorChildData table("a.png");
    // The entry is made with new and handed to the record; the test does not delete it.
    table.m_mapChildData[0] = new DataKeyName(0, "k", "", "0~1");
    table.setIconPath("b.png");
    EXPECT_EQ(table.getIconPath(), "b.png");
}

TEST_F(TablesTest, EveryTableIsEmptyAgainInANewStore) {
    // The results are dropped on purpose: these calls only fill the first store, so that the one
    // made after the deletion has something to differ from.
    pd()->getMapKeyValueData();
    pd()->getVecPercussionType();
    pd()->getMapConColorData();
    pd()->getChildDataByType(81);
    ProgrammingData::deleteProgrammingData();
    // The getters build again: the entries come back whole.
    EXPECT_EQ(pd()->getMapKeyValueData().size(), 104u);
    // 47 again, so the drums are filled once in the new store and nothing is added to those of the
    // old one.
    EXPECT_EQ(pd()->getVecPercussionType().size(), 47u);
    EXPECT_EQ(pd()->getMapConColorData().size(), 13u);
    // All three sensor tables come at once, though this store has not been asked for a sensor type
    // yet.
    EXPECT_EQ(pd()->getMapSensorType().size(), 3u);
}

}  // namespace
