/*
 * Moves an unreadable file out of the way under the first free ".bad" name. It waits for pending
 * writes to the path, probes names in order and then renames; an empty result tells the caller
 * that nothing was moved.
 */
#include "engine/KeepAside.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/BackgroundWriter.h"
#include "engine/Log.h"

namespace engine {

namespace {

// More broken copies than this are not worth keeping apart.
constexpr int kMaxAside = 1000;

// lstat does not follow links, so a dangling symbolic link also counts as a taken name.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string keepAside(const std::string& path) {
    BackgroundWriter::waitFor(path);  // a write still under way would bring the file back
    if (path.empty() || !exists(path)) return std::string();
    std::string aside = path + ".bad";
    // With "a" and "a.bad" present, the first pass picks "a.bad.1". The last name tried is
    // "a.bad.1000"; if that is taken too, n reaches 1001 and the search ends.
    for (int n = 1; exists(aside); ++n) {
        if (n > kMaxAside) {
            log("%s cannot be parsed and too many broken copies are kept; it is replaced",
                baseName(path).c_str());
            return std::string();
        }
        aside = path + ".bad." + std::to_string(n);
    }
    // rename silently replaces an existing target, which is why a free name is sought first.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        log("%s cannot be parsed and could not be kept aside", baseName(path).c_str());
        return std::string();
    }
    log("%s cannot be parsed; kept aside as %s", baseName(path).c_str(), baseName(aside).c_str());
    return aside;
}

}  // namespace engine
