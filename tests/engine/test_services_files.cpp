// File utilities: search-path lookup, folders, atomic replacement and
// property lists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/FileUtils.h"
#include "engine/Value.h"
#include "support/TempDir.h"

namespace {

using engine::AtomicFile;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using testsupport::TempDirTest;

// Names in the folder that look like an unfinished atomic write.
std::vector<std::string> leftovers(const testsupport::TempDir& dir, const std::string& folder = "") {
    std::vector<std::string> found;
    for (const std::string& name : dir.list(folder)) {
        // Any name with this marker counts, whatever comes before or after it, so tests that
        // expect no leftovers must not create such names themselves.
        if (name.find(".tmp-") != std::string::npos) found.push_back(name);
    }
    return found;
}

// FileUtils is a single shared instance, so what one test sets would carry over to the next. SetUp
// therefore sets the root and the search paths every time, and each same.txt holds the name of its
// folder to show which one was found.
class FileUtilsSearchPathTest : public TempDirTest {
protected:
    void SetUp() override {
        files_ = FileUtils::getInstance();
        files_->setDefaultResourceRootPath(tempDir_.file("res"));
        // The same name in three folders, so the order decides which is found.
        tempDir_.write("res/first/same.txt", "first");
        tempDir_.write("res/second/same.txt", "second");
        tempDir_.write("res/same.txt", "root");
        tempDir_.write("res/second/only-second.txt", "2");
        tempDir_.write("abs/same.txt", "absolute");
        // An empty list falls back to the resource root alone. Setting the paths after the files
        // are written also drops lookups remembered from an earlier test.
        files_->setSearchPaths({});
    }
    FileUtils* files_ = nullptr;
};

TEST_F(FileUtilsSearchPathTest, StartsWithTheResourceRootAlone) {
    // The root was given as "res" without a slash and comes back as "res/": folders are stored
    // with a trailing slash.
    EXPECT_EQ(files_->getSearchPaths(), std::vector<std::string>{tempDir_.file("res/")});
    EXPECT_EQ(files_->fullPathForFilename("same.txt"), tempDir_.file("res/same.txt"));
}

TEST_F(FileUtilsSearchPathTest, FirstFolderInOrderThatHoldsTheNameWins) {
    // Both orders are tried on the same name, so the result must come from the order of the list
    // and not from the alphabet or the disk.
    files_->setSearchPaths({"second", "first"});
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "second");
    files_->setSearchPaths({"first", "second"});
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "first");
    // Later folders still serve names the earlier ones lack.
    EXPECT_EQ(files_->getStringFromFile("only-second.txt"), "2");
}

TEST_F(FileUtilsSearchPathTest, AddAppendsOrPutsInFront) {
    files_->addSearchPath("first");
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "root");  // the root stays first
    files_->addSearchPath("second", true);
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "second");
    files_->addSearchPath(tempDir_.file("abs"), true);  // an absolute folder, no trailing slash
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "absolute");
    // The list grows from res/ to res/, res/first/ by appending; putting second in front gives
    // res/second/, res/, res/first/, and abs/ then goes before them all. Relative entries are
    // reported with the root joined on.
    std::vector<std::string> expected = {tempDir_.file("abs/"), tempDir_.file("res/second/"),
                                         tempDir_.file("res/"), tempDir_.file("res/first/")};
    EXPECT_EQ(files_->getSearchPaths(), expected);
}

TEST_F(FileUtilsSearchPathTest, RelativeEntriesFollowTheResourceRoot) {
    files_->setSearchPaths({"first"});
    tempDir_.write("other/first/same.txt", "moved");
    // The paths are not set again after this. The entry "first" was kept relative and now means
    // other/first/ instead of res/first/.
    files_->setDefaultResourceRootPath(tempDir_.file("other/"));
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "moved");
}

