// Draws the app's skin: every picture named in the tables of a folder, into a folder of
// the same layout as the resources.
//   picture_generator OUT_DIR TABLE_DIR [STAMP]
// Pictures under OUT_DIR that no row names any longer are removed. A row that cannot be
// read fails the run, so a slip in a table stops the build instead of losing a picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "PicturePainter.h"
#include "PictureTable.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR TABLE_DIR [STAMP]\n", argv[0]);
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path tables = argv[2];
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tables, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
    }
    if (ec) {
        std::fprintf(stderr, "picture_generator: %s: %s\n", tables.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    skin::PictureTable table;
    for (const fs::path& file : files) table.readFile(file.string());
    for (const std::string& warning : table.warnings())
        std::fprintf(stderr, "picture_generator: %s\n", warning.c_str());
    // The table folder lies in the resource folder, whose shipped pictures win at run time.
    const fs::path resources = tables.parent_path();
    for (const skin::PictureRow& row : table.rows()) {
        if (fs::exists(resources / row.path))
            std::fprintf(stderr, "picture_generator: %s: \"%s\" is also shipped; the shipped picture shows\n",
                         row.where.c_str(), row.path.c_str());
        if (!skin::PicturePainter::knows(row.shape))
            std::fprintf(stderr, "picture_generator: %s: unknown shape \"%s\", drawn as a box\n",
                         row.where.c_str(), row.shape.c_str());
    }
    std::vector<std::string> errors = table.errors();
    for (const skin::PictureRow& row : table.rows()) {
        const std::string fault = skin::PicturePainter::fault(row);
        if (!fault.empty()) errors.push_back(fault);
    }
    if (!errors.empty()) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "picture_generator: %s\n", error.c_str());
        return 1;
    }
    std::set<fs::path> wanted;
    for (const skin::PictureRow& row : table.rows()) {
        const fs::path file = out / row.path;
        std::string error;
        if (!skin::PicturePainter::write(row, file.string(), &error)) {
            std::fprintf(stderr, "picture_generator: %s\n", error.c_str());
            return 1;
        }
        wanted.insert(file.lexically_normal());
    }
    std::vector<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(out, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png" &&
            !wanted.count(entry.path().lexically_normal()))
            stale.push_back(entry.path());
    }
    for (const fs::path& file : stale) fs::remove(file, ec);
    if (argc > 3) {
        std::ofstream stamp(argv[3], std::ios::trunc);
        stamp << table.rows().size() << " pictures\n";
    }
    std::printf("picture_generator: %zu pictures from %zu tables\n", table.rows().size(), files.size());
    return 0;
}
