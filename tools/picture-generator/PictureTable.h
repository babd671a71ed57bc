#pragma once
// The text table the skin is drawn from: one picture a line,
//   path <TAB> width <TAB> height <TAB> shape <TAB> fill <TAB> stroke <TAB> label
// with the path relative to the resource folder, colours as #rrggbb or "-" for none,
// the label a short word or "-". Empty lines and lines starting with '#' are skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skin {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

struct PictureRow {
    std::string path;
    int width = 0;
    int height = 0;
    std::string shape;
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    std::string label;  // empty for "-"
    std::string where;  // "file:line", for messages
};

class PictureTable {
public:
    // Reads one table file; rows that cannot be read go to errors() and are left out.
    void readFile(const std::string& file);
    // Reads the text of a table; `name` only labels the messages.
    void readText(const std::string& text, const std::string& name);

    // Rows by path; when two rows name one path the later one wins (noted in warnings()).
    const std::vector<PictureRow>& rows() const { return rows_; }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }

    static std::optional<Rgb> parseColour(const std::string& text, bool* ok);

private:
    void addRow(PictureRow row);

    std::vector<PictureRow> rows_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

}  // namespace skin
