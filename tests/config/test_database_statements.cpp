// The statements the saved-program table hands to the Java part's store, seen
// from a recording store that answers what each test says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "config/DataBaseManage.h"
#include "engine/Log.h"
#include "support/AppReset.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"

using javapart::JavaValue;
using javapart::MethodCall;

namespace {

// JNI signatures the recorder's answers are registered under: a statement takes one text and
// returns nothing, a query takes a text and two ints and returns its whole result as one text.
const char kStatement[] = "(Ljava/lang/String;)V";
const char kQuery[] = "(Ljava/lang/String;II)Ljava/lang/String;";
// Column names as an answer spells them. An answer is the row count, the column count, the column
// names and then the cells row by row, joined by "@&", so "0@&6@&" in front of this header is an
// empty table.
const char kHeader[] = "ArchiveID@&ServiceArchiveID@&ArchiveName@&ArchiveJSON@&CreateTime@&UniqueID";

class StatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Building the store already sends statements and reads the list, so each test has to
        // start without one and set its answers before the first getInstance().
        testsupport::resetAppSingletons();
        engine::Log::setEcho(false);
        for (const char* method : {"createTable", "setItem", "updateItem", "removeItem"}) {
            java_.defineAnswer("PelfinLocalStorage", method, kStatement);
        }
        answerQueries([](const std::string&) { return std::string("0@&6@&") + kHeader; });
        java_.defineAnswer("OpenOtherApp", "getRandomUUID", "()Ljava/lang/String;",
                           JavaValue("00000000-0000-0000-0000-000000000001"));
    }
    void TearDown() override {
        testsupport::resetAppSingletons();
        engine::Log::setEcho(true);
    }

    // A later call replaces the earlier answer, which is how a test overrides the empty table
    // given in SetUp. The callback sees the SQL text alone; the two ints of the query are dropped.
    void answerQueries(std::function<std::string(const std::string&)> answer) {
        java_.define("PelfinLocalStorage", "getItem", kQuery,
                     [answer](const MethodCall& call) { return JavaValue(answer(call.stringArg(0))); });
    }

    // Statements handed to one method, in order.
    std::vector<std::string> statements(const char* method) const {
        std::vector<std::string> texts;
        for (const MethodCall& call : java_.callsTo("PelfinLocalStorage", method))
            texts.push_back(call.stringArg(0));
        return texts;
    }

    testsupport::TempDir dir_;
    testsupport::JavaRecorder java_;
};

TEST_F(StatementTest, CreatingTheTableUsesTheTableAndColumnNamesInOrder) {
    DataBaseManage::getInstance();
    EXPECT_EQ(statements("createTable"),
              (std::vector<std::string>{
                  "CREATE TABLE  IF NOT EXISTS ArchiveTable (ArchiveID integer PRIMARY KEY "
                  "AUTOINCREMENT NOT NULL,ServiceArchiveID integer,ArchiveName text,ArchiveJSON "
                  "text,CreateTime integer default(0),UniqueID text default(''));",
                  "CREATE TABLE IF NOT EXISTS ArchiveTableAside (Owner text NOT NULL,ServiceArchiveID "
                  "integer,ArchiveName text,ArchiveJSON text,CreateTime integer default(0),UniqueID text "
                  "default(''));"}));
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so the two columns are also
    // added one by one. These additions come first among the updates, which is why other tests
    // look for a rewrite from index 2 on.
    EXPECT_EQ(statements("updateItem"),
              (std::vector<std::string>{"ALTER TABLE ArchiveTable ADD column CreateTime integer default(0);",
                                        "ALTER TABLE ArchiveTable ADD column UniqueID text default('');"}));
    EXPECT_EQ(
        statements("getItem"),
        std::vector<std::string>{"select ArchiveID,ServiceArchiveID,ArchiveName,CreateTime,UniqueID from "
                                 "ArchiveTable order by CreateTime desc"});
}

TEST_F(StatementTest, EveryTextIsQuotedWithItsQuotesDoubled) {
    DataBaseManage* store = DataBaseManage::getInstance();
    // Drops what building the store sent, so the counts below cover just the three calls made
    // here.
    java_.clearCalls();
    store->insertArchiveUn("it's", "{\"say\":\"'hi'\"}");
    store->updateArchiveByName("u'1", "n'");
    store->delArchive(std::vector<std::string>{"a'", "b"});

    ASSERT_EQ(statements("setItem").size(), 1u);
    EXPECT_NE(statements("setItem")[0].find(",0,'it''s','{\"say\":\"''hi''\"}',"), std::string::npos)
        << statements("setItem")[0];
    ASSERT_EQ(statements("updateItem").size(), 1u);
    // The name n' becomes n'' and is then wrapped in quotes, which gives 'n'''. The double quotes
    // of the document above pass unchanged, as they mean nothing inside a single-quoted SQL text.
    EXPECT_NE(statements("updateItem")[0].find("ArchiveName='n'''"), std::string::npos);
    // The list is empty in this test, so there is no row number to name and the unique id stands
    // alone in the condition.
    EXPECT_NE(statements("updateItem")[0].find("WHERE UniqueID='u''1';"), std::string::npos);
    EXPECT_EQ(statements("removeItem"),
              std::vector<std::string>{"delete from ArchiveTable where UniqueID IN ('a''','b')"});
}

