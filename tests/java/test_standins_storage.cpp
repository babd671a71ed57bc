// PelfinLocalStorage: the SQL texts the library sends run whole on a real
// SQLite file in the writable folder; answers come in the "@&" format with
// every cell percent-encoded; "saveID" follows each insert from the Java
// thread; failures are kept and a failed transaction changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "test_standins_natives.h"

namespace {

using standins_test::callText;
using standins_test::callVoid;
using standins_test::JArgs;
using standins_test::nativeEventsOf;

// The column order matters: insertRow() gives its values by position and kColumns lists the names
// in this same order. IF NOT EXISTS lets the statement run again on a file that already has the
// table.
const char* const kCreate =
    "CREATE TABLE  IF NOT EXISTS ArchiveTable (ArchiveID integer PRIMARY KEY AUTOINCREMENT NOT NULL,"
    "ServiceArchiveID integer,ArchiveName text,ArchiveJSON text,CreateTime integer default(0),"
    "UniqueID text default(''));";
// Rows with an equal CreateTime have no set order here, so tests that look at row positions give
// their rows different times.
const char* const kSelectAll = "select * from ArchiveTable order by CreateTime desc";
const std::vector<std::string> kColumns = {"ArchiveID",   "ServiceArchiveID", "ArchiveName",
                                           "ArchiveJSON", "CreateTime",       "UniqueID"};

// Nothing comes back from the call, so a statement that fails shows up in storage().failures() and
// not here.
void run(const char* method, const std::string& sql) {
    callVoid("PelfinLocalStorage", method, "(Ljava/lang/String;)V", JArgs().text(sql));
}

// Gives the answer exactly as it travels, still encoded; pass it to decode() to compare cells.
std::string query(const std::string& sql) {
    return callText("PelfinLocalStorage", "getItem", "(Ljava/lang/String;II)Ljava/lang/String;",
                    JArgs().text(sql).number(0).number(0));
}

// Doubles each single quote, which is how SQL writes one inside a literal: it's becomes 'it''s'. A
// NUL byte can't go this way because SQLite stops reading a statement there.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// The null in first place makes SQLite hand out the next ArchiveID, so in a fresh table the rows
// are numbered from 1. No semicolon is added; a caller that chains statements must put one in.
std::string insertRow(const std::string& name, const std::string& json, int time, const std::string& uuid) {
    return "insert into ArchiveTable values(null,0," + quoted(name) + "," + quoted(json) + "," +
           std::to_string(time) + "," + quoted(uuid) + ")";
}

// The -1 for anything but a hex digit is what lets decode() tell an escape from a plain percent
// sign.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// What the library's bridge does with an answer: split at every "@&", then
// undo the cell encoding.
struct Answer {
    // Stays -1 when the text lacks the two counts, which sets it apart from the 0 and 0 of a
    // failed query.
    int rows = -1;
    int cols = -1;
    std::vector<std::string> cells;

    // Row 0 holds the column names and the data starts at row 1. With six columns cell(2, 2) is
    // index 2 * 6 + 2 = 14. An index past the end throws, but a column that is too large silently
    // reads from a later row.
    const std::string& cell(int row, int col) const {
        return cells.at(static_cast<std::size_t>(row * cols + col));
    }
};

// The split has to come before the unescaping, or a cell sent as a%40%26b would turn into a@&b and
// be cut in two. For example "1@&1@&N@&a%40%26b" gives 1 row, 1 column and the cells N and a@&b.
Answer decode(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find("@&", from);
        // The last part runs to the end of the text. If the text ends in a separator that part is
        // empty and is still pushed, so an empty last cell keeps its place.
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    Answer a;
    if (parts.size() < 2) return a;
    a.rows = std::stoi(parts[0]);
    a.cols = std::stoi(parts[1]);
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        std::string cell;
        for (std::size_t k = 0; k < p.size(); ++k) {
            // Both digits must lie inside the part; otherwise the percent sign is copied as it is.
            if (p[k] == '%' && k + 2 < p.size() && hexValue(p[k + 1]) >= 0 && hexValue(p[k + 2]) >= 0) {
                // For %40 this is 4 * 16 + 0 = 64, the code of @.
                cell += static_cast<char>(hexValue(p[k + 1]) * 16 + hexValue(p[k + 2]));
                // Steps over the two digits, and the loop's own ++k over the percent sign. A
                // decoded percent is not looked at again, so %2540 ends as %40.
                k += 2;
            } else {
                cell += p[k];
            }
        }
        a.cells.push_back(cell);
    }
    return a;
}

