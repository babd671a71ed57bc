// Every picture the layouts and the code name is shipped in resources/ or drawn from the
// picture table at build time, and every table row was drawn at its size.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "KitPaths.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KIT_SOURCE_DIR;
const fs::path kPictures = KIT_PICTURE_DIR;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// File names (lower case) of every PNG under the folder.
std::set<std::string> pngNames(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_regular_file() && lower(it->path().extension().string()) == ".png")
            names.insert(lower(it->path().filename().string()));
    }
    return names;
}

// Pictures named in quotes, by file name, with one place that names each. Names built
// from parts ("_x.png") are not pictures of their own; names built with a number ("%03d")
// are checked from the table of numbered pictures below.
std::map<std::string, std::string> namedPictures() {
    const std::regex quoted(R"re("([^"\s]*?([^"/\s%]+\.png))")re", std::regex::icase);
    std::map<std::string, std::string> named;
    const std::pair<const char*, std::vector<std::string>> roots[] = {{"resources", {".json"}},
                                                                      {"Classes", {".cpp", ".h"}}};
    for (const auto& root : roots) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / root.first)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (std::find(root.second.begin(), root.second.end(), ext) == root.second.end()) continue;
            const std::string text = readAll(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), quoted), end; m != end; ++m) {
                const std::string whole = (*m)[1], file = (*m)[2];
                if (whole.find('%') != std::string::npos || file[0] == '_' || file.size() < 7) continue;
                named.emplace(lower(file), fs::relative(entry.path(), kSource).string());
            }
        }
    }
    return named;
}

TEST(SkinPicturesTest, EveryNamedPictureIsShippedOrDrawn) {
    std::set<std::string> have = pngNames(kSource / "resources");
    const std::set<std::string> drawn = pngNames(kPictures);
    have.insert(drawn.begin(), drawn.end());
    const std::map<std::string, std::string> named = namedPictures();
    ASSERT_GT(named.size(), 100u) << "the scan found the layouts and the code";
    std::string missing;
    for (const auto& entry : named) {
        if (!have.count(entry.first)) missing += "\n  " + entry.first + "  (" + entry.second + ")";
    }
    EXPECT_TRUE(missing.empty()) << "pictures named but neither shipped nor in resources/picture-table:"
                                 << missing;
}

// Pictures the code names by a number, which the scan above cannot see: the pattern as the
// code quotes it, the numbers it is filled with and the numbers it skips.
struct NumberedPicture {
    const char* source;
    const char* pattern;  // one %d or %0Nd
    int first, last;
    std::vector<int> skipped;
};

const NumberedPicture kNumberedPictures[] = {
    {"Classes/program/editor/InstructModelLayer.cpp", "helpImageName%03d.png", 1, 38, {25, 26}},
    {"Classes/screens/hall/HallNode.cpp", "hallbox_normal_%03d.png", 1, 4, {}},
    {"Classes/screens/hall/HallNode.cpp", "hallbox_selected_%03d.png", 1, 4, {}},
    {"Classes/config/ConfigDataManager.cpp", "ui_Angle%d.png", 1, 5, {}},
    {"Classes/config/ConfigDataManager.cpp", "ui_Angle%d_selected.png", 1, 5, {}},
    {"Classes/control/RockerChooseScene.cpp", "Texture/SuvCarsUI/rocker_%d.png", 1, 3, {}},
    {"Classes/control/RockerChooseScene.cpp", "Texture/SuvCarsUI/rockerT_%d.png", 1, 3, {}},
    {"Classes/cards/editor/ProgrammingMusicLayer.cpp", "music%dLogN.png", 1, 5, {}},
    {"Classes/cards/editor/ProgrammingMusicLayer.cpp", "music%dLogS.png", 1, 5, {}},
};

// The pattern filled with the number, as the code's printf does for %d and %0Nd.
std::string filled(const std::string& pattern, int number) {
    const std::size_t percent = pattern.find('%');
    const std::size_t d = pattern.find('d', percent);
    if (percent == std::string::npos || d == std::string::npos) return pattern;
    const std::string width = pattern.substr(percent + 1, d - percent - 1);
    std::string digits = std::to_string(number);
    const std::size_t wide = width.empty() ? 0 : std::stoul(width);
    if (digits.size() < wide) digits.insert(0, wide - digits.size(), '0');
    return pattern.substr(0, percent) + digits + pattern.substr(d + 1);
}

