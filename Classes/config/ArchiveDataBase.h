#pragma once
// One saved program in memory, a plain value: a row of "ArchiveTable" plus
// the statement text the archive sync carries as "sourceStatement".
#include <cstdint>
#include <string>

class ArchiveDataBase {
public:
    std::string ArchiveName;            // "ArchiveName"
    std::string ArchiveJSON;            // "ArchiveJSON", the program document
    std::string sourceStatement;        // not stored in the table; empty after a load
    std::string UniqueID;               // "UniqueID", the identity across phone and server
    std::int32_t ArchiveID = 0;         // "ArchiveID", the local row number
    std::int32_t ServiceArchiveID = 0;  // "ServiceArchiveID", 0 for programs made on the phone
    std::int32_t CreateTime = 0;        // "CreateTime", seconds since 1970-01-01 UTC
    // Set by the list's load, which leaves the documents in the table:
    // DataBaseManage::archiveJSON reads one when it is needed.
    bool ArchiveJSONInTable = false;

    // The document is the stored row's, not yet read (a document given to
    // the record since counts as its own).
    bool documentInTable() const { return ArchiveJSONInTable && ArchiveJSON.empty(); }
};
