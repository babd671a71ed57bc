/*
 * Carries content through open, write and commit: a temporary file is filled, flushed and renamed
 * over the target. A failed write is remembered until commit, which then refuses, and whatever is
 * not committed is removed by discard, which the destructor also calls. writeWhole runs the whole
 * path in one call, after checking whether there is anything to change. The test switches are
 * atomics shared by the whole process, and the commit counts sit behind a mutex.
 */
#include "engine/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

std::atomic<bool> gInterruptBeforeRename{false};
std::atomic<bool> gSyncToDisk{true};
std::atomic<bool> gRecordCommits{false};

struct CommitRecord {
    std::mutex mutex;
    std::map<std::string, int> counts;
};

CommitRecord& commitRecord() {
    static CommitRecord* record = new CommitRecord();  // commits may run during exit
    return *record;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "save/a.dat" gives "save", so the result can always be
// opened as a folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A path ending in a slash gives an empty name, which open() refuses.
std::string baseOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A rename changes the folder's entry, which needs its own fsync to outlast a power loss. Errors
// are ignored because the target is already replaced by then.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open() {
    // Must run before abandoned_ is reset: a temporary left by a simulated crash has to stay on
    // disk.
    discard();
    failed_ = false;
    abandoned_ = false;
    std::string base = baseOf(target_);
    if (target_.empty() || base.empty()) return false;
    // For "save/a.dat" this is "save/.a.dat.tmp-XXXXXX". The same folder keeps the rename within
    // one file system, where it is atomic.
    std::string pattern = folderOf(target_) + "/." + base + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    // mkostemp writes the chosen name over the X's, so it needs a writable, terminated buffer.
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Keep the old file's permissions; a new file gets the usual 0644.
    struct stat old {};
    // mkostemp creates the file as 0600, so without this the target would lose its permissions on
    // the rename.
    mode_t mode = (::stat(target_.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(name.data());
        return false;
    }
    temp_ = name.data();
    return true;
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (!file_ || failed_) return false;
    // One short write spoils the object until the next open(). A size of 0 succeeds without
    // touching data.
    if (size > 0 && std::fwrite(data, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool AtomicFile::commit() {
    if (!file_) return false;
    // fflush hands the buffered bytes to the kernel and fsync puts them on disk. Both come before
    // the rename, or a crash could leave the target's name on incomplete content.
    bool ok = !failed_ && std::fflush(file_) == 0 && (!gSyncToDisk.load() || ::fsync(::fileno(file_)) == 0);
    // fclose stands first so that the stream is closed even when ok is already false.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    if (!ok) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    if (gInterruptBeforeRename.load()) {
        abandoned_ = true;  // the "crash": nothing cleans up
        return false;
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    // The temporary name no longer exists; clearing it leaves discard() nothing to unlink.
    temp_.clear();
    if (gSyncToDisk.load()) syncFolder(folderOf(target_));
    if (gRecordCommits.load()) {
        CommitRecord& record = commitRecord();
        std::lock_guard<std::mutex> lock(record.mutex);
        ++record.counts[target_];
    }
    return true;
}

void AtomicFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty() && !abandoned_) ::unlink(temp_.c_str());
    temp_.clear();
}

namespace {

// Whether the file holds exactly these bytes already.
bool holds(const std::string& path, const void* data, std::size_t size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) != size)
        return false;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    const auto* want = static_cast<const unsigned char*>(data);
    unsigned char chunk[16384];
    std::size_t at = 0;
    bool same = true;
    while (same && at < size) {
        // Content of 40000 bytes is compared in reads of 16384, 16384 and 7232.
        const std::size_t got = std::fread(chunk, 1, std::min(sizeof chunk, size - at), in);
        if (got == 0) {
            same = false;
            break;
        }
        same = std::memcmp(chunk, want + at, got) == 0;
        at += got;
    }
    // Nothing may follow what was compared (the file may have grown meanwhile).
    same = same && std::fgetc(in) == EOF;
    std::fclose(in);
    return same;
}

}  // namespace

bool AtomicFile::writeWhole(const std::string& targetPath, const void* data, std::size_t size) {
    // A file that already holds these bytes is left alone: no temporary, no syncs.
    if (holds(targetPath, data, size)) return true;
    AtomicFile file(targetPath);
    // The first step that fails skips the rest, and the destructor clears up after it.
    return file.open() && file.write(data, size) && file.commit();
}

void AtomicFile::setInterruptBeforeRename(bool interrupt) { gInterruptBeforeRename.store(interrupt); }

bool AtomicFile::interruptBeforeRename() { return gInterruptBeforeRename.load(); }

void AtomicFile::setSyncToDisk(bool sync) { gSyncToDisk.store(sync); }

void AtomicFile::setRecordCommits(bool record) {
    CommitRecord& commits = commitRecord();
    std::lock_guard<std::mutex> lock(commits.mutex);
    // Cleared under the lock before the flag goes up, so a new recording starts from zero.
    if (record) commits.counts.clear();
    gRecordCommits.store(record);
}

std::map<std::string, int> AtomicFile::recordedCommits() {
    CommitRecord& commits = commitRecord();
    std::lock_guard<std::mutex> lock(commits.mutex);
    return commits.counts;
}

}  // namespace engine
