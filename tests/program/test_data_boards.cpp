/*
 * Checks the board data kept by the ProgrammingData store: the list of board names with their
 * codes, the lookup of a code by name, and the table of readings behind a code. Tables are filled
 * on request and then stay in the store, so what a test sees depends on what it asked for earlier,
 * and the fixture therefore starts each test without a store. Expected readings are written as
 * plain rows and compared field by field with the DataKeyName entries. Later tests look at
 * identity and lifetime: repeated requests give the same objects, and emptied tables are filled
 * again.
 */
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// pd() asks for the instance on every call instead of keeping a pointer, so the first use after
// SetUp creates a new store.
class BoardsTest : public ::testing::Test {
protected:
    void SetUp() override { ProgrammingData::deleteProgrammingData(); }
    void TearDown() override { ProgrammingData::deleteProgrammingData(); }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
};

TEST_F(BoardsTest, BoardListHoldsTwentyNamesInByteOrder) {
    // Byte order puts capitals before small letters, which is why LEDSE stands before LaserETSE:
    // 'E' is 0x45 and 'a' is 0x61.
    const std::vector<std::pair<std::string, int>> expected = {
        {"AdapterPlateSE", 138}, {"AtmosphericPSE", 102},  {"BuzzerSE", 115},   {"DryReedPipeSE", 100},
        {"HallSE", 90},          {"HumitureSE", 89},       {"InfraredPSE", 98}, {"KeySE", 92},
        {"LEDSE", 116},          {"LaserETSE", 124},       {"LaserRTSE", 101},  {"NaturalGasSE", 95},
        {"NixieTubeSE", 118},    {"PhotosensitiveSE", 91}, {"RGBSE", 117},      {"SmokeSE", 99},
        {"TiltSwitchSE", 93},    {"TouchSE", 97},          {"VibrationSE", 94}, {"WifiSE", 119},
    };
    const auto& boards = pd()->getMapBoardS();
    // Copying into a vector of pairs makes the comparison cover the order as well as the content.
    const std::vector<std::pair<std::string, int>> actual(boards.begin(), boards.end());
    EXPECT_EQ(actual, expected);
    // A second request must return the same object, still with 20 names; filling it again must not
    // add any.
    EXPECT_EQ(&pd()->getMapBoardS(), &boards);
    EXPECT_EQ(pd()->getMapBoardS().size(), 20u);
}

TEST_F(BoardsTest, BoardCodeByNameFallsBackTo89) {
    // 89 is also the real code of HumitureSE, so that result alone does not tell a found name from
    // an unknown one. Matching is case-sensitive: "laseretse" gives 89, not 124.
    const std::pair<const char*, int> cases[] = {
        {"LaserETSE", 124}, {"HumitureSE", 89}, {"WifiSE", 119}, {"AdapterPlateSE", 138},
        {"", 89},           {"laseretse", 89},  {"Nope", 89},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pd()->getBoardTypeByName(c.first), c.second) << '"' << c.first << '"';
    }
}

TEST_F(BoardsTest, BoardCodeByNameBuildsTheListFirst) {
    // The lookup is the first call on a new store here. If it relied on an earlier getMapBoardS(),
    // the list would still be empty and the answer would be the fallback 89 instead of 99.
    EXPECT_EQ(pd()->getBoardTypeByName("SmokeSE"), 99);
    EXPECT_EQ(pd()->getMapBoardS().size(), 20u);
}

// Expected content of one DataKeyName. The key serves twice, as the map key and as the entry's
// index; the show name has no field because it is expected to be empty in every row.
struct Row {
    int key;
    std::string keyName;
    std::string otherData;
    int type;
};

// Builds the expected rows for each code: the two common rows at keys 0 and 1, then the board's
// own from key 2 on. Code 89 thus has 2 + 2 = 4 rows, while 119, with nothing of its own, has 2.
std::map<int, std::vector<Row>> expectedBoardTables() {
    const Row get{0, "GetData", "", 0};
    const Row set{1, "SetData", "", 0};
    const std::vector<std::pair<int, std::vector<Row>>> further = {
        {89, {{2, "Temperature", "0°~50°", 0}, {3, "Humidity", "10%RH~90%RH", 0}}},
        {90, {{2, "HallSwitchState", "0~1", 0}}},
        {91, {{2, "AmbientLightIntensity", "0~1000", 0}}},
        {92, {{2, "KeyState", "0~1", 0}}},
        {93, {{2, "TiltSwitchState", "0~1", 0}}},
        {94, {{2, "VibrationIntensity", "0~3", 0}}},
        {95, {{2, "GasConcentration", "300ppm~10000ppm", 0}}},
        {96, {{2, "PhotocouplerSState", "0~1", 0}}},
        {97, {{2, "TouchSStatus", "0~1", 0}}},
        {98, {{2, "Somatosensation", "0~1", 0}}},
        {99, {{2, "SmokeDensity", "0~10000ppm", 0}}},
        {100, {{2, "GateMagneticState", "0~1", 0}}},
        {101, {{2, "LaserState", "0~1", 0}}},
        {102, {{2, "AtmosphericP", "0.00~120.00Kpa", 0}, {3, "Altitude", "0~12000M", 0}}},
        {115, {{2, "VoiceVolume", "0~100", 1}, {3, "MusicBoard", "0~100", 1}}},
        {116, {{2, "BrightSwitch", "0~1", 1}}},
        {117, {{2, "RGBControl", "", 1}}},
        {118, {{2, "DisplayControl", "0~999", 1}}},
        {119, {}},
        {120, {{2, "SwitchControl", "0~1", 1}}},
        {122, {}},
        {123, {}},
        {124, {{2, "LaserControl", "0~1", 1}}},
        {138, {}},
    };
    std::map<int, std::vector<Row>> all;
    for (const auto& board : further) {
        std::vector<Row> rows = {get, set};
        rows.insert(rows.end(), board.second.begin(), board.second.end());
        all[board.first] = rows;
    }
    return all;
}

