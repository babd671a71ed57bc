#pragma once
// The app's own stored files (settings, device lists, variable lists) when something is wrong
// with them: a file that cannot be parsed is kept aside before a fresh one is written, and the
// temporary files of writes cut short by a killed process are cleared at start.
#include <string>

namespace storedfile {

// Renames `path` to "path.bad", or to the first free "path.bad.N" when earlier broken files are
// already kept, and logs where it went. Answers the new path, or "" when nothing was moved.
// The rule itself is engine::keepAside, which the engine's own settings use too.
std::string keepAside(const std::string& path);

// True for the name of a temporary file an atomic write leaves behind: ".NAME.tmp-XXXXXX".
bool isTemporaryName(const std::string& name);

// Removes every such temporary file in `folder` and, below it, in `depth` levels of sub-folders;
// answers how many went. Only call while nothing writes there (at start).
int removeStaleTemporaries(const std::string& folder, int depth = 2);

}  // namespace storedfile
