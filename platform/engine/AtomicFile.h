#pragma once
// Replaces a file as a whole: the bytes go to a temporary file in the same
// folder, which is synced and then renamed over the target. Until the rename
// the old file stays whole, so a crash mid-write never leaves a cut file.
// One object writes one file; it may be used on any thread.
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

namespace engine {

class AtomicFile {
public:
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile();  // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file next to the target (its folder must exist).
    bool open();
    bool write(const void* data, std::size_t size);
    // Flushes, syncs and renames over the target; false on any failure, in
    // which case the target is as it was.
    bool commit();
    void discard();

    const std::string& targetPath() const { return target_; }
    const std::string& tempPath() const { return temp_; }
    bool isOpen() const { return file_ != nullptr; }

    // One call: the whole content, atomically. A file that holds exactly these
    // bytes already is not written again.
    static bool writeWhole(const std::string& targetPath, const void* data, std::size_t size);

    // For tests: behave as if the process died after the temporary file was
    // written and synced but before the rename. commit() then returns false
    // and leaves the temporary file where it is, like a crash would.
    static void setInterruptBeforeRename(bool interrupt);
    static bool interruptBeforeRename();

    // For fuzzing, which writes thousands of throw-away files a second: the rename stays, the
    // syncs to disk are left out. On by default.
    static void setSyncToDisk(bool sync);

    // For tests and benchmarks: while recording, every commit that replaced its target is
    // counted by target path (turning it on starts a new count). Off by default, so the app
    // keeps no record.
    static void setRecordCommits(bool record);
    static std::map<std::string, int> recordedCommits();

private:
    std::string target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    bool abandoned_ = false;
};

}  // namespace engine
