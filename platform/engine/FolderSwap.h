#pragma once
// Replaces a folder by another whole, so that a process killed at any moment leaves either
// the old folder or the new one, never a mix. A replacement is built in a staging folder
// beside the destination ("<parent>/.<name>.unzip-XXXXXX/"), then:
//   1. the staging folder is renamed ".<name>.ready" (it is complete),
//   2. the destination is renamed ".<name>.old",
//   3. ".<name>.ready" is renamed to the destination,
//   4. ".<name>.old" is removed.
// recover() finishes or undoes what a kill left: a ready folder is installed, an old folder
// comes back when nothing replaced it, and staging folders are removed.
#include <functional>
#include <string>

namespace engine {
namespace folderswap {

// Called after each step of an install; false stops the install right there, without
// cleaning up, as a killed process would (tests use it).
using StepCheck = std::function<bool()>;

// A new empty staging folder beside `dest`, ending with "/"; "" when none can be made.
std::string makeStaging(const std::string& dest);
// Copies into `staging` every file of `dest` that staging lacks (hard links where the file
// system allows), so that the replacement keeps what the new content does not bring.
bool carryOver(const std::string& dest, const std::string& staging, const StepCheck& step = nullptr);
// Swaps the staging folder in for `dest` (which may not exist yet). False, with *error, when
// a rename failed; the destination is then as it was, or is put back by recover().
bool install(const std::string& staging, const std::string& dest, std::string* error,
             const StepCheck& step = nullptr);
// Settles every swap under `root`, looking `depth` folder levels down.
void recover(const std::string& root, int depth = 3);

}  // namespace folderswap
}  // namespace engine
