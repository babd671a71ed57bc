#include "java/standins/PelfinLocalStorage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <climits>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace javapart {

namespace {

const char* const kTag = "PelfinLocalStorage";
const char* const kSeparator = "@&";
const char* const kEmptyAnswer = "0@&0";

// Statements carry user texts; the log keeps only their start.
std::string excerpt(const std::string& sql) {
    constexpr std::size_t kMax = 160;
    if (sql.size() <= kMax) return sql;
    return sql.substr(0, kMax) + "...";
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;

// Nonzero when some byte of the word is zero.
std::uint64_t zeroByte(std::uint64_t word) { return (word - kOnes) & ~word & (kOnes << 7); }

// True when some byte of the word is '%', '@', '&' or NUL.
bool hasEscapedByte(std::uint64_t word) {
    return (zeroByte(word) | zeroByte(word ^ (kOnes * '%')) | zeroByte(word ^ (kOnes * '@')) |
            zeroByte(word ^ (kOnes * '&'))) != 0;
}

bool onlySpace(const char* text) {
    for (; text && *text; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    }
    return true;
}

}  // namespace

PelfinLocalStorage::PelfinLocalStorage(std::shared_ptr<JavaThread> thread, std::string fileName)
    : StandInClass("PelfinLocalStorage", std::move(thread)), fileName_(std::move(fileName)) {
    registerMethods();
}

PelfinLocalStorage::~PelfinLocalStorage() {
    unregister();
    // A checkpoint still due is left to the close: the last connection to go
    // moves the whole log into the file.
    stopCheckpoints();
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

int PelfinLocalStorage::afterCommit(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<PelfinLocalStorage*>(self);
    // Called inside a statement, so mutex_ is held and openPath_ is current.
    if (pages >= kCheckpointPages) store->requestCheckpoint(store->openPath_);
    return SQLITE_OK;
}

void PelfinLocalStorage::requestCheckpoint(const std::string& path) {
    std::lock_guard<std::mutex> lock(checkpointMutex_);
    if (checkpointStopping_) return;
    checkpointPath_ = path;
    if (!checkpointer_.joinable()) checkpointer_ = std::thread([this] { runCheckpoints(); });
    checkpointWake_.notify_one();
}

void PelfinLocalStorage::runCheckpoints() {
    std::unique_lock<std::mutex> lock(checkpointMutex_);
    while (true) {
        checkpointWake_.wait(lock, [this] { return checkpointStopping_ || !checkpointPath_.empty(); });
        if (checkpointStopping_) return;
        std::string path;
        path.swap(checkpointPath_);
        lock.unlock();
        // A passive checkpoint waits for nobody: what readers or a writer
        // still need stays in the log for the next one.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // The connection learns the file is in log mode on its first read.
            sqlite3_exec(db, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
                engine::androidLog(engine::ANDROID_LOG_WARN, kTag, "checkpoint failed: %s",
                                   sqlite3_errmsg(db));
            }
        }
        sqlite3_close_v2(db);
        lock.lock();
    }
}

void PelfinLocalStorage::stopCheckpoints() {
    {
        std::lock_guard<std::mutex> lock(checkpointMutex_);
        checkpointStopping_ = true;
        checkpointWake_.notify_one();
    }
    if (checkpointer_.joinable()) checkpointer_.join();
}

void PelfinLocalStorage::registerMethods() {
    method("openDatabase", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        openLocked();
        return JavaValue();
    });
    method("destory", "()V", [this](const MethodCall&) {
        std::lock_guard<std::mutex> lock(mutex_);
        closeLocked();
        return JavaValue();
    });
    method("setItem", "(Ljava/lang/String;)V", [this](const MethodCall& c) {
        setItem(textArg(c, 0));
        return JavaValue();
    });
    for (const char* name : {"createTable", "updateItem", "removeItem", "clear"}) {
        std::string method_name = name;
        method(name, "(Ljava/lang/String;)V", [this, method_name](const MethodCall& c) {
            runStatement(method_name.c_str(), textArg(c, 0));
            return JavaValue();
        });
    }
    // The two numbers have no meaning for the library; they are not used.
    method("getItem", "(Ljava/lang/String;II)Ljava/lang/String;",
           [this](const MethodCall& c) { return JavaValue(getItem(textArg(c, 0))); });
}

std::string PelfinLocalStorage::databasePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + fileName_;
}

std::vector<PelfinLocalStorage::Failure> PelfinLocalStorage::failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

void PelfinLocalStorage::clearFailures() {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.clear();
}

std::string PelfinLocalStorage::encodeCell(const char* text, std::size_t length) {
    std::string out;
    appendEncodedCell(out, text, length);
    return out;
}

