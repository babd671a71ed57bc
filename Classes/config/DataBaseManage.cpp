#include "config/DataBaseManage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app/base/GlobalConstants.h"
#include "app/base/JsonRead.h"
#include "app/base/Md5.h"
#include "app/base/PlatformInterface.h"
#include "app/base/SingletonRegistry.h"
#include "bridge/LocalStorage.h"
#include "bridge/Utf8.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

bool IsOldProgramFiles = false;

namespace {

DataBaseManage* s_dataBaseManage = nullptr;

// SQLite allows 500 terms in one compound select by default; stay well below.
constexpr std::size_t kRowsPerInsert = 200;
constexpr int kColumns = 6;

const char kLastUpdateKey[] = "ArchiveLastUpdateTime";
// The account whose programs the table holds, as the digest of its uuid (the uuid itself is a
// credential); empty for a table no account has taken yet.
const char kOwnerKey[] = "ArchiveOwner";
// Other accounts' programs, kept on the phone while another account is signed in.
const char kAsideTable[] = "ArchiveTableAside";
const char kOwnerColumn[] = "Owner";
// The unique ids of programs deleted here that the server may still hold, per account (a JSON
// array of texts under this key, followed by "_" and the owner's digest when the table has one).
const char kDeletionsKey[] = "ArchiveDeleted";

std::int32_t nowSeconds() { return static_cast<std::int32_t>(engine::Clock::wallClockMillis() / 1000); }

// A text as an SQL string literal.
void appendQuoted(std::string& sql, const std::string& text) {
    sql.push_back('\'');
    std::size_t start = 0;
    for (std::size_t quote = text.find('\''); quote != std::string::npos; quote = text.find('\'', start)) {
        sql.append(text, start, quote + 1 - start);
        sql.push_back('\'');
        start = quote + 1;
    }
    sql.append(text, start, std::string::npos);
    sql.push_back('\'');
}

std::string quoted(const std::string& text) {
    std::string sql;
    appendQuoted(sql, text);
    return sql;
}

bool storable(std::initializer_list<const std::string*> texts, const char* operation) {
    for (const std::string* text : texts) {
        if (!utf8::isWellFormedWithoutNul(*text)) {
            engine::log("DataBaseManage::%s refused: a text holds a NUL byte or is not valid UTF-8",
                        operation);
            return false;
        }
    }
    return true;
}

std::int32_t toInt32(const std::string& cell) {
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(cell.c_str(), &end, 10);
    if (end == cell.c_str()) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

// Where each column stands in an answer, found by the names of its first row;
// -1 for a column the answer lacks. An answer without the names is taken in
// table order.
struct AnswerColumns {
    int id = -1, service = -1, name = -1, json = -1, time = -1, unique = -1;

    explicit AnswerColumns(const LocalStorageAnswer& answer) {
        const std::pair<const std::string*, int*> columns[] = {
            {&kArchiveColumnArchiveID, &id},     {&kArchiveColumnServiceArchiveID, &service},
            {&kArchiveColumnArchiveName, &name}, {&kArchiveColumnArchiveJSON, &json},
            {&kArchiveColumnCreateTime, &time},  {&kArchiveColumnUniqueID, &unique}};
        bool named = false;
        for (int col = 0; col < answer.cols && static_cast<std::size_t>(col) < answer.cells.size(); ++col) {
            for (const auto& column : columns) {
                if (answer.cells[static_cast<std::size_t>(col)] == *column.first && *column.second < 0) {
                    *column.second = col;
                    named = true;
                }
            }
        }
        if (named) return;
        int col = 0;
        for (const auto& column : columns) *column.second = col < answer.cols ? col++ : -1;
    }

    // The list's columns: every one but the document.
    bool listable() const { return id >= 0 && service >= 0 && name >= 0 && time >= 0 && unique >= 0; }
};

// Takes the texts out of the answer; each cell is read once. Without a
// document column the record's document stays in the table.
ArchiveDataBase recordFromRow(LocalStorageAnswer& answer, int row, const AnswerColumns& columns) {
    auto take = [&](int col) -> std::string {
        if (col < 0) return std::string();
        return std::move(answer.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(answer.cols) +
                                      static_cast<std::size_t>(col)]);
    };
    ArchiveDataBase record;
    record.ArchiveID = toInt32(take(columns.id));
    record.ServiceArchiveID = toInt32(take(columns.service));
    record.ArchiveName = take(columns.name);
    record.ArchiveJSON = take(columns.json);
    record.ArchiveJSONInTable = columns.json < 0;
    record.CreateTime = toInt32(take(columns.time));
    record.UniqueID = take(columns.unique);
    return record;
}

ArchiveDataBase recordFromRow(LocalStorageAnswer& answer, int row) {
    return recordFromRow(answer, row, AnswerColumns(answer));
}

std::string columnList() {
    return "(" + kArchiveColumnArchiveID + "," + kArchiveColumnServiceArchiveID + "," +
           kArchiveColumnArchiveName + "," + kArchiveColumnArchiveJSON + "," + kArchiveColumnCreateTime +
           "," + kArchiveColumnUniqueID + ")";
}

std::string insertStatement(std::int32_t serviceId, const std::string& name, const std::string& json,
                            std::int32_t createTime, const std::string& uniqueId) {
    std::string sql = "INSERT INTO " + kArchiveTable + " " + columnList() + " VALUES (NULL," +
                      std::to_string(serviceId) + ",";
    appendQuoted(sql, name);
    sql += ",";
    appendQuoted(sql, json);
    sql += "," + std::to_string(createTime) + ",";
    appendQuoted(sql, uniqueId);
    sql += ");";
    return sql;
}

std::string inList(const std::vector<std::string>& ids) {
    std::string list = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) list += ",";
        appendQuoted(list, ids[i]);
    }
    return list + ")";
}

