#pragma once
// File utilities of the engine: the writable folder, the resource search
// paths, full path lookup, reading and writing files, folders and property
// lists. Relative names are resolved through the search paths; absolute
// paths are used as given. Every write replaces its file atomically. A path
// the background writer still has to write is waited for before it is read,
// listed, replaced, renamed or removed here.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Value.h"

namespace engine {

class FileUtils {
public:
    // Asked for by every picture a copied face asks for: the made one is read without a call.
    static FileUtils* getInstance() {
        FileUtils* files = instance_.load(std::memory_order_acquire);
        return files ? files : makeInstance();
    }

    // The app's writable folder, always ending with "/". The default lies in
    // the user's data folder; tests and the desktop app set their own. The
    // folder is created when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // The folder that relative search paths are taken from (the app's
    // shipped resources), ending with "/". It is also the engine's own
    // search path, used when no other is set.
    std::string getDefaultResourceRootPath() const;
    void setDefaultResourceRootPath(const std::string& path);

    // The folder of the skin pictures drawn at build time, laid out like the
    // resource root and searched after it under every relative search path
    // (so a shipped picture wins over a drawn one); "" for none.
    std::string getPictureRootPath() const;
    void setPictureRootPath(const std::string& path);

    // Search paths in lookup order, each ending with "/"; relative entries
    // are taken under the resource root. At first the list holds the root
    // alone; an empty list set means the root again.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The first search path (in order) that holds `filename` as a file or
    // folder gives the full path; an absolute path comes back unchanged; ""
    // when nothing matches. A name found once is remembered until the search
    // paths or roots change or the cache is purged, so a file removed or
    // shadowed later keeps its old answer; a name not found is looked up
    // again next time.
    std::string fullPathForFilename(const std::string& filename) const;
    // Forgets every remembered lookup (after files under the search paths
    // were replaced, e.g. a package was installed).
    void purgeCachedEntries();
    // Changes whenever remembered lookups are forgotten: a full path found
    // under the same value is still the answer for its name.
    std::uint64_t getLookupGeneration() const { return cacheGeneration_.load(std::memory_order_acquire); }

    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;

    // Creates the folder and every missing parent; true when it exists
    // afterwards (also when it existed before).
    bool createDirectory(const std::string& dirPath) const;
    // Removes the folder with everything in it; false when it is not a folder.
    bool removeDirectory(const std::string& dirPath) const;
    bool removeFile(const std::string& filePath) const;
    // Renames (moves) a file or folder, replacing an existing file.
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // The size in bytes, -1 when there is no such file.
    long getFileSize(const std::string& filePath) const;
    // Full paths of the folder's entries in name order; folders end with "/".
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    // Whole-file reads; empty when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    // Like the above, telling a missing file from an empty one.
    bool getContents(const std::string& filename, std::string* out) const;

    // Atomic replace of the file at the path (its folder must exist).
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, std::size_t size, const std::string& fullPath) const;

    // A property-list XML file as a dictionary (dict, array, string,
    // integer, real, true, false; date and data as text). Empty when the file
    // is missing, malformed or its root is not a dict.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    // Same from XML text.
    static ValueMap valueMapFromPlistText(const std::string& xml);

private:
    static FileUtils* makeInstance();
    inline static std::atomic<FileUtils*> instance_{nullptr};
    FileUtils();
    std::string entryOfLocked(const std::string& path) const;
    std::vector<std::string> composedSearchPaths() const;  // caller holds mutex_
    void clearCacheLocked();                               // caller holds mutex_

    mutable std::mutex mutex_;
    std::string writablePath_;
    std::string resourceRoot_;
    std::string pictureRoot_;  // "" or ending with "/"
    mutable bool writableEnsured_ = false;
    std::vector<std::string> searchPaths_;  // as given, each ending with "/"; "" is the root
    mutable std::unordered_map<std::string, std::string> fullPathCache_;  // name -> found full path
    // Counts purges, so a lookup racing one is not kept. Changed under mutex_;
    // read without it by every copied picture, which only compares it.
    std::atomic<std::uint64_t> cacheGeneration_{0};
};

}  // namespace engine
