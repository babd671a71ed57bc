// The saved-program table against the Java part's real SQL store (SQLite
// behind the stand-in PelfinLocalStorage): loads, inserts, updates and
// deletes, quoting of hostile texts, the checked rewrite of the whole table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/LocalStorage.h"
#include "config/DataBaseManage.h"
#include "config/UpDataType.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "java/standins/StandIns.h"
#include "support/AppReset.h"
#include "support/TempDir.h"

namespace {

// The same instant twice: the clock counts milliseconds, while CreateTime is stored in seconds.
constexpr std::int64_t kStartMillis = 1700000000000LL;
constexpr std::int32_t kStartSeconds = 1700000000;

// One table row as plain values, so that the table, the list and an expected result can be
// compared as whole vectors.
struct Row {
    std::int32_t id;
    std::int32_t serviceId;
    std::string name;
    std::string json;
    std::int32_t createTime;
    std::string uniqueId;
};

bool operator==(const Row& a, const Row& b) {
    return a.id == b.id && a.serviceId == b.serviceId && a.name == b.name && a.json == b.json &&
           a.createTime == b.createTime && a.uniqueId == b.uniqueId;
}

// Prints the lengths of name and document instead of their text, since some cases hold 20000
// characters or control characters.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "{" << r.id << "," << r.serviceId << "," << r.name.size() << "B name," << r.json.size()
               << "B json," << r.createTime << "," << r.uniqueId << "}";
}

class DataBaseStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetAppSingletons();
        engine::Log::setEcho(false);
        // Room for the messages of tests that send hundreds of statements, so that a line looked
        // for at the end has not been pushed out.
        engine::Log::setRecentCapacity(4096);
        engine::Log::clearRecent();
        // Reads now_ at each call, so tick() takes effect at once. The source captures this
        // fixture, and TearDown has to put the system clock back before the fixture is gone.
        engine::Clock::setMillisSource([this] { return now_; });
        javapart::StandInOptions options;
        options.transport = nullptr;
        java_ = &javapart::installStandIns(options);
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        javapart::uninstallStandIns();
        engine::Clock::useSystemClock();
        engine::Log::setEcho(true);
    }

    // Tests tick between inserts because CreateTime has whole seconds: two programs saved in the
    // same second would have no defined newest-first order.
    void tick(int seconds = 1) { now_ += seconds * 1000LL; }

    // The store, created and loaded; the store's harmless rejections of the
    // column additions on a current table are forgotten.
    DataBaseManage* open() {
        // A second call returns the same store and does not read the list again. Tests that write
        // rows behind its back therefore call queryArchive() themselves.
        DataBaseManage* store = DataBaseManage::getInstance();
        java_->pelfinLocalStorage().clearFailures();
        return store;
    }

    // Programs "a" and "b" saved a second apart and the list read: the newer first, and
    // each listed row id the row that holds it.
    struct TwoListed {
        std::string a;
        std::string b;
        std::vector<ArchiveDataBase> loaded;
    };
    // The inserts alone leave "a" in the lower row; queryArchive() then renumbers the table, so
    // "b" ends in row 1 and "a" in row 2. The returned list is a copy and keeps those numbers
    // whatever happens to the table later.
    TwoListed saveTwoAndList(DataBaseManage* store, const std::string& documentA,
                             const std::string& documentB) {
        TwoListed two;
        two.a = store->insertArchiveUn("a", documentA);
        tick();
        two.b = store->insertArchiveUn("b", documentB);
        store->queryArchive();
        two.loaded = store->getArchiveData();
        return two;
    }
    // A check of the starting point. Tests that swap or delete rows behind the list mean nothing
    // unless the list first agrees with the table.
    static bool listedAsSaved(const TwoListed& two) {
        return two.loaded.size() == 2 && two.loaded[0].UniqueID == two.b && two.loaded[1].UniqueID == two.a &&
               two.loaded[0].ArchiveID == 1 && two.loaded[1].ArchiveID == 2;
    }

    // The table as the store holds it, by row id.
    static std::vector<Row> table() {
        // Asks the store directly and not through DataBaseManage, so a wrong list cannot hide a
        // wrong table.
        LocalStorageAnswer answer = localStorageQuery(
            "SELECT ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID FROM ArchiveTable "
            "ORDER BY ArchiveID");
        std::vector<Row> rows;
        // Row 0 of an answer holds the column names, so the data starts at 1. std::stoi throws on
        // a cell that does not begin with a number, which fails the test instead of passing as 0.
        for (int r = 1; answer.hasRow(r); ++r) {
            rows.push_back(Row{std::stoi(answer.cell(r, 0)), std::stoi(answer.cell(r, 1)), answer.cell(r, 2),
                               answer.cell(r, 3), std::stoi(answer.cell(r, 4)), answer.cell(r, 5)});
        }
        return rows;
    }

    // Listed records carry no document, so archiveJSON() fetches each one from the table.
    // Comparing this with table() therefore also checks that every listed record still finds its
    // own document.
    static std::vector<Row> list() {
        std::vector<Row> rows;
        DataBaseManage* store = DataBaseManage::getInstance();
        for (const ArchiveDataBase& a : store->getArchiveData()) {
            rows.push_back(Row{a.ArchiveID, a.ServiceArchiveID, a.ArchiveName, store->archiveJSON(a),
                               a.CreateTime, a.UniqueID});
        }
        return rows;
    }

    // Lets the store's callbacks arrive and runs them on the engine thread.
    void deliverCallbacks() {
        java_->settle();
        engine::Director::getInstance()->drainRunQueue();
    }

    testsupport::TempDir dir_;
    javapart::StandIns* java_ = nullptr;
    std::int64_t now_ = kStartMillis;
};

TEST_F(DataBaseStoreTest, AFreshStoreGetsTheTableAndAnEmptyList) {
    DataBaseManage* store = open();
    EXPECT_TRUE(store->getArchiveData().empty());
    EXPECT_TRUE(table().empty());
    EXPECT_FALSE(IsOldProgramFiles);
    LocalStorageAnswer columns = localStorageQuery("SELECT * FROM ArchiveTable");
    // An empty table still answers with its six column names, so cells holds six texts although
    // rows is 0.
    EXPECT_EQ(columns.rows, 0);
    ASSERT_EQ(columns.cols, 6);
    EXPECT_EQ(columns.cells, (std::vector<std::string>{"ArchiveID", "ServiceArchiveID", "ArchiveName",
                                                       "ArchiveJSON", "CreateTime", "UniqueID"}));
}