const char kDocumentsTable[] = "temp.kit_archive_documents";

// One record's values; a record whose document stays in the table names
// instead the row it is in (`source`) in place of the document.
void appendSelectTerm(std::string& sql, const ArchiveDataBase& r, bool first, std::int32_t source = 0) {
    sql += first ? "SELECT " : " UNION ALL SELECT ";
    sql += std::to_string(r.ArchiveID) + " AS " + kArchiveColumnArchiveID + ",";
    sql += std::to_string(r.ServiceArchiveID) + " AS " + kArchiveColumnServiceArchiveID + ",";
    appendQuoted(sql, r.ArchiveName);
    sql += " AS " + kArchiveColumnArchiveName + ",";
    if (r.documentInTable()) {
        sql += std::to_string(source) + " AS source,";
    } else {
        appendQuoted(sql, r.ArchiveJSON);
        sql += " AS " + kArchiveColumnArchiveJSON + ",";
    }
    sql += std::to_string(r.CreateTime) + " AS " + kArchiveColumnCreateTime + ",";
    appendQuoted(sql, r.UniqueID);
    sql += " AS " + kArchiveColumnUniqueID;
}

// What the table must hold after a rewrite, in numbers the store can answer
// without reading the documents again. The rewrite's last statement stores a
// token of its own in a temporary table: the store stops a text at its first
// failing statement, so the token is there only when every statement ran.
struct TableSummary {
    long long rows = -1;
    long long lowestId = -1;
    long long highestId = -1;
    long long token = -1;
};

bool operator==(const TableSummary& a, const TableSummary& b) {
    return a.rows == b.rows && a.lowestId == b.lowestId && a.highestId == b.highestId && a.token == b.token;
}

const char kTokenTable[] = "temp.kit_archive_rewrite";

long long nextRewriteToken() {
    static long long s_rewrites = 0;
    return ++s_rewrites;
}

TableSummary readSummary() {
    TableSummary summary;
    std::string sql = "SELECT count(*),ifnull(min(" + kArchiveColumnArchiveID + "),0),ifnull(max(" +
                      kArchiveColumnArchiveID + "),0),(SELECT ifnull(max(token),0) FROM " + kTokenTable +
                      ") FROM " + kArchiveTable + ";";
    LocalStorageAnswer answer = localStorageQuery(sql.c_str());
    if (answer.cols < 4 || !answer.hasRow(1)) return summary;
    summary.rows = std::strtoll(answer.cell(1, 0).c_str(), nullptr, 10);
    summary.lowestId = std::strtoll(answer.cell(1, 1).c_str(), nullptr, 10);
    summary.highestId = std::strtoll(answer.cell(1, 2).c_str(), nullptr, 10);
    summary.token = std::strtoll(answer.cell(1, 3).c_str(), nullptr, 10);
    return summary;
}

// A checked rewrite: one transaction that also writes a token, so that the
// summary read afterwards shows whether this very text took effect.
void beginCheckedRewrite(std::string& sql) {
    sql +=
        "BEGIN IMMEDIATE;CREATE TEMP TABLE IF NOT EXISTS kit_archive_rewrite (token integer);DELETE FROM " +
        std::string(kTokenTable) + ";";
}

// Sends the rewrite and commits it only when the table then looks as
// `expected` says, else rolls it back. True when it took, after the commit too.
bool finishCheckedRewrite(std::string& sql, const TableSummary& expected) {
    sql += "INSERT INTO " + std::string(kTokenTable) + " VALUES (" + std::to_string(expected.token) + ");";
    localStorageUpdate(sql.c_str());
    if (!(readSummary() == expected)) {
        localStorageUpdate("ROLLBACK;");
        return false;
    }
    localStorageUpdate("COMMIT;");
    // A commit the store could not make leaves the old rows; look again.
    return readSummary() == expected;
}

std::string ownerOf(const std::string& uuid) {
    char digest[33] = {};
    lutil_md5_data(reinterpret_cast<const unsigned char*>(uuid.data()),
                   static_cast<unsigned int>(uuid.size()), digest);
    return digest;
}

// The columns a program keeps when it is set aside and brought back; its row id is the table's.
std::string movedColumns() {
    return kArchiveColumnServiceArchiveID + "," + kArchiveColumnArchiveName + "," +
           kArchiveColumnArchiveJSON + "," + kArchiveColumnCreateTime + "," + kArchiveColumnUniqueID;
}

std::string asideOf(const std::string& owner) {
    return std::string(kAsideTable) + " WHERE " + kOwnerColumn + "=" + quoted(owner);
}

// The rows of the table and those set aside for the two owners, and the rewrite's token when
// `token` (-1 each when the store gave no answer).
struct OwnerCounts {
    long long table = -1, previous = -1, next = -1, token = -1;
    bool operator==(const OwnerCounts& o) const {
        return table == o.table && previous == o.previous && next == o.next && token == o.token;
    }
};

OwnerCounts readOwnerCounts(const std::string& previous, const std::string& next, bool token) {
    std::string sql = "SELECT (SELECT count(*) FROM " + kArchiveTable + "),(SELECT count(*) FROM " +
                      asideOf(previous) + "),(SELECT count(*) FROM " + asideOf(next) + ")";
    if (token) sql += ",(SELECT ifnull(max(token),0) FROM " + std::string(kTokenTable) + ")";
    LocalStorageAnswer answer = localStorageQuery((sql + ";").c_str());
    OwnerCounts counts;
    if (answer.cols != (token ? 4 : 3) || !answer.hasRow(1)) return counts;
    counts.table = std::strtoll(answer.cell(1, 0).c_str(), nullptr, 10);
    counts.previous = std::strtoll(answer.cell(1, 1).c_str(), nullptr, 10);
    counts.next = std::strtoll(answer.cell(1, 2).c_str(), nullptr, 10);
    if (token) counts.token = std::strtoll(answer.cell(1, 3).c_str(), nullptr, 10);
    return counts;
}

