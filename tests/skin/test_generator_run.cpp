// The picture generator as the build runs it: every table of the folder drawn into the
// output folder, stale pictures removed, and a table slip failing the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary folder, laid out with the tables under resources and the output
// beside it, so no run sees another's pictures.
class GeneratorRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tables());
        fs::create_directories(out());
    }
    fs::path tables() const { return fs::path(dir_.path()) / "resources" / "picture-table"; }
    fs::path out() const { return fs::path(dir_.path()) / "pictures"; }
    // The temporary stream closes at the end of the statement, so the table is on disk before
    // run() starts the generator.
    void table(const std::string& name, const std::string& text) const {
        std::ofstream(tables() / name) << text;
    }
    // Runs the generator; its messages go to a file the test reads.
    int run() {
        // The quotes keep paths with spaces whole. The error stream is redirected after the
        // output, so both end up in the log. Leak detection is off so that a leak report cannot
        // change the exit code.
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + PICTURE_GENERATOR + "' '" +
                                    out().string() + "' '" + tables().string() + "' > '" + log().string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        // system() returns a wait status, not the exit code itself. Anything but a normal exit
        // becomes -1, which no test takes for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path log() const { return fs::path(dir_.path()) / "log.txt"; }
    std::string messages() const {
        std::ifstream in(log());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    testsupport::TempDir dir_;
};

TEST_F(GeneratorRun, DrawsEveryTableOfTheFolderAndRemovesStalePictures) {
    table("one.tsv", "# first\nskin001/a/one_button.png\t40\t20\tbutton\t#336699\t-\tOK\n");
    table("two.tsv", "skin001/two_icon.png\t16\t16\ticon\t-\t-\t-\n");
    table("notes.txt", "skin001/ignored.png\t16\t16\ticon\t-\t-\t-\n");
    fs::create_directories(out() / "skin001");
    std::ofstream(out() / "skin001" / "stale.png") << "old";
    ASSERT_EQ(run(), 0) << messages();
    EXPECT_TRUE(fs::exists(out() / "skin001" / "a" / "one_button.png"));
    EXPECT_TRUE(fs::exists(out() / "skin001" / "two_icon.png"));
    EXPECT_FALSE(fs::exists(out() / "skin001" / "ignored.png")) << "only .tsv files are tables";
    EXPECT_FALSE(fs::exists(out() / "skin001" / "stale.png")) << "a picture no row names any longer goes";
    // The count covers the two .tsv files only; notes.txt adds neither a table nor a picture.
    EXPECT_NE(messages().find("2 pictures from 2 tables"), std::string::npos) << messages();
}

TEST_F(GeneratorRun, ASlipInATableFailsTheRunWithItsLine) {
    table("good.tsv", "skin001/fine_icon.png\t16\t16\ticon\t-\t-\t-\n");
    table("slip.tsv", "# head\nskin001/bad_icon.png\t16\ticon\t-\t-\t-\n");
    EXPECT_NE(run(), 0);
    // A crash would also give a non-zero result; the file and line in the message show that the
    // table was refused.
    EXPECT_NE(messages().find("slip.tsv:2"), std::string::npos) << messages();
}

TEST_F(GeneratorRun, ACardChainThatCannotBeDrawnFailsTheRunWithItsLine) {
    // The two rows differ in their last card, 31 against 99, so the message must point to the
    // second row.
    table("lessons.tsv",
          "skin001/good_chain.png\t320\t200\tcards\t#1c2530\t-\t1 6[2 31]\n"
          "skin001/bad_chain.png\t320\t200\tcards\t#1c2530\t-\t1 6[2 99]\n");
    EXPECT_NE(run(), 0);
    EXPECT_NE(messages().find("lessons.tsv:2"), std::string::npos) << messages();
    EXPECT_NE(messages().find("card 99"), std::string::npos) << messages();
}

TEST_F(GeneratorRun, AnUnknownShapeOrAShippedPictureIsOnlyAWarning) {
    // The parent of the table folder is resources, so this file has the same relative path as the
    // second row below.
    fs::create_directories(tables().parent_path() / "skin001");
    std::ofstream(tables().parent_path() / "skin001" / "shipped_icon.png") << "png";
    table("t.tsv",
          "skin001/odd_shape.png\t16\t16\thexagon\t#ff0000\t-\t-\n"
          "skin001/shipped_icon.png\t16\t16\ticon\t-\t-\t-\n");
    ASSERT_EQ(run(), 0) << messages();
    // The unknown shape still leaves a picture, so the name in the table does not go without a
    // file.
    EXPECT_TRUE(fs::exists(out() / "skin001" / "odd_shape.png"));
    EXPECT_NE(messages().find("unknown shape \"hexagon\""), std::string::npos) << messages();
    EXPECT_NE(messages().find("is also shipped"), std::string::npos) << messages();
}

}  // namespace
