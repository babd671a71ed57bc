#pragma once
// A writable folder of its own for a fuzz target, without log echo or disk syncs.
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fuzzfolder {

inline const std::string& writable(const char* name) {
    static const std::string folder = [name] {
        std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr) std::abort();
        const std::string path = pattern + "/";
        engine::FileUtils::getInstance()->setWritablePath(path);
        engine::Log::setEcho(false);
        engine::AtomicFile::setSyncToDisk(false);
        return path;
    }();
    return folder;
}

// Removes the broken copies the readers keep aside, so they do not pile up over a run.
inline void clearKeptAside(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path : files->listFiles(folder)) {
        if (path.find(".bad") != std::string::npos) files->removeFile(path);
    }
}

}  // namespace fuzzfolder
