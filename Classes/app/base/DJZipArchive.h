#pragma once
// Unpacks a zip archive into a folder. An archive with an entry that would
// leave the folder (absolute name, "..", backslash, control character, link)
// is refused whole: nothing of it is written. Each object is used by one
// thread at a time.
#include <memory>
#include <string>

namespace engine {
class ZipReader;
}

class DJZipArchive {
public:
    DJZipArchive();
    ~DJZipArchive();
    DJZipArchive(const DJZipArchive&) = delete;
    DJZipArchive& operator=(const DJZipArchive&) = delete;

    // Opens the archive and logs its entry count; true when it is open.
    bool unzipOpenFile(const char* path);
    // Writes every entry of the open archive to `folder` + its name; existing
    // files are always replaced (the flag is not consulted). Entries inside
    // sub-folders are skipped, as sub-folders are not created. False when no
    // archive is open, the folder is empty, an entry cannot be read, or the
    // archive is refused.
    bool unzipFileToAndOverWrite(std::string folder, bool overwrite);
    // Creates the folder with permissions 0777; true when it exists afterwards.
    bool createDirectory(const char* path);

private:
    std::unique_ptr<engine::ZipReader> m_archive;
};
