/*
 * Resolves names against an ordered list of search folders and does the engine's file work on the
 * result. Relative names to read, list or measure go through fullPathForFilename, which probes the
 * disk without the lock and remembers hits. mutex_ guards the roots, the search list and the
 * cache; a change to the roots or the list clears the cache and raises its generation. Reads,
 * writes, renames and removals first wait for a background write to the same path. Property lists
 * are read whole, parsed, and turned into nested Values by two functions that call each other.
 */
#include "engine/FileUtils.h"
#include "KitPaths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <tinyxml2.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/BackgroundWriter.h"
#include "engine/Log.h"

namespace engine {

namespace {

// An empty path stays empty, so "" does not turn into "/", the root of the file system.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// "a/b/" and "a/b" name the same folder; the root stays "/".
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// stat follows links, so a link to a folder passes isFolder, while removeTree uses lstat and sees
// the link itself.
bool statPath(const std::string& path, struct stat* st) {
    return !path.empty() && ::stat(path.c_str(), st) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return statPath(path, &st) && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return statPath(path, &st) && S_ISDIR(st.st_mode);
}

bool makeFolders(const std::string& rawPath) {
    std::string path = withoutSlash(rawPath);
    if (path.empty()) return false;
    if (isFolder(path)) return true;
    // Each prefix is created in turn: "/a/b" gives "/a" at pos 2 and "/a/b" at pos 4. Starting at
    // 1 steps over a leading slash, so mkdir is not asked for an empty name.
    for (std::size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes back when a plain file has the name, so the result is checked, not
    // assumed.
    return isFolder(path);
}

// Removes a folder's content and the folder, never following links.
bool removeTree(const std::string& path) {
    struct stat st {};
    // A path that is already gone counts as removed; another lstat failure does not.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.c_str()) == 0;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The call stands before ok in the expression, so an earlier failure does not keep the
        // remaining entries from being removed.
        ok = removeTree(path + "/" + name) && ok;
    }
    ::closedir(dir);
    return ::rmdir(path.c_str()) == 0 && ok;
}

bool readWhole(const std::string& path, std::string* out) {
    // Keeps out folders and pipes, on which opening or reading could fail or block.
    if (!isRegularFile(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string data;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    // The caller's string is replaced only after a read without error; on failure it keeps its old
    // content.
    if (ok) *out = std::move(data);
    return ok;
}

std::string defaultWritablePath() {
    // Each variable counts only when it holds an absolute path; an unset, empty or relative one
    // falls through to the next choice.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (xdg && *xdg == '/')
        base = xdg;
    else if (home && *home == '/')
        base = std::string(home) + "/.local/share";
    else
        base = "/tmp";
    return base + "/robokit-companion/";
}

std::string defaultPictureRoot() {
#ifdef KIT_PICTURE_DIR
    // Taken as defined, with no slash added: search entries are appended directly to it, so the
    // define has to end with "/".
    return KIT_PICTURE_DIR;
#else
    return std::string();
#endif
}

std::string defaultResourceRoot() {
#ifdef KIT_SOURCE_DIR
    return std::string(KIT_SOURCE_DIR) + "/resources/";
#else
    char cwd[PATH_MAX];
    // The working directory is read once, when the instance is made, so a later chdir does not
    // move the resource root.
    if (::getcwd(cwd, sizeof cwd)) return withSlash(cwd);
    return "./";
#endif
}

// Property lists --------------------------------------------------------

constexpr int kMaxPlistDepth = 256;

// Declared ahead because dictionaries and values recurse into each other.
Value plistValue(const tinyxml2::XMLElement* element, int depth);

ValueMap plistDict(const tinyxml2::XMLElement* dict, int depth) {
    ValueMap map;
    for (const tinyxml2::XMLElement* child = dict->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // Elements that are not keys are passed over, so a stray value without a key is ignored.
        if (std::string(child->Name()) != "key") continue;
        const char* key = child->GetText();
        const tinyxml2::XMLElement* value = child->NextSiblingElement();
        if (!value) break;
        // For key a, key b, integer 1, the key a is dropped and the loop goes on at b, which gets
        // 1.
        if (std::string(value->Name()) == "key") continue;  // a key without value
        // An empty key element is stored under "", and a repeated key keeps its last value.
        map[key ? key : ""] = plistValue(value, depth + 1);
        // Moves onto the value, so the loop's own step goes past it to the next key.
        child = value;
    }
    return map;
}

Value plistValue(const tinyxml2::XMLElement* element, int depth) {
    // Bounds the recursion: an element nested deeper than the limit becomes an empty Value and its
    // children are not visited.
    if (depth > kMaxPlistDepth) return Value();
    std::string name = element->Name();
    const char* text = element->GetText();
    // GetText gives null for an element without text, so an empty string element becomes "" and an
    // empty integer 0.
    std::string content = text ? text : "";
    // depth is passed on unchanged because plistDict adds one for its values; the array branch
    // adds it itself.
    if (name == "dict") return Value(plistDict(element, depth));
    if (name == "array") {
        ValueVector items;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            items.push_back(plistValue(child, depth + 1));
        }
        return Value(std::move(items));
    }
    if (name == "integer") {
        char* end = nullptr;
        long long v = std::strtoll(content.c_str(), &end, 10);
        // Clamped before the cast so that a large number does not wrap: 3000000000 becomes
        // INT_MAX. strtoll likewise stops at the limits of long long.
        v = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v));
        return Value(static_cast<int>(v));
    }
    if (name == "real") return Value(std::strtod(content.c_str(), nullptr));
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    if (name == "string" || name == "date" || name == "data") return Value(content);
    // An unknown element gives an empty Value, yet its key still appears in the dictionary and its
    // place in an array is kept.
    return Value();
}

// A file this process asked to write in the background is read as written: its
// write is waited for first. Those writes name absolute paths.
void settle(const std::string& path) {
    if (!path.empty() && path[0] == '/') BackgroundWriter::waitFor(path);
}

void settleUnder(const std::string& folder) {
    if (!folder.empty() && folder[0] == '/') BackgroundWriter::waitForUnder(withSlash(folder));
}

}  // namespace