TEST_F(DataBaseStoreTest, InsertingAProgramStoresItWithTimeAndANewUniqueId) {
    DataBaseManage* store = open();
    std::string uid = store->insertArchiveUn("first", "{\"a\":1}");
    // A UUID written with its hyphens has 36 characters.
    ASSERT_EQ(uid.size(), 36u);
    EXPECT_EQ(table(), (std::vector<Row>{{1, 0, "first", "{\"a\":1}", kStartSeconds, uid}}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("ArchiveLastUpdateTime"),
              std::to_string(kStartSeconds));
    EXPECT_TRUE(store->getArchiveData().empty()) << "an insert does not change the list";
}

TEST_F(DataBaseStoreTest, TheNewRowIdArrivesAfterTheInsertReturned) {
    DataBaseManage* store = open();
    // A leftover value that the insert has to clear. Reading 0 right after the call shows that the
    // old id is gone and the new one has not arrived; without the 9, a counter nobody touched
    // would look the same.
    store->setNewId(9);
    ArchiveDataBase record;
    record.ArchiveName = "hall program";
    record.ArchiveJSON = "{}";
    record.ServiceArchiveID = 321;
    store->insertArchive(record);
    EXPECT_EQ(store->getNewId(), 0);
    deliverCallbacks();
    EXPECT_GT(store->getNewId(), 0);
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].serviceId, 321);
}

TEST_F(DataBaseStoreTest, ALoadNumbersTheRowsNewestFirst) {
    DataBaseManage* store = open();
    std::string a = store->insertArchiveUn("a", "1");
    tick();
    std::string b = store->insertArchiveUn("b", "2");
    tick();
    std::string c = store->insertArchiveUn("c", "3");
    // Leaves rows 1 and 3, a gap as well as the wrong order. The load closes both: "c" moves from
    // 3 to 1 and "a" from 1 to 2.
    store->delArchive(std::vector<std::string>{b});
    store->queryArchive();

    std::vector<Row> expected = {{1, 0, "c", "3", kStartSeconds + 2, c}, {2, 0, "a", "1", kStartSeconds, a}};
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(table(), expected);
    EXPECT_FALSE(IsOldProgramFiles);
}

// Texts that break naive quoting or the answer format.
struct HostileCase {
    const char* name;
    std::string text;
};

// Test names show the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileTextTest : public DataBaseStoreTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTextTest, IsStoredAndReadBackUnchanged) {
    const std::string& text = GetParam().text;
    DataBaseManage* store = open();
    // A second program that the hostile text must not touch: a broken quote could change its row,
    // and an unescaped separator would shift its cells in the answer.
    std::string before = store->insertArchiveUn("neighbour", "{\"n\":0}");
    tick();
    // The suffix makes name and document differ, so swapped columns would show, even for the empty
    // text.
    std::string uid = store->insertArchiveUn(text, text + "|json");
    ASSERT_FALSE(uid.empty());
    store->queryArchive();

    std::vector<Row> expected = {{1, 0, text, text + "|json", kStartSeconds + 1, uid},
                                 {2, 0, "neighbour", "{\"n\":0}", kStartSeconds, before}};
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(table(), expected);

    // And once more through a rename, a document change and a reload.
    tick();
    // Doubling puts two copies side by side, so quotes and separators also meet at the seam: "''"
    // becomes four quotes and "@&" becomes "@&@&".
    store->updateArchiveByName(uid, text + text);
    store->updateArchiveByJSON(uid, "[" + text + "]");
    ArchiveDataBase found;
    store->queryArchiveByUniqueID(uid, found);
    EXPECT_EQ(found.ArchiveName, text + text);
    EXPECT_EQ(found.ArchiveJSON, "[" + text + "]");
    EXPECT_EQ(found.UniqueID, uid);
    // The text must survive without the store rejecting a single statement since open() cleared
    // the record of failures.
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