TEST_F(BoardsTest, EveryBoardCodeHasItsReadingsTable) {
    const auto expected = expectedBoardTables();
    // Ties this list to the store's own count, so a table added there without expected rows here
    // makes the test fail.
    ASSERT_EQ(expected.size(), static_cast<size_t>(ProgrammingData::kBoardTableCount));
    for (const auto& board : expected) {
        const auto& table = pd()->getMapBoardDataByType(board.first);
        // The sizes must agree before the loop, since the iterator advances once per expected row
        // and would run past the end of a shorter table.
        ASSERT_EQ(table.size(), board.second.size()) << "board " << board.first;
        auto it = table.begin();
        for (const Row& row : board.second) {
            ASSERT_EQ(it->first, row.key) << "board " << board.first;
            const DataKeyName* entry = it->second;
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getIndex(), row.key) << "board " << board.first;
            EXPECT_EQ(entry->getKeyName(), row.keyName) << "board " << board.first;
            EXPECT_EQ(entry->getShowName(), "") << "board " << board.first;
            EXPECT_EQ(entry->getOtherData(), row.otherData) << "board " << board.first << " key " << row.key;
            EXPECT_EQ(entry->getType(), row.type) << "board " << board.first << " key " << row.key;
            ++it;
        }
    }
}

TEST_F(BoardsTest, TablesWithoutABlockAreNotInTheBoardList) {
    // These four codes are the difference between the 24 tables and the 20 listed names. Their
    // tables can still be requested by code and hold at least the two common rows.
    for (int code : {96, 120, 122, 123}) {
        EXPECT_FALSE(pd()->getMapBoardDataByType(code).empty()) << code;
        for (const auto& board : pd()->getMapBoardS()) {
            EXPECT_NE(board.second, code) << board.first;
        }
    }
}

TEST_F(BoardsTest, UnknownCodeGetsTable89AsItCurrentlyIs) {
    // Code 103 has to be asked for before 89. An unknown code yields a reference to table 89
    // without filling it, so it is empty now and shows 4 entries once the request for 89 has
    // filled the same map.
    const auto& unknown = pd()->getMapBoardDataByType(103);
    EXPECT_TRUE(unknown.empty());
    const auto& humiture = pd()->getMapBoardDataByType(89);
    EXPECT_EQ(&unknown, &humiture);
    EXPECT_EQ(pd()->getMapBoardDataByType(103).size(), 4u);
    EXPECT_EQ(&pd()->getMapBoardDataByType(-1), &humiture);
}

TEST_F(BoardsTest, SecondRequestReturnsTheSameEntries) {
    const auto& first = pd()->getMapBoardDataByType(102);
    // The entry's address is compared besides the map's, because a refill could keep the map and
    // still replace the entries in it.
    const DataKeyName* altitude = first.at(3);
    const auto& second = pd()->getMapBoardDataByType(102);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 4u);
    EXPECT_EQ(second.at(3), altitude);
}

TEST_F(BoardsTest, EmptiedTablesAreBuiltAgainWithTheSameContent) {
    pd()->getMapBoardDataByType(115);
    pd()->getMapBoardDataByType(119);
    // One table with rows of its own (115) and one with only the common rows (119) are filled
    // before the emptying, and both are requested afresh afterwards.
    pd()->swapMapBoardData();
    EXPECT_TRUE(pd()->getMapBoardDataByType(103).empty());  // 89 was emptied too (never built here)
    const auto& buzzer = pd()->getMapBoardDataByType(115);
    ASSERT_EQ(buzzer.size(), 4u);
    EXPECT_EQ(buzzer.at(3)->getKeyName(), "MusicBoard");
    EXPECT_EQ(buzzer.at(3)->getType(), 1);
    EXPECT_EQ(pd()->getMapBoardDataByType(119).size(), 2u);
}

TEST_F(BoardsTest, CommonRowsKeepEntriesAlreadyPresent) {
    std::map<int, DataKeyName*> table;
    DataKeyName* own = new DataKeyName(0, "Mine", "");
    // Key 0 is taken beforehand, so insertDataControl may add only key 1. The second call finds
    // both keys present and changes nothing.
    table[0] = own;
    pd()->insertDataControl(table);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(0), own);
    EXPECT_EQ(table.at(1)->getKeyName(), "SetData");
    EXPECT_EQ(table.at(1)->getIndex(), 1);
    pd()->insertDataControl(table);
    EXPECT_EQ(table.size(), 2u);
    // The map holds raw pointers and would not delete the entries itself when it goes out of
    // scope, so it is handed to the store's emptying function.
    pd()->swapMapDatakeyName(table);
}

}  // namespace