FileUtils* FileUtils::makeInstance() {
    // The local static is constructed once even if several threads arrive together. The release
    // store pairs with the acquire load in getInstance, so a thread that sees the pointer also
    // sees the finished object.
    static FileUtils instance;
    instance_.store(&instance, std::memory_order_release);
    return &instance;
}

FileUtils::FileUtils()
    : writablePath_(defaultWritablePath()),
      resourceRoot_(defaultResourceRoot()),
      pictureRoot_(defaultPictureRoot()),
      searchPaths_{""} {}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!writableEnsured_) {
        // Set before the attempt, so a failure is logged once and not retried on every call;
        // setWritablePath clears it and so allows a new attempt.
        writableEnsured_ = true;
        if (!makeFolders(writablePath_))
            log("FileUtils: cannot create the writable folder %s", writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty path is ignored and the former folder stays in use.
    if (path.empty()) return;
    writablePath_ = withSlash(path);
    writableEnsured_ = false;
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Relative search entries are stored without the root, so they follow it to the new place
    // without being rewritten.
    resourceRoot_ = withSlash(path);
    clearCacheLocked();
}

std::string FileUtils::getPictureRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictureRoot_;
}

void FileUtils::setPictureRootPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictureRoot_ = path.empty() ? std::string() : withSlash(path);
    clearCacheLocked();
}

// A path under the resource root is kept relative to it, as the list gives it back spelled
// out: the drawn pictures are searched under it too, as on a phone, where they are shipped.
std::string FileUtils::entryOfLocked(const std::string& path) const {
    std::string entry = withSlash(path);
    // With the root "/app/res/", "/app/res/skins" becomes "skins/" and "/app/res" becomes "". The
    // slash added first lets the root match itself, and the root's own slash keeps "/app/resx/"
    // from matching.
    if (!resourceRoot_.empty() && entry.compare(0, resourceRoot_.size(), resourceRoot_) == 0)
        entry.erase(0, resourceRoot_.size());
    return entry;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const std::string& path : paths) searchPaths_.push_back(entryOfLocked(path));
    if (searchPaths_.empty()) searchPaths_.push_back("");
    clearCacheLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string entry = entryOfLocked(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), entry);
    else
        searchPaths_.push_back(entry);
    clearCacheLocked();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    clearCacheLocked();
}

void FileUtils::clearCacheLocked() {
    fullPathCache_.clear();
    // Raised even when the cache was empty: a lookup probing the disk without the lock compares
    // this number to learn that its folders are out of date.
    ++cacheGeneration_;
}