class StandInStorage : public standins_test::StandInTest {
protected:
    // The table is made through the store itself. Tests count on it being empty here, with the
    // first id still to be given out.
    void SetUp() override {
        StandInTest::SetUp();
        run("createTable", kCreate);
    }

    javapart::PelfinLocalStorage& storage() { return java().pelfinLocalStorage(); }

    // Rows as another reader of the database file sees them.
    int rowsOnDisk() {
        // A second connection sees committed rows only, so a count from here also proves that the
        // store left no transaction open around them.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(storage().databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        // A count of -1 means that the table could not be read, while 0 is a real empty table.
        int count = -1;
        if (sqlite3_prepare_v2(db, "select count(*) from ArchiveTable", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            count = sqlite3_column_int(stmt, 0);
        }
        // The statement goes first because sqlite3_close() refuses to close a connection with a
        // live statement. Finalizing a null pointer does nothing.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return count;
    }
};

TEST_F(StandInStorage, DatabaseIsOneFileInTheWritableFolder) {
    run("setItem", insertRow("a", "{}", 5, "u1"));
    EXPECT_EQ(storage().databasePath(), tempDir_.file("PelfinLocalStorage.db"));
    EXPECT_TRUE(tempDir_.exists("PelfinLocalStorage.db"));
    EXPECT_EQ(rowsOnDisk(), 1);
    EXPECT_TRUE(storage().failures().empty());
}

TEST_F(StandInStorage, EmptyQueryAnswersCountsAndColumnNames) {
    // Compared as raw text to pin the format itself: row count, column count, then the names,
    // which are sent even when no row matches. The row count leaves the line of names out.
    EXPECT_EQ(query(kSelectAll),
              "0@&6@&ArchiveID@&ServiceArchiveID@&ArchiveName@&ArchiveJSON@&CreateTime@&UniqueID");
}

TEST_F(StandInStorage, RowsComeBackNewestFirstWithNumbersAsDigits) {
    run("setItem", insertRow("old", "{\"a\":1}", 100, "u-old"));
    run("setItem", insertRow("new", "{\"b\":2}", 200, "u-new"));
    Answer a = decode(query(kSelectAll));
    ASSERT_EQ(a.rows, 2);
    ASSERT_EQ(a.cols, 6);
    // Two rows and the line of names, six cells each: (2 + 1) * 6 = 18.
    ASSERT_EQ(a.cells.size(), 18u);
    EXPECT_EQ(std::vector<std::string>(a.cells.begin(), a.cells.begin() + 6), kColumns);
    // Cells 6 to 11 are the first data row. It is the second insert, hence id 2, and comes first
    // because 200 is later than 100.
    EXPECT_EQ(std::vector<std::string>(a.cells.begin() + 6, a.cells.begin() + 12),
              (std::vector<std::string>{"2", "0", "new", "{\"b\":2}", "200", "u-new"}));
    EXPECT_EQ(a.cell(2, 2), "old");
}

TEST_F(StandInStorage, CellsKeepEveryByteThroughTheEncoding) {
    // Besides the separator and its single characters there is a name that already looks escaped:
    // "%40 is not @" must not come back as "@ is not @".
    const std::vector<std::string> names = {
        "a@&b", "@&", "100%", "%40 is not @", "it's \"quoted\"", "&&@@%%", "", "积木 @& 程序", "@", "end&",
    };
    int time = 1;
    for (const std::string& name : names)
        run("setItem", insertRow(name, "{\"n\":\"" + name + "\"}", time++, "u"));
    // A text holding NUL bytes, as SQL can make one.
    run("setItem", "insert into ArchiveTable values(null,0,CAST(X'6100402662' AS TEXT),'{}',99,'nul')");
    // Sorted by id, which follows the order of the inserts, so names[i] is found in row i + 1.
    const std::string raw = query("select ArchiveName, ArchiveJSON from ArchiveTable order by ArchiveID");
    Answer a = decode(raw);
    ASSERT_EQ(a.rows, static_cast<int>(names.size()) + 1);
    // Ten names and the NUL row make 11 rows; with the line of names that is 12 * 2 = 24 cells.
    ASSERT_EQ(a.cells.size(), static_cast<std::size_t>((a.rows + 1) * 2));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(a.cell(static_cast<int>(i) + 1, 0), names[i]) << i;
        EXPECT_EQ(a.cell(static_cast<int>(i) + 1, 1), "{\"n\":\"" + names[i] + "\"}") << i;
    }
    // The length is given because a plain literal would end at the NUL after the a. The bytes are
    // those of X'6100402662' in the last row.
    EXPECT_EQ(a.cell(a.rows, 0), std::string("a\0@&b", 5));
    // On the wire no cell carries the separator or a raw NUL.
    EXPECT_EQ(raw.find('\0'), std::string::npos);
    EXPECT_NE(raw.find("a%40%26b"), std::string::npos);
    // decode() lets a stray percent through, so an unescaped "100%" would pass the checks above;
    // it takes the raw text to show the escape.
    EXPECT_NE(raw.find("100%25"), std::string::npos);
}

