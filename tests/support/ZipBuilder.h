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

}  // namespace testsupport
