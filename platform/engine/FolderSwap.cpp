/*
 * Replaces a folder as a whole through renames, so that an interrupted swap can be settled later.
 * makeStaging creates a hidden folder beside the destination, the caller fills it, and carryOver
 * adds what only the old folder has. install then renames staging to .ready, the old folder to
 * .old, and .ready to the destination. Those names are the only record of progress: recover reads
 * them to finish a swap or to put the old folder back.
 */
#include "engine/FolderSwap.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr const char kStagingMark[] = ".unzip-";
constexpr const char kReadySuffix[] = ".ready";
constexpr const char kOldSuffix[] = ".old";

std::string trimmed(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string parentOf(const std::string& path) {
    const std::string plain = trimmed(path);
    const std::size_t slash = plain.find_last_of('/');
    // "/a/b/" gives "/a/", and a bare "b" gives "./", so a name can be appended directly.
    return slash == std::string::npos ? std::string("./") : plain.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::string plain = trimmed(path);
    const std::size_t slash = plain.find_last_of('/');
    return slash == std::string::npos ? plain : plain.substr(slash + 1);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(trimmed(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat counts a dangling link as existing, so a name that is taken by one is not treated as free.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(trimmed(path).c_str(), &st) == 0;
}

bool removeTree(const std::string& path) {
    // Nothing to remove counts as success; a plain file gives false, since removeDirectory takes
    // only folders.
    if (!exists(path)) return true;
    return FileUtils::getInstance()->removeDirectory(trimmed(path) + "/");
}

// Names in a folder, without "." and "..".
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(trimmed(folder).c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool copyFile(const std::string& from, const std::string& to) {
    // A hard link avoids copying data, but both names then share one file, so writing in place
    // through one changes the other. The byte copy serves where linking fails, as across file
    // systems.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[65536];
    std::size_t got = 0;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, got, out) == got;
    std::fclose(in);
    // fclose flushes the last buffered bytes, so a full disk may show only here.
    if (out && std::fclose(out) != 0) ok = false;
    // A partial file left behind would count as existing content in carryTree and be skipped.
    if (!ok) std::remove(to.c_str());
    return ok;
}

bool carryTree(const std::string& from, const std::string& to, const folderswap::StepCheck& step) {
    for (const std::string& name : namesIn(from)) {
        const std::string source = from + name;
        const std::string target = to + name;
        if (isFolder(source)) {
            if (!exists(target) && ::mkdir(target.c_str(), 0755) != 0) return false;
            if (!isFolder(target)) continue;  // the new content has a file there
            if (!carryTree(source + "/", target + "/", step)) return false;
            continue;
        }
        // New content wins: old files a and b carried into new b and c give a, b and c, with the
        // new b.
        if (exists(target)) continue;
        if (!copyFile(source, target)) return false;
        // Asked after each file carried; false ends the whole walk and leaves what was already
        // carried in place.
        if (step && !step()) return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Settles the swap of the destination `parent + name`.
void settle(const std::string& parent, const std::string& name) {
    const std::string dest = parent + name;
    const std::string ready = parent + "." + name + kReadySuffix;
    const std::string old = parent + "." + name + kOldSuffix;
    if (exists(ready)) {
        // The replacement was complete: finish installing it.
        if (exists(dest)) {
            // The old name must be free first, as a folder cannot be renamed onto one that has
            // content.
            if (exists(old)) removeTree(old);
            if (std::rename(dest.c_str(), old.c_str()) != 0) return;
        }
        if (std::rename(ready.c_str(), dest.c_str()) != 0) return;
        log("folder swap of %s finished after a restart", name.c_str());
    }
    // Without .ready, .old decides: with no destination it is the only content left and goes back;
    // otherwise it is a leftover.
    if (exists(old)) {
        if (!exists(dest)) {
            std::rename(old.c_str(), dest.c_str());
        } else {
            removeTree(old);
        }
    }
}

void recoverIn(const std::string& folder, int depth) {
    std::vector<std::string> names = namesIn(folder);
    for (const std::string& name : names) {
        if (name.size() < 2 || name[0] != '.') continue;
        const std::size_t staging = name.find(kStagingMark);
        if (staging != std::string::npos && isFolder(folder + name)) {
            // Staging that was not renamed to .ready may be half filled, so it is dropped.
            // Recovery must therefore not run while a swap is being prepared in the same folder.
            removeTree(folder + name);
            continue;
        }
        if (endsWith(name, kReadySuffix) && name.size() > 1 + sizeof kReadySuffix - 1) {
            // ".pack.ready" has 11 characters; less the dot and the 6 of the suffix, 4 remain:
            // "pack". The size test above skips a bare ".ready", which names no destination.
            settle(folder, name.substr(1, name.size() - 1 - (sizeof kReadySuffix - 1)));
        } else if (endsWith(name, kOldSuffix) && name.size() > 1 + sizeof kOldSuffix - 1) {
            settle(folder, name.substr(1, name.size() - 1 - (sizeof kOldSuffix - 1)));
        }
    }
    if (depth <= 0) return;
    // Listed afresh because settling may have renamed folders into place. Hidden folders are not
    // entered.
    for (const std::string& name : namesIn(folder)) {
        if (!name.empty() && name[0] != '.' && isFolder(folder + name))
            recoverIn(folder + name + "/", depth - 1);
    }
}

}  // namespace

namespace folderswap {

std::string makeStaging(const std::string& dest) {
    if (trimmed(dest).empty()) return std::string();
    const std::string parent = parentOf(dest);
    if (!FileUtils::getInstance()->createDirectory(parent)) return std::string();
    std::string pattern = parent + "." + nameOf(dest) + kStagingMark + "XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) return std::string();
    return std::string(name.data()) + "/";
}

bool carryOver(const std::string& dest, const std::string& staging, const StepCheck& step) {
    // On a first install there is no old folder, so nothing is carried and that is a success.
    if (!isFolder(dest)) return true;
    return carryTree(trimmed(dest) + "/", trimmed(staging) + "/", step);
}

bool install(const std::string& staging, const std::string& dest, std::string* error, const StepCheck& step) {
    auto failWith = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string parent = parentOf(dest);
    const std::string name = nameOf(dest);
    const std::string target = trimmed(dest);
    const std::string ready = parent + "." + name + kReadySuffix;
    const std::string old = parent + "." + name + kOldSuffix;
    // Left by an earlier swap whose clean-up was cut short.
    if (exists(ready)) removeTree(ready);
    if (exists(old)) removeTree(old);
    // The turning point: before this rename recovery discards the new content, after it recovery
    // installs it. Staging must be complete by now.
    if (std::rename(trimmed(staging).c_str(), ready.c_str()) != 0)
        return failWith("cannot mark " + name + " ready");
    // A stop requested by step sets no error text and undoes nothing; the folders stay as they are
    // for recover to settle.
    if (step && !step()) return false;
    if (exists(target)) {
        if (std::rename(target.c_str(), old.c_str()) != 0) {
            removeTree(ready);
            return failWith("cannot move the old " + name + " aside");
        }
        // Stopping here leaves no destination, only .ready and .old, from which recover installs
        // the new content.
        if (step && !step()) return false;
    }
    if (std::rename(ready.c_str(), target.c_str()) != 0) {
        // Puts the old folder back; if there was none, this rename fails without effect.
        std::rename(old.c_str(), target.c_str());
        removeTree(ready);
        return failWith("cannot move the new " + name + " into place");
    }
    if (step && !step()) return false;
    // Removed last, so the old content exists until the new one is in place. A failed removal is
    // not reported; the next install or recover tries again.
    removeTree(old);
    return true;
}

void recover(const std::string& root, int depth) {
    if (!isFolder(root)) return;
    recoverIn(trimmed(root) + "/", depth);
}

}  // namespace folderswap

}  // namespace engine