std::string deletionsKey(const std::string& owner) {
    return owner.empty() ? std::string(kDeletionsKey) : std::string(kDeletionsKey) + "_" + owner;
}

std::set<std::string> readDeletions(const std::string& owner) {
    std::set<std::string> ids;
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(deletionsKey(owner));
    rapidjson::Document document;
    if (text.empty() || !jsonread::readJson(document, text) || !document.IsArray()) return ids;
    for (const rapidjson::Value& id : document.GetArray()) {
        if (id.IsString()) ids.emplace(id.GetString(), id.GetStringLength());
    }
    return ids;
}

void writeDeletions(const std::string& owner, const std::set<std::string>& ids) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (ids.empty()) {
        settings->deleteValueForKey(deletionsKey(owner));
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& id : ids) writer.String(id.data(), static_cast<rapidjson::SizeType>(id.size()));
    writer.EndArray();
    settings->setStringForKey(deletionsKey(owner), std::string(buffer.GetString(), buffer.GetSize()));
}

// Deletions made before the table had an account are the account's that takes it.
void adoptDeletions(const std::string& owner) {
    std::set<std::string> ids = readDeletions(std::string());
    if (ids.empty()) return;
    ids.merge(readDeletions(owner));
    writeDeletions(owner, ids);
    writeDeletions(std::string(), {});
}

}  // namespace

DataBaseManage::Hooks& DataBaseManage::hooks() {
    static Hooks instance;
    return instance;
}

DataBaseManage* DataBaseManage::getInstance() {
    if (!s_dataBaseManage) {
        s_dataBaseManage = SingletonRegistry::joined(new DataBaseManage(), &destroyInstance);
        s_dataBaseManage->createArchiveTable();
    }
    return s_dataBaseManage;
}

void DataBaseManage::destroyInstance() {
    DataBaseManage* store = s_dataBaseManage;
    s_dataBaseManage = nullptr;
    delete store;
}

DataBaseManage::~DataBaseManage() = default;

int DataBaseManage::getNewId() const { return m_newId; }

void DataBaseManage::setNewId(int id) { m_newId = id; }

bool DataBaseManage::init() {
    createArchiveTable();
    return true;
}

void DataBaseManage::createArchiveTable() {
    engine::log("createArchiveTable==============");
    std::string create = "CREATE TABLE  IF NOT EXISTS " + kArchiveTable + " (" + kArchiveColumnArchiveID +
                         " integer PRIMARY KEY AUTOINCREMENT NOT NULL," + kArchiveColumnServiceArchiveID +
                         " integer," + kArchiveColumnArchiveName + " text," + kArchiveColumnArchiveJSON +
                         " text," + kArchiveColumnCreateTime + " integer default(0)," +
                         kArchiveColumnUniqueID + " text default(''));";
    localStorageCreateTable(create.c_str());
    // Tables from before these columns existed; on a current table the store
    // rejects them, which is harmless.
    std::string addTime =
        "ALTER TABLE " + kArchiveTable + " ADD column " + kArchiveColumnCreateTime + " integer default(0);";
    localStorageUpdate(addTime.c_str());
    std::string addId =
        "ALTER TABLE " + kArchiveTable + " ADD column " + kArchiveColumnUniqueID + " text default('');";
    localStorageUpdate(addId.c_str());
    std::string aside = "CREATE TABLE IF NOT EXISTS " + std::string(kAsideTable) + " (" + kOwnerColumn +
                        " text NOT NULL," + kArchiveColumnServiceArchiveID + " integer," +
                        kArchiveColumnArchiveName + " text," + kArchiveColumnArchiveJSON + " text," +
                        kArchiveColumnCreateTime + " integer default(0)," + kArchiveColumnUniqueID +
                        " text default(''));";
    localStorageCreateTable(aside.c_str());
    queryArchive();
}

bool DataBaseManage::takeForAccount(const std::string& uuid) {
    if (uuid.empty()) return false;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string next = ownerOf(uuid);
    const std::string previous = settings->getStringForKey(kOwnerKey);
    if (previous == next) return true;
    const OwnerCounts before = readOwnerCounts(previous, next, false);
    if (before.table < 0) {
        engine::log("DataBaseManage: the saved programs could not be counted; they stay with their account");
        return false;
    }
    // A table no account has taken yet is the first signed-in account's.
    if (previous.empty() && before.next == 0) {
        settings->setStringForKey(kOwnerKey, next);
        adoptDeletions(next);
        return true;
    }
    OwnerCounts expected;
    expected.table = (previous.empty() ? before.table : 0) + before.next;
    expected.previous = previous.empty() ? before.previous : before.previous + before.table;
    expected.next = 0;
    expected.token = nextRewriteToken();
    std::string sql;
    beginCheckedRewrite(sql);
    if (!previous.empty()) {
        sql += "INSERT INTO " + std::string(kAsideTable) + " (" + kOwnerColumn + "," + movedColumns() +
               ") SELECT " + quoted(previous) + "," + movedColumns() + " FROM " + kArchiveTable +
               " ORDER BY " + kArchiveColumnArchiveID + ";DELETE FROM " + kArchiveTable + ";";
    }
    sql += "INSERT INTO " + kArchiveTable + " (" + movedColumns() + ") SELECT " + movedColumns() + " FROM " +
           asideOf(next) + " ORDER BY rowid;DELETE FROM " + asideOf(next) + ";";
    sql += "INSERT INTO " + std::string(kTokenTable) + " VALUES (" + std::to_string(expected.token) + ");";
    localStorageUpdate(sql.c_str());
    bool moved = readOwnerCounts(previous, next, true) == expected;
    localStorageUpdate(moved ? "COMMIT;" : "ROLLBACK;");
    // A commit the store could not make leaves the rows where they were; look again.
    moved = moved && readOwnerCounts(previous, next, true) == expected;
    if (!moved) {
        engine::log("DataBaseManage: the saved programs could not be set aside for their account; they stay");
        queryArchive();
        return false;
    }
    settings->setStringForKey(kOwnerKey, next);
    if (previous.empty()) adoptDeletions(next);
    // The time of the last change was the previous account's.
    if (!previous.empty()) settings->deleteValueForKey(kLastUpdateKey);
    queryArchive();
    return true;
}