TEST(SkinPicturesTest, EveryNumberedPictureIsShippedOrDrawn) {
    EXPECT_EQ(filled("helpImageName%03d.png", 7), "helpImageName007.png");
    EXPECT_EQ(filled("rocker_%d.png", 12), "rocker_12.png");
    std::set<std::string> have = pngNames(kSource / "resources");
    const std::set<std::string> drawn = pngNames(kPictures);
    have.insert(drawn.begin(), drawn.end());
    std::string missing;
    for (const NumberedPicture& row : kNumberedPictures) {
        SCOPED_TRACE(row.pattern);
        // The table follows the code: a pattern the code no longer quotes is a stale row.
        EXPECT_NE(readAll(kSource / row.source).find(std::string("\"") + row.pattern + "\""),
                  std::string::npos)
            << row.source << " does not name " << row.pattern;
        for (int n = row.first; n <= row.last; ++n) {
            if (std::find(row.skipped.begin(), row.skipped.end(), n) != row.skipped.end()) continue;
            const std::string file = fs::path(filled(row.pattern, n)).filename().string();
            if (!have.count(lower(file))) missing += "\n  " + file + "  (" + row.source + ")";
        }
    }
    EXPECT_TRUE(missing.empty()) << "numbered pictures neither shipped nor in resources/picture-table:"
                                 << missing;
}

// Rows of every table, as path -> (width, height).
std::map<std::string, std::pair<int, int>> tableSizes() {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const auto& entry : fs::directory_iterator(kSource / "resources" / "picture-table")) {
        if (entry.path().extension() != ".tsv") continue;
        std::stringstream lines(readAll(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" ") == std::string::npos || line[0] == '#') continue;
            std::stringstream fields(line);
            std::string path, w, h;
            if (std::getline(fields, path, '\t') && std::getline(fields, w, '\t') &&
                std::getline(fields, h, '\t'))
                sizes[path] = {std::atoi(w.c_str()), std::atoi(h.c_str())};
        }
    }
    return sizes;
}

TEST(SkinPicturesTest, EveryTableRowIsDrawnAtItsSize) {
    const auto sizes = tableSizes();
    ASSERT_FALSE(sizes.empty());
    for (const auto& row : sizes) {
        const fs::path file = kPictures / row.first;
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << file;
        EXPECT_EQ(cairo_image_surface_get_width(png), row.second.first) << row.first;
        EXPECT_EQ(cairo_image_surface_get_height(png), row.second.second) << row.first;
        cairo_surface_destroy(png);
    }
}

// Relative luminance and contrast ratio of two colours (0..255 channels).
double luminanceOf(double r, double g, double b) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

