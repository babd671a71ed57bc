/*
 * Builds zip files through libzip from a list of entries. makeArchive queues the entries and
 * writes them out on closing, giving up the whole archive if one cannot be added; archiveBytes
 * runs it on a temporary file, reads that back and deletes it.
 */
#include "support/ZipBuilder.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

bool makeArchive(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipEntry& e : entries) {
        zip_int64_t index = -1;
        if (!e.name.empty() && e.name.back() == '/') {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 leaves the buffer with the caller: libzip reads it at zip_close, so the
            // entries must stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            // A successful add takes over the source, so it is freed here only after a failure.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (e.symlink) {
            // Unix keeps the file mode in the upper 16 bits: 0120777 is 0xA1FF, stored as
            // 0xA1FF0000.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    return zip_close(archive) == 0;
}

std::string archiveBytes(const std::vector<ZipEntry>& entries) {
    char path[] = "/tmp/kit-zip-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return std::string();
    close(fd);
    std::string bytes;
    if (makeArchive(path, entries)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        bytes = out.str();
    }
    std::remove(path);
    return bytes;
}

}  // namespace testsupport