TEST_F(StandInStorage, NullAndEmptyCellsKeepTheirPlace) {
    // ServiceArchiveID and ArchiveJSON are left out and become NULL, while UniqueID takes its
    // default of ''.
    run("updateItem", "insert into ArchiveTable (ArchiveID, ArchiveName, CreateTime) values (7, '', 3)");
    Answer a = decode(
        query("select ArchiveID, ServiceArchiveID, ArchiveName, ArchiveJSON, UniqueID from ArchiveTable"));
    ASSERT_EQ(a.rows, 1);
    // Skips the five column names. NULL and '' both arrive as an empty cell, so the answer can't
    // tell them apart, but neither may shift the cells after it.
    EXPECT_EQ(std::vector<std::string>(a.cells.begin() + 5, a.cells.end()),
              (std::vector<std::string>{"7", "", "", "", ""}));
}

TEST_F(StandInStorage, SixHundredRowsInOneTransactionComeBackWhole) {
    // One call carries 602 statements, so the store has to go on through the text after the first
    // one.
    std::string text = "BEGIN;";
    for (int i = 1; i <= 600; ++i) {
        text += insertRow("program " + std::to_string(i), "{\"i\":" + std::to_string(i) + "}", i,
                          "uuid-" + std::to_string(i)) +
                ";";
    }
    text += "COMMIT;";
    run("updateItem", text);
    EXPECT_TRUE(storage().failures().empty());
    Answer a = decode(query(kSelectAll));
    ASSERT_EQ(a.rows, 600);
    ASSERT_EQ(a.cells.size(), 601u * 6u);
    // CreateTime equals i, so the order is reversed: program 600 is in row 1 and uuid-1 in row
    // 600.
    EXPECT_EQ(a.cell(1, 2), "program 600");
    EXPECT_EQ(a.cell(600, 5), "uuid-1");
    EXPECT_EQ(rowsOnDisk(), 600);
}