// A change by unique id names the rows the list holds once the store confirms
// them there, and falls back to the unique ids alone when it does not.
TEST_F(StatementTest, ChangesByUniqueIdNameTheListedRowsTheStoreConfirms) {
    struct Case {
        const char* when;
        std::map<int, std::string> held;  // the unique id the store holds in each row
        const char* update;
        const char* remove;
    };
    // The list has u2 in row 1 and u1 in row 2 in each case; just the store's answer to the
    // look-up varies. In the third case row 2 still confirms u1, so the updates name it, but row 1
    // is missing, so the delete of both names no row at all instead of half of them.
    const Case cases[] = {
        {"as listed",
         {{1, "u2"}, {2, "u1"}},
         "WHERE ArchiveID IN (2) AND UniqueID='u1';",
         "delete from ArchiveTable where ArchiveID IN (1,2) AND UniqueID IN ('u1','u2')"},
        {"swapped behind the list",
         {{1, "u1"}, {2, "u2"}},
         "WHERE UniqueID='u1';",
         "delete from ArchiveTable where UniqueID IN ('u1','u2')"},
        // A change of both cannot take the list's word.
        {"one deleted behind the list",
         {{2, "u1"}},
         "WHERE ArchiveID IN (2) AND UniqueID='u1';",
         "delete from ArchiveTable where UniqueID IN ('u1','u2')"},
        {"a store that answers nothing",
         {},
         "WHERE UniqueID='u1';",
         "delete from ArchiveTable where UniqueID IN ('u1','u2')"},
    };
    const std::string look = "select ArchiveID,UniqueID from ArchiveTable where ArchiveID IN (";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // A new store per case, so that its list is read from the answer set below and not carried
        // over from the case before.
        testsupport::resetAppSingletons();
        const std::map<int, std::string> held = c.held;
        answerQueries([held, look](const std::string& sql) {
            // Anything that does not start like the look-up gets the two listed rows. They are
            // numbered 1 and 2, newest first, with distinct ids, so the load has nothing to
            // rewrite and adds no statements of its own.
            if (sql.rfind(look, 0) != 0)
                return std::string("2@&6@&") + kHeader + "@&1@&0@&b@&B@&20@&u2@&2@&0@&a@&A@&10@&u1";
            // An empty text lacks even the counts and the header, unlike an answer that reports
            // zero rows.
            if (held.empty()) return std::string();
            std::string rows;
            int count = 0;
            // Walks the numbers of the IN list. For "1,2)" atoi reads 1, the search stops at the
            // comma and steps past it, atoi reads 2, and the bracket ends the loop. A number the
            // store does not hold adds no row.
            for (std::size_t at = look.size(); at < sql.size() && sql[at] != ')';) {
                const int id = std::atoi(sql.c_str() + at);
                auto row = held.find(id);
                if (row != held.end()) {
                    rows += "@&" + std::to_string(id) + "@&" + row->second;
                    ++count;
                }
                at = sql.find_first_of(",)", at);
                if (at != std::string::npos && sql[at] == ',') ++at;
            }
            // The count goes in front, so it is known only after the loop. With rows 1 and 2 held
            // as listed, the answer to IN (1,2) is "2@&2@&ArchiveID@&UniqueID@&1@&u2@&2@&u1".
            return std::to_string(count) + "@&2@&ArchiveID@&UniqueID" + rows;
        });
        DataBaseManage* store = DataBaseManage::getInstance();
        ASSERT_EQ(store->getArchiveData().size(), 2u);
        java_.clearCalls();
        store->updateArchiveByJSON("u1", "{}");
        store->updateArchiveByName("u1", "n");
        std::vector<std::string> updates = statements("updateItem");
        ASSERT_EQ(updates.size(), 2u);
        for (const std::string& update : updates) {
            const std::size_t at = update.find(" WHERE ");
            ASSERT_NE(at, std::string::npos) << update;
            // Skips the leading space and compares to the end of the statement, so nothing may
            // follow the expected condition.
            EXPECT_EQ(update.substr(at + 1), c.update);
        }
        store->delArchive(std::vector<std::string>{"u1", "u2"});
        EXPECT_EQ(statements("removeItem"), std::vector<std::string>{c.remove});
    }
}