TEST_F(FileUtilsSearchPathTest, AbsolutePathsPassThroughAndMissingNamesGiveEmpty) {
    files_->setSearchPaths({"first"});
    // The folder abs is not in the search paths, so an absolute path must bypass them.
    EXPECT_EQ(files_->fullPathForFilename(tempDir_.file("abs/same.txt")), tempDir_.file("abs/same.txt"));
    EXPECT_EQ(files_->getStringFromFile(tempDir_.file("abs/same.txt")), "absolute");
    EXPECT_EQ(files_->fullPathForFilename("nowhere.txt"), "");
    // An empty name must not resolve to a search folder itself, which joining folder and name
    // would give.
    EXPECT_EQ(files_->fullPathForFilename(""), "");
    EXPECT_FALSE(files_->isFileExist("nowhere.txt"));
    std::string content = "x";
    EXPECT_FALSE(files_->getContents("nowhere.txt", &content));
    // A failed read returns false and leaves the caller's string as it was.
    EXPECT_EQ(content, "x");
}

TEST_F(FileUtilsSearchPathTest, FoldersAreFoundThroughTheSearchPathsToo) {
    files_->setSearchPaths({"second"});
    // The folder res/first exists, yet it is not found: a list that does not name the root leaves
    // the root out. The entry "" below stands for the root and brings it back.
    EXPECT_FALSE(files_->isDirectoryExist("first"));
    files_->setSearchPaths({""});
    EXPECT_TRUE(files_->isDirectoryExist("first"));
    EXPECT_TRUE(files_->isDirectoryExist("first/"));
    // The two checks are strict about the kind: a folder is not a file, and a file is not a
    // folder.
    EXPECT_FALSE(files_->isFileExist("first"));
    EXPECT_FALSE(files_->isDirectoryExist("same.txt"));
}

// Found names are remembered; names not found are looked up again.
TEST_F(FileUtilsSearchPathTest, AFileAddedAfterAFailedLookupIsFound) {
    files_->setSearchPaths({"first"});
    EXPECT_EQ(files_->fullPathForFilename("late.txt"), "");
    tempDir_.write("res/first/late.txt", "late");
    // No purge and no path change happened since the failed lookup, so a remembered miss would
    // still give an empty path here.
    EXPECT_EQ(files_->fullPathForFilename("late.txt"), tempDir_.file("res/first/late.txt"));
    EXPECT_EQ(files_->getStringFromFile("late.txt"), "late");
}

TEST_F(FileUtilsSearchPathTest, AFoundNameKeepsItsAnswerUntilThePurge) {
    files_->setSearchPaths({"first", "second"});
    // This lookup is what makes the name remembered; without it the file written next would simply
    // be found first.
    ASSERT_EQ(files_->fullPathForFilename("only-second.txt"), tempDir_.file("res/second/only-second.txt"));
    // A file that now comes earlier in the order is not seen until the purge.
    tempDir_.write("res/first/only-second.txt", "1");
    EXPECT_EQ(files_->getStringFromFile("only-second.txt"), "2");
    const std::uint64_t before = files_->getLookupGeneration();
    files_->purgeCachedEntries();
    // The generation tells holders of older results that lookups may now differ. Only the change
    // matters, not by how much.
    EXPECT_NE(files_->getLookupGeneration(), before);
    EXPECT_EQ(files_->getStringFromFile("only-second.txt"), "1");
    // A removed file: the remembered path no longer reads, and after the
    // purge the name is not found at all.
    ASSERT_TRUE(files_->removeFile(tempDir_.file("res/first/only-second.txt")));
    ASSERT_TRUE(files_->removeFile(tempDir_.file("res/second/only-second.txt")));
    // The remembered path is still held, but the file is checked on disk, so existence is not
    // answered from memory alone.
    EXPECT_FALSE(files_->isFileExist("only-second.txt"));
    files_->purgeCachedEntries();
    EXPECT_EQ(files_->fullPathForFilename("only-second.txt"), "");
}