TEST_F(StandInStorage, SaveIdFollowsEachInsertInOrderFromTheJavaThread) {
    for (int i = 0; i < 3; ++i) run("setItem", insertRow("p" + std::to_string(i), "{}", i, "u"));
    // saveID arrives on another thread, so the events are read only after things have settled.
    settle();
    auto ids = nativeEventsOf("PelfinLocalStorage.saveID");
    ASSERT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // A new table numbers its rows from 1, so the three events carry 1, 2 and 3 in that order.
        EXPECT_EQ(ids[static_cast<std::size_t>(i)].numbers, std::vector<int>{i + 1});
        EXPECT_EQ(ids[static_cast<std::size_t>(i)].thread, storage().javaThread().id());
        EXPECT_NE(ids[static_cast<std::size_t>(i)].thread, std::this_thread::get_id());
    }
}

TEST_F(StandInStorage, NoSaveIdWhenNothingWasInserted) {
    run("setItem", insertRow("p", "{}", 1, "u"));
    run("setItem", "insert into ArchiveTable values(");  // broken
    // This one succeeds but adds no row. SQLite still reports 1 as the last inserted id, so that
    // id alone must not trigger another saveID.
    run("setItem", "update ArchiveTable set ArchiveName='q'");
    run("setItem", "insert into ArchiveTable values(1,0,'dup','{}',1,'u')");  // the id is taken
    settle();
    auto ids = nativeEventsOf("PelfinLocalStorage.saveID");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].numbers, std::vector<int>{1});
    // The broken text and the taken id; the update is no failure.
    EXPECT_EQ(storage().failures().size(), 2u);
}

TEST_F(StandInStorage, FailingStatementIsKeptWithItsMethodTextAndError) {
    run("removeItem", "delete from NoSuchTable where ArchiveID=1");
    // A copy of the list, so clearing the store's own list below does not touch it.
    auto failures = storage().failures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].method, "removeItem");
    EXPECT_EQ(failures[0].statement, "delete from NoSuchTable where ArchiveID=1");
    EXPECT_NE(failures[0].error.find("no such table"), std::string::npos);
    storage().clearFailures();
    EXPECT_TRUE(storage().failures().empty());
}

TEST_F(StandInStorage, AddingAnExistingColumnFailsHarmlessly) {
    run("setItem", insertRow("keep", "{}", 9, "u9"));
    // Empties the log so that the loop judges nothing but the lines of the two ALTER statements.
    engine::Log::clearRecent();
    run("updateItem", "ALTER TABLE ArchiveTable ADD column CreateTime integer default(0);");
    run("updateItem", "ALTER TABLE ArchiveTable ADD column UniqueID text default('');");
    // The lower log level does not hide them: both are still kept as failures.
    EXPECT_EQ(storage().failures().size(), 2u);
    // Said as what it is, at debug level; a real failure stays an error.
    int present = 0;
    for (const engine::LogLine& line : engine::Log::recent()) {
        EXPECT_NE(line.priority, engine::ANDROID_LOG_ERROR) << line.text;
        if (line.text.find("column already present") != std::string::npos) ++present;
    }
    EXPECT_EQ(present, 2);
    engine::Log::clearRecent();
    run("removeItem", "delete from NoSuchTable where ArchiveID=1");
    bool error = false;
    for (const engine::LogLine& line : engine::Log::recent()) {
        error = error || (line.priority == engine::ANDROID_LOG_ERROR &&
                          line.text.find("no such table") != std::string::npos);
    }
    EXPECT_TRUE(error);
    Answer a = decode(query(kSelectAll));
    ASSERT_EQ(a.rows, 1);
    EXPECT_EQ(a.cell(1, 2), "keep");
}

