// What the simulated maker's server offers the desktop app: the program hall's programs and
// the build manuals, with drawn pictures (no empty frames or flat fills) and names that the
// Chinese screen reads. Checked on what the catalogue hands the server, and on the app as a
// person meets it in Chinese: the hall, the manual list and a downloaded manual's pages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "DesktopRun.h"
#include "ServerPictures.h"
#include "engine/FileUtils.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

namespace {

using desktoprun::AppRun;
using desktoprun::runApp;

// A real picture: a PNG that decodes, of some size, and not one flat colour.
::testing::AssertionResult drawnPicture(const std::string& file, int width = 0, int height = 0) {
    const engine::render::Image image = engine::render::Image::readPng(file);
    if (image.empty()) return ::testing::AssertionFailure() << file << " is no PNG";
    if (width > 0 && (image.width() != width || image.height() != height))
        return ::testing::AssertionFailure() << file << " is " << image.width() << "x" << image.height();
    if (image.isUniform()) return ::testing::AssertionFailure() << file << " is one flat colour";
    return ::testing::AssertionSuccess();
}

// A name both screens read: no word of small Latin letters (English), Chinese or capitals and
// numbers ("LED 1", "比赛").
bool readInEitherLanguage(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (std::islower(static_cast<unsigned char>(text[i])) &&
            std::islower(static_cast<unsigned char>(text[i + 1])))
            return false;
    }
    return true;
}

bool hasChinese(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0xE4 && c <= 0xE9) return true;  // lead bytes of the common CJK block
    }
    return false;
}

class DesktopCatalogueTest : public ::testing::Test {
protected:
    // The bytes as a file, so they are read as the app reads a picture.
    std::string asFile(const std::string& name, const std::string& bytes) {
        dir_.write(name, bytes);
        return dir_.file(name);
    }
    testsupport::TempDir dir_;
};

TEST_F(DesktopCatalogueTest,
       EveryHallProgramHasItsOwnPictureServedWhereItsReplyPointsAndANameBothScreensRead) {
    const DesktopCatalogue catalogue = DesktopCatalogue::build();
    ASSERT_FALSE(catalogue.hall.empty());
    std::set<std::string> pictures;
    int programs = 0;
    for (const sim::SimHallCategory& category : catalogue.hall) {
        EXPECT_TRUE(hasChinese(category.name)) << category.name;
        EXPECT_FALSE(category.enName.empty());
        for (const sim::SimHallProgram& program : category.programs) {
            ++programs;
            SCOPED_TRACE(program.name);
            EXPECT_TRUE(readInEitherLanguage(program.name));
            EXPECT_FALSE(program.name.empty());
            // The app drops the address's first character and puts the rest after the server.
            ASSERT_EQ(program.thumbnail.compare(0, 2, "./"), 0) << program.thumbnail;
            const std::string path = program.thumbnail.substr(1);
            std::string bytes;
            for (const auto& [served, draw] : catalogue.files) {
                if (served == path) bytes = draw();
            }
            ASSERT_FALSE(bytes.empty()) << path << " is not served";
            EXPECT_TRUE(drawnPicture(asFile("hall.png", bytes), 240, 200));
            pictures.insert(bytes);
        }
    }
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(programs));
}

