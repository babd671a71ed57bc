#pragma once
// Reads zip archives (libzip) for the app's own unpacking. unzipTo() unpacks
// an archive into a folder only when every entry stays inside it: an
// absolute name, "..", a backslash, a control character or a symbolic link
// refuses the whole archive before anything is written. Each object is used
// by one thread at a time; different objects may be used on any threads.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What an archive may unpack to: a small download must not fill the phone.
struct ZipLimits {
    std::uint64_t maxUnpackedSize = 512ull * 1024 * 1024;  // all entries together
    std::uint64_t maxRatio = 200;                          // unpacked size per packed byte, each entry
};

class ZipReader {
public:
    struct Entry {
        std::string name;
        std::uint64_t size = 0;  // uncompressed
        std::uint64_t compressedSize = 0;
        bool isDirectory = false;  // the name ends with "/"
        bool isSymlink = false;    // stored as a Unix symbolic link
    };

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive and reads its entry list; false (with lastError())
    // when it is missing or not a zip archive.
    bool open(const std::string& archivePath);
    void close();
    bool isOpen() const { return archive_ != nullptr; }

    const std::vector<Entry>& entries() const { return entries_; }
    // Index of the entry with this exact name, -1 when none.
    int find(const std::string& name) const;
    // The whole uncompressed content; false for a folder entry, a bad index
    // or damaged data.
    bool read(int index, std::vector<unsigned char>* out);
    bool read(const std::string& name, std::vector<unsigned char>* out);
    // Streams the entry into the file at `path` (replaced only when the entry is whole and at
    // most `maxBytes` long); nothing is synced, the caller syncs once for the whole unpack.
    bool extractTo(int index, const std::string& path, std::uint64_t maxBytes);

    const std::string& lastError() const { return error_; }

    // True when the name may be written under a destination folder.
    static bool isSafeEntryName(const std::string& name);

    using Limits = ZipLimits;
    // Refusal (with *error) of an archive whose entries, as listed, exceed the limits.
    bool checkLimits(const Limits& limits, std::string* error) const;

    // Unpacks every entry under destFolder (created when missing). The entries are streamed
    // into a staging folder beside the destination, which replaces the destination whole
    // (engine/FolderSwap.h) only when every one of them unpacked whole and within the limits
    // (the sizes the archive lists are not trusted: the bytes are counted); files of the
    // destination that the archive does not bring are kept; the disk is synced once at the
    // end. Refuses, writing nothing, an archive with an unsafe entry. False, with *error, on
    // any failure, and then the destination is as it was.

    static bool unzipTo(const std::string& archivePath, const std::string& destFolder,
                        std::string* error = nullptr, const Limits& limits = Limits());

private:
    bool fail(const std::string& why);

    void* archive_ = nullptr;  // zip_t*
    std::vector<Entry> entries_;
    std::string error_;
};

}  // namespace engine
