/*
 * Opens a zip archive and unpacks its files into one folder. unzipOpenFile must succeed first, as
 * it fills m_archive, which the unpacking reads. Entry names are all checked before the first
 * write, so a refused archive leaves the disk as it was.
 */
#include "app/DJZipArchive.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ZipReader.h"

DJZipArchive::DJZipArchive() = default;

DJZipArchive::~DJZipArchive() = default;

bool DJZipArchive::unzipOpenFile(const char* path) {
    auto archive = std::make_unique<engine::ZipReader>();
    if (!path || !archive->open(path)) {
        // A failed open also drops the archive opened before, so a later unpack returns false
        // instead of unpacking the old one.
        m_archive.reset();
        return false;
    }
    engine::log("%lu  entries in the zip file", static_cast<unsigned long>(archive->entries().size()));
    m_archive = std::move(archive);
    return true;
}

bool DJZipArchive::unzipFileToAndOverWrite(std::string folder, bool) {
    if (!m_archive || folder.empty()) return false;
    const auto& entries = m_archive->entries();
    for (const auto& entry : entries) {
        if (entry.isSymlink || !engine::ZipReader::isSafeEntryName(entry.name)) {
            engine::log("DJZipArchive: entry leaves the folder, archive refused");
            return false;
        }
    }
    // Entries go inside the folder even when it is named without its "/".
    if (!folder.empty() && folder.back() != '/') folder += "/";
    // mkdir makes just the last level: for "/a/b/" with "/a" missing nothing is created.
    createDirectory(folder.c_str());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        engine::log("filename = %s", entry.name.c_str());
        if (entry.isDirectory) continue;
        std::vector<unsigned char> bytes;
        // An unreadable entry stops the unpacking, and files already written stay. A failed write
        // is merely logged, so true does not promise that each file is on disk.
        if (!m_archive->read(static_cast<int>(i), &bytes)) return false;
        std::string out = folder + entry.name;
        // A file in a sub-folder cannot be written: the sub-folder is not created.
        std::size_t slash = out.rfind('/');
        // For "/x/" and "a/b.txt" the folder tested is "/x/a".
        if (slash != std::string::npos && slash > 0 &&
            !engine::FileUtils::getInstance()->isDirectoryExist(out.substr(0, slash))) {
            continue;
        }
        if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, out)) {
            engine::log("DJZipArchive: %s could not be written", entry.name.c_str());
        }
    }
    return true;
}

bool DJZipArchive::createDirectory(const char* path) {
    if (!path || !*path) return false;
    // The mask would strip bits from 0777; it is process-wide, so it is put back right after
    // mkdir.
    mode_t previous = umask(0);
    int rc = mkdir(path, 0777);
    int error = errno;
    umask(previous);
    if (rc == 0) return true;
    // EEXIST is also reported for a plain file of that name, hence the stat.
    if (error != EEXIST) return false;
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
