#pragma once
// The saved-program table "ArchiveTable" in the Java part's SQL store, and
// its list in memory for the editors' program lists: every column but the
// program documents, which stay in the table until one is needed
// (archiveJSON). Talks to the store only
// through the local-storage bridge, and tells the archive sync after each
// change.
//
// Every text goes into the SQL text as a quoted literal with its single
// quotes doubled; numbers as numbers. A text holding a NUL byte or invalid
// UTF-8 cannot cross to the Java part intact and is refused with a log line.
// A load renumbers the whole table in one checked transaction: when the store
// does not end up holding exactly the list, the transaction is rolled back and
// the old rows stay. Replacing a row keeps its CreateTime and UniqueID.
//
// The table holds the programs of one account: when another signs in, the
// programs of the one before are set aside on the phone (kept, not shown, not
// synchronised) and that account's own come back. A table from before
// accounts were told apart is the first signed-in account's.
//
// Engine thread only; the new-row id is set by a function posted from the
// Java part's thread.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ArchiveDataBase.h"
#include "config/UpDataType.h"

// Set whenever a load gives old rows a creation time and a unique id; the
// saved-program list screen reads it.
extern bool IsOldProgramFiles;

class DataBaseManage {
public:
    // The archive sync of the server client, which the table tells after each change; the
    // composition root sets these when the library loads.
    struct Hooks {
        std::function<void()> uploadArchives;
        std::function<void(UpDataType* task)> askArchives;
    };
    static Hooks& hooks();

    // Created on the first call, which creates and loads the table.
    static DataBaseManage* getInstance();
    // Ends the table object; the next getInstance creates and loads it again (a new run, in tests).
    static void destroyInstance();

    virtual ~DataBaseManage();
    // The id of the row most recently inserted, as the Java part reported it.
    virtual int getNewId() const;
    virtual void setNewId(int id);

    bool init();
    void createArchiveTable();
    // Reloads the list, newest CreateTime first, and rewrites the table when
    // it found rows. The records' documents stay in the table. False when the
    // store's answer was not the whole table (cells missing, or no answer):
    // the list then holds what could be read and the table is not rewritten.
    bool queryArchive();
    std::vector<ArchiveDataBase>& getArchiveData() { return m_archives; }

    // Row id, creation time and unique id of the record are not used.
    void insertArchive(ArchiveDataBase record);
    // Returns the new program's unique id (empty when refused).
    std::string insertArchiveUn(const std::string& name, const std::string& json);
    void updateArchive(ArchiveDataBase& record);
    void updateArchive2(ArchiveDataBase record);
    // These change the rows the list names for the programs when they are
    // still theirs; else every row that has the unique id.
    void updateArchiveByJSON(const std::string& uniqueId, const std::string& json);
    void updateArchiveByName(const std::string& uniqueId, const std::string& name);
    void delArchiveById(int id);
    void delArchive(std::vector<int> ids);
    void delArchive(std::vector<std::string> uniqueIds);

    ArchiveDataBase queryArchiveById(int id);
    // The row the list names, when it is the program's; else the program's
    // row found by its unique id. Leaves `record` unchanged when no row has the id.
    void queryArchiveByUniqueID(std::string& uniqueId, ArchiveDataBase& record);
    void queryArchiveByUniqueIDs(std::vector<std::string>& uniqueIds,
                                 std::map<std::string, ArchiveDataBase>& found);
    // The record's program document: its own, or, for a record of the list,
    // the stored row's, read now by its unique id (and row id). Empty, and
    // `found` false, when no single row is the record's.
    std::string archiveJSON(const ArchiveDataBase& record, bool* found = nullptr);

    // Gives records without a creation time one below the oldest and a new
    // unique id, and the others ids of their own (giveOwnUniqueIds); then,
    // with `rewrite`, freshSqLite(list). True when any record got a new id.
    bool freshArchive(std::vector<ArchiveDataBase>& list, bool rewrite);
    // A new unique id for every dated record whose id cannot name it alone:
    // empty, a text the store cannot carry, or the id of a record before it
    // in the list (the first keeps it). Other ids stay exactly as they are.
    // True when any record got one.
    bool giveOwnUniqueIds(std::vector<ArchiveDataBase>& list);
    // Makes the table hold exactly the list, renumbered 1..n in list order;
    // a record whose document is still in the table keeps it. False (table
    // and row ids unchanged) when it could not.
    bool freshSqLite(std::vector<ArchiveDataBase>& list);

    // The account `uuid` signed in: the table takes its programs, setting aside those of the
    // account before, in one checked transaction. False, with the table as it was, when the
    // store could not make the move.
    bool takeForAccount(const std::string& uuid);
    // True when the table holds the programs of the account `uuid` (or of no account yet).
    bool holdsProgramsOf(const std::string& uuid) const;

    // Programs deleted here by unique id whose deletion the server may not have yet, of the
    // table's account: a merge leaves them out, and so does every upload, until one is taken.
    struct Deletions {
        std::string owner;
        std::set<std::string> uniqueIds;
    };
    Deletions unconfirmedDeletions() const;
    // The server took a document without these.
    void deletionsConfirmed(const Deletions& confirmed);

    void updateServerArchive();
    // Hands the task over to the archive sync.
    void updateServerArchive2(UpDataType* task);

private:
    DataBaseManage() = default;
    DataBaseManage(const DataBaseManage&) = delete;
    DataBaseManage& operator=(const DataBaseManage&) = delete;

    void replaceRow(const ArchiveDataBase& record);
    // The condition that picks the programs' rows: the rows the list names for
    // them, each confirmed there by its unique id, or, when the list lacks one
    // of them or the table holds one elsewhere, every row with those unique ids.
    std::string rowsOf(const std::vector<std::string>& uniqueIds) const;
    // The unique id and name of each row `where` picks, read back from the
    // store; false when the store gave no answer.
    static bool namesAt(const std::string& where, std::multimap<std::string, std::string>& names);
    // What freshSqLite(list) does for a list the load has just read: the rows
    // get their new numbers, dates and unique ids where they are, in one
    // checked transaction, without the documents crossing to the store again.
    // Falls back to freshSqLite when the ids cannot name the rows or the
    // store does not end up as expected.
    bool renumberTable(std::vector<ArchiveDataBase>& list);

    int m_newId = 0;
    std::vector<ArchiveDataBase> m_archives;
};