std::vector<std::string> FileUtils::composedSearchPaths() const {
    std::vector<std::string> result;
    for (const std::string& entry : searchPaths_) {
        // Only the resource side is listed; the picture root, which fullPathForFilename also
        // searches, does not appear.
        result.push_back(isAbsolutePath(entry) ? entry : resourceRoot_ + entry);
    }
    return result;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return composedSearchPaths();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;
    // The folders are copied under the lock and probed after it is released, so slow disk access
    // does not hold up other callers.
    std::vector<std::string> paths;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation = cacheGeneration_;
        auto cached = fullPathCache_.find(filename);
        if (cached != fullPathCache_.end()) return cached->second;
        for (const std::string& entry : searchPaths_) {
            if (isAbsolutePath(entry)) {
                paths.push_back(entry);
                continue;
            }
            paths.push_back(resourceRoot_ + entry);
            // With roots "/r/" and "/p/" and entries "a/" and "/x/", the order is "/r/a/",
            // "/p/a/", "/x/". Absolute entries get no picture folder.
            if (!pictureRoot_.empty()) paths.push_back(pictureRoot_ + entry);
        }
    }
    for (const std::string& folder : paths) {
        std::string candidate = folder + filename;
        struct stat st {};
        // Only the check drops a trailing slash; the path returned and remembered keeps the
        // caller's spelling, so "skins/" comes back ending with "/".
        if (statPath(withoutSlash(candidate), &st) && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) {
            std::lock_guard<std::mutex> lock(mutex_);
            // Paths changed while we looked: the answer may be another one now.
            if (generation == cacheGeneration_) fullPathCache_.emplace(filename, candidate);
            // Returned even when it was not remembered: it fits the search paths as they stood
            // when the lookup began.
            return candidate;
        }
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    settle(filename);
    // The file is checked again here, so a remembered name whose file has since gone gives false.
    return isRegularFile(fullPathForFilename(filename));
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    std::string full = fullPathForFilename(dirPath);
    return !full.empty() && isFolder(withoutSlash(full));
}

// A relative path is taken from the working directory here, not from the search paths.
bool FileUtils::createDirectory(const std::string& dirPath) const { return makeFolders(dirPath); }

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    std::string path = withoutSlash(dirPath);
    struct stat st {};
    // lstat makes a link to a folder fail this test, so only a real folder is emptied; "/" is
    // refused outright.
    if (path.empty() || path == "/" || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A write landing during the removal could put a file back and make the final rmdir fail.
    settleUnder(path);
    return removeTree(path);
}

bool FileUtils::removeFile(const std::string& filePath) const {
    struct stat st {};
    // Waiting comes before the check because the pending write may be what creates the file.
    settle(filePath);
    if (filePath.empty() || ::lstat(filePath.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return ::unlink(filePath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    if (oldPath.empty() || newPath.empty()) return false;
    // Both ends are waited for: a late write to the old path would bring it back, and one to the
    // new path would replace the moved file.
    settle(withoutSlash(oldPath));
    settle(withoutSlash(newPath));
    return ::rename(withoutSlash(oldPath).c_str(), withoutSlash(newPath).c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& filePath) const {
    settle(filePath);
    struct stat st {};
    if (!statPath(fullPathForFilename(filePath), &st) || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> result;
    std::string full = fullPathForFilename(dirPath);
    if (full.empty()) return result;
    std::string folder = withSlash(full);
    settleUnder(folder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return result;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + name;
        if (isFolder(path)) path += '/';
        result.push_back(path);
    }
    ::closedir(dir);
    // readdir promises no order. The slash of a folder takes part in the comparison, so "b.txt"
    // comes before the folder "b/".
    std::sort(result.begin(), result.end());
    return result;
}

bool FileUtils::getContents(const std::string& filename, std::string* out) const {
    settle(filename);
    std::string full = fullPathForFilename(filename);
    // A null out gives false, as does a name found nowhere.
    return out && !full.empty() && readWhole(full, out);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string data;
    // The result can be ignored because a failed read leaves data empty.
    getContents(filename, &data);
    return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string data;
    if (!getContents(filename, &data)) return {};
    return std::vector<unsigned char>(data.begin(), data.end());
}

// A write asked in the background before this one must not land after it.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    settle(fullPath);
    return AtomicFile::writeWhole(fullPath, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    settle(fullPath);
    return AtomicFile::writeWhole(fullPath, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const void* data, std::size_t size, const std::string& fullPath) const {
    settle(fullPath);
    return AtomicFile::writeWhole(fullPath, data, size);
}

ValueMap FileUtils::valueMapFromPlistText(const std::string& xml) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return {};
    const tinyxml2::XMLElement* root = document.RootElement();
    if (!root) return {};
    // The plist wrapper is optional: its first child is taken when present, and a bare dict is
    // accepted as it is.
    if (std::string(root->Name()) == "plist") root = root->FirstChildElement();
    if (!root || std::string(root->Name()) != "dict") return {};
    return plistDict(root, 0);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::string text;
    if (!getContents(filename, &text)) return {};
    return valueMapFromPlistText(text);
}

}  // namespace engine
