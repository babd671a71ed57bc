#include "app/base/DJZipArchive.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FolderSwap.h"
#include "engine/Log.h"
#include "engine/ZipReader.h"

DJZipArchive::DJZipArchive() = default;

DJZipArchive::~DJZipArchive() = default;

bool DJZipArchive::unzipOpenFile(const char* path) {
    auto archive = std::make_unique<engine::ZipReader>();
    if (!path || !archive->open(path)) {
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
    std::string refusal;
    if (!m_archive->checkLimits(engine::ZipLimits(), &refusal)) {
        engine::log("DJZipArchive: %s", refusal.c_str());
        return false;
    }
    // Entries go inside the folder even when it is named without its "/".
    if (!folder.empty() && folder.back() != '/') folder += "/";
    createDirectory(folder.c_str());
    // Everything is unpacked beside the folder first and moved in only when every entry is whole.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string staging = engine::folderswap::makeStaging(folder);
    if (staging.empty()) {
        engine::log("DJZipArchive: no temporary folder beside %s", folder.c_str());
        return false;
    }
    // The listed sizes are not trusted: the bytes written are held to the limit as they stream.
    std::uint64_t left = engine::ZipLimits().maxUnpackedSize;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        engine::log("filename = %s", entry.name.c_str());
        if (entry.isDirectory) continue;
        // A file in a sub-folder cannot be written: the sub-folder is not created.
        const std::size_t slash = entry.name.rfind('/');
        if (slash != std::string::npos && slash > 0) {
            if (!files->isDirectoryExist(folder + entry.name.substr(0, slash))) continue;
            files->createDirectory(staging + entry.name.substr(0, slash));
        }
        const std::string out = staging + entry.name;
        const std::uint64_t packed = entry.compressedSize > 0 ? entry.compressedSize : 1;
        const std::uint64_t cap = std::min<std::uint64_t>(left, packed * engine::ZipLimits().maxRatio);
        if (!m_archive->extractTo(static_cast<int>(i), out, cap)) {
            engine::log("DJZipArchive: %s", m_archive->lastError().c_str());
            files->removeDirectory(staging);
            return false;
        }
        left -= std::min<std::uint64_t>(left, static_cast<std::uint64_t>(files->getFileSize(out)));
    }
    // The folder is swapped whole, keeping the files the archive does not bring: a kill leaves
    // the old folder or the new one.
    std::string why;
    if (!engine::folderswap::carryOver(folder, staging) ||
        !engine::folderswap::install(staging, folder, &why)) {
        engine::log("DJZipArchive: the unpacked files could not be moved into %s %s", folder.c_str(),
                    why.c_str());
        files->removeDirectory(staging);
        return false;
    }
    // One sync for the whole unpack.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    return true;
}

bool DJZipArchive::createDirectory(const char* path) {
    if (!path || !*path) return false;
    mode_t previous = umask(0);
    int rc = mkdir(path, 0777);
    int error = errno;
    umask(previous);
    if (rc == 0) return true;
    if (error != EEXIST) return false;
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