// The percent case spells the two separator characters as %40 and %26 and ends in a lone percent
// sign; it has to come back literally, not decoded. The large case puts its quote and separator
// after 20000 plain characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, HostileTextTest,
    ::testing::Values(HostileCase{"singleQuote", "it's"}, HostileCase{"doubledQuotes", "''"},
                      HostileCase{"injection", "x'); DELETE FROM ArchiveTable; --"},
                      HostileCase{"separator", "a@&b"}, HostileCase{"separatorOnly", "@&"},
                      HostileCase{"trailingSeparator", "name@&"},
                      HostileCase{"percentCodes", "%40%26%25%00%"}, HostileCase{"empty", ""},
                      HostileCase{"chineseAndEmoji", "我的程序 🤖"},
                      HostileCase{"newlinesAndTabs", "line1\nline2\r\n\tend"},
                      HostileCase{"large", std::string(20000, 'x') + "'@&"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

class RefusedTextTest : public DataBaseStoreTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(RefusedTextTest, IsRefusedWithAMessageAndStoresNothing) {
    const std::string& text = GetParam().text;
    DataBaseManage* store = open();
    // A valid row, so that a refused rename has something it could have damaged.
    std::string kept = store->insertArchiveUn("kept", "{}");
    engine::Log::clearRecent();

    // The bad text is tried once as the name and once as the document, each time beside a valid
    // partner, so both are checked on their own. An empty id is the sign that nothing was stored.
    EXPECT_EQ(store->insertArchiveUn(text, "{}"), "");
    EXPECT_EQ(store->insertArchiveUn("ok", text), "");
    // This call and insertArchive() return nothing that is looked at here, so their refusal shows
    // in the table alone: the kept row is unchanged and no second row appears.
    store->updateArchiveByName(kept, text);
    ArchiveDataBase record;
    record.ArchiveName = text;
    store->insertArchive(record);

    EXPECT_TRUE(engine::Log::recentContains("refused: a text holds a NUL byte or is not valid UTF-8"));
    EXPECT_EQ(table(), (std::vector<Row>{{1, 0, "kept", "{}", kStartSeconds, kept}}));
}

// The explicit length 3 keeps the NUL byte, at which a plain literal would end. E6 88 lacks its
// third byte, C0 AF is "/" in two bytes instead of one, ED A0 80 encodes the surrogate U+D800, and
// F4 90 80 80 encodes U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedTextTest,
                         ::testing::Values(HostileCase{"nulByte", std::string("a\0b", 3)},
                                           HostileCase{"strayContinuationByte", "a\x80z"},
                                           HostileCase{"truncatedSequence", "ab\xE6\x88"},
                                           HostileCase{"overlongSlash", "\xC0\xAF"},
                                           HostileCase{"surrogate", "\xED\xA0\x80"},
                                           HostileCase{"beyondUnicode", "\xF4\x90\x80\x80"}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DataBaseStoreTest, SixHundredRowsSurviveTheRewriteOfALoad) {
    DataBaseManage* store = open();
    std::vector<std::string> ids;
    for (int i = 0; i < 600; ++i) {
        ids.push_back(
            store->insertArchiveUn("program " + std::to_string(i), "{\"i\":" + std::to_string(i) + "}"));
        tick();
    }
    // The first load reverses the numbering of all 600 rows; the second has to leave the settled
    // table as it is.
    store->queryArchive();
    store->queryArchive();

    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 600u);
    for (int k = 0; k < 600; ++k) {
        // Insert number i sat in row i + 1 and has the time kStartSeconds + i. The newest, i =
        // 599, moves from row 600 to row 1, and i = 0 moves from row 1 to row 600.
        int i = 599 - k;  // newest first
        EXPECT_EQ(rows[k], (Row{k + 1, 0, "program " + std::to_string(i), "{\"i\":" + std::to_string(i) + "}",
                                kStartSeconds + i, ids[i]}));
    }
    EXPECT_EQ(list(), rows);
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

TEST_F(DataBaseStoreTest, OldRowsGetTimesBelowTheOldestAndNewUniqueIds) {
    open();
    // Written past the store, as its own inserts stamp a time and an id. None of the three has a
    // positive time: 0, -1 and -4 still put them in the order a, b, c.
    localStorageUpdate(
        "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID)"
        " VALUES (7,0,'old a','A',0,''),(9,5,'old b','B',-1,'kept?'),(3,0,'old c','C',-4,'x');");
    DataBaseManage* store = open();
    store->queryArchive();

    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 3u);
    std::set<std::string> uniqueIds;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].id, static_cast<int>(k + 1));
        EXPECT_EQ(rows[k].uniqueId.size(), 36u);
        uniqueIds.insert(rows[k].uniqueId);
    }
    EXPECT_EQ(uniqueIds.size(), 3u);
    // A row without a usable time loses its unique id too, even one that was not empty.
    EXPECT_EQ(uniqueIds.count("kept?") + uniqueIds.count("x"), 0u);
    EXPECT_EQ(rows[0].name, "old a");
    EXPECT_EQ(rows[1], (Row{2, 5, "old b", "B", kStartSeconds - 2, rows[1].uniqueId}));
    // The last row gets now - 1, the one above it now - 2, and so on up the list.
    EXPECT_EQ(rows[2].createTime, kStartSeconds - 1);
    EXPECT_EQ(rows[1].createTime, kStartSeconds - 2);
    EXPECT_EQ(rows[0].createTime, kStartSeconds - 3);
    EXPECT_TRUE(IsOldProgramFiles);
    EXPECT_EQ(list(), rows);
}

TEST_F(DataBaseStoreTest, OldRowsGoBelowTheOldestDatedRow) {
    open();
    localStorageUpdate(
        "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID)"
        " VALUES (1,0,'new','N',5000,'u-new'),(2,0,'older','O',3000,'u-older'),(3,0,'undated','U',0,'');");
    // Still the same store, so the rows just written enter the list only with the queryArchive()
    // below.
    DataBaseManage* store = open();
    store->queryArchive();
    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{1, 0, "new", "N", 5000, "u-new"}));
    EXPECT_EQ(rows[1], (Row{2, 0, "older", "O", 3000, "u-older"}));
    // Two rows have times, and the older of them has 3000, so the undated row gets 3000 - 1 and
    // stays last. The dated rows keep time and id.
    EXPECT_EQ(rows[2].createTime, 2999);
}

// Rows a sync stored under one unique id: each gets one of its own on the next load, the
// newest keeps a repeated id, and each can then be opened and deleted alone.
TEST_F(DataBaseStoreTest, RowsSharingAUniqueIdGetOwnOnesWhenTheListIsRead) {
    open();
    // The rows are already numbered and dated newest first, so unique ids are the sole reason for
    // a rewrite here: two empty ones and "u-dup" twice.
    localStorageUpdate(
        "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID)"
        " VALUES (1,0,'first','{1}',5000,''),(2,0,'second','{2}',4000,''),(3,0,'kept','{3}',3000,'u-dup'),"
        "(4,0,'copy','{4}',2000,'u-dup'),(5,0,'fine','{5}',1000,'u-fine');");
    DataBaseManage* store = open();
    store->queryArchive();

    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 5u);
    const std::vector<std::pair<const char*, const char*>> kept = {
        {"first", "{1}"}, {"second", "{2}"}, {"kept", "{3}"}, {"copy", "{4}"}, {"fine", "{5}"}};
    std::set<std::string> ids;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].name, kept[k].first);
        EXPECT_EQ(rows[k].json, kept[k].second);
        EXPECT_EQ(rows[k].createTime, 5000 - 1000 * static_cast<int>(k));
        EXPECT_FALSE(rows[k].uniqueId.empty()) << rows[k];
        ids.insert(rows[k].uniqueId);
    }
    EXPECT_EQ(ids.size(), 5u);
    // Row 3 is newer than row 4, so it keeps "u-dup" and row 4 gets a new id. "u-fine" was never
    // shared and stays.
    EXPECT_EQ(rows[2].uniqueId, "u-dup");
    EXPECT_EQ(rows[4].uniqueId, "u-fine");
    EXPECT_EQ(rows[0].uniqueId.size(), 36u);
    EXPECT_EQ(list(), rows);
    // The flag goes with rows that lack a time, not with missing or repeated ids.
    EXPECT_FALSE(IsOldProgramFiles);
    // The next load finds nothing to mend.
    store->queryArchive();
    // Ids drawn anew on each load would differ here.
    EXPECT_EQ(table(), rows);

    // Opened and deleted as the list does it: by the unique id, one program alone.
    for (const Row& row : rows) {
        std::string id = row.uniqueId;
        ArchiveDataBase opened;
        store->queryArchiveByUniqueID(id, opened);
        EXPECT_EQ(opened.ArchiveJSON, row.json) << row;
    }
    // Row 4 once shared its id with row 3. Deleting it must leave row 3 in place, which holds only
    // because the new id reached the table and not just the list.
    store->delArchive(std::vector<std::string>{rows[0].uniqueId, rows[3].uniqueId});
    std::vector<Row> left = table();
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0], rows[1]);
    EXPECT_EQ(left[1], rows[2]);
    EXPECT_EQ(left[2], rows[4]);
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

