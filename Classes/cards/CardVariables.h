#pragma once

#include <string>
#include <vector>

class ElementUnit;

// The custom variables of card programs: the name list after the 14 built-in variables
// and the file "customVaribale.json" in the writable folder that keeps them:
// {name: value, ..., "CustomVaribaleArray": [{"name": name}, ...]}, compact, rewritten
// whole (atomically) on every change. A removed variable keeps its array object with
// an empty name.
namespace cardvariables {

constexpr const char* kFileName = "customVaribale.json";

std::string filePath();
// Sets a file that does not parse aside (logged), so that it is never overwritten and
// nothing else stumbles on it; false when it could not be moved.
bool keepBrokenFileAside();

// How a file of named entries ({"<array>": [{"name": ...}, ...]}) was found.
enum class NameFile { Missing, Broken, Read };
// The non-empty string names of the file's array, in order. Entries that are not
// objects with a string "name", or an array member that is not an array, give nothing.
NameFile readNames(const std::string& path, const char* arrayMember, std::vector<std::string>& names);
// Adds a custom variable with its value text (always true).
bool saveCusVariData(const std::string& value, const std::string& name);
// The half of an addition for an existing file.
void addCusVariData(const std::string& value, const std::string& name);
// Removes a custom variable from the file, the name list and every card of the start
// card's tree that shows it (those pickers go back to the list's first name).
void deleteVarByName(const std::string& name);
void updateVarAfterDel(const std::string& name);
void recursiveUpdateVar(ElementUnit* card, const std::string& name);
void updateElementVar(ElementUnit* card, const std::string& name);
// Back to the built-in variables; the file goes.
void deleteVarJsonFile();
// Restores the custom variables stored with the saved program of that row id.
void updateVarJsonByID(int archiveId);

}  // namespace cardvariables
