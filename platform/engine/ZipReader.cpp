#include "engine/ZipReader.h"

#include <sys/stat.h>
#include <zip.h>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"

namespace engine {

namespace {

zip_t* handle(void* archive) { return static_cast<zip_t*>(archive); }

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
        zip_error_t zerror;
        zip_error_init_with_code(&zerror, code);
        error_ = std::string("cannot open ") + archivePath + ": " + zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return false;
    }
    archive_ = archive;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // Raw names: a guessed conversion (CP437) would turn control bytes into symbols.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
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
        if (zip_file_get_external_attributes(archive, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        }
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
    std::vector<unsigned char> data;
    unsigned char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + got);
    bool ok = got == 0;
    if (!ok) error_ = "damaged entry " + entry.name + ": " + zip_file_strerror(file);
    zip_fclose(file);
    if (ok) *out = std::move(data);
    return ok;
}

bool ZipReader::read(const std::string& name, std::vector<unsigned char>* out) { return read(find(name), out); }

bool ZipReader::isSafeEntryName(const std::string& name) {
    if (name.empty() || name[0] == '/' || hasDotDot(name)) return false;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') return false;
    }
    return true;
}

bool ZipReader::unzipTo(const std::string& archivePath, const std::string& destFolder, std::string* error) {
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
    std::string dest = destFolder;
    if (dest.back() != '/') dest += '/';
    FileUtils* files = FileUtils::getInstance();
    if (!files->createDirectory(dest)) return failWith("cannot create " + dest);
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        const Entry& entry = reader.entries()[i];
        std::string target = dest + entry.name;
        if (entry.isDirectory) {
            if (!files->createDirectory(target)) return failWith("cannot create " + target);
            continue;
        }
        std::size_t slash = target.find_last_of('/');
        if (!files->createDirectory(target.substr(0, slash))) return failWith("cannot create folder for " + target);
        zip_file_t* file = zip_fopen_index(handle(reader.archive_), static_cast<zip_uint64_t>(i), 0);
        if (!file) return failWith("cannot open entry " + entry.name);
        AtomicFile out(target);
        bool ok = out.open();
        unsigned char buffer[65536];
        zip_int64_t got = 0;
        while (ok && (got = zip_fread(file, buffer, sizeof buffer)) > 0) ok = out.write(buffer, static_cast<std::size_t>(got));
        ok = ok && got == 0;
        zip_fclose(file);
        if (!ok) return failWith("cannot unpack " + entry.name);
        if (!out.commit()) return failWith("cannot write " + target);
    }
    return true;
}

}  // namespace engine