// The ids the load gives rows that share one are only theirs once the table holds them: when the
// store refuses the rewrite, the load says so and the list keeps the ids of the table.
TEST_F(DataBaseStoreTest, AListWhoseRewriteTheStoreRefusesKeepsTheTablesIds) {
    open();
    // Both triggers are needed. A load first changes the rows in place with UPDATE and, if that
    // fails, deletes and inserts them all; blocking one way would leave the other open.
    localStorageUpdate(
        "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID)"
        " VALUES (1,0,'kept','{1}',3000,'u-dup'),(2,0,'copy','{2}',2000,'u-dup'),"
        "(3,0,'fine','{3}',1000,'u-fine');"
        "CREATE TRIGGER noUpdates BEFORE UPDATE ON ArchiveTable BEGIN SELECT RAISE(ABORT, 'no'); END;"
        "CREATE TRIGGER noDeletes BEFORE DELETE ON ArchiveTable BEGIN SELECT RAISE(ABORT, 'no'); END;");
    DataBaseManage* store = open();
    const std::vector<Row> before = table();
    ASSERT_EQ(before.size(), 3u);

    EXPECT_FALSE(store->queryArchive());

    EXPECT_EQ(table(), before);
    // Rows 1 and 2 still share "u-dup" in the list. An id that was made up but never stored would
    // find no row when the program is opened.
    EXPECT_EQ(list(), before);
    for (const ArchiveDataBase& listed : store->getArchiveData()) {
        std::string id = listed.UniqueID;
        ArchiveDataBase opened;
        store->queryArchiveByUniqueID(id, opened);
        // Two rows answer to "u-dup", so the test asks for some document and not for a particular
        // one.
        EXPECT_FALSE(opened.ArchiveJSON.empty()) << listed.ArchiveName;
    }
    EXPECT_TRUE(engine::Log::recentContains("the saved programs could not be rewritten"));
}

// Old row ids and dates where most new numbers are taken by other rows: 4, 1,
// 6 and 5 take each other's places in a ring, 12 goes to 8 once 8 has gone to
// 9, and 2, 3 and 7 keep theirs.
const char kTangledRows[] =
    "INSERT INTO ArchiveTable (ArchiveID,ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID) "
    "VALUES "
    "(4,40,'r4','{\"say\":\"it''s\"}',60,'u4'),(2,0,'r2','@&%25',50,'u2'),(3,0,'r3','3',40,'u3'),"
    "(5,0,'r5','5',30,'u5'),(6,0,'r6','6',20,'u6'),(1,0,NULL,'\xf0\x9f\x98\x80',10,'u1'),"
    "(7,0,'r7','7',8,'u7'),(12,0,'r12','12',5,'u12'),(8,0,'r8','8',3,'u8');";

// kTangledRows numbered newest first.
std::vector<Row> untangledRows() {
    return {{1, 40, "r4", "{\"say\":\"it's\"}", 60, "u4"},
            {2, 0, "r2", "@&%25", 50, "u2"},
            {3, 0, "r3", "3", 40, "u3"},
            {4, 0, "r5", "5", 30, "u5"},
            {5, 0, "r6", "6", 20, "u6"},
            {6, 0, "", "\xf0\x9f\x98\x80", 10, "u1"},
            {7, 0, "r7", "7", 8, "u7"},
            {8, 0, "r12", "12", 5, "u12"},
            {9, 0, "r8", "8", 3, "u8"}};
}

TEST_F(DataBaseStoreTest, ALoadRenumbersRowsThatTakeEachOthersPlaces) {
    open();
    localStorageUpdate(kTangledRows);
    DataBaseManage* store = open();
    store->queryArchive();

    EXPECT_EQ(table(), untangledRows());
    EXPECT_EQ(list(), untangledRows());
    // A missing name is stored as the empty text the load read.
    LocalStorageAnswer type =
        localStorageQuery("SELECT typeof(ArchiveName) FROM ArchiveTable WHERE ArchiveID=6");
    ASSERT_TRUE(type.hasRow(1));
    EXPECT_EQ(type.cell(1, 0), "text");
    EXPECT_FALSE(IsOldProgramFiles);
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
    // A new program gets a number of its own.
    store->insertArchiveUn("next", "{}");
    // AUTOINCREMENT continues from the largest number ever inserted, 12, and not from the 9 that
    // is the highest after the renumbering.
    EXPECT_EQ(table().back().id, 13);
}

TEST_F(DataBaseStoreTest, ARenumberingTheStoreRefusesFallsBackToTheWholeRewrite) {
    open();
    localStorageUpdate(kTangledRows);
    // Blocks only the renumbering in place. Deleting and inserting still work, so the second way
    // can finish what the first could not.
    localStorageUpdate(
        "CREATE TRIGGER noUpdates BEFORE UPDATE ON ArchiveTable BEGIN SELECT RAISE(ABORT, 'no updates'); "
        "END;");
    DataBaseManage* store = open();
    engine::Log::clearRecent();
    store->queryArchive();

    EXPECT_EQ(table(), untangledRows());
    EXPECT_EQ(list(), untangledRows());
    // The failure shows that the renumbering was tried and refused. The missing log line shows
    // that a refusal the whole rewrite makes up for is not reported.
    EXPECT_FALSE(java_->pelfinLocalStorage().failures().empty());
    EXPECT_FALSE(engine::Log::recentContains("freshSqLite failed"));
}

