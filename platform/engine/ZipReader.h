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

class ZipReader {
public:
    struct Entry {
        std::string name;
        std::uint64_t size = 0;            // uncompressed
        std::uint64_t compressedSize = 0;
        bool isDirectory = false;          // the name ends with "/"
        bool isSymlink = false;            // stored as a Unix symbolic link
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

    const std::string& lastError() const { return error_; }

    // True when the name may be written under a destination folder.
    static bool isSafeEntryName(const std::string& name);

    // Unpacks every entry under destFolder (created when missing). Refuses,
    // writing nothing, an archive with an unsafe entry; files are each
    // written atomically. False, with *error, on any failure.
    static bool unzipTo(const std::string& archivePath, const std::string& destFolder, std::string* error = nullptr);

private:
    bool fail(const std::string& why);

    void* archive_ = nullptr;  // zip_t*
    std::vector<Entry> entries_;
    std::string error_;
};

}  // namespace engine