TEST_F(FileUtilsSearchPathTest, ChangingTheFoldersForgetsTheLookups) {
    files_->setSearchPaths({"second"});
    ASSERT_EQ(files_->getStringFromFile("same.txt"), "second");
    std::uint64_t generation = files_->getLookupGeneration();
    // The path change alone must forget the remembered res/second/same.txt; no purge is called.
    files_->addSearchPath("first", true);
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "first");
    EXPECT_NE(files_->getLookupGeneration(), generation);

    generation = files_->getLookupGeneration();
    tempDir_.write("other/same.txt", "other root");
    files_->setSearchPaths({""});
    files_->setDefaultResourceRootPath(tempDir_.file("other"));
    EXPECT_EQ(files_->getStringFromFile("same.txt"), "other root");
    EXPECT_NE(files_->getLookupGeneration(), generation);

    tempDir_.write("drawn/drawn.txt", "drawn");
    // Looked up once before the picture root is set, to show that the folder was not searched
    // until then.
    EXPECT_EQ(files_->fullPathForFilename("drawn.txt"), "");
    // Kept so it can be put back below, as the shared instance outlives this test.
    const std::string pictures = files_->getPictureRootPath();
    files_->setPictureRootPath(tempDir_.file("drawn"));
    EXPECT_EQ(files_->getStringFromFile("drawn.txt"), "drawn");
    // The list given back and set again searches as before: drawn pictures included.
    files_->setSearchPaths(files_->getSearchPaths());
    EXPECT_EQ(files_->getStringFromFile("drawn.txt"), "drawn");
    files_->setPictureRootPath(pictures);
    // The name was found a moment ago, so putting the old picture root back must also forget where
    // it was.
    EXPECT_EQ(files_->fullPathForFilename("drawn.txt"), "");
}

class FileUtilsOpsTest : public TempDirTest {
protected:
    FileUtils* files_ = FileUtils::getInstance();
};

TEST_F(FileUtilsOpsTest, WritablePathIsTheTestFolderEndingWithSlash) {
    // tempDir_.path() ends with a slash, and the writable path already equals it here without a
    // call in this test.
    EXPECT_EQ(files_->getWritablePath(), tempDir_.path());
    files_->setWritablePath(tempDir_.file("nested/deeper"));
    EXPECT_EQ(files_->getWritablePath(), tempDir_.file("nested/deeper/"));
    EXPECT_TRUE(tempDir_.exists("nested/deeper"));  // made on first use
}

TEST_F(FileUtilsOpsTest, CreateAndRemoveFoldersWithOrWithoutTrailingSlash) {
    std::string deep = tempDir_.file("a/b/c");
    // All three levels are made in one call. A folder that already exists counts as success, so
    // callers need not check first.
    EXPECT_TRUE(files_->createDirectory(deep));
    EXPECT_TRUE(files_->createDirectory(deep + "/"));  // already there
    ASSERT_TRUE(files_->isDirectoryExist(deep));
    tempDir_.write("a/b/c/file.bin", "data");
    // Removal is recursive: a/ still holds two folders and a file.
    EXPECT_TRUE(files_->removeDirectory(tempDir_.file("a/")));
    EXPECT_FALSE(tempDir_.exists("a"));
    EXPECT_FALSE(files_->removeDirectory(tempDir_.file("a")));  // nothing left to remove
    tempDir_.write("plain.txt", "x");
    EXPECT_FALSE(files_->removeDirectory(tempDir_.file("plain.txt")));  // not a folder
    EXPECT_TRUE(tempDir_.exists("plain.txt"));
}

TEST_F(FileUtilsOpsTest, CreateDirectoryFailsWhereAFileIsInTheWay) {
    tempDir_.write("blocker", "x");
    EXPECT_FALSE(files_->createDirectory(tempDir_.file("blocker/child")));
}