TEST_F(DataBaseStoreTest, ALoadWhoseRewriteFailsHalfwayLosesNoProgram) {
    DataBaseManage* store = open();
    for (int i = 0; i < 300; ++i) {
        store->insertArchiveUn(i == 150 ? "poison" : "p" + std::to_string(i),
                               "{\"i\":" + std::to_string(i) + "}");
        tick();
    }
    // Oldest first: the load must renumber every row, and the store rejects
    // the one in the middle however it is written.
    std::vector<Row> before = table();
    ASSERT_EQ(before.size(), 300u);
    // Created after the inserts, as the second trigger would have refused "poison" itself. The
    // first stops the renumbering at that row, the second stops the whole rewrite when the row is
    // put back after the delete.
    localStorageUpdate(
        "CREATE TRIGGER poisonMoves BEFORE UPDATE ON ArchiveTable WHEN OLD.ArchiveName = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'rejected'); END;"
        "CREATE TRIGGER poisonReturns BEFORE INSERT ON ArchiveTable WHEN NEW.ArchiveName = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'rejected'); END;");
    engine::Log::clearRecent();

    store->queryArchive();

    EXPECT_EQ(table(), before);
    ASSERT_EQ(store->getArchiveData().size(), 300u);
    // The newest program was inserted last and sits in row 300. Had the list kept the planned
    // numbers, its first entry would say 1 and later calls by row id would reach another program.
    EXPECT_EQ(store->getArchiveData()[0].ArchiveID, 300) << "the list keeps the numbers of the table";
    EXPECT_TRUE(engine::Log::recentContains("freshSqLite failed"));
    // An insert that works shows that neither failed attempt left its transaction open.
    store->insertArchiveUn("after", "{}");
    EXPECT_EQ(table().size(), 301u);
}

TEST_F(DataBaseStoreTest, AFailingRewriteKeepsTheOldRows) {
    DataBaseManage* store = open();
    for (int i = 0; i < 450; ++i) {
        store->insertArchiveUn("p" + std::to_string(i), "{}");
        tick();
    }
    // Settles the numbering first, so that the rewrite below starts from a table and a list that
    // agree.
    store->queryArchive();
    std::vector<Row> before = table();
    ASSERT_EQ(before.size(), 450u);
    // The store rejects one row of the next rewrite, in its third batch.
    localStorageUpdate(
        "CREATE TRIGGER poison BEFORE INSERT ON ArchiveTable WHEN NEW.ArchiveName = 'poison' "
        "BEGIN SELECT RAISE(ABORT, 'rejected'); END;");
    engine::Log::clearRecent();

    // A copy of the list, with the rejected record added as number 451. The rows ahead of it are
    // accepted before the store fails, so there is something to roll back.
    std::vector<ArchiveDataBase> merged = store->getArchiveData();
    ArchiveDataBase poison;
    poison.ArchiveName = "poison";
    poison.CreateTime = 1;
    poison.UniqueID = "u-poison";
    merged.push_back(poison);
    // freshSqLite() numbers the records of the list it is given, so after a failure it has to put
    // the former numbers back, including that of the new record.
    std::vector<std::int32_t> idsBefore;
    for (const auto& r : merged) idsBefore.push_back(r.ArchiveID);

    EXPECT_FALSE(store->freshSqLite(merged));

    EXPECT_EQ(table(), before);
    std::vector<std::int32_t> idsAfter;
    for (const auto& r : merged) idsAfter.push_back(r.ArchiveID);
    EXPECT_EQ(idsAfter, idsBefore) << "the list keeps the row ids of the table";
    EXPECT_TRUE(engine::Log::recentContains("freshSqLite failed"));

    // The store is usable afterwards: no transaction is left open.
    store->insertArchiveUn("after", "{}");
    EXPECT_EQ(table().size(), 451u);
}

TEST_F(DataBaseStoreTest, ARewriteWhoseDeleteFailsReportsItEvenWhenTheCountsMatch) {
    DataBaseManage* store = open();
    store->insertArchiveUn("a", "1");
    tick();
    store->insertArchiveUn("b", "2");
    store->queryArchive();
    std::vector<Row> before = table();
    // With the delete refused, the two old rows stay. Two rows before and two after look like
    // success to a check that merely counts, so the result must not rest on the count.
    localStorageUpdate(
        "CREATE TRIGGER keep BEFORE DELETE ON ArchiveTable BEGIN SELECT RAISE(ABORT, 'kept'); END;");

    std::vector<ArchiveDataBase> same = store->getArchiveData();
    // Makes the wanted content differ from the table, so a rewrite that did take would show in the
    // comparison below.
    same[0].ArchiveName = "changed";
    EXPECT_FALSE(store->freshSqLite(same));
    EXPECT_EQ(table(), before);
}

TEST_F(DataBaseStoreTest, AnEmptyListEmptiesTheTable) {
    DataBaseManage* store = open();
    store->insertArchiveUn("a", "1");
    // An empty list is a valid request to remove everything, not a sign of a failed read.
    std::vector<ArchiveDataBase> none;
    EXPECT_TRUE(store->freshSqLite(none));
    EXPECT_TRUE(table().empty());
}

TEST_F(DataBaseStoreTest, ReplacingARowKeepsItsCreationTimeAndUniqueId) {
    DataBaseManage* store = open();
    std::string uid = store->insertArchiveUn("card program", "{\"v\":1}");
    store->queryArchive();
    // Moves the clock so that a new time stamp would show: the row must still carry kStartSeconds,
    // unlike a change by unique id, which stamps the current time.
    tick(100);

    // A reference into the store's own list, so the new document is set on the listed record
    // itself.
    ArchiveDataBase& record = store->getArchiveData().at(0);
    record.ArchiveJSON = "{\"v\":2}";
    // Without time and unique id the record can name its row by ArchiveID alone. Writing its 0 and
    // its empty id into the table would make the next load treat the row as an old one.
    ArchiveDataBase stripped = record;
    stripped.CreateTime = 0;
    stripped.UniqueID.clear();
    store->updateArchive2(stripped);

    EXPECT_EQ(table(), (std::vector<Row>{{1, 0, "card program", "{\"v\":2}", kStartSeconds, uid}}));
    store->updateArchive(record);
    store->queryArchive();
    EXPECT_EQ(list(), (std::vector<Row>{{1, 0, "card program", "{\"v\":2}", kStartSeconds, uid}}));
    EXPECT_FALSE(IsOldProgramFiles);
}