DataBaseManage::Deletions DataBaseManage::unconfirmedDeletions() const {
    Deletions deletions;
    deletions.owner = engine::UserDefault::getInstance()->getStringForKey(kOwnerKey);
    deletions.uniqueIds = readDeletions(deletions.owner);
    return deletions;
}

void DataBaseManage::deletionsConfirmed(const Deletions& confirmed) {
    if (confirmed.uniqueIds.empty()) return;
    std::set<std::string> ids = readDeletions(confirmed.owner);
    std::size_t before = ids.size();
    for (const std::string& id : confirmed.uniqueIds) ids.erase(id);
    if (ids.size() != before) writeDeletions(confirmed.owner, ids);
}

bool DataBaseManage::holdsProgramsOf(const std::string& uuid) const {
    const std::string owner = engine::UserDefault::getInstance()->getStringForKey(kOwnerKey);
    return owner.empty() || (!uuid.empty() && owner == ownerOf(uuid));
}

bool DataBaseManage::queryArchive() {
    // The list's columns only: the documents stay in the table until one is
    // opened, so neither the answer nor the store's sorter carries them.
    std::string sql = "select " + kArchiveColumnArchiveID + "," + kArchiveColumnServiceArchiveID + "," +
                      kArchiveColumnArchiveName + "," + kArchiveColumnCreateTime + "," +
                      kArchiveColumnUniqueID + " from " + kArchiveTable + " order by " +
                      kArchiveColumnCreateTime + " desc";
    LocalStorageAnswer answer = localStorageQuery(sql.c_str());
    m_archives.clear();
    const AnswerColumns columns(answer);
    if (!columns.listable()) {
        // Even an empty table answers with its column names; a failed query does not.
        engine::log("DataBaseManage::queryArchive: the store gave no list of the saved programs");
        return false;
    }
    // An answer whose cells do not match its counts is not the whole table;
    // rewriting the table from it would lose the rows it lacks.
    const bool whole = answer.cells.size() ==
                       (static_cast<std::size_t>(answer.rows) + 1) * static_cast<std::size_t>(answer.cols);
    m_archives.reserve(answer.cells.size() / static_cast<std::size_t>(answer.cols));
    for (int row = 1; row <= answer.rows && answer.hasRow(row); ++row) {
        m_archives.push_back(recordFromRow(answer, row, columns));
    }
    if (!whole) {
        engine::log(
            "DataBaseManage::queryArchive: the store's answer is incomplete; the table is not rewritten");
        return false;
    }
    // A table already numbered 1..n newest first, every row dated, is exactly
    // what the rewrite would make of it.
    bool settled = true;
    for (std::size_t k = 0; k < m_archives.size() && settled; ++k) {
        settled = m_archives[k].ArchiveID == static_cast<std::int32_t>(k + 1) && m_archives[k].CreateTime > 0;
    }
    // The rows as the table holds them, for a rewrite the store refuses.
    std::vector<ArchiveDataBase> asRead = m_archives;
    if (giveOwnUniqueIds(m_archives)) settled = false;
    if (settled) return true;
    freshArchive(m_archives, false);
    if (!m_archives.empty() && !renumberTable(m_archives)) {
        // New ids and times the table does not hold would name no row to open, rename or delete.
        engine::log("DataBaseManage::queryArchive: the saved programs could not be rewritten");
        m_archives = std::move(asRead);
        return false;
    }
    return true;
}

bool DataBaseManage::freshArchive(std::vector<ArchiveDataBase>& list, bool rewrite) {
    if (list.empty()) return false;
    std::int32_t running = 0;
    bool found = false;
    for (const ArchiveDataBase& record : list) {
        if (record.CreateTime > 0 && (!found || record.CreateTime < running)) {
            running = record.CreateTime;
            found = true;
        }
    }
    if (!found) running = nowSeconds();
    bool given = false;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->CreateTime > 0) continue;
        IsOldProgramFiles = true;
        running -= 1;
        it->CreateTime = running;
        it->UniqueID = PlatformInterface::getRandomUUID();
        given = true;
    }
    if (giveOwnUniqueIds(list)) given = true;
    if (rewrite) freshSqLite(list);
    return given;
}

bool DataBaseManage::giveOwnUniqueIds(std::vector<ArchiveDataBase>& list) {
    // Rows sharing an id are one program to every delete, rename and open.
    std::unordered_set<std::string> taken;
    std::size_t given = 0;
    for (ArchiveDataBase& record : list) {
        // Undated records get new ids from freshArchive.
        if (record.CreateTime <= 0) continue;
        const std::string& id = record.UniqueID;
        if (!id.empty() && utf8::isWellFormedWithoutNul(id) && taken.insert(id).second) continue;
        record.UniqueID = PlatformInterface::getRandomUUID();
        taken.insert(record.UniqueID);
        ++given;
    }
    if (given) engine::log("DataBaseManage: %zu saved programs got unique ids of their own", given);
    return given > 0;
}

