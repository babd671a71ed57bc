/*
 * Lists, reads and unpacks zip archives through libzip. open() copies the entry list into
 * entries_, and an entry's place there is also its libzip index, which read(), extractTo() and
 * unzipTo() rely on. unzipTo() uses a reader of its own: it checks names, links and listed sizes
 * first, streams the entries into a staging folder while counting bytes, then swaps that folder
 * into place and syncs. Failures come back as false, with the reason in error_ or in the caller's
 * error string.
 */
#include "engine/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/FolderSwap.h"

namespace engine {

namespace {

zip_t* handle(void* archive) { return static_cast<zip_t*>(archive); }

// Matches two dots anywhere, so "a..b" is refused along with "../b".
bool hasDotDot(const std::string& name) { return name.find("..") != std::string::npos; }

}  // namespace

ZipReader::~ZipReader() { close(); }

bool ZipReader::fail(const std::string& why) {
    error_ = why;
    return false;
}

bool ZipReader::open(const std::string& archivePath) {
    close();
    error_.clear();
    int code = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
    if (!archive) {
        // No archive exists to ask for the reason, only the code, so a temporary zip_error_t turns
        // it into text. The text belongs to zerror and must be copied before zip_error_fini.
        zip_error_t zerror;
        zip_error_init_with_code(&zerror, code);
        error_ = std::string("cannot open ") + archivePath + ": " + zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return false;
    }
    // Stored before the list is read, so that close() can release it if an entry turns out
    // damaged.
    archive_ = archive;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Raw names: a guessed conversion (CP437) would turn control bytes into symbols.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME)) {
            close();
            return fail("damaged entry list in " + archivePath);
        }
        Entry entry;
        entry.name = st.name;
        entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        entry.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) ==
                0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 shifted gives
            // 0xA1FF, and its type bits 0xA000 are S_IFLNK.
            entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        }
        // One push per index, in order and without gaps, keeps entries_[i] and libzip index i the
        // same entry.
        entries_.push_back(entry);
    }
    return true;
}

void ZipReader::close() {
    if (archive_) zip_discard(handle(archive_));
    archive_ = nullptr;
    entries_.clear();
}

int ZipReader::find(const std::string& name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // With duplicate names the first entry wins.
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool ZipReader::read(int index, std::vector<unsigned char>* out) {
    if (!archive_ || !out || index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return fail("no such entry");
    }
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.isDirectory) return fail("entry is a folder: " + entry.name);
    zip_file_t* file = zip_fopen_index(handle(archive_), static_cast<zip_uint64_t>(index), 0);
    if (!file) return fail("cannot open entry " + entry.name + ": " + zip_strerror(handle(archive_)));
    // Collected apart and moved at the end, so *out keeps its old content when the data turns out
    // damaged.
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
    bool ok = got == 0;
    // The text comes from file, so it is taken before zip_fclose.
    if (!ok) error_ = "damaged entry " + entry.name + ": " + zip_file_strerror(file);
    zip_fclose(file);
    if (ok) *out = std::move(data);
    return ok;
}

bool ZipReader::read(const std::string& name, std::vector<unsigned char>* out) {
    return read(find(name), out);
}

bool ZipReader::extractTo(int index, const std::string& path, std::uint64_t maxBytes) {
    if (!archive_ || index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return fail("no such entry");
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.isDirectory) return fail("entry is a folder: " + entry.name);
    zip_file_t* file = zip_fopen_index(handle(archive_), static_cast<zip_uint64_t>(index), 0);
    if (!file) return fail("cannot open entry " + entry.name + ": " + zip_strerror(handle(archive_)));
    // The part file shares the folder of path, so the rename replaces the target in one step and a
    // failed entry leaves it alone.
    const std::string part = path + ".unzip-part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    bool ok = out != nullptr;
    std::uint64_t written = 0;
    unsigned char buffer[65536];
    zip_int64_t got = 0;
    while (ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        written += static_cast<std::uint64_t>(got);
        // Counted before the write, so the part file does not grow past maxBytes. With a limit of
        // 100000 the first chunk of 65536 passes, and a second full one makes 131072 and stops.
        if (written > maxBytes) {
            error_ = "entry " + entry.name + " unpacks beyond the limits";
            ok = false;
            break;
        }
        ok = std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) == static_cast<std::size_t>(got);
    }
    // A failed write leaves got positive with ok already false; a negative got here means that
    // libzip could not unpack the data.
    if (ok && got != 0) {
        error_ = "damaged entry " + entry.name + ": " + zip_file_strerror(file);
        ok = false;
    }
    zip_fclose(file);
    // Buffered bytes may reach the disk only in fclose, so its result counts as much as that of
    // fwrite.
    if (out && std::fclose(out) != 0) ok = false;
    if (ok && std::rename(part.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(part.c_str());
        if (error_.empty()) error_ = "cannot write " + path;
    }
    return ok;
}