TEST(SkinPicturesTest, TitlesStayReadableOnTheButtonsThatCarryThem) {
    struct Case {
        const char* picture;  // under the resource folder, shipped or drawn
        int r, g, b;          // the title colour the screen sets
    };
    const Case cases[] = {
        {"skin001/btn_skinRed.png", 255, 0, 0},  // "Already applied", "application"
        {"skin001/btn_skinRed_selected.png", 255, 0, 0},
        {"skin001/btn_skinWhite.png", 255, 255, 255},     // "Download"
        {"skin001/ui_editor_normal.png", 255, 255, 255},  // the saved-program list's Open
        {"skin001/button_robotshow.png", 255, 255, 255},  // select all
        {"skin001/ui_remove_normal.png", 255, 255, 255},  // delete
        {"skin001/ui_userCenter_btn.png", 203, 51, 51},   // the account panel's sign-in and rights
        {"skin001/ui_userCenter_btnSelect.png", 203, 51, 51},
        {"skin001/ui_popup_big.png", 0, 0, 0},  // the shared dialog's title and message
        {"skin001/ui_popup_big_1.png", 0, 0, 0},
        {"skin001/ui_popup_dark.png", 255, 255, 255},                         // the prompt box's texts
        {"skin001/Scene/Element/field_number.png", 255, 255, 255},            // a card's number
        {"skin001/Scene/ProgrammingGameScene/bg_canvas.png", 255, 255, 255},  // the card editor's title
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const fs::path shipped = kSource / "resources" / c.picture;
        const fs::path file = fs::exists(shipped) ? shipped : kPictures / c.picture;
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        // The middle of the face, over the dark screen behind it.
        cairo_surface_t* flat = cairo_image_surface_create(
            CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
        cairo_t* cr = cairo_create(flat);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(flat);
        const int x = cairo_image_surface_get_width(flat) / 2, y = cairo_image_surface_get_height(flat) / 2;
        std::uint32_t v;
        std::memcpy(&v, cairo_image_surface_get_data(flat) + y * cairo_image_surface_get_stride(flat) + 4 * x,
                    4);
        const double face = luminanceOf((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
        const double title = luminanceOf(c.r, c.g, c.b);
        const double contrast = (std::max(face, title) + 0.05) / (std::min(face, title) + 0.05);
        EXPECT_GE(contrast, 3.0);
        cairo_surface_destroy(flat);
        cairo_surface_destroy(png);
    }
}

// What each table row draws, leaving its size aside: shape, fill, stroke and label.
std::map<std::string, std::string> tableLooks() {
    std::map<std::string, std::string> looks;
    for (const auto& entry : fs::directory_iterator(kSource / "resources" / "picture-table")) {
        if (entry.path().extension() != ".tsv") continue;
        std::stringstream lines(readAll(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" ") == std::string::npos || line[0] == '#') continue;
            std::stringstream fields(line);
            std::string path, w, h, look;
            if (std::getline(fields, path, '\t') && std::getline(fields, w, '\t') &&
                std::getline(fields, h, '\t') && std::getline(fields, look))
                looks[path] = look;
        }
    }
    return looks;
}

// A guide lays its own picture over the button it explains, so the two must look alike.
TEST(SkinPicturesTest, AGuideHighlightLooksLikeTheButtonUnderIt) {
    const std::pair<const char*, const char*> pairs[] = {
        // custom joystick: edit, done, delete, a placed control's edit
        {"Texture/CustomPonentScene/new_ui_btn_edit.png", "Texture/CustomPonentScene/btn_edit.png"},
        {"Texture/CustomPonentScene/new_ui_complete.png", "Texture/CustomPonentScene/btn_complete.png"},
        {"Texture/CustomPonentScene/new_ui_delete.png", "Texture/CustomPonentScene/icon_delete.png"},
        {"Texture/CustomPonentScene/new_ui_btn_edit_small.png",
         "Texture/CustomPonentScene/btn_component_edit.png"},
        // the wireless car's control screen, its seven steps
        {"Texture/WirelessCar/btn_manual.png", "Texture/WirelessCar/Control/btn_other_app.png"},
        {"button_bluetooth.png", "Texture/WirelessCar/Control/btn_bluetooth.png"},
        {"Texture/joystickedit/btn_jedit.png", "Texture/WirelessCar/Control/btn_advanced.png"},
        {"Texture/CustomPonentScene/new_btn_set_2.png", "Texture/WirelessCar/Control/btn_settings.png"},
        {"Texture/WirelessCar/btn_mchange.png", "Texture/WirelessCar/Control/btn_view_switch.png"},
        {"Texture/SuvCarsicon/sound.png", "Texture/WirelessCar/Control/btn_horn.png"},
        {"Texture/SuvCarsicon/speed.png", "Texture/WirelessCar/Control/cruise_off.png"},
    };
    const auto looks = tableLooks();
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.first);
        const auto guide = looks.find(std::string("skin001/") + pair.first);
        const auto button = looks.find(std::string("skin001/") + pair.second);
        ASSERT_NE(guide, looks.end());
        ASSERT_NE(button, looks.end()) << pair.second;
        EXPECT_EQ(guide->second, button->second) << pair.second;
    }
}

