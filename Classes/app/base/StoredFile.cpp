/*
 * Recognises by name the files that unfinished atomic writes leave behind and deletes them below a
 * folder. Each directory is listed to its end and closed before anything in it is unlinked or a
 * sub-folder is entered. Keeping a broken file aside is handed straight to the engine.
 */
#include "app/base/StoredFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "engine/KeepAside.h"
#include "engine/Log.h"

namespace storedfile {

std::string keepAside(const std::string& path) { return engine::keepAside(path); }

bool isTemporaryName(const std::string& name) {
    // "." + at least one character + ".tmp-" + six characters.
    static const std::string marker = ".tmp-";
    // The shortest match has 1 + 1 + 5 + 6 = 13 characters: in ".a.tmp-XXXXXX" the marker is
    // compared at 13 - 6 - 5 = 2.
    if (name.size() < 1 + 1 + marker.size() + 6 || name[0] != '.') return false;
    const std::size_t at = name.size() - 6 - marker.size();
    return at >= 2 && name.compare(at, marker.size(), marker) == 0;
}

int removeStaleTemporaries(const std::string& folder, int depth) {
    if (folder.empty()) return 0;
    const std::string base = folder.back() == '/' ? folder : folder + "/";
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return 0;
    std::vector<std::string> stale;
    std::vector<std::string> folders;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // lstat does not follow links, so a symbolic link is neither deleted nor entered.
        if (::lstat((base + name).c_str(), &st) != 0) continue;
        if (S_ISREG(st.st_mode) && isTemporaryName(name))
            stale.push_back(base + name);
        else if (S_ISDIR(st.st_mode))
            folders.push_back(base + name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) {
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    if (removed > 0) engine::log("removed %d unfinished temporary file(s) in %s", removed, base.c_str());
    if (depth > 0) {
        // With depth 2 this reaches grandchild folders, which are called with depth 0.
        for (const std::string& sub : folders) removed += removeStaleTemporaries(sub, depth - 1);
    }
    return removed;
}

}  // namespace storedfile