TEST_F(StatementTest, DeletesByRowIdWriteTheNumbers) {
    DataBaseManage* store = DataBaseManage::getInstance();
    java_.clearCalls();
    store->delArchiveById(12);
    // Row numbers are written as given and in the given order; -1 is neither dropped nor refused.
    store->delArchive(std::vector<int>{3, -1, 7});
    EXPECT_EQ(statements("removeItem"),
              (std::vector<std::string>{"delete from ArchiveTable where ArchiveID=12",
                                        "delete from ArchiveTable where ArchiveID IN (3,-1,7)"}));
}

TEST_F(StatementTest, AnAnswerThatLacksCellsIsReadAsFarAsItGoesAndNeverRewritten) {
    // The answer promises three rows, but the third stops after two of its six cells. The two
    // whole rows are numbered 2 and 1, an order a load would otherwise renumber; rewriting from a
    // cut answer could delete the row that was not read.
    answerQueries([](const std::string&) {
        return std::string("3@&6@&") + kHeader + "@&2@&0@&b@&B@&20@&u2@&1@&0@&a@&A@&10@&u1@&9@&0";
    });
    DataBaseManage* store = DataBaseManage::getInstance();
    ASSERT_EQ(store->getArchiveData().size(), 2u);
    EXPECT_EQ(store->getArchiveData()[0].ArchiveName, "b");
    EXPECT_EQ(store->getArchiveData()[1].UniqueID, "u1");
    for (const std::string& sql : statements("updateItem")) {
        EXPECT_EQ(sql.find("DELETE"), std::string::npos) << sql;
    }
}

TEST_F(StatementTest, ASettledTableIsNotWrittenAgain) {
    answerQueries([](const std::string&) {
        return std::string("2@&6@&") + kHeader + "@&1@&0@&b@&B@&20@&u2@&2@&0@&a@&A@&10@&u1";
    });
    DataBaseManage* store = DataBaseManage::getInstance();
    EXPECT_EQ(store->getArchiveData().size(), 2u);
    EXPECT_EQ(statements("updateItem").size(), 2u) << "only the two column additions";
}

TEST_F(StatementTest, ARewriteTheStoreDidNotTakeIsRolledBackAndReported) {
    // Rows numbered out of order, and a store that keeps answering them.
    answerQueries([](const std::string& sql) {
        // The summary reports two rows numbered 5 to 6 and token 0, before and after the rewrite
        // alike. A rewrite that took would show rows 1 to 2 and its own token, so the store must
        // conclude that it failed.
        if (sql.rfind("SELECT count(*)", 0) == 0) return std::string("1@&4@&n@&lo@&hi@&t@&2@&5@&6@&0");
        return std::string("2@&6@&") + kHeader + "@&6@&0@&b@&B@&20@&u2@&5@&0@&a@&A@&10@&u1";
    });
    engine::Log::clearRecent();
    DataBaseManage* store = DataBaseManage::getInstance();
    std::vector<std::string> updates = statements("updateItem");
    // Two column additions, the renumbering and its rollback, the whole rewrite and its rollback.
    ASSERT_EQ(updates.size(), 6u);
    // First the rows are renumbered where they are ...
    EXPECT_EQ(updates[2].rfind("BEGIN IMMEDIATE;", 0), 0u);
    // Row 6 has the later time, 20, so it becomes row 1. Name and document are taken from the row
    // itself, with NULL turned into empty text, so neither has to be sent.
    EXPECT_NE(updates[2].find("UPDATE ArchiveTable SET ArchiveID=1,ServiceArchiveID=0,"
                              "ArchiveName=CAST(ifnull(ArchiveName,'') AS TEXT),"
                              "ArchiveJSON=CAST(ifnull(ArchiveJSON,'') AS TEXT),"
                              "CreateTime=20,UniqueID='u2' WHERE ArchiveID=6;"),
              std::string::npos)
        << updates[2];
    EXPECT_EQ(updates[3], "ROLLBACK;");
    // ... then, as that did not take, written whole.
    EXPECT_EQ(updates[4].rfind("BEGIN IMMEDIATE;", 0), 0u);
    EXPECT_NE(updates[4].find("DELETE FROM ArchiveTable;"), std::string::npos);
    EXPECT_NE(updates[4].find("SELECT 1 AS ArchiveID,0 AS ServiceArchiveID,'b' AS ArchiveName"),
              std::string::npos);
    EXPECT_EQ(updates[5], "ROLLBACK;");
    ASSERT_EQ(store->getArchiveData().size(), 2u);
    EXPECT_EQ(store->getArchiveData()[0].ArchiveID, 6) << "the list keeps the numbers of the table";
    EXPECT_EQ(store->getArchiveData()[1].ArchiveID, 5);
    EXPECT_TRUE(engine::Log::recentContains("freshSqLite failed"));
}

