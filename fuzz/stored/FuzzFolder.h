#pragma once
// A writable folder of its own for a fuzz target, without log echo, log record or disk syncs.
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fuzzfolder {

inline const std::string& writable(const char* name) {
    static const std::string folder = [name] {
        // In memory where the system has such a folder: a replace-by-rename on disk waits for
        // the disk, which would be most of an input's time.
        const char* root = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/";
        std::string pattern = std::string(root) + name + "-XXXXXX";
        if (::mkdtemp(&pattern[0]) == nullptr) std::abort();
        const std::string path = pattern + "/";
        engine::FileUtils::getInstance()->setWritablePath(path);
        engine::Log::setEcho(false);
        // The record of recent lines would hold lines of earlier inputs.
        engine::Log::setRecentCapacity(0);
        engine::AtomicFile::setSyncToDisk(false);
        return path;
    }();
    return folder;
}

// Removes the broken copies of `path` a reader kept aside ("path.bad", then "path.bad.1" and
// on), so that each input finds the folder as the last one did. Cheaper than listing the
// folder: a target that calls it after every input leaves one or two at most.
inline void removeKeptAside(const std::string& path) {
    if (::unlink((path + ".bad").c_str()) != 0) return;
    for (int n = 1; ::unlink((path + ".bad." + std::to_string(n)).c_str()) == 0; ++n) {
    }
}

// Removes the broken copies the readers keep aside, so they do not pile up over a run.
inline void clearKeptAside(const std::string& folder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path : files->listFiles(folder)) {
        if (path.find(".bad") != std::string::npos) files->removeFile(path);
    }
}

}  // namespace fuzzfolder