bool DataBaseManage::freshSqLite(std::vector<ArchiveDataBase>& list) {
    std::vector<std::int32_t> sources;
    for (const ArchiveDataBase& record : list) {
        if (!storable({&record.ArchiveName, &record.ArchiveJSON, &record.UniqueID}, "freshSqLite"))
            return false;
        if (!record.documentInTable()) continue;
        // A row id the load clamped names no row for sure.
        if (record.ArchiveID == INT32_MAX || record.ArchiveID == INT32_MIN) {
            engine::log("DataBaseManage::freshSqLite refused: a program's row cannot be named");
            return false;
        }
        sources.push_back(record.ArchiveID);
    }
    TableSummary expected;
    expected.rows = static_cast<long long>(list.size());
    expected.lowestId = list.empty() ? 0 : 1;
    expected.highestId = expected.rows;
    expected.token = nextRewriteToken();

    std::vector<std::int32_t> oldIds;
    oldIds.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        oldIds.push_back(list[k].ArchiveID);
        list[k].ArchiveID = static_cast<std::int32_t>(k + 1);
    }

    std::size_t size = 256;
    for (const ArchiveDataBase& record : list) {
        size += record.ArchiveName.size() + record.ArchiveJSON.size() + record.UniqueID.size() + 200;
    }
    std::string sql;
    sql.reserve(size);
    beginCheckedRewrite(sql);
    if (!sources.empty()) {
        // Documents the list leaves in the table are set aside first and
        // joined back to their records; one that is missing drops its row,
        // which the check sees.
        sql += "DROP TABLE IF EXISTS " + std::string(kDocumentsTable) + ";CREATE TABLE " + kDocumentsTable +
               " AS SELECT " + kArchiveColumnArchiveID + " AS source,CAST(ifnull(" +
               kArchiveColumnArchiveJSON + ",'') AS TEXT) AS document FROM " + kArchiveTable + " WHERE " +
               kArchiveColumnArchiveID + " IN (";
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (i) sql += ",";
            sql += std::to_string(sources[i]);
        }
        sql += ");";
    }
    sql += "DELETE FROM " + kArchiveTable + ";";
    for (bool inTable : {false, true}) {
        std::vector<std::size_t> rows;
        for (std::size_t k = 0; k < list.size(); ++k) {
            if (list[k].documentInTable() == inTable) rows.push_back(k);
        }
        for (std::size_t start = 0; start < rows.size(); start += kRowsPerInsert) {
            std::size_t end = std::min(rows.size(), start + kRowsPerInsert);
            sql += "INSERT INTO " + kArchiveTable + " " + columnList() + " ";
            if (inTable) {
                sql += "SELECT r." + kArchiveColumnArchiveID + ",r." + kArchiveColumnServiceArchiveID +
                       ",r." + kArchiveColumnArchiveName + ",d.document,r." + kArchiveColumnCreateTime +
                       ",r." + kArchiveColumnUniqueID + " FROM (";
            }
            for (std::size_t i = start; i < end; ++i)
                appendSelectTerm(sql, list[rows[i]], i == start, oldIds[rows[i]]);
            if (inTable) sql += ") AS r JOIN " + std::string(kDocumentsTable) + " AS d ON d.source=r.source";
            sql += ";";
        }
    }
    if (!sources.empty()) sql += "DROP TABLE " + std::string(kDocumentsTable) + ";";
    if (!finishCheckedRewrite(sql, expected)) {
        engine::log("DataBaseManage::freshSqLite failed: the saved programs were left as they were");
        for (std::size_t k = 0; k < list.size(); ++k) list[k].ArchiveID = oldIds[k];
        return false;
    }
    return true;
}