// 450 rows numbered from 1000 up, oldest first, and a store whose summary is
// that of the last rewrite that took: 450 rows, ids 1 to 450, and its token.
class ManyRowsTest : public StatementTest {
protected:
    void SetUp() override {
        // Must run first: it sets the empty-table answer that the one below replaces.
        StatementTest::SetUp();
        std::string answer = "450@&6@&" + std::string(kHeader);
        // Row 1000 has time 5000 and row 1449 has 4551, so the answer is already sorted newest
        // first and only the numbers are off.
        for (int i = 0; i < 450; ++i)
            answer += "@&" + std::to_string(1000 + i) + "@&0@&n@&{\"doc\":" + std::to_string(i) + "}@&" +
                      std::to_string(5000 - i) + "@&u";
        answerQueries([this, answer](const std::string& sql) {
            if (sql.rfind("SELECT count(*)", 0) != 0) return answer;
            std::string token = "0";
            // Takes the token from the last update that carries one; later ones overwrite earlier
            // ones and statements such as "COMMIT;" have none. The 8 is the length of "VALUES (":
            // in "VALUES (42)" the bracket closes at 10, so 10 - 0 - 8 = 2 characters are cut out.
            for (const std::string& update : statements("updateItem")) {
                const std::size_t at = update.rfind("VALUES (");
                if (at != std::string::npos) token = update.substr(at + 8, update.find(')', at) - at - 8);
            }
            return "1@&4@&n@&lo@&hi@&t@&450@&1@&450@&" + token;
        });
    }

    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }
};

TEST_F(ManyRowsTest, ALoadRenumbersEachRowOnceWithoutSendingTheDocumentsAgain) {
    DataBaseManage* store = DataBaseManage::getInstance();
    std::vector<std::string> updates = statements("updateItem");
    ASSERT_EQ(updates.size(), 4u);
    const std::string& renumber = updates[2];
    EXPECT_EQ(renumber.rfind("BEGIN IMMEDIATE;", 0), 0u);
    EXPECT_EQ(count(renumber, "UPDATE ArchiveTable SET ArchiveID="), 450u);
    // The newest row, 1000, becomes 1 and the oldest, 1449, becomes 450.
    for (const auto& move : {std::make_pair("SET ArchiveID=1,", "WHERE ArchiveID=1000;"),
                             std::make_pair("SET ArchiveID=450,", "WHERE ArchiveID=1449;")}) {
        const std::size_t at = renumber.find(move.first);
        ASSERT_NE(at, std::string::npos) << move.first;
        // The condition has to end on the first semicolon after the SET, which ties it to the same
        // UPDATE and not to a later one. "WHERE ArchiveID=1000;" has 21 characters, so it must
        // begin 20 before that semicolon.
        EXPECT_EQ(renumber.find(move.second, at), renumber.find(';', at) - std::strlen(move.second) + 1)
            << move.second;
    }
    EXPECT_EQ(renumber.find("{\"doc\":"), std::string::npos);
    EXPECT_EQ(updates[3], "COMMIT;");
    ASSERT_EQ(store->getArchiveData().size(), 450u);
    EXPECT_EQ(store->getArchiveData()[0].ArchiveID, 1);
    EXPECT_EQ(store->getArchiveData()[449].ArchiveID, 450);
}

TEST_F(ManyRowsTest, AWholeRewriteInsertsInBatchesBelowTheCompoundSelectLimit) {
    DataBaseManage* store = DataBaseManage::getInstance();
    std::vector<ArchiveDataBase> list = store->getArchiveData();
    java_.clearCalls();
    EXPECT_TRUE(store->freshSqLite(list));
    std::vector<std::string> updates = statements("updateItem");
    ASSERT_EQ(updates.size(), 2u);
    // The search text is also the beginning of "INSERT INTO ArchiveTableAside", so the 3 covers
    // inserts into both tables. SQLite's default limit is 500 terms in a compound select.
    EXPECT_EQ(count(updates[0], "INSERT INTO ArchiveTable"), 3u);
    EXPECT_EQ(updates[1], "COMMIT;");
}

}  // namespace
