#include "net/PackageInstall.h"

#include <set>
#include <vector>

#include "bridge/plugin/BluePlugin.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ZipReader.h"

namespace {

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

bool PackageInstall::run(const std::string& archive, const std::string& folder, std::string* error,
                         const engine::folderswap::StepCheck& step) {
    auto failWith = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (folder.empty()) return failWith("no destination folder");
    std::vector<engine::ZipReader::Entry> expected;
    {
        engine::ZipReader reader;
        if (!reader.open(archive)) return failWith(reader.lastError());
        std::set<std::string> names;
        bool anyFile = false;
        for (const engine::ZipReader::Entry& entry : reader.entries()) {
            if (entry.isSymlink || !engine::ZipReader::isSafeEntryName(entry.name))
                return failWith("entry leaves the folder: " + entry.name);
            // Two entries of one name: which one lands depends on the unpacker.
            std::string key = entry.name;
            while (!key.empty() && key.back() == '/') key.pop_back();
            if (!names.insert(key).second) return failWith("entry named twice: " + entry.name);
            anyFile = anyFile || !entry.isDirectory;
        }
        if (!anyFile) return failWith("the archive holds no file");
        std::string why;
        if (!reader.checkLimits(engine::ZipLimits(), &why)) return failWith(why);
        expected = reader.entries();
    }

    // A stop asked for by the step check leaves everything as a kill would: no clean-up.
    bool stopped = false;
    const engine::folderswap::StepCheck check = [&] {
        if (step && !step()) stopped = true;
        return !stopped;
    };
    const std::string dest = withSlash(folder);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string staging = engine::folderswap::makeStaging(dest);
    if (staging.empty()) return failWith("cannot create a staging folder beside " + dest);
    if (!check()) return false;
    auto abandon = [&](const std::string& why) {
        files->removeDirectory(staging);
        return failWith(why);
    };
    // Straight to the Java part: the caller is often a worker, where looking up the link
    // service would make one off the engine thread when none is there.
    BluePlugin::unzipArchive(archive.c_str(), staging.c_str());
    if (!check()) return false;
    // The Java part does not say how it went: every file must be there, of the size listed.
    for (const engine::ZipReader::Entry& entry : expected) {
        if (entry.isDirectory) continue;
        const std::string path = staging + entry.name;
        if (!files->isFileExist(path)) return abandon("not unpacked: " + entry.name);
        if (files->getFileSize(path) != static_cast<long>(entry.size))
            return abandon("unpacked size differs from the archive's: " + entry.name);
    }
    if (!engine::folderswap::carryOver(dest, staging, check)) {
        if (stopped) return false;
        return abandon("cannot keep the installed files of " + dest);
    }
    std::string why;
    if (!engine::folderswap::install(staging, dest, &why, check)) {
        if (stopped) return false;
        files->removeDirectory(staging);
        return failWith(why);
    }
    return true;
}

void PackageInstall::recoverAtLaunch() {
    engine::folderswap::recover(engine::FileUtils::getInstance()->getWritablePath());
}
