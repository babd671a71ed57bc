// Swapping a folder whole: what each step of an install leaves when the process is killed
// there, and what the next launch's recovery makes of it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/FolderSwap.h"
#include "support/TempDir.h"

namespace {

namespace folderswap = engine::folderswap;
using testsupport::TempDirTest;

class FolderSwapTest : public TempDirTest {
protected:
    // "pack/" holds OLD; a staging folder beside it holds NEW and the carried-over KEEP.
    std::string prepare() {
        tempDir_.write("pack/a.txt", "OLD");
        tempDir_.write("pack/keep.txt", "KEEP");
        const std::string staging = folderswap::makeStaging(tempDir_.file("pack/"));
        EXPECT_FALSE(staging.empty());
        tempDir_.write(staging.substr(tempDir_.path().size()) + "a.txt", "NEW");
        EXPECT_TRUE(folderswap::carryOver(tempDir_.file("pack/"), staging));
        return staging;
    }
    // Only "pack" is left in the folder: no staging, ready or old folder.
    void expectOnlyThePackage() { EXPECT_EQ(tempDir_.list(), (std::vector<std::string>{"pack"})); }
};

TEST_F(FolderSwapTest, TheStagingFolderSitsBesideTheDestinationAndKeepsWhatItLacks) {
    const std::string staging = prepare();
    EXPECT_EQ(staging.rfind(tempDir_.file(".pack.unzip-"), 0), 0u) << staging;
    EXPECT_EQ(tempDir_.read(staging.substr(tempDir_.path().size()) + "keep.txt"), "KEEP");
    EXPECT_EQ(tempDir_.read(staging.substr(tempDir_.path().size()) + "a.txt"), "NEW");
}

TEST_F(FolderSwapTest, AWholeInstallReplacesTheFolderAndLeavesNothingBeside) {
    std::string error;
    ASSERT_TRUE(folderswap::install(prepare(), tempDir_.file("pack/"), &error)) << error;
    EXPECT_EQ(tempDir_.read("pack/a.txt"), "NEW");
    EXPECT_EQ(tempDir_.read("pack/keep.txt"), "KEEP");
    expectOnlyThePackage();
}

TEST_F(FolderSwapTest, AKillAfterEachStepIsSettledAtTheNextLaunch) {
    struct Case {
        int stopAfter;  // steps of install that ran
        const char* expected;
    };
    // 0: still staging; 1: marked ready; 2: old moved aside; 3: new in place, old not removed.
    for (const Case c : {Case{0, "OLD"}, Case{1, "NEW"}, Case{2, "NEW"}, Case{3, "NEW"}}) {
        SCOPED_TRACE(c.stopAfter);
        engine::FileUtils::getInstance()->removeDirectory(tempDir_.file("pack/"));
        const std::string staging = prepare();
        if (c.stopAfter > 0) {
            int steps = 0;
            std::string error;
            EXPECT_FALSE(folderswap::install(staging, tempDir_.file("pack/"), &error,
                                             [&] { return ++steps < c.stopAfter; }));
        }
        folderswap::recover(tempDir_.path());
        EXPECT_EQ(tempDir_.read("pack/a.txt"), c.expected);
        EXPECT_EQ(tempDir_.read("pack/keep.txt"), "KEEP");
        expectOnlyThePackage();
    }
}

// The old folder leaves the destination's name before the new one takes it: at no step do
// the two share the name, and the old one is gone only once the new one is in place.
TEST_F(FolderSwapTest, TheOldFolderIsMovedAsideBeforeTheNewOneIsPutInItsPlace) {
    struct Seen {
        std::vector<std::string> names;
        std::string inPlace;  // a.txt under the destination's name
        std::string aside;    // a.txt of ".pack.old"
    };
    std::vector<Seen> seen;
    std::string error;
    ASSERT_TRUE(folderswap::install(prepare(), tempDir_.file("pack/"), &error, [&] {
        seen.push_back({tempDir_.list(), tempDir_.exists("pack/a.txt") ? tempDir_.read("pack/a.txt") : "",
                        tempDir_.exists(".pack.old/a.txt") ? tempDir_.read(".pack.old/a.txt") : ""});
        return true;
    })) << error;
    const Seen expected[] = {
        {{".pack.ready", "pack"}, "OLD", ""},       // the new folder is complete
        {{".pack.old", ".pack.ready"}, "", "OLD"},  // the old one aside, the name free
        {{".pack.old", "pack"}, "NEW", "OLD"},      // the new one in place
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(seen[i].names, expected[i].names);
        EXPECT_EQ(seen[i].inPlace, expected[i].inPlace);
        EXPECT_EQ(seen[i].aside, expected[i].aside);
    }
    // Then the old one is removed.
    expectOnlyThePackage();
    EXPECT_EQ(tempDir_.read("pack/a.txt"), "NEW");
}

TEST_F(FolderSwapTest, AnOldFolderWithNothingInItsPlaceComesBack) {
    tempDir_.write(".pack.old/a.txt", "OLD");
    folderswap::recover(tempDir_.path());
    EXPECT_EQ(tempDir_.read("pack/a.txt"), "OLD");
    expectOnlyThePackage();
}

TEST_F(FolderSwapTest, RecoveryLooksOnlyAFewLevelsDownAndLeavesOtherFoldersAlone) {
    tempDir_.write("a/b/.pack.unzip-123456/x", "HALF");
    tempDir_.write("a/b/c/d/.deep.unzip-123456/x", "DEEP");
    tempDir_.write("a/.hidden/x", "MINE");
    folderswap::recover(tempDir_.path(), 2);
    EXPECT_FALSE(tempDir_.exists("a/b/.pack.unzip-123456/x"));
    EXPECT_TRUE(tempDir_.exists("a/b/c/d/.deep.unzip-123456/x"));
    EXPECT_EQ(tempDir_.read("a/.hidden/x"), "MINE");
}

}  // namespace
