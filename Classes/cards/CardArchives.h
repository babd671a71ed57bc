#pragma once

#include <functional>
#include <string>

#include <rapidjson/document.h>

// Card programs in the saved-program table: saving the card editor's program as a new
// row or over its earlier row, loading guide programs, and opening a saved program of
// either editor. A card program's row holds {"array": [...], "CustomVarDataArray":
// [{"name": ...}, ...]} (the variables only when the custom-variable file exists).
namespace cardarchives {

// What opening needs of the block editor, set by the composition root: open a block
// program, and convert a card program, both on the block-editor screen. The id is -1
// when the program was opened by its unique id.
struct Openers {
    std::function<void(const rapidjson::Value& root, const std::string& json, int id,
                       const std::string& uniqueId)>
        blockProgram;
    std::function<void(const rapidjson::Value& root, int id, const std::string& uniqueId)> cardProgram;
};
void setOpeners(Openers openers);

// Each is true when the table holds the program afterwards; a save that stores nothing
// (no program, a refused row, no row of that id) is false.
// A new row also gives its unique id: reading the table renumbers its rows (newest
// first), so only the unique id names the same row from one save to the next.
bool archiveSave(const std::string& name, std::string* uniqueId = nullptr);
bool newArchiveSave(const std::string& name, const std::string& json, std::string* uniqueId = nullptr);
bool archiveUpdate(int archiveId);
bool newArchiveUpdate(int archiveId, const std::string& json);
// Overwrites the row of that unique id; `archiveId` gets its id of now.
bool archiveUpdateRow(const std::string& uniqueId, int* archiveId);
// Opens the row: a block program at once, a card program after the conversion prompt.
// Opening by id first replaces the custom variables by the row's.
void archiveLoading(int archiveId);
void archiveLoading(const std::string& uniqueId);
// Builds a card-program file found through the search paths as the editor's start card.
bool jsonLoading(const std::string& fileName);
void exampleAdd();

}  // namespace cardarchives