TEST_F(FileUtilsOpsTest, RemoveDirectoryDoesNotFollowLinks) {
    tempDir_.write("keep/precious.txt", "keep me");
    tempDir_.write("doomed/own.txt", "x");
    // The link sits inside the doomed folder and points to one outside it. Descending through it
    // would delete precious.txt; only the link itself may go.
    ASSERT_EQ(::symlink(tempDir_.file("keep").c_str(), tempDir_.file("doomed/link").c_str()), 0);
    EXPECT_TRUE(files_->removeDirectory(tempDir_.file("doomed")));
    EXPECT_FALSE(tempDir_.exists("doomed"));
    EXPECT_EQ(tempDir_.read("keep/precious.txt"), "keep me");
}

TEST_F(FileUtilsOpsTest, RenameRemoveSizeAndList) {
    tempDir_.write("dir/b.txt", "12345");
    tempDir_.write("dir/a.txt", "");
    files_->createDirectory(tempDir_.file("dir/sub"));
    // The listing gives full paths sorted by name, although b.txt was created first, and marks
    // folders with a trailing slash.
    std::vector<std::string> expected = {tempDir_.file("dir/a.txt"), tempDir_.file("dir/b.txt"),
                                         tempDir_.file("dir/sub/")};
    EXPECT_EQ(files_->listFiles(tempDir_.file("dir")), expected);
    EXPECT_EQ(files_->getFileSize(tempDir_.file("dir/b.txt")), 5);
    EXPECT_EQ(files_->getFileSize(tempDir_.file("dir/a.txt")), 0);
    // Zero is a real size, so a missing file and a folder both give -1 instead.
    EXPECT_EQ(files_->getFileSize(tempDir_.file("dir/none")), -1);
    EXPECT_EQ(files_->getFileSize(tempDir_.file("dir/sub")), -1);
    // The target a.txt exists and is empty; renaming replaces it without asking.
    EXPECT_TRUE(files_->renameFile(tempDir_.file("dir/b.txt"), tempDir_.file("dir/a.txt")));
    EXPECT_EQ(tempDir_.read("dir/a.txt"), "12345");
    EXPECT_FALSE(tempDir_.exists("dir/b.txt"));
    EXPECT_TRUE(files_->removeFile(tempDir_.file("dir/a.txt")));
    EXPECT_FALSE(files_->removeFile(tempDir_.file("dir/a.txt")));
    EXPECT_FALSE(files_->removeFile(tempDir_.file("dir/sub")));  // folders go through removeDirectory
    EXPECT_TRUE(files_->listFiles(tempDir_.file("missing")).empty());
}

TEST_F(FileUtilsOpsTest, ReadsEveryByteAndTellsEmptyFromMissing) {
    // The length is given because the text holds a zero byte: built from the pointer alone, the
    // string would stop after "a". With it, all six bytes a, 0, b, 1, 255 and newline are kept.
    std::string bytes("a\0b\x01\xff\n", 6);
    ASSERT_TRUE(files_->writeStringToFile(bytes, tempDir_.file("bytes.bin")));
    EXPECT_EQ(files_->getStringFromFile(tempDir_.file("bytes.bin")), bytes);
    std::vector<unsigned char> data = files_->getDataFromFile(tempDir_.file("bytes.bin"));
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    ASSERT_TRUE(files_->writeDataToFile(std::vector<unsigned char>{}, tempDir_.file("empty.bin")));
    std::string content = "x";
    // An empty file reads successfully and replaces the "x", while a missing file returns false
    // and keeps it. That is how a caller tells the two apart.
    EXPECT_TRUE(files_->getContents(tempDir_.file("empty.bin"), &content));
    EXPECT_EQ(content, "");
}

class FileUtilsAtomicWriteTest : public TempDirTest {
protected:
    FileUtils* files_ = FileUtils::getInstance();
};

