// The app's stored files when something is wrong with them: broken ones kept aside, the
// temporary files of cut-short writes cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/base/StoredFile.h"
#include "engine/AtomicFile.h"
#include "support/TempDir.h"

namespace {

using testsupport::TempDirTest;
using Names = std::vector<std::string>;

class StoredFileTest : public TempDirTest {};

// The first broken file takes the plain ".bad" name and later ones count up from 1, so an earlier
// copy is not overwritten. Each round writes a.json anew, because keepAside has moved the last one
// away.
TEST_F(StoredFileTest, KeepAsideNumbersEveryLaterBrokenFile) {
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_TRUE(tempDir_.write("a.json", text));
        EXPECT_NE(storedfile::keepAside(tempDir_.file("a.json")), "");
    }
    EXPECT_EQ(tempDir_.list(), (Names{"a.json.bad", "a.json.bad.1", "a.json.bad.2"}));
    EXPECT_EQ(tempDir_.read("a.json.bad"), "one");
    EXPECT_EQ(tempDir_.read("a.json.bad.2"), "three");
    EXPECT_EQ(storedfile::keepAside(tempDir_.file("a.json")), "") << "nothing left to move";
}

// A temporary name needs a leading dot, a name after it, ".tmp-" and six characters.
// ".config.json.tmp-AbC12" fails with five, and ".tmp-AbC123" fails because nothing stands between
// the dot and the suffix.
TEST_F(StoredFileTest, TemporaryNamesAreThoseAnAtomicWriteMakes) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".config.json.tmp-AbC123", true},
        {".x.tmp-000000", true},
        {"config.json.tmp-AbC123", false},
        {".config.json.tmp-AbC12", false},
        {".config.json", false},
        {".tmp-AbC123", false},
        {"config.json", false},
    };
    for (const auto& c : cases) EXPECT_EQ(storedfile::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST_F(StoredFileTest, StaleTemporariesGoAndEverythingElseStays) {
    // A write cut short after its temporary file was written, the way a killed process leaves it.
    engine::AtomicFile::setInterruptBeforeRename(true);
    EXPECT_FALSE(engine::AtomicFile::writeWhole(tempDir_.file("config.json"), "new", 3));
    // The switch is static and outlives this test, so it goes off again straight after the one
    // write it is meant for.
    engine::AtomicFile::setInterruptBeforeRename(false);
    ASSERT_TRUE(tempDir_.write("programmingVar/.Variable.json.tmp-zzzzzz", "cut"));
    ASSERT_TRUE(tempDir_.write("programmingVar/Variable.json", "[]"));
    ASSERT_TRUE(tempDir_.write("config.json.bad", "kept"));
    ASSERT_TRUE(tempDir_.write(".hidden", "mine"));
    // The four are the interrupted write's temporary, the programmingVar folder, config.json.bad
    // and .hidden; what lies inside the folder is not counted.
    ASSERT_EQ(tempDir_.list().size(), 4u);

    // One temporary lies at the top and one in programmingVar, so a count of 2 shows that
    // subfolders are searched as well.
    EXPECT_EQ(storedfile::removeStaleTemporaries(tempDir_.path()), 2);
    EXPECT_EQ(tempDir_.list(), (Names{".hidden", "config.json.bad", "programmingVar"}));
    EXPECT_EQ(tempDir_.list("programmingVar"), (Names{"Variable.json"}));
}

}  // namespace
