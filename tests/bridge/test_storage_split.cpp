// The local-storage bridge: the answer splitter with its cell decoding, the
// result table, and which Java method each statement function reaches.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bridge/LocalStorage.h"
#include "support/JavaRecorder.h"

using javapart::JavaValue;

namespace {

// One answer text and what the splitter must make of it. The text holds the row count, the column
// count and then the cells, joined by "@&". The column names come first, so 2 rows over 2 columns
// give six cells: two names and four values.
struct SplitCase {
    const char* name;
    std::string answer;
    int rows;
    int cols;
    std::vector<std::string> cells;
};

// Test names show the case, not its bytes.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class AnswerSplitTest : public ::testing::TestWithParam<SplitCase> {};

// The counts are compared apart from the cells because they are taken as written, not worked out
// from the cells: "3rows@&2x@&A" gives 3 and 2 although a single cell follows.
TEST_P(AnswerSplitTest, GivesTheCountsAndTheDecodedCells) {
    const SplitCase& c = GetParam();
    LocalStorageAnswer answer = localStorageSplitAnswer(c.answer);
    EXPECT_EQ(answer.rows, c.rows);
    EXPECT_EQ(answer.cols, c.cols);
    EXPECT_EQ(answer.cells, c.cells);
}

// The text is split before cells are decoded, so "a%40%26b" stays one cell and becomes "a@&b".
// %25, %26, %40 and %00 decode; other sequences such as %2B, %2a or a cut-off %4 stay as they are.
// A count that does not begin with digits gives 0, and one too large for an int stops at
// 2147483647. The cell with a NUL byte needs its length spelled out, since a plain literal would
// end at "x".
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerSplitTest,
    ::testing::Values(
        SplitCase{"noRowsOverSixColumns", "0@&6@&A@&B@&C@&D@&E@&F", 0, 6, {"A", "B", "C", "D", "E", "F"}},
        SplitCase{"twoRowsOverTwoColumns", "2@&2@&A@&B@&1@&x@&2@&y", 2, 2, {"A", "B", "1", "x", "2", "y"}},
        SplitCase{"emptyCellKeepsItsPlace", "1@&3@&A@&B@&C@&1@&@&z", 1, 3, {"A", "B", "C", "1", "", "z"}},
        SplitCase{"trailingSeparatorGivesAnEmptyLastCell", "1@&1@&A@&", 1, 1, {"A", ""}},
        SplitCase{"emptyAnswer", "", 0, 0, {}}, SplitCase{"onePieceOnly", "17", 0, 0, {}},
        SplitCase{"countsOnly", "0@&0", 0, 0, {}},
        SplitCase{"leadingDigitsOfTheCounts", "3rows@&2x@&A", 3, 2, {"A"}},
        SplitCase{"countsWithoutDigits", "x@&-1@&A", 0, 0, {"A"}},
        SplitCase{"hugeCountIsCapped", "99999999999999@&1@&A", 2147483647, 1, {"A"}},
        SplitCase{
            "encodedSeparatorStaysInItsCell", "1@&2@&N@&J@&a%40%26b@&%25", 1, 2, {"N", "J", "a@&b", "%"}},
        SplitCase{"encodedNulByte", "1@&1@&N@&x%00y", 1, 1, {"N", std::string("x\0y", 3)}},
        SplitCase{"lowerCaseHexDecodes", "1@&1@&N@&%2a%40%4f", 1, 1, {"N", "%2a@%4f"}},
        SplitCase{"otherPercentSequencesStay", "1@&1@&N@&100%@&%2B%zz%4", 1, 1, {"N", "100%", "%2B%zz%4"}},
        SplitCase{"quotesAndUtf8Unchanged", "1@&1@&N@&it's 程序", 1, 1, {"N", "it's 程序"}},
        SplitCase{"longCellsDecodeAcrossWords",
                  "1@&1@&N@&abcdef%25ghijklmnop%26qrstuvw%40%zz%4",
                  1,
                  1,
                  {"N", "abcdef%ghijklmnop&qrstuvw@%zz%4"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// The answer claims 3 rows of 2 columns but holds five cells. Row 0 is the names, so row 1 is
// cells 2 and 3, and row 2 would need cells 4 and 5, of which 5 is absent. A row counts when all
// its cells are there.
TEST(AnswerSplit, ReadersNeverReadPastTheLastCellOfAShortAnswer) {
    LocalStorageAnswer answer = localStorageSplitAnswer("3@&2@&A@&B@&1@&x@&2");
    EXPECT_TRUE(answer.hasRow(1));
    EXPECT_FALSE(answer.hasRow(2));
    EXPECT_FALSE(answer.hasRow(3));
    EXPECT_FALSE(answer.hasRow(0));
    EXPECT_EQ(answer.cell(1, 1), "x");
}

class LocalStorageCallTest : public ::testing::Test {
protected:
    testsupport::JavaRecorder java_;
};

// The counts start at 5 and 7 so that the zeros prove the call wrote them. A failed call still
// hands out a table, holding just the closing null pointer, and the caller frees it as usual.
TEST_F(LocalStorageCallTest, GetItemWithTheMethodMissingGivesAnEmptyTable) {
    int rows = 5;
    int cols = 7;
    char** table = localStorageGetItem("select * from ArchiveTable", rows, cols);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(cols, 0);
    EXPECT_EQ(table[0], nullptr);
    localStorageFreeTable(table);
}

TEST_F(LocalStorageCallTest, GetItemPassesTheStatementAndCountsAndCopiesEveryCell) {
    java_.defineAnswer("PelfinLocalStorage", "getItem", "(Ljava/lang/String;II)Ljava/lang/String;",
                       JavaValue("1@&2@&ArchiveID@&ArchiveName@&4@&a%26%40b"));
    java_.env();
    // The count is taken after the set-up, so the comparison at the end measures just what the
    // call itself leaves behind.
    std::size_t refs = java_.localRefs();
    // Both counts go in and come out: 3 and 9 travel to Java as arguments, then 1 and 2 from the
    // answer replace them.
    int rows = 3;
    int cols = 9;
    char** table = localStorageGetItem("select 1", rows, cols);

    auto calls = java_.callsTo("PelfinLocalStorage", "getItem");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{JavaValue("select 1"), JavaValue(std::int32_t{3}),
                                                     JavaValue(std::int32_t{9})}));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cols, 2);
    ASSERT_NE(table, nullptr);
    std::vector<std::string> cells;
    // The table is one flat run of cells, names first, ended by a null pointer.
    for (char** cell = table; *cell; ++cell) cells.emplace_back(*cell);
    EXPECT_EQ(cells, (std::vector<std::string>{"ArchiveID", "ArchiveName", "4", "a&@b"}));
    localStorageFreeTable(table);
    EXPECT_EQ(java_.localRefs(), refs);
}

struct StatementCase {
    const char* name;
    void (*function)(const char*);
    const char* method;
};

// Test names show the case, not its bytes.
void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.name; }