TEST_F(FileUtilsAtomicWriteTest, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    std::string path = tempDir_.file("config.json");
    ASSERT_TRUE(files_->writeStringToFile(std::string(100000, 'a'), path));
    // Writing five bytes over the start of the old file would leave 99995 letters behind them, so
    // the short second write shows that the content is replaced as a whole.
    ASSERT_TRUE(files_->writeStringToFile("short", path));
    EXPECT_EQ(tempDir_.read("config.json"), "short");
    EXPECT_EQ(tempDir_.list(), std::vector<std::string>{"config.json"});
}

TEST_F(FileUtilsAtomicWriteTest, KeepsTheOldFilesPermissions) {
    std::string path = tempDir_.file("private.txt");
    tempDir_.write("private.txt", "old");
    // The new content arrives in another file that is renamed over this one, and a rename brings
    // that file's own mode along. The old mode has to be carried over, or a private file could
    // become readable to others.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(files_->writeStringToFile("new", path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileUtilsAtomicWriteTest, CrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    std::string path = tempDir_.file("settings.json");
    ASSERT_TRUE(files_->writeStringToFile("old and whole", path));

    // The switch is static and affects every AtomicFile, so it is turned off right after the one
    // write; left on, each later save would fail.
    AtomicFile::setInterruptBeforeRename(true);
    EXPECT_FALSE(files_->writeStringToFile("new content that never lands", path));
    AtomicFile::setInterruptBeforeRename(false);

    EXPECT_EQ(files_->getStringFromFile(path), "old and whole");
    // The dead write left its temporary file, complete but never renamed.
    std::vector<std::string> temps = leftovers(tempDir_);
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_EQ(tempDir_.read(temps[0]), "new content that never lands");

    // The next save works and the leftover never replaces the real file.
    ASSERT_TRUE(files_->writeStringToFile("next", path));
    EXPECT_EQ(files_->getStringFromFile(path), "next");
    // The second save must use a temporary file of its own: the one left behind is neither reused
    // nor removed.
    EXPECT_EQ(tempDir_.read(temps[0]), "new content that never lands");
}

TEST_F(FileUtilsAtomicWriteTest, FailedWriteChangesNothing) {
    // The folder does not exist: nothing can be written, nothing is left.
    EXPECT_FALSE(files_->writeStringToFile("x", tempDir_.file("no/such/folder/file.txt")));
    // The target is a folder: the rename fails and the folder stays.
    files_->createDirectory(tempDir_.file("occupied/inner"));
    // The temporary file can be created beside the folder, so the failure comes late, at the
    // rename. The last check shows that the temporary file is cleaned up in that case too.
    EXPECT_FALSE(files_->writeStringToFile("x", tempDir_.file("occupied")));
    EXPECT_TRUE(files_->isDirectoryExist(tempDir_.file("occupied/inner")));
    EXPECT_TRUE(leftovers(tempDir_).empty());
}

TEST_F(FileUtilsAtomicWriteTest, DiscardedWriterRemovesItsTemporaryFile) {
    std::string path = tempDir_.file("data.bin");
    tempDir_.write("data.bin", "old");
    {
        // The inner block ends the writer's life without a commit, so its destructor has to remove
        // the temporary file. The old data.bin is never touched, because the bytes only went to
        // that file.
        AtomicFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("partial", 7));
        EXPECT_EQ(leftovers(tempDir_).size(), 1u);
    }
    EXPECT_TRUE(leftovers(tempDir_).empty());
    EXPECT_EQ(tempDir_.read("data.bin"), "old");
}

class FileUtilsPlistTest : public TempDirTest {};

