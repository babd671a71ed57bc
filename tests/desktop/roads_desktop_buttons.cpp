// The roads of desktop/roads/, each walked as a new user walks it: a fresh data folder, the
// login and privacy screens passed by their buttons, then every screen reached by pressing
// the buttons that lead there, in English and in Chinese. A road whose button leads nowhere
// stops the walk; every picture the road asks for must be taken and show a screen.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopRun.h"
#include "KitPaths.h"
#include "engine/FileUtils.h"
#include "engine/render/Image.h"

namespace {

using desktoprun::AppRun;
using desktoprun::runApp;

const std::string kRoads = std::string(KIT_SOURCE_DIR) + "/desktop/roads/";

struct Road {
    const char* file;
    // What the road needs of the simulated peers, as its header comment gives.
    const char* options;
};

const Road kRoadTable[] = {
    {"settings.txt", "--controller"},
    {"sensors.txt", "--controller"},
    {"remote-controls.txt", "--controller --product 1"},
    {"robot-modes.txt", "--controller"},
    {"wireless-car.txt", "--controller --modules"},
    {"programming.txt", "--controller"},
    {"updates.txt", "--controller --offer-firmware 2.9.0"},
    {"user-centre.txt", "--controller"},
    {"main-menu.txt", "--controller"},
};

struct Language {
    const char* name;
    const char* environment;
};

const Language kLanguages[] = {{"en", "LANG=en_US.UTF-8"}, {"zh", "LANG=zh_CN.UTF-8"}};

void PrintTo(const Road& road, std::ostream* out) { *out << road.file << ' ' << road.options; }
void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// The labels of the road's snapshots, those of the scripts it includes too, in order.
void snapshotLabels(const std::string& path, std::vector<std::string>* labels) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb, argument;
        words >> verb >> argument;
        if (verb == "include") snapshotLabels(kRoads + argument, labels);
        if (verb == "snapshot" && !argument.empty()) labels->push_back(argument);
    }
}

std::string pictureOf(const std::string& folder, const std::string& label) {
    const std::string ending = "-" + label + ".png";
    for (const std::string& file : engine::FileUtils::getInstance()->listFiles(folder)) {
        if (file.size() > ending.size() &&
            file.compare(file.size() - ending.size(), ending.size(), ending) == 0)
            return file;
    }
    return "";
}

class DesktopRoadsTest : public desktoprun::DesktopTest,
                         public ::testing::WithParamInterface<std::tuple<Road, Language>> {};

TEST_P(DesktopRoadsTest, EveryScreenOfTheRoadIsReachedByItsButtons) {
    const Road road = std::get<0>(GetParam());
    const Language language = std::get<1>(GetParam());
    std::vector<std::string> labels;
    snapshotLabels(kRoads + road.file, &labels);
    ASSERT_FALSE(labels.empty()) << road.file;

    const std::string shots = dir_.file("shots");
    const AppRun run = runApp(language.environment, args(std::string(road.options) + " --script '" + kRoads +
                                                         road.file + "' --snapshot '" + shots + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== script finished"), std::string::npos) << run.output;
    for (const std::string& label : labels) {
        const std::string picture = pictureOf(shots, label);
        ASSERT_FALSE(picture.empty()) << road.file << ": no picture " << label << "\n" << run.output;
        const engine::render::Image image = engine::render::Image::readPng(picture);
        ASSERT_FALSE(image.empty()) << picture;
        EXPECT_EQ(image.width(), 960) << picture;
        EXPECT_EQ(image.height(), 540) << picture;
        EXPECT_FALSE(image.isUniform()) << picture;
    }
}

std::string roadName(const ::testing::TestParamInfo<std::tuple<Road, Language>>& info) {
    std::string name = std::get<0>(info.param).file;
    name = name.substr(0, name.find('.'));
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name + "_" + std::get<1>(info.param).name;
}

// A road added to the folder is walked here too: each script but the shared start is in the table.
TEST(DesktopRoadTable, EveryRoadOfTheFolderIsWalked) {
    for (const std::string& file : engine::FileUtils::getInstance()->listFiles(kRoads)) {
        const std::string name = file.substr(file.find_last_of('/') + 1);
        if (name == "start.txt" || name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        bool walked = false;
        for (const Road& road : kRoadTable) walked |= name == road.file;
        EXPECT_TRUE(walked) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, DesktopRoadsTest,
                         ::testing::Combine(::testing::ValuesIn(kRoadTable), ::testing::ValuesIn(kLanguages)),
                         roadName);

}  // namespace
