#pragma once
// The Java part's SQL store: one SQLite database file in the app's writable
// folder. The statement methods run the whole text they are given (a text of
// several statements, a transaction for instance, runs whole); "setItem"
// then reports the new row's id to the native "saveID" from the Java thread.
// "getItem" answers "rows@&cols@&name…@&cell…" with every name and cell
// percent-encoded ('%' %25, '@' %40, '&' %26, NUL %00), so the separator
// never occurs inside one. A NULL cell is an empty text.
//
// The database keeps a write-ahead log. Moving committed pages from the log
// into the file (a checkpoint) happens on a worker of the store's own, on a
// connection of its own, as soon as a commit leaves kCheckpointPages or more
// in the log: the caller's thread never waits for that copy and its syncs.
//
// Statement failures have no way back to the library: each is logged and
// kept in failures(). A text that opened a transaction and failed inside it
// is rolled back, so it changes nothing. A failing query answers "0@&0".
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "java/standins/StandInClass.h"

struct sqlite3;

namespace javapart {

class PelfinLocalStorage : public StandInClass {
public:
    struct Failure {
        std::string method;  // "setItem", "getItem", ...
        std::string statement;
        std::string error;
    };

    // Log pages after a commit that start a checkpoint.
    static constexpr int kCheckpointPages = 1000;

    PelfinLocalStorage(std::shared_ptr<JavaThread> thread, std::string fileName);
    ~PelfinLocalStorage() override;

    // The database file: the writable folder + the file name.
    std::string databasePath() const;

    std::vector<Failure> failures() const;
    void clearFailures();

    static std::string encodeCell(const char* text, std::size_t length);
    static std::string encodeCell(const std::string& text) { return encodeCell(text.data(), text.size()); }
    static void appendEncodedCell(std::string& out, const char* text, std::size_t length);

private:
    void registerMethods();

    bool openLocked();
    void closeLocked();
    // Runs the whole text; false (recorded) on failure.
    bool execLocked(const char* method, const std::string& sql);
    void setItem(const std::string& sql);
    void runStatement(const char* method, const std::string& sql);
    std::string getItem(const std::string& sql);
    void failLocked(const char* method, const std::string& sql, const std::string& error);

    static int afterCommit(void* self, sqlite3* db, const char* schema, int pages);
    void requestCheckpoint(const std::string& path);
    void runCheckpoints();
    void stopCheckpoints();

    std::string fileName_;
    sqlite3* db_ = nullptr;
    std::string openPath_;
    std::vector<Failure> failures_;

    // The checkpoint worker; its own lock, never held with mutex_ by it.
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    std::string checkpointPath_;  // due when not empty
    bool checkpointStopping_ = false;
    std::thread checkpointer_;
};

}  // namespace javapart
