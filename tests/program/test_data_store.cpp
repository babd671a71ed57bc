/*
 * Checks the lifetime of the ProgrammingData store and the small records used with it. The store
 * is created on first request and deleted explicitly, and after a deletion the next request must
 * give one with default values and empty registries. Further tests cover simple values, the naming
 * of variables and the emptying of tables that hold raw pointers. The record tests at the end use
 * neither the store nor the fixture.
 */
#include "config/ConfigDataManager.h"
#include "program/CallbackVarValue.h"
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// ConfigDataManager is destroyed as well, since a product type set by a test would otherwise
// outlast it.
class StoreTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { ProgrammingData::deleteProgrammingData(); }
    void TearDown() override {
        ProgrammingData::deleteProgrammingData();
        ConfigDataManager::destroyInstance();
    }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
};

TEST_F(StoreTest, DeleteWithoutStoreIsHarmlessAndTwiceInARowToo) {
    // SetUp has already deleted the store, so these calls meet none. The later pair first deletes
    // a real store and then meets none again.
    ProgrammingData::deleteProgrammingData();
    ProgrammingData::deleteProgrammingData();
    ProgrammingData* first = pd();
    EXPECT_EQ(first, ProgrammingData::getInstance());
    ProgrammingData::deleteProgrammingData();
    ProgrammingData::deleteProgrammingData();
}

TEST_F(StoreTest, FreshStoreStartsAtItsDefaults) {
    EXPECT_EQ(pd()->getCurMusicTypeTypeIndex(), 0);
    EXPECT_FALSE(pd()->getIsMove());
    EXPECT_EQ(pd()->getMusicToolIndex(), 0);
    EXPECT_TRUE(pd()->getVecSensor().empty());
    EXPECT_TRUE(pd()->getMapContainScreen().empty());
    EXPECT_TRUE(pd()->getMapContainVirBtn().empty());
    // No board table is built until asked for: an unknown code sees table 89 still empty.
    EXPECT_TRUE(pd()->getMapBoardDataByType(103).empty());
}

TEST_F(StoreTest, NothingPutIntoTheStoreSurvivesItsDeletion) {
    // Product type 0 is needed for the sensor to be noted at all; without it the list would be
    // empty before the deletion and the check below would show nothing.
    ConfigDataManager::getInstance()->setTavoType(0);
    pd()->setCurMusicTypeTypeIndex(3);
    pd()->setIsMove(true);
    pd()->setMusicToolIndex(2);
    pd()->VecSensorPushBackOld(5);
    pd()->MapContainScreenInsert(2);
    pd()->MapContainVirBtnInsert(14, 0);
    // Fills table 89, which unknown codes share. If it survived, the request for 103 at the end
    // would see 4 entries.
    pd()->getMapBoardDataByType(89);

    ProgrammingData::deleteProgrammingData();

    EXPECT_EQ(pd()->getCurMusicTypeTypeIndex(), 0);
    EXPECT_FALSE(pd()->getIsMove());
    EXPECT_EQ(pd()->getMusicToolIndex(), 0);
    EXPECT_TRUE(pd()->getVecSensor().empty());
    EXPECT_TRUE(pd()->getMapContainScreen().empty());
    EXPECT_TRUE(pd()->getMapContainVirBtn().empty());
    EXPECT_TRUE(pd()->getMapBoardDataByType(103).empty());
}

TEST_F(StoreTest, CardEditorValuesReadBackWhatWasSet) {
    pd()->setCurMusicTypeTypeIndex(4);
    pd()->setIsMove(true);
    pd()->setMusicToolIndex(7);
    EXPECT_EQ(pd()->getCurMusicTypeTypeIndex(), 4);
    EXPECT_TRUE(pd()->getIsMove());
    EXPECT_EQ(pd()->getMusicToolIndex(), 7);
    pd()->setIsMove(false);
    EXPECT_FALSE(pd()->getIsMove());
}

TEST_F(StoreTest, VariableLetterIsAPlusTheLeadingNumber) {
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // " 3" gives 3 and "4abc" gives 4. Text without a number counts as 0, or "A". A negative
    // number is not caught: -1 leads to "@", the character before "A".
    const std::pair<const char*, const char*> cases[] = {
        {"0", "A"}, {"2", "C"}, {"13", "N"}, {"x", "A"}, {"", "A"}, {" 3", "D"}, {"4abc", "E"}, {"-1", "@"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pd()->getVarNameByIndex(c.first), c.second) << '"' << c.first << '"';
    }
    // No range check, but a number far too large must not overflow.
    EXPECT_EQ(pd()->getVarNameByIndex("99999999999999999999999").size(), 1u);
}

TEST_F(StoreTest, EmptyingATableDeletesItsEntriesAndToleratesNulls) {
    std::map<int, DataKeyName*> table;
    table[0] = new DataKeyName(0, "a", "");
    // A null entry among real ones must not stop the emptying, and emptying an empty table again
    // must do no harm.
    table[1] = nullptr;
    table[5] = new DataKeyName(5, "b", "B", "range", 1);
    pd()->swapMapDatakeyName(table);
    EXPECT_TRUE(table.empty());
    pd()->swapMapDatakeyName(table);
    EXPECT_TRUE(table.empty());
    // None of these tables has been requested in this test, so both calls run on tables that were
    // never filled.
    pd()->swapMapSensorData();
    pd()->swapMapBoardData();
}

TEST(DataKeyNameRecord, ConstructorsFillMissingFieldsWithEmptyAndZero) {
    // The three-argument form leaves other data empty and type 0; the four-argument form below
    // leaves only the type at 0.
    const DataKeyName three(16, "abs", "|x|");
    EXPECT_EQ(three.getIndex(), 16);
    EXPECT_EQ(three.getKeyName(), "abs");
    EXPECT_EQ(three.getShowName(), "|x|");
    EXPECT_EQ(three.getOtherData(), "");
    EXPECT_EQ(three.getType(), 0);

    const DataKeyName four(2, "Temperature", "", "0°~50°");
    EXPECT_EQ(four.getOtherData(), "0°~50°");
    EXPECT_EQ(four.getType(), 0);

    const DataKeyName five(2, "VoiceVolume", "", "0~100", 1);
    EXPECT_EQ(five.getType(), 1);
}

TEST(DataKeyNameRecord, SettersReplaceEachField) {
    // Every field starts with a value different from the one set, so a setter without effect would
    // be noticed. The index takes a negative number too.
    DataKeyName entry(0, "", "");
    entry.setIndex(-1);
    entry.setKeyName("ResetSteps");
    entry.setShowName("s");
    entry.setOtherData("0~1");
    entry.setType(1);
    EXPECT_EQ(entry.getIndex(), -1);
    EXPECT_EQ(entry.getKeyName(), "ResetSteps");
    EXPECT_EQ(entry.getShowName(), "s");
    EXPECT_EQ(entry.getOtherData(), "0~1");
    EXPECT_EQ(entry.getType(), 1);
}

TEST(CallbackVarValueRecord, StartsAtZero) {
    // A const object without an initialiser compiles only if the type initialises its members
    // itself, so the zeros come from the record and not from the caller.
    const CallbackVarValue v;
    EXPECT_EQ(v.screen, 0);
    EXPECT_EQ(v.extra, 0);
    EXPECT_EQ(v.value, 0.0f);
}

}  // namespace