// The parameter interface is mixed in, as TestWithParam would bring a second ::testing::Test base
// beside the fixture's.
class StatementRouteTest : public LocalStorageCallTest,
                           public ::testing::WithParamInterface<StatementCase> {};

TEST_P(StatementRouteTest, HandsTheWholeStatementToItsMethod) {
    const StatementCase& c = GetParam();
    // All five methods exist in each case, so a statement sent to the wrong one shows up under
    // that method's name.
    for (const char* method : {"createTable", "setItem", "updateItem", "removeItem", "clear"}) {
        java_.defineAnswer("PelfinLocalStorage", method, "(Ljava/lang/String;)V");
    }
    // The doubled quote and the closing semicolon must arrive unchanged.
    const char* sql = "UPDATE ArchiveTable SET ArchiveName='it''s' WHERE UniqueID='u';";
    c.function(sql);
    auto calls = java_.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].methodName, c.method);
    EXPECT_EQ(calls[0].stringArg(0), sql);
}

// No method is defined here, so the call has to return quietly and leave no record.
TEST_P(StatementRouteTest, DoesNothingWithoutTheJavaClass) {
    GetParam().function("DELETE FROM ArchiveTable;");
    EXPECT_EQ(java_.callCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, StatementRouteTest,
    ::testing::Values(StatementCase{"createTable", localStorageCreateTable, "createTable"},
                      StatementCase{"setItem", localStorageSetItem, "setItem"},
                      StatementCase{"update", localStorageUpdate, "updateItem"},
                      StatementCase{"removeItem", localStorageRemoveItem, "removeItem"},
                      StatementCase{"clearTable", localStorageClearTable, "clear"}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.name); });

TEST_F(LocalStorageCallTest, OpenAndFreeReachTheirMethods) {
    java_.defineAnswer("PelfinLocalStorage", "openDatabase", "()V");
    // Java methods are found by their exact name, so this spelling has to match the one the bridge
    // asks for.
    java_.defineAnswer("PelfinLocalStorage", "destory", "()V");
    localStorageOpen();
    localStorageFree();
    auto calls = java_.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].methodName, "openDatabase");
    EXPECT_EQ(calls[1].methodName, "destory");
    EXPECT_EQ(localStorageInfo(nullptr, 0, nullptr, nullptr), 0);
}

}  // namespace