// The list is never read here, so the rows keep their insert order, 1 and 2. Each change moves the
// time of its own row only: the first to +30, the second to +60, and the last one is also the
// stored update time.
TEST_F(DataBaseStoreTest, ChangesByUniqueIdStampTheTimeAndKeepTheId) {
    DataBaseManage* store = open();
    std::string uid = store->insertArchiveUn("a", "1");
    std::string other = store->insertArchiveUn("b", "2");
    tick(30);
    store->updateArchiveByName(uid, "renamed");
    tick(30);
    store->updateArchiveByJSON(other, "22");
    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{1, 0, "renamed", "1", kStartSeconds + 30, uid}));
    EXPECT_EQ(rows[1], (Row{2, 0, "b", "22", kStartSeconds + 60, other}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("ArchiveLastUpdateTime"),
              std::to_string(kStartSeconds + 60));
}

TEST_F(DataBaseStoreTest, QuotesInUniqueIdListsNeverWidenADeleteOrQuery) {
    DataBaseManage* store = open();
    std::string a = store->insertArchiveUn("a", "1");
    std::string b = store->insertArchiveUn("b", "2");
    // Put between quotes without doubling, the first would make the condition true for each row,
    // the second would close the IN list early, and the third starts with a real id and then asks
    // for all others.
    std::vector<std::string> hostile = {"' OR '1'='1", "x') OR ('1'='1", a + "' OR UniqueID<>'"};

    std::map<std::string, ArchiveDataBase> found;
    store->queryArchiveByUniqueIDs(hostile, found);
    EXPECT_TRUE(found.empty());
    ArchiveDataBase untouched;
    untouched.ArchiveName = "as before";
    store->queryArchiveByUniqueID(hostile[0], untouched);
    // A query that finds no row leaves the caller's record as it was.
    EXPECT_EQ(untouched.ArchiveName, "as before");

    store->delArchive(hostile);
    EXPECT_EQ(table().size(), 2u);
    store->delArchive(std::vector<std::string>{a});
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].uniqueId, b);
    // Rejected statements would leave the rows alone as well. No failures means that the hostile
    // ids ran as valid SQL and simply matched nothing.
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

TEST_F(DataBaseStoreTest, QueriesByUniqueIdsKeepTheFirstOfARepeatedId) {
    DataBaseManage* store = open();
    std::string a = store->insertArchiveUn("a", "1");
    std::string b = store->insertArchiveUn("b", "2");
    // Contains an id no row has and one that appears twice. The result has one entry for each
    // program found, so "absent" adds none and the second a adds no further one.
    std::vector<std::string> ids = {b, a, "absent", a};
    std::map<std::string, ArchiveDataBase> found;
    store->queryArchiveByUniqueIDs(ids, found);
    // Checked before the lookups below, as operator[] on a map would add a missing key.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[a].ArchiveName, "a");
    EXPECT_EQ(found[b].ArchiveJSON, "2");
    EXPECT_EQ(found[b].CreateTime, kStartSeconds);
}

TEST_F(DataBaseStoreTest, DeletingByRowIdsAndTheSingleRowQuery) {
    DataBaseManage* store = open();
    for (const char* name : {"a", "b", "c", "d"}) {
        store->insertArchiveUn(name, std::string("{") + name + "}");
        tick();
    }
    // insertArchiveUn leaves the table's own numbering: rows 1 to 4 in insert order.
    ArchiveDataBase c = store->queryArchiveById(3);
    EXPECT_EQ(c.ArchiveName, "c");
    EXPECT_EQ(c.ArchiveJSON, "{c}");
    EXPECT_EQ(c.ArchiveID, 3);
    // A row that does not exist gives a record with an empty name, not an error.
    EXPECT_EQ(store->queryArchiveById(99).ArchiveName, "");

    // An empty list of row ids means no rows, not all of them.
    store->delArchive(std::vector<int>{});
    EXPECT_EQ(table().size(), 4u);
    store->delArchiveById(1);
    // Every full upload reloads the list, renumbering the rows newest first.
    std::vector<Row> rows = table();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "d");
    // After the reload the table holds "d" in row 1, "c" in row 2 and "b" in row 3, so deleting 1
    // and 3 leaves "c". With the insert numbering, 3 would have been "c" itself.
    store->delArchive(std::vector<int>{1, 3});
    ASSERT_EQ(table().size(), 1u);
    EXPECT_EQ(table()[0].name, "c");
}

TEST_F(DataBaseStoreTest, AnEmptyDeleteListSendsNothingAndMakesNoTask) {
    DataBaseManage* store = open();
    // A copy of the hooks, put back below. Up to that point the test uses EXPECT and not ASSERT:
    // an early return would leave a hook that refers to the local tasks after they are gone.
    const DataBaseManage::Hooks wired = DataBaseManage::hooks();
    std::vector<std::pair<int, std::vector<std::string>>> tasks;
    // The hook receives ownership of the task, so it copies out what the test compares and then
    // deletes it.
    DataBaseManage::hooks().askArchives = [&](UpDataType* task) {
        tasks.emplace_back(static_cast<int>(task->type), task->uniqueIDs);
        delete task;
    };
    engine::Log::clearRecent();
    store->delArchive(std::vector<std::string>{});
    EXPECT_FALSE(engine::Log::recentContains("localStorageRemoveItem"));
    EXPECT_TRUE(tasks.empty());
    // The table holds no such program, yet the task is made: it follows from the ids asked for,
    // not from the rows deleted.
    store->delArchive(std::vector<std::string>{"u"});
    EXPECT_TRUE(engine::Log::recentContains("UniqueID = u"));
    DataBaseManage::hooks() = wired;
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].first, 4);
    EXPECT_EQ(tasks[0].second, std::vector<std::string>{"u"});
}