TEST_F(StandInStorage, FailedTransactionLeavesTheOldRows) {
    run("setItem", insertRow("old one", "{}", 1, "u1"));
    run("setItem", insertRow("old two", "{}", 2, "u2"));
    // The second insert reuses id 1 and breaks the primary key. SQLite itself undoes just that
    // statement and leaves the transaction open, so the store has to roll back to bring the
    // deleted rows back.
    run("updateItem",
        "BEGIN; DELETE FROM ArchiveTable;"
        "insert into ArchiveTable values(1,0,'new','{}',3,'n1');"
        "insert into ArchiveTable values(1,0,'clash','{}',4,'n2'); COMMIT;");
    ASSERT_EQ(storage().failures().size(), 1u);
    Answer a = decode(query(kSelectAll));
    ASSERT_EQ(a.rows, 2);
    EXPECT_EQ(a.cell(1, 2), "old two");
    EXPECT_EQ(a.cell(2, 2), "old one");
    // Nothing is left open: the next transaction runs.
    run("updateItem", "BEGIN; DELETE FROM ArchiveTable; " + insertRow("fresh", "{}", 5, "f") + "; COMMIT;");
    // Had the failed transaction been left open, this BEGIN would have failed too and the count
    // would be 2.
    EXPECT_EQ(storage().failures().size(), 1u);
    EXPECT_EQ(decode(query(kSelectAll)).rows, 1);
    EXPECT_EQ(rowsOnDisk(), 1);
}

TEST_F(StandInStorage, TransactionOpenedByAnEarlierCallStaysTheCallersToEnd) {
    run("updateItem", "BEGIN;");
    run("setItem", insertRow("inside", "{}", 1, "u"));
    // Fails inside a transaction that this call did not open, so the store must not roll it back.
    run("updateItem", "insert into NoSuchTable values(1)");
    run("updateItem", "COMMIT;");
    EXPECT_EQ(storage().failures().size(), 1u);
    // After a rollback the row would be gone and COMMIT would have failed as well, giving 0 rows
    // and 2 failures.
    EXPECT_EQ(rowsOnDisk(), 1);
}

TEST_F(StandInStorage, FailingQueryAnswersAnEmptyTable) {
    // Zero columns as well as zero rows: unlike a valid query without matches, a failed one sends
    // no names.
    EXPECT_EQ(query("select * from NoSuchTable"), "0@&0");
    EXPECT_EQ(query(""), "0@&0");
    ASSERT_EQ(storage().failures().size(), 1u);
    EXPECT_EQ(storage().failures()[0].method, "getItem");
}

TEST_F(StandInStorage, OnlyTheFirstStatementOfAQueryRuns) {
    run("setItem", insertRow("stays", "{}", 1, "u"));
    Answer a = decode(query("select ArchiveName from ArchiveTable; delete from ArchiveTable;"));
    EXPECT_EQ(a.rows, 1);
    EXPECT_EQ(rowsOnDisk(), 1);
    // The text after the first statement is not run, but it is not dropped silently either: it
    // leaves one failure.
    EXPECT_EQ(storage().failures().size(), 1u);
}

TEST_F(StandInStorage, ClosedDatabaseReopensWithItsRows) {
    run("setItem", insertRow("kept", "{}", 1, "u"));
    callVoid("PelfinLocalStorage", "destory", "()V");
    // Nothing has called openDatabase since the close, so the query itself must open the file
    // again.
    EXPECT_EQ(decode(query(kSelectAll)).rows, 1);
    callVoid("PelfinLocalStorage", "openDatabase", "()V");
    run("clear", "DELETE FROM ArchiveTable;");
    EXPECT_EQ(decode(query(kSelectAll)).rows, 0);
    EXPECT_TRUE(storage().failures().empty());
}

// About 17 MB in one commit, more than the log may hold before a checkpoint.
const int kBigRows = 1100;
// Each row holds 8000 random bytes as 16000 hex digits, so 1100 rows carry 17,600,000 bytes of
// text. The 1100 in the SQL must stay equal to kBigRows.
const char* const kBigInsert =
    "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1100) "
    "INSERT INTO ArchiveTable (ServiceArchiveID,ArchiveName,ArchiveJSON,CreateTime,UniqueID) "
    "SELECT 0,'p' || x,hex(randomblob(8000)),x,'u' || x FROM n;";

