#include "PictureTable.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace skin {

namespace {

// Pictures larger than this are a typing slip in the table, not a skin picture.
constexpr int kMaxSide = 4096;

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \r");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \r");
    return text.substr(first, last - first + 1);
}

bool parseSide(const std::string& text, int* out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 5)
        return false;
    *out = std::atoi(text.c_str());
    return *out > 0 && *out <= kMaxSide;
}

// A path that stays inside the resource folder.
bool safePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    const std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
    return ext == ".png" || ext == ".PNG";
}

}  // namespace

std::optional<Rgb> PictureTable::parseColour(const std::string& text, bool* ok) {
    *ok = true;
    if (text == "-") return std::nullopt;
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        *ok = false;
        return std::nullopt;
    }
    const unsigned long v = std::strtoul(text.c_str() + 1, nullptr, 16);
    return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
               static_cast<std::uint8_t>(v)};
}

void PictureTable::readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors_.push_back(file + ": cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    readText(text.str(), file);
}

void PictureTable::readText(const std::string& text, const std::string& name) {
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trimmed(line).empty() || line[0] == '#') continue;
        const std::string where = name + ":" + std::to_string(number);
        std::vector<std::string> f = splitTabs(line);
        if (f.size() != 7) {
            errors_.push_back(where + ": " + std::to_string(f.size()) + " columns, 7 expected");
            continue;
        }
        for (std::string& field : f) field = trimmed(field);
        PictureRow row;
        row.where = where;
        row.path = f[0];
        if (!safePath(row.path)) {
            errors_.push_back(where + ": \"" + row.path + "\" is not a .png path inside the resource folder");
            continue;
        }
        if (!parseSide(f[1], &row.width) || !parseSide(f[2], &row.height)) {
            errors_.push_back(where + ": the size \"" + f[1] + "x" + f[2] +
                              "\" is not two whole numbers from 1 to " + std::to_string(kMaxSide));
            continue;
        }
        row.shape = f[3];
        bool fillOk = false, strokeOk = false;
        row.fill = parseColour(f[4], &fillOk);
        row.stroke = parseColour(f[5], &strokeOk);
        if (!fillOk || !strokeOk) {
            errors_.push_back(where + ": colours are #rrggbb or -");
            continue;
        }
        row.label = f[6] == "-" ? std::string() : f[6];
        addRow(std::move(row));
    }
}

void PictureTable::addRow(PictureRow row) {
    for (PictureRow& existing : rows_) {
        if (existing.path == row.path) {
            warnings_.push_back(row.where + ": \"" + row.path + "\" is also drawn at " + existing.where +
                                "; this row is used");
            existing = std::move(row);
            return;
        }
    }
    rows_.push_back(std::move(row));
}

}  // namespace skin
