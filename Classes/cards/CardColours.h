#pragma once

#include <string>

// The custom colours of the custom-colour card, kept in "customColor.json" in the
// writable folder: {"CustomColorArray": [{"name": name}, ...]}, compact, rewritten
// whole (atomically) on every change. They are the colour card's own: adding or
// removing one never touches the custom variables.
namespace cardcolours {

constexpr const char* kFileName = "customColor.json";
constexpr const char* kArrayName = "CustomColorArray";

std::string filePath();
// Appends a colour; a file that does not parse is kept aside and a fresh one started.
void addColour(const std::string& name);
// Removes every entry of that name; nothing without a readable file.
void deleteColour(const std::string& name);

}  // namespace cardcolours
