// The fixed choice tables the logic blocks read: general functions, colours
// and keyboard keys.
#include "program/DataKeyName.h"
#include "program/ProgrammingData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The tables live in the store, so deleting it around each test makes every test fill its own.
class ChoicesTest : public ::testing::Test {
protected:
    void SetUp() override { ProgrammingData::deleteProgrammingData(); }
    void TearDown() override { ProgrammingData::deleteProgrammingData(); }
    ProgrammingData* pd() { return ProgrammingData::getInstance(); }
};

TEST_F(ChoicesTest, GeneralFunctionsCarryTheirCodes) {
    auto& table = pd()->getGeneralFunDataMap();
    ASSERT_EQ(table.size(), 3u);
    // The map key is the position in the table and the index is the function's code: key 1 leads
    // to index 17, "sqrt".
    const struct {
        int key;
        int index;
        const char* shown;
    } rows[] = {{0, 16, "abs"}, {1, 17, "sqrt"}, {2, 18, "random"}};
    for (const auto& row : rows) {
        // The key is checked first because operator[] would insert a null pointer for a missing
        // key into the store's own map, and the next line would dereference it.
        ASSERT_EQ(table.count(row.key), 1u) << row.key;
        EXPECT_EQ(table[row.key]->getIndex(), row.index);
        EXPECT_EQ(table[row.key]->getShowName(), row.shown);
        EXPECT_EQ(table[row.key]->getKeyName(), "");
    }
    EXPECT_EQ(&pd()->getGeneralFunDataMap(), &table);
    EXPECT_EQ(pd()->getGeneralFunDataMap().size(), 3u);
    // The reference taken above still names the store's map, so it shows the emptying directly.
    // The next request fills the table again.
    pd()->swapMapGeneralFunData();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(pd()->getGeneralFunDataMap().at(1)->getIndex(), 17);
}

TEST_F(ChoicesTest, ColoursAreThirteenTextKeys) {
    auto& table = pd()->getMapConColorData();
    ASSERT_EQ(table.size(), 13u);
    // A colour entry carries the key of its text, not the text itself, and its show name is empty.
    EXPECT_EQ(table.at(0)->getKeyName(), "valueColorSensor0");
    EXPECT_EQ(table.at(12)->getIndex(), 12);
    EXPECT_EQ(table.at(12)->getKeyName(), "valueColorSensor12");
    EXPECT_EQ(table.at(7)->getShowName(), "");
    pd()->swapMapConColorData();
    EXPECT_EQ(pd()->getMapConColorData().size(), 13u);
}

TEST_F(ChoicesTest, KeyboardKeysFollowTheUsbKeyboardPage) {
    auto& table = pd()->getMapKeyValueData();
    EXPECT_EQ(table.size(), 104u);
    // Map key and index are both the usage number of the key: letters run from 4 to 29, digits
    // from 30 ("1") to 39 ("0"). Where a key has two characters, the shifted one comes first, then
    // a line break and the plain one.
    const std::pair<int, std::string> captions[] = {
        {0, "null"},
        {4, "A\na"},
        {29, "Z\nz"},
        {30, "!\n1"},
        {39, ")\n0"},
        {42, "Backspace"},
        {44, "Spacebar"},
        {49, "|\n\\"},
        {52, "\"\n'"},
        {53, "~\n`"},
        {57, "Caps Lock"},
        {69, "F12"},
        {76, "Delete Forward"},
        {79, "\xE2\x86\x92"},
        {82, "\xE2\x86\x91"},
        {88, "NEnter"},
        {90, "N2\n\xE2\x86\x93"},
        {93, "N5"},
        {99, ".\nDel"},
        {224, "LeftControl"},
        {227, "Left GUI"},
        {231, "Right GUI"},
    };
    for (const auto& c : captions) {
        ASSERT_EQ(table.count(c.first), 1u) << c.first;
        EXPECT_EQ(table[c.first]->getShowName(), c.second) << c.first;
        EXPECT_EQ(table[c.first]->getIndex(), c.first);
    }
    // Gaps inside the range and numbers beyond it have no entry. count() does not insert, so the
    // size is still 104 afterwards.
    for (int missing : {1, 2, 3, 50, 100, 223, 232, 300}) {
        EXPECT_EQ(table.count(missing), 0u) << missing;
    }
    EXPECT_EQ(&pd()->getMapKeyValueData(), &table);
    EXPECT_EQ(pd()->getMapKeyValueData().size(), 104u);
}

}  // namespace