void PelfinLocalStorage::appendEncodedCell(std::string& out, const char* text, std::size_t length) {
    // Documents are large and hold few of the four bytes: words without one
    // are copied whole, into room made once for the worst case.
    const auto escaped = [](char c) { return c == '%' || c == '@' || c == '&' || c == '\0'; };
    static const char kHex[] = "0123456789ABCDEF";
    const std::size_t at = out.size();
    out.resize(at + 3 * length);
    char* const begin = &out[0];
    char* dst = begin + at;
    std::size_t i = 0;
    while (i < length) {
        if (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, text + i, 8);
            if (!hasEscapedByte(word)) {
                std::memcpy(dst, &word, 8);
                dst += 8;
                i += 8;
                continue;
            }
        }
        for (const std::size_t end = std::min(length, i + 8); i < end; ++i) {
            const char c = text[i];
            if (!escaped(c)) {
                *dst++ = c;
                continue;
            }
            const auto byte = static_cast<unsigned char>(c);
            dst[0] = '%';
            dst[1] = kHex[byte >> 4];
            dst[2] = kHex[byte & 0x0F];
            dst += 3;
        }
    }
    out.resize(static_cast<std::size_t>(dst - begin));
}

bool PelfinLocalStorage::openLocked() {
    const std::string path = databasePath();
    if (db_ && path == openPath_) return true;
    closeLocked();  // the writable folder moved: the store follows it
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db) sqlite3_close(db);
        failLocked("openDatabase", path, error);
        return false;
    }
    sqlite3_busy_timeout(db, 2000);
    // As the phone's store opens its databases: a write-ahead log, synced at
    // checkpoints, which keeps committed rows across a crash of the app. A
    // new file gets 16 KB pages (a saved program of 20 KB spans two, not
    // five). The cache stays small (256 KB): the programs' documents are
    // read one at a time, and a load that walks every row would otherwise
    // keep the whole table resident.
    sqlite3_exec(db,
                 "PRAGMA page_size=16384; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                 "PRAGMA cache_size=-256;",
                 nullptr, nullptr, nullptr);
    // Replaces the checkpoint SQLite would make inside the committing call.
    sqlite3_wal_hook(db, &PelfinLocalStorage::afterCommit, this);
    db_ = db;
    openPath_ = path;
    return true;
}

void PelfinLocalStorage::closeLocked() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    openPath_.clear();
}

void PelfinLocalStorage::failLocked(const char* method, const std::string& sql, const std::string& error) {
    // The app adds its later columns on every start; the store refuses a column it already has,
    // which is what the app expects, so that refusal is no error worth raising.
    if (error.rfind("duplicate column name", 0) == 0) {
        engine::androidLog(engine::ANDROID_LOG_DEBUG, kTag, "%s: column already present: %s", method,
                           error.c_str());
    } else {
        engine::androidLog(engine::ANDROID_LOG_ERROR, kTag, "%s failed: %s (%s)", method, error.c_str(),
                           excerpt(sql).c_str());
    }
    failures_.push_back(Failure{method, sql, error});
}

bool PelfinLocalStorage::execLocked(const char* method, const std::string& sql) {
    if (!openLocked()) return false;
    const bool wasAutocommit = sqlite3_get_autocommit(db_) != 0;
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    std::string error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    // A transaction the text opened itself ends with it: none of it stays.
    if (wasAutocommit && sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        error += " (rolled back)";
    }
    failLocked(method, sql, error);
    return false;
}

void PelfinLocalStorage::runStatement(const char* method, const std::string& sql) {
    std::lock_guard<std::mutex> lock(mutex_);
    execLocked(method, sql);
}

void PelfinLocalStorage::setItem(const std::string& sql) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!openLocked()) return;
    sqlite3_set_last_insert_rowid(db_, 0);
    if (!execLocked("setItem", sql)) return;
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    if (id <= 0) {
        engine::androidLog(engine::ANDROID_LOG_WARN, kTag, "setItem inserted no row: %s",
                           excerpt(sql).c_str());
        return;
    }
    if (id > INT_MAX) {
        failLocked("setItem", sql, "row id " + std::to_string(id) + " does not fit an int");
        return;
    }
    // As on a phone, the id arrives after the insert has returned.
    callBack("PelfinLocalStorage", "saveID", static_cast<int>(id));
}

std::string PelfinLocalStorage::getItem(const std::string& sql) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!openLocked()) return kEmptyAnswer;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, &tail);
    if (rc != SQLITE_OK) {
        failLocked("getItem", sql, sqlite3_errmsg(db_));
        return kEmptyAnswer;
    }
    if (!stmt) return kEmptyAnswer;  // nothing but space or comments
    if (!onlySpace(tail)) {
        // A query answers one result; what follows it is not run.
        failLocked("getItem", sql, "only the first statement of a query runs");
    }
    const int cols = sqlite3_column_count(stmt);
    std::string cells;
    for (int i = 0; i < cols; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        cells += kSeparator;
        if (name) appendEncodedCell(cells, name, std::char_traits<char>::length(name));
    }
    long rows = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < cols; ++i) {
            cells += kSeparator;
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL) continue;
            const unsigned char* text = sqlite3_column_text(stmt, i);
            const int length = sqlite3_column_bytes(stmt, i);
            if (text)
                appendEncodedCell(cells, reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(length));
        }
    }
    if (rc != SQLITE_DONE) {
        failLocked("getItem", sql, sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return kEmptyAnswer;
    }
    sqlite3_finalize(stmt);
    // The counts go in front of the cells in place: the answer can be large.
    cells.insert(0, std::to_string(rows) + kSeparator + std::to_string(cols));
    return cells;
}

}  // namespace javapart