bool ZipReader::isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || hasDotDot(name)) return false;
    // Bytes are taken as unsigned, so those of UTF-8 letters, 0x80 and up, are not mistaken for
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    }
    return true;
}

bool ZipReader::checkLimits(const Limits& limits, std::string* error) const {
    std::uint64_t total = 0;
    for (const Entry& entry : entries_) {
        if (entry.isDirectory) continue;
        total += entry.size;
        if (total > limits.maxUnpackedSize) {
            if (error)
                *error = "archive too large: it unpacks to more than " +
                         std::to_string(limits.maxUnpackedSize) + " bytes";
            return false;
        }
        // An unknown or zero packed size counts as 1, which keeps the division defined.
        const std::uint64_t packed = entry.compressedSize > 0 ? entry.compressedSize : 1;
        // Whole-number division drops the remainder: at a limit of 200, 20099 bytes from 100
        // packed give 200 and pass, while 20100 give 201 and are refused.
        if (entry.size / packed > limits.maxRatio) {
            if (error)
                *error = "archive refused: entry " + entry.name + " is compressed more than " +
                         std::to_string(limits.maxRatio) + " to 1";
            return false;
        }
    }
    return true;
}

bool ZipReader::unzipTo(const std::string& archivePath, const std::string& destFolder, std::string* error,
                        const Limits& limits) {
    auto failWith = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (destFolder.empty()) return failWith("no destination folder");
    ZipReader reader;
    if (!reader.open(archivePath)) return failWith(reader.lastError());
    // Every entry is checked before the first byte is written.
    for (const Entry& entry : reader.entries()) {
        if (!isSafeEntryName(entry.name)) return failWith("refused entry name: " + entry.name);
        if (entry.isSymlink) return failWith("refused symbolic link: " + entry.name);
    }
    std::string why;
    if (!reader.checkLimits(limits, &why)) return failWith(why);

    std::string dest = destFolder;
    if (dest.back() != '/') dest += '/';
    FileUtils* files = FileUtils::getInstance();
    // The staging folder sits beside the destination, on the same file system, so the final
    // moves are renames.
    const std::string staging = folderswap::makeStaging(dest);
    if (staging.empty()) return failWith("cannot create a temporary folder beside " + dest);
    // Until install() runs, the work happens in staging, so removing that folder undoes it.
    auto abandon = [&](const std::string& reason) {
        files->removeDirectory(staging);
        return failWith(reason);
    };

    std::uint64_t total = 0;
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const Entry& entry = reader.entries()[i];
        const std::string target = staging + entry.name;
        if (entry.isDirectory) {
            if (!files->createDirectory(target)) return abandon("cannot create " + entry.name);
            continue;
        }
        const std::size_t slash = target.find_last_of('/');
        // An archive may list "a/b.txt" without an entry for "a/", so the parent folder is made
        // for each file.
        if (!files->createDirectory(target.substr(0, slash)))
            return abandon("cannot create folder for " + entry.name);
        zip_file_t* file = zip_fopen_index(handle(reader.archive_), static_cast<zip_uint64_t>(i), 0);
        if (!file) return abandon("cannot open entry " + entry.name);
        std::FILE* out = std::fopen(target.c_str(), "wb");
        bool ok = out != nullptr;
        const std::uint64_t packed = entry.compressedSize > 0 ? entry.compressedSize : 1;
        std::uint64_t written = 0;
        unsigned char buffer[65536];
        zip_int64_t got = 0;
        std::string reason;
        while (ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0) {
            // written holds this entry's bytes for the ratio, total those of the whole archive for
            // the size limit.
            written += static_cast<std::uint64_t>(got);
            total += static_cast<std::uint64_t>(got);
            // The listed sizes may lie: the bytes themselves are held to the limits.
            if (total > limits.maxUnpackedSize || written / packed > limits.maxRatio) {
                reason = "archive refused: entry " + entry.name + " unpacks beyond the limits";
                ok = false;
                break;
            }
            ok = std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) == static_cast<std::size_t>(got);
        }
        ok = ok && got == 0;
        zip_fclose(file);
        if (out && std::fclose(out) != 0) ok = false;
        if (!ok) return abandon(reason.empty() ? "cannot unpack " + entry.name : reason);
    }
    // The destination is swapped whole, keeping the files the archive does not bring: a kill
    // leaves the old folder or the new one.
    std::string swapError;
    // carryOver() must come first, since it completes staging before install() puts it in place of
    // dest. swapError stays empty when carryOver() is what failed.
    if (!folderswap::carryOver(dest, staging) || !folderswap::install(staging, dest, &swapError)) {
        return abandon("cannot move the unpacked entries into " + dest + " " + swapError);
    }
    // One sync for the whole unpack instead of one per file.
    const int fd = ::open(dest.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // syncfs flushes the whole file system behind the descriptor, so a read-only open of the
    // folder is enough.
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    return true;
}

}  // namespace engine