// Pictures laid over one another on a screen, by the screen's own placement.
TEST(SkinPicturesTest, PicturesLaidOverOthersFitWhatTheyCover) {
    const auto sizes = tableSizes();
    const auto looks = tableLooks();
    // A locked lesson's mark covers its whole tile, in grey, so no open-lesson orange shows.
    const auto lock = sizes.at("skin001/icon_lock_001.png"),
               tile = sizes.at("skin001/button_Choose_normal.png");
    EXPECT_EQ(lock, tile);
    const std::string lockLook = looks.at("skin001/icon_lock_001.png");
    EXPECT_EQ(lockLook.rfind("padlock\t", 0), 0u) << lockLook;
    EXPECT_EQ(lockLook.find("#c77700"), std::string::npos) << lockLook;
    // The steering car's needle turns about a point 40 points above the gauge's foot, in the
    // middle; at every angle it stays on the face (sizes are in pixels, two to a point).
    const auto gauge = sizes.at("skin001/Texture/SuvCarsicon/car_gauge.png");
    const auto needle = sizes.at("skin001/Texture/SuvCarsicon/car_needle.png");
    EXPECT_LE(80 + needle.second, gauge.second);
    EXPECT_LE(needle.second, gauge.first / 2);
}

// A picture is seen on the screens of both languages, so what it carries is a symbol or
// nothing: no two Latin letters in a row and no Chinese character. A word a person reads is a
// label from the text table. Single letters stay where they are the thing's own sign (the
// joysticks A and B, the PID terms, north).
TEST(SkinPicturesTest, APictureCarriesASymbolNeverAWord) {
    std::string words;
    int rows = 0;
    for (const auto& entry : fs::directory_iterator(kSource / "resources" / "picture-table")) {
        if (entry.path().extension() != ".tsv") continue;
        std::stringstream lines(readAll(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" ") == std::string::npos || line[0] == '#') continue;
            std::stringstream fields(line);
            std::string path, label;
            std::getline(fields, path, '\t');
            for (int column = 1; column < 7 && std::getline(fields, label, '\t');) ++column;
            ++rows;
            bool word = false;
            for (std::size_t i = 0; i < label.size(); ++i) {
                const auto c = static_cast<unsigned char>(label[i]);
                const bool letter = std::isalpha(c) != 0;
                if (letter && i + 1 < label.size() && std::isalpha(static_cast<unsigned char>(label[i + 1])))
                    word = true;
                // U+4E00..U+9FFF are E4 B8 80 .. E9 BF BF in UTF-8.
                if (c >= 0xE4 && c <= 0xE9) word = true;
            }
            if (word)
                words += "\n  " + entry.path().filename().string() + ": " + path + "  \"" + label + "\"";
        }
    }
    ASSERT_GT(rows, 100) << "the scan found the tables";
    EXPECT_TRUE(words.empty()) << "pictures that carry a word:" << words;
}

TEST(SkinPicturesTest, ADrawnPictureIsFoundUnderEveryRelativeSearchPath) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> before = files->getSearchPaths();
    const std::string root = files->getDefaultResourceRootPath();
    const std::string pictures = files->getPictureRootPath();
    EXPECT_EQ(pictures, kPictures.string());
    files->setSearchPaths({"skin001"});
    // A drawn picture, named as the screens name it: relative to the skin folder.
    const auto sizes = tableSizes();
    const auto drawn = std::find_if(sizes.begin(), sizes.end(),
                                    [](const auto& row) { return row.first.rfind("skin001/", 0) == 0; });
    ASSERT_NE(drawn, sizes.end());
    const std::string name = drawn->first.substr(std::string("skin001/").size());
    if (!fs::exists(kSource / "resources" / drawn->first)) {
        EXPECT_EQ(files->fullPathForFilename(name), pictures + drawn->first);
    }
    // A shipped picture wins over nothing drawn, and nothing is found without the folder.
    EXPECT_EQ(files->fullPathForFilename("pagebackground.png"), root + "skin001/pagebackground.png");
    files->setPictureRootPath("");
    EXPECT_EQ(files->fullPathForFilename(name),
              fs::exists(kSource / "resources" / drawn->first) ? root + drawn->first : std::string());
    files->setPictureRootPath(pictures);
    files->setSearchPaths({});
    for (const std::string& path : before) files->addSearchPath(path);
}

}  // namespace
