#pragma once
// One archive-sync task: what changed locally and which programs (by unique
// id). Created on the heap and handed to UploadData::askArchives2, which owns
// and destroys it.
#include <string>
#include <vector>

enum UpDataTypeInt : int {
    UpDataTypeFetch = 0,   // no local change: fetch and merge
    UpDataTypeInsert = 1,  // programs were inserted
    UpDataTypeRename = 2,  // programs got a new name
    UpDataTypeChange = 3,  // programs' documents changed
    UpDataTypeDelete = 4,  // programs were deleted
};

class UpDataType {
public:
    UpDataType(UpDataTypeInt kind, std::vector<std::string> ids);
    explicit UpDataType(UpDataTypeInt kind);
    virtual ~UpDataType();

    UpDataTypeInt type;
    std::vector<std::string> uniqueIDs;
};