bool DataBaseManage::renumberTable(std::vector<ArchiveDataBase>& list) {
    const std::size_t n = list.size();
    // Row ids the load may have clamped, or seen twice, cannot name their row.
    std::unordered_map<std::int32_t, std::size_t> rowWithId;
    rowWithId.reserve(n);
    bool named = true;
    for (std::size_t k = 0; k < n && named; ++k) {
        const ArchiveDataBase& r = list[k];
        named = r.ArchiveID != INT32_MAX && r.ArchiveID != INT32_MIN &&
                rowWithId.emplace(r.ArchiveID, k).second && utf8::isWellFormedWithoutNul(r.ArchiveName) &&
                utf8::isWellFormedWithoutNul(r.ArchiveJSON) && utf8::isWellFormedWithoutNul(r.UniqueID);
    }
    if (!named) return freshSqLite(list);

    TableSummary expected;
    expected.rows = static_cast<long long>(n);
    expected.lowestId = 1;
    expected.highestId = expected.rows;
    expected.token = nextRewriteToken();

    // Row k moves from its id to k + 1. The row holding that id moves first;
    // where the moves close a ring, one row of it waits on an id above all
    // others. Every row is rewritten once (twice for one row of each ring).
    std::int64_t spare = static_cast<std::int64_t>(n);
    for (const ArchiveDataBase& r : list) spare = std::max<std::int64_t>(spare, r.ArchiveID);
    std::vector<std::int64_t> from(n);
    std::vector<std::size_t> blockedBy(n, n);  // n: the target id is free
    for (std::size_t k = 0; k < n; ++k) {
        from[k] = list[k].ArchiveID;
        auto holder = rowWithId.find(static_cast<std::int32_t>(k + 1));
        if (holder != rowWithId.end() && holder->second != k) blockedBy[k] = holder->second;
    }
    std::string sql;
    sql.reserve(64 + n * 256);
    beginCheckedRewrite(sql);
    const auto moveRow = [&](std::size_t k) {
        const ArchiveDataBase& r = list[k];
        sql += "UPDATE " + kArchiveTable + " SET " + kArchiveColumnArchiveID + "=" + std::to_string(k + 1) +
               "," + kArchiveColumnServiceArchiveID + "=" + std::to_string(r.ServiceArchiveID);
        // The texts stay where they are, as the load read them (a missing one as empty).
        for (const std::string* column : {&kArchiveColumnArchiveName, &kArchiveColumnArchiveJSON})
            sql += "," + *column + "=CAST(ifnull(" + *column + ",'') AS TEXT)";
        sql += "," + kArchiveColumnCreateTime + "=" + std::to_string(r.CreateTime) + "," +
               kArchiveColumnUniqueID + "=";
        appendQuoted(sql, r.UniqueID);
        sql += " WHERE " + kArchiveColumnArchiveID + "=" + std::to_string(from[k]) + ";";
    };
    enum : char { kWaiting, kOnPath, kMoved };
    std::vector<char> state(n, kWaiting);
    std::vector<std::size_t> path;
    for (std::size_t start = 0; start < n; ++start) {
        path.clear();
        std::size_t k = start;
        while (k < n && state[k] == kWaiting) {
            state[k] = kOnPath;
            path.push_back(k);
            k = blockedBy[k];
        }
        if (k < n && state[k] == kOnPath) {
            // A ring back to row k: k steps aside first.
            from[k] = ++spare;
            sql += "UPDATE " + kArchiveTable + " SET " + kArchiveColumnArchiveID + "=" +
                   std::to_string(from[k]) + " WHERE " + kArchiveColumnArchiveID + "=" +
                   std::to_string(list[k].ArchiveID) + ";";
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            moveRow(*it);
            state[*it] = kMoved;
        }
    }
    if (!finishCheckedRewrite(sql, expected)) {
        // Rolled back, or not seen to have taken: the whole rewrite, with its
        // own checks, makes the table hold the list.
        engine::log("DataBaseManage: the saved programs could not be renumbered in place; rewriting them");
        return freshSqLite(list);
    }
    for (std::size_t k = 0; k < n; ++k) list[k].ArchiveID = static_cast<std::int32_t>(k + 1);
    return true;
}

void DataBaseManage::insertArchive(ArchiveDataBase record) {
    if (!storable({&record.ArchiveName, &record.ArchiveJSON}, "insertArchive")) return;
    m_newId = 0;
    std::string uniqueId = PlatformInterface::getRandomUUID();
    std::string sql = insertStatement(record.ServiceArchiveID, record.ArchiveName, record.ArchiveJSON,
                                      nowSeconds(), uniqueId);
    localStorageSetItem(sql.c_str());
    updateServerArchive();
}

std::string DataBaseManage::insertArchiveUn(const std::string& name, const std::string& json) {
    if (!storable({&name, &json}, "insertArchiveUn")) return std::string();
    std::int32_t now = nowSeconds();
    std::string uniqueId = PlatformInterface::getRandomUUID();
    std::string sql = insertStatement(0, name, json, now, uniqueId);
    localStorageSetItem(sql.c_str());
    updateServerArchive2(new UpDataType(UpDataTypeInsert, {uniqueId}));
    return uniqueId;
}

void DataBaseManage::replaceRow(const ArchiveDataBase& record) {
    // The row keeps its creation time and unique id; the record's own values
    // serve only when no row has the id yet.
    std::string id = std::to_string(record.ArchiveID);
    std::string sql = "REPLACE INTO " + kArchiveTable + " " + columnList() + " VALUES (" + id + "," +
                      std::to_string(record.ServiceArchiveID) + ",";
    appendQuoted(sql, record.ArchiveName);
    sql += ",";
    if (record.documentInTable()) {
        // The record was never given its document: the row keeps the one it has.
        sql += "COALESCE((SELECT " + kArchiveColumnArchiveJSON + " FROM " + kArchiveTable + " WHERE " +
               kArchiveColumnArchiveID + "=" + id + "),'')";
    } else {
        appendQuoted(sql, record.ArchiveJSON);
    }
    sql += ",COALESCE((SELECT " + kArchiveColumnCreateTime + " FROM " + kArchiveTable + " WHERE " +
           kArchiveColumnArchiveID + "=" + id + ")," + std::to_string(record.CreateTime) +
           "),COALESCE((SELECT " + kArchiveColumnUniqueID + " FROM " + kArchiveTable + " WHERE " +
           kArchiveColumnArchiveID + "=" + id + "),";
    appendQuoted(sql, record.UniqueID);
    sql += "));";
    localStorageUpdate(sql.c_str());
}

