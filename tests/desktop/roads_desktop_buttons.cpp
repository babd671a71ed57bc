// The roads of desktop/roads/, each walked as a new user walks it: a fresh data folder, the
// login and privacy screens passed by their buttons, then every screen reached by pressing
// the buttons that lead there, in English and in Chinese. A road whose button leads nowhere
// stops the walk; every picture the road asks for must be taken, show a screen and be
// followed by what it shows, which the app checks (the screen state, and the screen, panel
// or pop-up in front) and stops the road where another shows. The runs of the roads asked for
// start side by side before the first is checked, each a process of its own in a folder of its
// own.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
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

// The labels of the road's snapshots, those of the scripts it includes too, in order, each
// with the line that follows it (the commands' lines only: comments and blank lines skipped).
struct Labelled {
    std::string label;
    std::string next;  // the command after the snapshot; empty at the end of a script
};

void snapshotLabels(const std::string& path, std::vector<Labelled>* labels) {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::size_t open = std::string::npos;  // the snapshot waiting for its next line
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb, argument;
        if (!(words >> verb) || verb[0] == '#') continue;
        words >> argument;
        if (open < labels->size()) (*labels)[open].next = line;
        open = std::string::npos;
        if (verb == "include") snapshotLabels(kRoads + argument, labels);
        if (verb == "snapshot" && !argument.empty()) {
            open = labels->size();
            labels->push_back({argument, ""});
        }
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

std::string caseName(const Road& road, const Language& language) {
    std::string name = road.file;
    name = name.substr(0, name.find('.'));
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name + "_" + language.name;
}

constexpr const char* kTestName = "EveryScreenOfTheRoadIsReachedByItsButtons";

// One road walked in one language: the app's run, its data folder and its pictures.
struct Walk {
    Road road;
    Language language;
    std::unique_ptr<testsupport::TempDir> dir;
    AppRun run;
    std::string shots() const { return dir->file("shots"); }
};

class DesktopRoadsTest : public ::testing::TestWithParam<std::tuple<Road, Language>> {
protected:
    // The walks of the cases this program runs (all of them, or those a filter leaves), a few
    // at a time: each run of the app keeps a processor busy.
    static void SetUpTestSuite() {
        constexpr unsigned kAtOnce = 6;
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        for (int i = 0; suite && i < suite->total_test_count(); ++i) {
            const ::testing::TestInfo* info = suite->GetTestInfo(i);
            if (!info->should_run()) continue;
            for (const Road& road : kRoadTable) {
                for (const Language& language : kLanguages) {
                    if (info->name() != std::string(kTestName) + "/" + caseName(road, language)) continue;
                    walks().push_back({road, language, std::make_unique<testsupport::TempDir>(), AppRun{}});
                }
            }
        }
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> runners;
        for (unsigned t = 0; t < kAtOnce && t < walks().size(); ++t) {
            runners.emplace_back([&next] {
                for (std::size_t i = next++; i < walks().size(); i = next++) {
                    Walk& walk = walks()[i];
                    const std::string data = "--data '" + walk.dir->file("data") + "' ";
                    const std::string script = " --script '" + kRoads + walk.road.file + "'";
                    walk.run = runApp(walk.language.environment, data + walk.road.options + script +
                                                                     " --snapshot '" + walk.shots() + "'");
                }
            });
        }
        for (std::thread& runner : runners) runner.join();
    }
    static void TearDownTestSuite() { walks().clear(); }

    static const Walk* walkOf(const Road& road, const Language& language) {
        for (const Walk& walk : walks()) {
            if (walk.road.file == road.file && walk.language.name == language.name) return &walk;
        }
        return nullptr;
    }

private:
    static std::vector<Walk>& walks() {
        static std::vector<Walk> all;
        return all;
    }
};

TEST_P(DesktopRoadsTest, EveryScreenOfTheRoadIsReachedByItsButtons) {
    const Road road = std::get<0>(GetParam());
    const Language language = std::get<1>(GetParam());
    std::vector<Labelled> labels;
    snapshotLabels(kRoads + road.file, &labels);
    ASSERT_FALSE(labels.empty()) << road.file;
    // Each picture says what it shows: the app stops the road where the screen is another.
    for (const Labelled& shot : labels) {
        EXPECT_EQ(shot.next.compare(0, 7, "expect "), 0)
            << road.file << ": the snapshot " << shot.label << " is followed by \"" << shot.next
            << "\", not by what it shows (\"expect STATE ...\")";
    }

    const Walk* walk = walkOf(road, language);
    ASSERT_NE(walk, nullptr) << caseName(road, language) << " was not walked";
    const std::string shots = walk->shots();
    const AppRun& run = walk->run;
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("== script finished"), std::string::npos) << run.output;
    for (const Labelled& shot : labels) {
        const std::string& label = shot.label;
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
    return caseName(std::get<0>(info.param), std::get<1>(info.param));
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