TEST_F(FileUtilsPlistTest, ReadsNestedDictionariesArraysAndScalars) {
    // The sample mixes every kind the test reads back: nested dictionaries, an array of mixed
    // types, an empty string and a string full of braces.
    tempDir_.write("buttonPlist.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>1.png</key><dict><key>frame</key><string>{{0,0},{10,10}}</string></dict>
    <key>2.png</key><dict><key>rotated</key><true/></dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
    <key>scale</key><real>0.5</real>
    <key>flags</key><array><false/><string>x</string><integer>-7</integer></array>
    <key>empty</key><string></string>
  </dict>
</dict>
</plist>)");
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile(tempDir_.file("buttonPlist.plist"));
    // Checked before map["frames"] is used, as operator[] on a standard map inserts an empty entry
    // for a missing key and would hide the loss.
    ASSERT_EQ(map.count("frames"), 1u);
    const ValueMap& frames = map["frames"].asValueMap();
    EXPECT_EQ(frames.size(), 2u);
    // The braces stay plain text; the reader does not turn them into numbers.
    EXPECT_EQ(frames.at("1.png").asValueMap().at("frame").asString(), "{{0,0},{10,10}}");
    EXPECT_TRUE(frames.at("2.png").asValueMap().at("rotated").asBool());
    const ValueMap& metadata = map["metadata"].asValueMap();
    // The type is checked as well as the number, since asInt() also converts other kinds and would
    // not show that <integer> was read as one.
    EXPECT_EQ(metadata.at("format").getType(), Value::Type::INTEGER);
    EXPECT_EQ(metadata.at("format").asInt(), 2);
    EXPECT_DOUBLE_EQ(metadata.at("scale").asDouble(), 0.5);
    const engine::ValueVector& flags = metadata.at("flags").asValueVector();
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_FALSE(flags[0].asBool());
    EXPECT_EQ(flags[1].asString(), "x");
    EXPECT_EQ(flags[2].asInt(), -7);
    // at() throws for a missing key, so this shows that the key is kept with an empty string and
    // not dropped.
    EXPECT_EQ(metadata.at("empty").asString(), "");
}

TEST_F(FileUtilsPlistTest, BadInputGivesAnEmptyDictionary) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The array root is valid XML but offers no dictionary to return, so it ends like the broken
    // texts.
    const Case cases[] = {
        {"not xml", "this is not xml <"},
        {"unclosed", "<plist><dict><key>a</key>"},
        {"array root", "<plist><array><string>a</string></array></plist>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(FileUtils::valueMapFromPlistText(c.text).empty()) << c.what;
    }
    // A missing file gives the same empty dictionary as a malformed one; the result does not say
    // which it was.
    EXPECT_TRUE(FileUtils::getInstance()->getValueMapFromFile(tempDir_.file("missing.plist")).empty());
}

TEST_F(FileUtilsPlistTest, AKeyWithoutValueIsSkipped) {
    ValueMap map = FileUtils::valueMapFromPlistText(
        "<plist><dict><key>lonely</key><key>b</key><integer>3</integer><key>last</key></dict></plist>");
    // "lonely" is followed by another key and "last" by the end of the dictionary. Pairing the
    // elements strictly two by two would take <key>b</key> as the value of "lonely" and lose the
    // 3.
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map["b"].asInt(), 3);
}

TEST(EngineValueTest, ConvertsBetweenKinds) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_DOUBLE_EQ(Value("1.5").asDouble(), 1.5);
    // The whole text must be a number; the leading 12 is not used.
    EXPECT_EQ(Value("12abc").asInt(), 0);
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_EQ(Value(2.9).asInt(), 2);
    // A double beyond the range of int is clamped. A plain cast of 1e300 would be undefined
    // behaviour in C++.
    EXPECT_EQ(Value(1e300).asInt(), INT_MAX);
    EXPECT_EQ(Value(true).asString(), "true");
    // Printing with 17 significant digits would give 0.10000000000000001, so the text has to be a
    // shorter form.
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value().isNull());
    // Asking for a dictionary where there is none gives an empty one, so nested reads need no type
    // check at each step.
    EXPECT_TRUE(Value(3).asValueMap().empty());
    EXPECT_EQ(Value(engine::ValueVector{Value(1), Value("a")}),
              Value(engine::ValueVector{Value(1), Value("a")}));
    // Equality compares the kind before the number: integer 1 and double 1.0 differ, although both
    // convert to the same int.
    EXPECT_NE(Value(1), Value(1.0));
}

}  // namespace