std::string DataBaseManage::rowsOf(const std::vector<std::string>& uniqueIds) const {
    const std::string unique = uniqueIds.size() == 1 ? kArchiveColumnUniqueID + "=" + quoted(uniqueIds[0])
                                                     : kArchiveColumnUniqueID + " IN " + inList(uniqueIds);
    // A condition on the unique id alone reads every row up to that column,
    // the other programs' documents before it included; the row ids find the
    // rows at once. The store does not say how many rows a statement changed,
    // so the rows are confirmed by a read first.
    std::unordered_map<std::string, bool> listed;
    for (const std::string& id : uniqueIds) listed.emplace(id, false);
    std::map<std::int32_t, const std::string*> rows;
    for (const ArchiveDataBase& record : m_archives) {
        auto it = listed.find(record.UniqueID);
        if (it == listed.end()) continue;
        it->second = true;
        if (!rows.emplace(record.ArchiveID, &record.UniqueID).second) return unique;
    }
    for (const auto& id : listed) {
        if (!id.second) return unique;
    }
    std::string rowIds = "(";
    for (const auto& row : rows) {
        if (rowIds.size() > 1) rowIds += ",";
        rowIds += std::to_string(row.first);
    }
    rowIds += ")";
    const std::string aimed = kArchiveColumnArchiveID + " IN " + rowIds;
    LocalStorageAnswer answer =
        localStorageQuery(("select " + kArchiveColumnArchiveID + "," + kArchiveColumnUniqueID + " from " +
                           kArchiveTable + " where " + aimed)
                              .c_str());
    if (answer.cols != 2 || answer.rows != static_cast<int>(rows.size())) return unique;
    for (int r = 1; r <= answer.rows; ++r) {
        if (!answer.hasRow(r)) return unique;
        auto row = rows.find(toInt32(answer.cell(r, 0)));
        if (row == rows.end() || *row->second != answer.cell(r, 1)) return unique;
    }
    // The unique ids stay in the condition: a change never reaches another program's row.
    return aimed + " AND " + unique;
}

void DataBaseManage::updateArchive(ArchiveDataBase& record) {
    if (!storable({&record.ArchiveName, &record.ArchiveJSON, &record.UniqueID}, "updateArchive")) return;
    replaceRow(record);
    updateServerArchive();
}

void DataBaseManage::updateArchive2(ArchiveDataBase record) {
    if (!storable({&record.ArchiveName, &record.ArchiveJSON, &record.UniqueID}, "updateArchive2")) return;
    replaceRow(record);
}

void DataBaseManage::updateArchiveByJSON(const std::string& uniqueId, const std::string& json) {
    if (!storable({&uniqueId, &json}, "updateArchiveByJSON")) return;
    std::string sql = "UPDATE " + kArchiveTable + " SET " + kArchiveColumnArchiveJSON + "=" + quoted(json) +
                      "," + kArchiveColumnCreateTime + "=" + std::to_string(nowSeconds()) + " WHERE " +
                      rowsOf({uniqueId}) + ";";
    localStorageUpdate(sql.c_str());
    updateServerArchive2(new UpDataType(UpDataTypeChange, {uniqueId}));
}

void DataBaseManage::updateArchiveByName(const std::string& uniqueId, const std::string& name) {
    if (!storable({&uniqueId, &name}, "updateArchiveByName")) return;
    const std::string where = rowsOf({uniqueId});
    std::string sql = "UPDATE " + kArchiveTable + " SET " + kArchiveColumnArchiveName + "=" + quoted(name) +
                      "," + kArchiveColumnCreateTime + "=" + std::to_string(nowSeconds()) + " WHERE " +
                      where + ";";
    localStorageUpdate(sql.c_str());
    // The store does not say whether it took the change: the server hears of
    // the new name only when the row is read back holding it.
    std::multimap<std::string, std::string> names;
    bool renamed = namesAt(where, names) && !names.empty();
    for (const auto& row : names) renamed = renamed && row.second == name;
    if (!renamed) {
        engine::log(
            "DataBaseManage::updateArchiveByName: the store kept the old name; the server is not told");
        return;
    }
    updateServerArchive2(new UpDataType(UpDataTypeRename, {uniqueId}));
}

bool DataBaseManage::namesAt(const std::string& where, std::multimap<std::string, std::string>& names) {
    LocalStorageAnswer answer =
        localStorageQuery(("select " + kArchiveColumnUniqueID + "," + kArchiveColumnArchiveName + " from " +
                           kArchiveTable + " where " + where)
                              .c_str());
    // A failed query answers no columns; one that found no rows still names its two.
    if (answer.cols != 2) return false;
    for (int r = 1; r <= answer.rows; ++r) {
        if (!answer.hasRow(r)) return false;
        names.emplace(answer.cell(r, 0), answer.cell(r, 1));
    }
    return true;
}

void DataBaseManage::delArchiveById(int id) {
    std::string sql =
        "delete from " + kArchiveTable + " where " + kArchiveColumnArchiveID + "=" + std::to_string(id);
    localStorageRemoveItem(sql.c_str());
    updateServerArchive();
}

void DataBaseManage::delArchive(std::vector<int> ids) {
    if (ids.empty()) return;
    std::string sql = "delete from " + kArchiveTable + " where " + kArchiveColumnArchiveID + " IN (";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) sql += ",";
        sql += std::to_string(ids[i]);
    }
    sql += ")";
    localStorageRemoveItem(sql.c_str());
    updateServerArchive();
}

void DataBaseManage::delArchive(std::vector<std::string> uniqueIds) {
    if (uniqueIds.empty()) return;
    for (const std::string& id : uniqueIds) {
        if (!utf8::isWellFormedWithoutNul(id)) {
            engine::log("DataBaseManage::delArchive refused: a text holds a NUL byte or is not valid UTF-8");
            return;
        }
    }
    for (const std::string& id : uniqueIds) engine::log("UniqueID = %s", id.c_str());
    const std::string where = rowsOf(uniqueIds);
    std::string sql = "delete from " + kArchiveTable + " where " + where;
    localStorageRemoveItem(sql.c_str());
    // Only the programs the store really let go are deleted on the server; a
    // store that cannot say keeps them there too.
    std::multimap<std::string, std::string> kept;
    if (!namesAt(where, kept)) {
        engine::log(
            "DataBaseManage::delArchive: the store could not say what it deleted; the server is not told");
        return;
    }
    uniqueIds.erase(std::remove_if(uniqueIds.begin(), uniqueIds.end(),
                                   [&kept](const std::string& id) { return kept.count(id) > 0; }),
                    uniqueIds.end());
    if (uniqueIds.empty()) {
        engine::log("DataBaseManage::delArchive: the store kept the programs; the server is not told");
        return;
    }
    // Until an upload without them is taken, a merge must not bring them back from the server.
    Deletions deletions = unconfirmedDeletions();
    deletions.uniqueIds.insert(uniqueIds.begin(), uniqueIds.end());
    writeDeletions(deletions.owner, deletions.uniqueIds);
    updateServerArchive2(new UpDataType(UpDataTypeDelete, std::move(uniqueIds)));
}