// Gives -1 for a file that does not exist, which the test below uses to show that the log is gone.
long long fileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

int pragmaOnDisk(const std::string& path, const char* pragma) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    // Stands outside the if because SQLite usually hands out a connection even when opening fails,
    // and that must be closed too.
    sqlite3_close(db);
    return value;
}

TEST_F(StandInStorage, LargeCommitReachesTheFileThroughTheStoresOwnCheckpoint) {
    EXPECT_EQ(pragmaOnDisk(storage().databasePath(), "PRAGMA page_size"), 16384);
    run("updateItem", kBigInsert);
    ASSERT_TRUE(storage().failures().empty()) << storage().failures().front().error;
    // The commit returned with the pages in the log; the worker copies them
    // into the database file on its own.
    const long long wanted = 16LL * 1024 * 1024;
    // Waits for at most 20000 sleeps of a millisecond or more and stops as soon as the size is
    // reached. The goal of 16,777,216 bytes lies below the 17,600,000 of the text alone, so a
    // complete copy must pass it.
    for (int i = 0; i < 20000 && fileSize(storage().databasePath()) < wanted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(fileSize(storage().databasePath()), wanted);
    EXPECT_EQ(rowsOnDisk(), kBigRows);
    // The store goes on working after its checkpoint.
    run("setItem", insertRow("after", "{}", 99999, "u-after"));
    EXPECT_EQ(decode(query(kSelectAll)).rows, kBigRows + 1);
    EXPECT_TRUE(storage().failures().empty());
}

TEST_F(StandInStorage, StoreClosedRightAfterALargeCommitKeepsEveryRow) {
    // Copied now because the store it comes from is gone after uninstallStandIns().
    const std::string path = storage().databasePath();
    run("updateItem", kBigInsert);
    ASSERT_TRUE(storage().failures().empty());
    javapart::uninstallStandIns();           // joins the worker, closes the database
    EXPECT_EQ(fileSize(path + "-wal"), -1);  // the last close moved the log into the file
    EXPECT_EQ(pragmaOnDisk(path, "select count(*) from ArchiveTable"), kBigRows);
    javapart::StandInOptions options;
    options.transport = radio_;
    // java_ has to point at the new set, since the old one no longer exists and java() is used
    // again below.
    java_ = &javapart::installStandIns(std::move(options));
    EXPECT_EQ(decode(query(kSelectAll)).rows, kBigRows);
}

// Needs no fixture, as encodeCell() is static and works without a database.
TEST(StandInStorageCells, EncodingTable) {
    struct Case {
        std::string in;
        std::string out;
    };
    // "%25" has to become "%2525": text that looks escaped is escaped once more, or decoding would
    // turn it into a bare percent sign.
    const std::vector<Case> cases = {
        {"", ""},
        {"plain", "plain"},
        {"@&", "%40%26"},
        {"%", "%25"},
        {"%25", "%2525"},
        {std::string("a\0b", 3), "a%00b"},
        {"'\"", "'\""},
        {"中文", "中文"},
        {"x@y&z%", "x%40y%26z%25"},
        {"@@&&", "%40%40%26%26"},
        {std::string("\0", 1), "%00"},
        // Long cells: the bytes to escape right after, at the end of and across eight-byte words.
        {"abcdefgh@", "abcdefgh%40"},
        {"abcdefg&hijklmnop", "abcdefg%26hijklmnop"},
        {"%bcdefgh%jklmnop%", "%25bcdefgh%25jklmnop%25"},
        {std::string("abcdefghijklmno\0", 16), "abcdefghijklmno%00"},
    };
    // A failed case is named by its expected text, which is printable even where the input holds a
    // NUL.
    for (const Case& c : cases) EXPECT_EQ(javapart::PelfinLocalStorage::encodeCell(c.in), c.out) << c.out;
}

}  // namespace