TEST_F(DesktopCatalogueTest, EveryManualHasADrawnThumbnailAndPagesOfNumberedBuildSteps) {
    const DesktopCatalogue catalogue = DesktopCatalogue::build();
    std::vector<sim::SimManual> manuals = catalogue.manuals;
    manuals.insert(manuals.end(), catalogue.expertManuals.begin(), catalogue.expertManuals.end());
    ASSERT_FALSE(catalogue.manuals.empty());
    ASSERT_FALSE(catalogue.expertManuals.empty());
    for (const sim::SimManual& manual : manuals) {
        SCOPED_TRACE(manual.enName);
        EXPECT_TRUE(hasChinese(manual.name));
        EXPECT_FALSE(hasChinese(manual.enName));
        const std::string thumbnail = manual.thumbnail();
        EXPECT_TRUE(drawnPicture(asFile("thumb.png", thumbnail), 240, 200));
        // The package holds the pages as they are (a stored zip): each picture is in it whole.
        EXPECT_NE(manual.package().find(thumbnail), std::string::npos);
    }
    for (serverpictures::Model model :
         {serverpictures::Model::Car, serverpictures::Model::Arm, serverpictures::Model::Balancer,
          serverpictures::Model::Dog, serverpictures::Model::Tank}) {
        const auto pages = serverpictures::manualPages(model);
        std::vector<std::string> names;
        std::set<std::string> distinct;
        for (const auto& [name, bytes] : pages) {
            names.push_back(name);
            distinct.insert(bytes);
            EXPECT_TRUE(drawnPicture(asFile(name, bytes))) << name;
        }
        ASSERT_GE(names.size(), 5u);
        EXPECT_EQ(names[0], "thumbnail.png");
        EXPECT_EQ(names[1], "Cover_000.png");
        EXPECT_EQ(names.back(), "Bottom_000.png");
        // The steps between, numbered from 1, each a page of its own.
        for (std::size_t i = 2; i + 1 < names.size(); ++i) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%03zu.png", i - 1);
            EXPECT_EQ(names[i], expected);
        }
        EXPECT_EQ(distinct.size(), pages.size());
    }
}

// The hall and the manual list in Chinese as the app shows them, and a manual downloaded and
// opened: the pictures the app fetched are drawn, the names on the screen are Chinese or read
// alike in both languages.
TEST_F(DesktopCatalogueTest, TheChineseScreenShowsTheHallAndTheManualsWithDrawnPicturesAndNamesItReads) {
    dir_.write("walk.txt",
               "wait 2s\nopen 37\nwait 3s\nsnapshot hall\nexpect 37 ProgramHallScene\n"
               "open 29\nwait 3s\nsnapshot manuals\nexpect 29 SetupManualLayer\n"
               "tap ScrollView_1/Button_down\nwait 3s\ntap ScrollView_1/Button_open\nwait 2s\n"
               "snapshot page\nexpect 34 ManualPageLayer\n");
    const std::string shots = dir_.file("shots");
    const AppRun run = runApp("LANG=zh_CN.UTF-8", "--data '" + dir_.file("data") + "' --script '" +
                                                      dir_.file("walk.txt") + "' --snapshot '" + shots + "'");
    ASSERT_EQ(run.status, 0) << run.output;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* label : {"-hall.txt", "-manuals.txt"}) {
        std::string words;
        for (const std::string& file : files->listFiles(shots)) {
            if (file.find(label) != std::string::npos) files->getContents(file, &words);
        }
        ASSERT_FALSE(words.empty()) << label;
        std::size_t texts = 0;
        for (std::size_t at = 0; (at = words.find("\ntext ", at)) != std::string::npos; ++at) {
            const std::string text = words.substr(at + 6, words.find('\n', at + 6) - at - 6);
            EXPECT_TRUE(readInEitherLanguage(text)) << label << ": \"" << text << "\"";
            ++texts;
        }
        EXPECT_GT(texts, 3u) << words;
    }
    // The hall's first page fetched a picture for each of its eight programs.
    const std::vector<std::string> hall = files->listFiles(dir_.file("data/proghall"));
    EXPECT_EQ(hall.size(), 8u);
    for (const std::string& picture : hall) EXPECT_TRUE(drawnPicture(picture, 240, 200));
    for (const char* thumbnail : {"manual_1.png", "manual_2.png", "manual_3.png"})
        EXPECT_TRUE(drawnPicture(dir_.file(std::string("data/BuildManual_Pelfin/") + thumbnail), 240, 200));
    for (const char* page : {"Cover_000.png", "001.png", "002.png", "Bottom_000.png"})
        EXPECT_TRUE(drawnPicture(dir_.file(std::string("data/BuildManual_Pelfin/manual_1/") + page)));
}

}  // namespace