ArchiveDataBase DataBaseManage::queryArchiveById(int id) {
    ArchiveDataBase record;
    std::string sql =
        "select * from " + kArchiveTable + " where " + kArchiveColumnArchiveID + "=" + std::to_string(id);
    LocalStorageAnswer answer = localStorageQuery(sql.c_str());
    if (answer.rows >= 1 && answer.cols >= 4 && answer.hasRow(1)) {
        record.ArchiveID = toInt32(answer.cell(1, 0));
        record.ServiceArchiveID = toInt32(answer.cell(1, 1));
        record.ArchiveName = answer.cell(1, 2);
        record.ArchiveJSON = answer.cell(1, 3);
    }
    return record;
}

void DataBaseManage::queryArchiveByUniqueID(std::string& uniqueId, ArchiveDataBase& record) {
    if (!utf8::isWellFormedWithoutNul(uniqueId)) return;
    const std::string select = "select * from " + kArchiveTable + " where ";
    const std::string unique = kArchiveColumnUniqueID + "=" + quoted(uniqueId);
    // A search by the unique id alone reads every row up to that column, the
    // other programs' documents before it included. The list's row id finds
    // the row at once and the unique id confirms it; where the list is stale
    // the search by the unique id finds the program.
    std::vector<std::string> wheres;
    for (const ArchiveDataBase& listed : m_archives) {
        if (listed.UniqueID != uniqueId) continue;
        wheres.push_back(kArchiveColumnArchiveID + "=" + std::to_string(listed.ArchiveID) + " and " + unique);
        break;
    }
    wheres.push_back(unique);
    for (const std::string& where : wheres) {
        LocalStorageAnswer answer = localStorageQuery((select + where).c_str());
        if (answer.rows < 1 || answer.cols < kColumns || !answer.hasRow(1)) continue;
        ArchiveDataBase found = recordFromRow(answer, 1);
        record.ArchiveID = found.ArchiveID;
        record.ServiceArchiveID = found.ServiceArchiveID;
        record.ArchiveName = std::move(found.ArchiveName);
        record.ArchiveJSON = std::move(found.ArchiveJSON);
        record.CreateTime = found.CreateTime;
        record.UniqueID = std::move(found.UniqueID);
        return;
    }
}

void DataBaseManage::queryArchiveByUniqueIDs(std::vector<std::string>& uniqueIds,
                                             std::map<std::string, ArchiveDataBase>& found) {
    if (uniqueIds.empty()) return;
    for (const std::string& id : uniqueIds) {
        if (!utf8::isWellFormedWithoutNul(id)) return;
    }
    std::string sql =
        "select * from " + kArchiveTable + " where " + kArchiveColumnUniqueID + " IN " + inList(uniqueIds);
    LocalStorageAnswer answer = localStorageQuery(sql.c_str());
    if (answer.rows < 1 || answer.cols < kColumns) return;
    const AnswerColumns columns(answer);
    for (int row = 1; row <= answer.rows && answer.hasRow(row); ++row) {
        ArchiveDataBase record = recordFromRow(answer, row, columns);
        std::string key = record.UniqueID;
        found.emplace(std::move(key), std::move(record));
    }
}

std::string DataBaseManage::archiveJSON(const ArchiveDataBase& record, bool* found) {
    if (found) *found = true;
    if (!record.documentInTable()) return record.ArchiveJSON;
    if (found) *found = false;
    if (!utf8::isWellFormedWithoutNul(record.UniqueID)) return std::string();
    const std::string select = "select " + kArchiveColumnArchiveID + "," + kArchiveColumnArchiveJSON +
                               " from " + kArchiveTable + " where ";
    const std::string unique = kArchiveColumnUniqueID + "=" + quoted(record.UniqueID);
    // The row id finds the row at once; the unique id confirms it is this
    // program's, or finds the program where the list's numbers are stale.
    for (const std::string& where :
         {kArchiveColumnArchiveID + "=" + std::to_string(record.ArchiveID) + " and " + unique, unique}) {
        LocalStorageAnswer answer = localStorageQuery((select + where).c_str());
        // Several rows sharing the unique id, none of them the record's own: none is taken.
        if (answer.rows != 1 || answer.cols != 2 || !answer.hasRow(1)) continue;
        if (found) *found = true;
        return std::move(answer.cells[3]);
    }
    return std::string();
}

void DataBaseManage::updateServerArchive() {
    engine::UserDefault::getInstance()->setStringForKey(kLastUpdateKey, std::to_string(nowSeconds()));
    if (hooks().uploadArchives) hooks().uploadArchives();
}

void DataBaseManage::updateServerArchive2(UpDataType* task) {
    engine::UserDefault::getInstance()->setStringForKey(kLastUpdateKey, std::to_string(nowSeconds()));
    if (hooks().askArchives) hooks().askArchives(task);
}