// The list holds every column but the documents; a document is read when it is needed.
TEST_F(DataBaseStoreTest, ALoadLeavesTheDocumentsInTheTableAndEachIsReadWhenNeeded) {
    DataBaseManage* store = open();
    const std::string a = store->insertArchiveUn("a", "{\"say\":\"it's @&%\"}");
    tick();
    const std::string b = store->insertArchiveUn("b", "{\"b\":2}");
    store->queryArchive();
    const std::vector<ArchiveDataBase> loaded = store->getArchiveData();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].UniqueID, b);
    EXPECT_EQ(loaded[1].UniqueID, a);
    for (const ArchiveDataBase& record : loaded) {
        EXPECT_TRUE(record.ArchiveJSON.empty()) << record.ArchiveName;
        EXPECT_TRUE(record.documentInTable());
    }
    // Tells a program that was not found from one whose document is empty, since both return an
    // empty text.
    bool found = false;
    EXPECT_EQ(store->archiveJSON(loaded[0], &found), "{\"b\":2}");
    EXPECT_TRUE(found);
    EXPECT_EQ(store->archiveJSON(loaded[1]), "{\"say\":\"it's @&%\"}");

    // The table renumbered behind the list: the unique id still finds the program.
    std::vector<ArchiveDataBase> reversed = {loaded[1], loaded[0]};
    ASSERT_TRUE(store->freshSqLite(reversed));
    EXPECT_EQ(store->archiveJSON(loaded[0]), "{\"b\":2}");
    EXPECT_EQ(store->archiveJSON(loaded[1]), "{\"say\":\"it's @&%\"}");

    // A program that is gone, or a hostile id, reads nothing.
    ArchiveDataBase gone = loaded[0];
    // The row id still points at an existing row, so an empty answer shows that the row must also
    // carry the record's unique id.
    gone.UniqueID = "' OR '1'='1";
    EXPECT_EQ(store->archiveJSON(gone, &found), "");
    EXPECT_FALSE(found);
    // A record given a document of its own answers that.
    ArchiveDataBase given = loaded[0];
    given.ArchiveJSON = "{\"mine\":1}";
    EXPECT_EQ(store->archiveJSON(given), "{\"mine\":1}");
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

