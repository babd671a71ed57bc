/*
 * Gives one test a private disk area and points the engine at it for the object's lifetime. The
 * constructor makes the folders first and redirects the engine last; the destructor drops the
 * settings and deletes the parent, which takes the writable folder along. The reading helpers let
 * queued writes finish first, except fileNow, which looks at once.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/BackgroundWriter.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace testsupport {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kit-test-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        return;
    }
    // Stored before the second folder is made, so that if that step fails the destructor still
    // removes the parent.
    parent_ = std::string(name.data()) + "/";
    path_ = parent_ + "writable/";
    if (::mkdir(path_.c_str(), 0700) != 0) {
        ADD_FAILURE() << "cannot create " << path_;
        return;
    }
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(path_);
}

TempDir::~TempDir() {
    // Empty when mkdtemp failed: the engine was never redirected and there is nothing to delete.
    if (parent_.empty()) return;
    engine::UserDefault::destroyInstance();
    engine::AtomicFile::setInterruptBeforeRename(false);
    engine::FileUtils::getInstance()->removeDirectory(parent_);
}

bool TempDir::write(const std::string& relative, const std::string& bytes) const {
    std::string target = file(relative);
    // For "a/b.txt" the cut leaves ".../writable/a", the folder to create before the file is
    // opened.
    std::size_t slash = target.find_last_of('/');
    engine::FileUtils::getInstance()->createDirectory(target.substr(0, slash));
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A missing file and an empty one both give an empty string; exists() tells them apart.
std::string TempDir::read(const std::string& relative) const {
    engine::BackgroundWriter::waitForAll();
    std::ifstream in(file(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string fileNow(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDir::exists(const std::string& relative) const {
    engine::BackgroundWriter::waitForAll();
    struct stat st {};
    // lstat does not follow links, so a symbolic link counts as existing even when its target is
    // gone.
    return ::lstat(file(relative).c_str(), &st) == 0;
}

std::vector<std::string> TempDir::list(const std::string& relative) const {
    engine::BackgroundWriter::waitForAll();
    std::vector<std::string> names;
    DIR* dir = ::opendir(file(relative).c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
