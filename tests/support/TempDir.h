#pragma once
// A fresh temporary folder for one test, set as the engine's writable
// folder and removed afterwards with everything in it (the writable path
// then names the removed folder until the next TempDir). It lies in a parent
// folder of its own, removed with it, so whatever escapes the folder ("../x")
// lands where only this test looks, and no earlier run can have left it there.
// The key-value settings are reopened on both ends, so they live in the
// folder too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Absolute, ending with "/".
    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + relative; }
    // The folder that holds the writable one and nothing else; absolute, ending with "/".
    const std::string& parent() const { return parent_; }

    // Plain (non-atomic) helpers for setting up and checking files; write
    // creates missing folders. The checks first wait for the engine's
    // background writes, so they see the disk as the app left it.
    bool write(const std::string& relative, const std::string& bytes) const;
    std::string read(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    // Names in the folder (or a sub-folder), sorted, without "." and "..".
    std::vector<std::string> list(const std::string& relative = std::string()) const;

private:
    std::string parent_;
    std::string path_;
};

// A file's bytes as they are on disk at this moment, without waiting for the
// background writer: for checks of when a write lands. Empty when it cannot be read.
std::string fileNow(const std::string& path);

// A fixture whose tests each get their own TempDir.
class TempDirTest : public ::testing::Test {
protected:
    TempDir tempDir_;
};

}  // namespace testsupport
