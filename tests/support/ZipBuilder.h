#pragma once
// Writes zip archives for tests, hostile ones included: entries whose names leave the
// folder and entries stored as symbolic links.
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
    std::string name;  // a name ending in "/" is a folder
    std::string content;
    bool symlink = false;  // stored as a Unix symbolic link to the content
};

// Writes the archive with the entries, in order; false when it could not be written.
bool makeArchive(const std::string& path, const std::vector<ZipEntry>& entries);
// The bytes of such an archive (empty when it could not be made).
std::string archiveBytes(const std::vector<ZipEntry>& entries);

// An absolute entry name that escapes into a folder the test owns (TempDir::parent()),
// never into a shared one such as /tmp: kOwnFolder at the start of a name stands for it.
inline constexpr const char* kOwnFolder = "{own}/";
inline std::vector<ZipEntry> inOwnFolder(std::vector<ZipEntry> entries, const std::string& folder) {
    const std::string mark = kOwnFolder;
    for (ZipEntry& e : entries)
        if (e.name.compare(0, mark.size(), mark) == 0) e.name = folder + e.name.substr(mark.size());
    return entries;
}

}  // namespace testsupport