// Opening a program reads its row by the unique id, whether the list names the
// row rightly, names another program's row, or lacks the program.
TEST_F(DataBaseStoreTest, AProgramIsReadByItsUniqueIdWhateverTheListSays) {
    DataBaseManage* store = open();
    const TwoListed two = saveTwoAndList(store, "{\"a\":1}", "{\"b\":2}");
    ASSERT_TRUE(listedAsSaved(two));
    const std::string& a = two.a;
    const std::string& b = two.b;
    const std::vector<ArchiveDataBase>& loaded = two.loaded;
    const auto read = [&](std::string uniqueId) {
        ArchiveDataBase record;
        // A marker: it survives only if the query writes nothing into the record.
        record.ArchiveName = "untouched";
        store->queryArchiveByUniqueID(uniqueId, record);
        return record;
    };
    // rowId is the row the table holds at that moment, which after a swap is not the one the list
    // names.
    struct Expected {
        const std::string* uniqueId;
        const char* name;
        const char* json;
        std::int32_t rowId;
    };
    const auto check = [&](const char* when, std::initializer_list<Expected> cases) {
        for (const Expected& e : cases) {
            const ArchiveDataBase record = read(*e.uniqueId);
            EXPECT_EQ(record.ArchiveName, e.name) << when;
            EXPECT_EQ(record.ArchiveJSON, e.json) << when;
            EXPECT_EQ(record.ArchiveID, e.rowId) << when;
            EXPECT_EQ(record.UniqueID, *e.uniqueId) << when;
        }
    };
    check("as listed", {{&a, "a", "{\"a\":1}", 2}, {&b, "b", "{\"b\":2}", 1}});

    // The rows swapped places behind the list: each row id the list holds is the other program's.
    std::vector<ArchiveDataBase> swapped = {loaded[1], loaded[0]};
    ASSERT_TRUE(store->freshSqLite(swapped));
    check("swapped behind the list", {{&a, "a", "{\"a\":1}", 1}, {&b, "b", "{\"b\":2}", 2}});

    // A program saved after the list was read.
    tick();
    const std::string c = store->insertArchiveUn("c", "{\"c\":3}");
    // The list does not know "c" at all, so it can be found only by asking the table. It gets row
    // 3, as 1 and 2 were inserted before it.
    check("saved after the load", {{&c, "c", "{\"c\":3}", 3}});

    // A listed program deleted behind the list: nothing is read, the record stays as it was.
    localStorageUpdate(("DELETE FROM ArchiveTable WHERE UniqueID='" + b + "';").c_str());
    const ArchiveDataBase gone = read(b);
    EXPECT_EQ(gone.ArchiveName, "untouched");
    EXPECT_TRUE(gone.ArchiveJSON.empty());
    EXPECT_TRUE(gone.UniqueID.empty());
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

// Saving, renaming and deleting a program change its own row and no other,
// whether the list names the row rightly, names another program's row, lacks
// the program, or names a program deleted behind it.
TEST_F(DataBaseStoreTest, ChangesByUniqueIdReachTheProgramsOwnRowWhateverTheListSays) {
    DataBaseManage* store = open();
    // One way to change programs and what it must leave behind. A null json or rename means that
    // column stays. The operations capture nothing, so they convert to plain function pointers.
    struct Operation {
        const char* name;
        void (*apply)(DataBaseManage*, const std::string& target, const std::string& other);
        // What becomes of the target's row, or of the other's ("gone" deletes it).
        const char* json;
        const char* rename;
        bool deletesTarget;
        bool deletesOther;
    };
    const Operation operations[] = {
        {"save",
         [](DataBaseManage* s, const std::string& t, const std::string&) {
             s->updateArchiveByJSON(t, "{\"saved\":1}");
         },
         "{\"saved\":1}", nullptr, false, false},
        {"rename",
         [](DataBaseManage* s, const std::string& t, const std::string&) {
             s->updateArchiveByName(t, "renamed");
         },
         nullptr, "renamed", false, false},
        {"delete",
         [](DataBaseManage* s, const std::string& t, const std::string&) {
             s->delArchive(std::vector<std::string>{t});
         },
         nullptr, nullptr, true, false},
        {"delete two",
         [](DataBaseManage* s, const std::string& t, const std::string& o) {
             // Passes the other program first, so the order of the ids differs from the order of
             // the parameters.
             s->delArchive(std::vector<std::string>{o, t});
         },
         nullptr, nullptr, true, true},
    };
    // What happened to the table since the list was read. Together with the four operations this
    // gives 16 combinations, all run on the same store.
    enum Situation { kAsListed, kSwapped, kSavedAfterTheList, kDeletedBehindTheList };
    const std::pair<Situation, const char*> situations[] = {
        {kAsListed, "as listed"},
        {kSwapped, "swapped behind the list"},
        {kSavedAfterTheList, "saved after the list was read"},
        {kDeletedBehindTheList, "deleted behind the list"}};
    for (const Operation& op : operations) {
        for (const auto& [situation, when] : situations) {
            SCOPED_TRACE(std::string(op.name) + ", " + when);
            // Empties the table past the store. The numbers go on rising, and the load inside
            // saveTwoAndList() brings the two new programs back to rows 1 and 2.
            localStorageUpdate("DELETE FROM ArchiveTable;");
            tick();
            const TwoListed two = saveTwoAndList(store, "{\"a\":1}", "{\"b\":2}");
            ASSERT_TRUE(listedAsSaved(two));
            const std::string& a = two.a;
            const std::string& b = two.b;
            const std::vector<ArchiveDataBase>& loaded = two.loaded;
            std::string target = a;
            std::string other = b;
            if (situation == kSwapped) {
                // Each row id the list holds is now the other program's.
                std::vector<ArchiveDataBase> swapped = {loaded[1], loaded[0]};
                ASSERT_TRUE(store->freshSqLite(swapped));
                ASSERT_EQ(table()[0].uniqueId, a);
            } else if (situation == kSavedAfterTheList) {
                tick();
                target = store->insertArchiveUn("c", "{\"c\":3}");
            } else if (situation == kDeletedBehindTheList) {
                localStorageUpdate(("DELETE FROM ArchiveTable WHERE UniqueID='" + b + "';").c_str());
                // The target has no row any more, so expected holds nothing to change for it:
                // save, rename and delete must leave the table alone, and deleting two removes
                // just "a".
                target = b;
                other = a;
            }
            // Taken after the situation is set up and before the operation runs, so it differs
            // from the final table by the operation alone.
            std::vector<Row> expected = table();
            // Moves the clock away from the times of saving, so that a stamp on the wrong row, or
            // a missing one, shows.
            tick(30);
            const std::int32_t now = static_cast<std::int32_t>(now_ / 1000);
            for (auto row = expected.begin(); row != expected.end();) {
                const bool isTarget = row->uniqueId == target;
                if ((isTarget && op.deletesTarget) || (row->uniqueId == other && op.deletesOther)) {
                    // erase() returns the next row, so the loop must not advance again. The
                    // remaining rows keep their ids: if "a" is in row 1 and is deleted, "b" is
                    // expected to stay in row 2.
                    row = expected.erase(row);
                    continue;
                }
                if (isTarget && op.json) row->json = op.json;
                if (isTarget && op.rename) row->name = op.rename;
                // Saving and renaming stamp the current second on the target's row; a delete
                // leaves the times of the others alone.
                if (isTarget && (op.json || op.rename)) row->createTime = now;
                ++row;
            }
            op.apply(store, target, other);
            EXPECT_EQ(table(), expected);
        }
    }
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

TEST_F(DataBaseStoreTest, RewritingAndReplacingListedProgramsKeepTheirDocuments) {
    DataBaseManage* store = open();
    for (const char* name : {"a", "b", "c"}) {
        store->insertArchiveUn(name, std::string("{'") + name + "'}");
        tick();
    }
    store->queryArchive();
    std::vector<ArchiveDataBase> list = store->getArchiveData();
    ASSERT_EQ(list.size(), 3u);
    // A list that mixes documents of the table with one given anew.
    std::swap(list[0], list[2]);
    // A document set on the record wins over the one in the table. The other two records have none
    // and must keep what their rows hold, although the rewrite replaces those rows.
    list[1].ArchiveJSON = "{'new b'}";
    ASSERT_TRUE(store->freshSqLite(list));
    EXPECT_EQ(table(), (std::vector<Row>{{1, 0, "a", "{'a'}", kStartSeconds, list[0].UniqueID},
                                         {2, 0, "b", "{'new b'}", kStartSeconds + 1, list[1].UniqueID},
                                         {3, 0, "c", "{'c'}", kStartSeconds + 2, list[2].UniqueID}}));

    // Replacing a listed row whose document was never read changes its name only.
    store->queryArchive();
    ArchiveDataBase renamed = store->getArchiveData().at(0);
    renamed.ArchiveName = "c renamed";
    store->updateArchive(renamed);
    // The record's empty ArchiveJSON stands for a document still in the table and must not be
    // written as an empty one. The time stays as well, as this is a replacement by row.
    EXPECT_EQ(table()[0], (Row{1, 0, "c renamed", "{'c'}", kStartSeconds + 2, list[2].UniqueID}));
    EXPECT_TRUE(java_->pelfinLocalStorage().failures().empty());
}

TEST_F(DataBaseStoreTest, ARewriteThatCannotFindAListedDocumentKeepsTheOldRows) {
    DataBaseManage* store = open();
    store->insertArchiveUn("a", "{a}");
    tick();
    store->insertArchiveUn("b", "{b}");
    store->queryArchive();
    std::vector<ArchiveDataBase> list = store->getArchiveData();
    // The row behind the first record goes before the rewrite.
    localStorageRemoveItem(
        ("delete from ArchiveTable where ArchiveID=" + std::to_string(list[0].ArchiveID)).c_str());
    const std::vector<Row> before = table();
    engine::Log::clearRecent();
    // Going on would store "b" again with an empty document. The rewrite fails as a whole instead,
    // and the table keeps "a" as it was.
    EXPECT_FALSE(store->freshSqLite(list));
    EXPECT_EQ(table(), before);
    EXPECT_TRUE(engine::Log::recentContains("freshSqLite failed"));
}

}  // namespace
