#pragma once
// A stored file that cannot be read is never lost to the fresh one written after it: it is
// renamed aside first, "NAME.bad", then "NAME.bad.1", "NAME.bad.2" ... for later ones, so an
// earlier broken copy is never replaced either.
#include <string>

namespace engine {

// Renames `path` to the first free of those names and logs where it went. Answers the new
// path, or "" when nothing was moved (no such file, the rename failed, too many copies kept).
std::string keepAside(const std::string& path);

}  // namespace engine
