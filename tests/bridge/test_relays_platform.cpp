// The platform relays: other-app launch and random UUIDs, the network check,
// the photo relay and the folder remover, and unpacking zip archives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/base/BuildSettings.h"
#include "app/CubeCrossPlatform.h"
#include "app/base/DJZipArchive.h"
#include "app/base/PlatformInterface.h"
#include "app/statistics/StatisDataManager.h"
#include "config/ConfigDataManager.h"
#include "engine/Log.h"
#include "support/JavaRecorder.h"
#include "support/TempDir.h"
#include "support/ZipBuilder.h"

using javapart::JavaValue;

namespace {

// JNI descriptor of a Java string, joined into signatures below: "()" + S is a method without
// arguments that returns a String.
const std::string S = "Ljava/lang/String;";

// Each test gets a new recorder with no methods defined, so a relay meets a missing Java side
// until the test defines an answer.
class RelayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Log::clearRecent();
    }
    void TearDown() override { engine::Log::setEcho(true); }

    testsupport::TempDir dir_;
    testsupport::JavaRecorder java_;
};

struct UuidCase {
    const char* uuid;
    std::uint32_t expected;
};

// Test names show the case, not its bytes.
void PrintTo(const UuidCase& c, std::ostream* out) { *out << '"' << c.uuid << '"'; }

class UuidToIntTest : public RelayTest, public ::testing::WithParamInterface<UuidCase> {};

TEST_P(UuidToIntTest, TakesTwoDigitsOfTheFirstTwoGroupsAndOneOfEachLaterGroup) {
    // The Java side supplies the UUID text, which makes the otherwise random number predictable.
    java_.defineAnswer("OpenOtherApp", "getRandomUUID", "()" + S, JavaValue(GetParam().uuid));
    EXPECT_EQ(PlatformInterface::getUUIDToInt(), GetParam().expected);
}

// The first case takes 0f, d9, 4, a and 7, giving 0x0fd94a7. Short groups give what they have
// (a-b-c is 0xabc), an empty group adds nothing (1--2 is 0x12), and text that isn't hex counts as
// 0. Nine groups would make 0x129adef1234, too large for 32 bits, so the result stops at
// 0xffffffff.
INSTANTIATE_TEST_SUITE_P(Uuids, UuidToIntTest,
                         ::testing::Values(UuidCase{"0f8fad5b-d9cb-469f-a165-70867728950e", 0x0fd94a7u},
                                           UuidCase{"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", 0xfffffffu},
                                           UuidCase{"", 0u}, UuidCase{"a-b-c", 0xabcu}, UuidCase{"zz-zz", 0u},
                                           UuidCase{"1--2", 0x12u},
                                           UuidCase{"12345678-9abc-d-e-f-1-2-3-4", 0xffffffffu}));

TEST_F(RelayTest, WithoutJavaThereIsNoUuidAndItsNumberIsZero) {
    EXPECT_EQ(PlatformInterface::getRandomUUID(), "");
    EXPECT_EQ(PlatformInterface::getUUIDToInt(), 0u);
}

TEST_F(RelayTest, OpenBlockAppPassesTheLinkPrefixFollowedByTheArgument) {
    // Four strings and no result: package, activity, link and store page, in the order compared
    // below.
    java_.defineAnswer("OpenOtherApp", "launchapp", "(" + S + S + S + S + ")V");
    PlatformInterface::OpenBlockApp("data=100");
    PlatformInterface::OpenOtherApp("ignored");
    PlatformInterface::OpenIOSApp("a", "b");
    PlatformInterface::testStrUrl();

    auto calls = java_.callsTo("OpenOtherApp", "launchapp");
    // ASSERT, because the lines after it index the calls. Four relays were invoked but only two
    // calls reach Java; the second carries the bare link "abc" without the prefix.
    ASSERT_EQ(calls.size(), 2u);
    std::string prefix = std::string(kOtherAppScheme) + "://" + kOtherAppId + "?";
    EXPECT_EQ(calls[0].args,
              (std::vector<JavaValue>{JavaValue(kOtherAppPackage), JavaValue(kOtherAppActivity),
                                      JavaValue(prefix + "data=100"), JavaValue(kOtherAppStorePage)}));
    EXPECT_EQ(calls[1].args,
              (std::vector<JavaValue>{JavaValue(kOtherAppPackage), JavaValue(kOtherAppActivity),
                                      JavaValue("abc"), JavaValue(kOtherAppStorePage)}));
}

TEST_F(RelayTest, TheNetworkCheckPassesJavasTypeAndZeroCountsAsANetwork) {
    CubeCrossPlatform* relay = CubeCrossPlatform::getInstance();
    EXPECT_EQ(relay->isNetWorkReach(), 0) << "a missing Java side answers 0";
    // Braced as int32_t so that the value has the Java int type that "()I" promises. Defining the
    // method again further down replaces this answer.
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{-1}));
    EXPECT_EQ(relay->isNetWorkReach(), -1);
    java_.defineAnswer("UpdateHelper", "getNetWorkType", "()I", JavaValue(std::int32_t{1}));
    EXPECT_EQ(relay->isNetWorkReach(), 1);
}

TEST_F(RelayTest, TakePhotoHandsOnlyTheKindToTheActivity) {
    java_.defineAnswer("AppActivity", "takePhoto", "(I)V");
    // A language is set although the Java method takes a single int: the comparison below shows
    // that only the kind, 4, is passed on.
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    CubeCrossPlatform::getInstance()->takePhoto(4);
    auto calls = java_.callsTo("AppActivity", "takePhoto");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, std::vector<JavaValue>{JavaValue(std::int32_t{4})});
    EXPECT_EQ(CubeCrossPlatform::getInstance()->getViewController(), nullptr);
}

TEST_F(RelayTest, DeleteLocalDirRemovesAFolderWithOrWithoutItsSlash) {
    CubeCrossPlatform* relay = CubeCrossPlatform::getInstance();
    ASSERT_TRUE(dir_.write("photos/a/1.jpg", "x"));
    // The name begins with "photos" too, so the successful second removal also shows that removing
    // the first folder left this one alone.
    ASSERT_TRUE(dir_.write("photos2/2.jpg", "y"));
    ASSERT_TRUE(dir_.write("plain.txt", "z"));

    EXPECT_TRUE(relay->deleteLocalDir(dir_.file("photos")));
    EXPECT_TRUE(relay->deleteLocalDir(dir_.file("photos2/")));
    // The folder is already gone, and a missing folder counts as failure, as do a plain file and
    // an empty path. The final listing confirms that the refused file is still there.
    EXPECT_FALSE(relay->deleteLocalDir(dir_.file("photos")));
    EXPECT_FALSE(relay->deleteLocalDir(dir_.file("plain.txt")));
    EXPECT_FALSE(relay->deleteLocalDir(""));
    EXPECT_EQ(dir_.list(), std::vector<std::string>{"plain.txt"});
}

TEST_F(RelayTest, ThePlayScreenHolderKeepsWhatIsSet) {
    StatisDataManager* holder = StatisDataManager::getInstance();
    EXPECT_EQ(holder->getjoystickLayer(), nullptr);
    // A made-up address that is only stored and compared, never dereferenced.
    auto* joystick = reinterpret_cast<JoystickLayer*>(0x10);
    holder->setjoystickLayer(joystick);
    EXPECT_EQ(StatisDataManager::getInstance()->getjoystickLayer(), joystick);
    // The holder is a singleton and outlives the test, so the made-up pointer is taken out again
    // before anyone could use it.
    holder->setjoystickLayer(nullptr);
    EXPECT_EQ(holder->gettrajectoryLayer(), nullptr);
    EXPECT_EQ(holder->getprogrammingLayer(), nullptr);
}

// Zip archives for the unpacking tests.
using testsupport::ZipEntry;
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    return testsupport::makeArchive(path, entries);
}

class ZipArchiveTest : public RelayTest {};

TEST_F(ZipArchiveTest, UnpacksTopLevelEntriesAndOverwritesExistingFiles) {
    // The length 3 is given explicitly because the content begins with a NUL, where a plain
    // literal would end.
    ASSERT_TRUE(writeZip(dir_.file("pkg.zip"), {{"a.txt", "alpha"}, {"b.bin", std::string("\0\1\2", 3)}}));
    ASSERT_TRUE(dir_.write("out/a.txt", "old"));
    DJZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("pkg.zip").c_str()));
    EXPECT_TRUE(engine::Log::recentContains("2  entries in the zip file"));

    // The existing "old" is replaced even though the second argument is false; the target is also
    // accepted without a trailing slash.
    EXPECT_TRUE(archive.unzipFileToAndOverWrite(dir_.file("out"), false));
    EXPECT_EQ(dir_.read("out/a.txt"), "alpha");
    EXPECT_EQ(dir_.read("out/b.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(engine::Log::recentContains("filename = a.txt"));
}

TEST_F(ZipArchiveTest, EntriesInSubFoldersAreSkippedBecauseTheyAreNotCreated) {
    ASSERT_TRUE(writeZip(dir_.file("pkg.zip"), {{"top.txt", "t"}, {"sub/", ""}, {"sub/inner.txt", "i"}}));
    DJZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("pkg.zip").c_str()));
    // Skipping the folder entry and the file in it isn't a failure: the result is true. The target
    // folder itself did not exist before and is made by the unpacking.
    EXPECT_TRUE(archive.unzipFileToAndOverWrite(dir_.file("out/"), true));
    EXPECT_EQ(dir_.list("out"), std::vector<std::string>{"top.txt"});
}

// One archive to be refused. The entry before the offending one is an ordinary first.txt, so
// unpacking entry by entry would leave that file behind.
struct BadArchiveCase {
    const char* name;
    std::vector<ZipEntry> entries;
};

// Test names show the case, not its bytes.
void PrintTo(const BadArchiveCase& c, std::ostream* out) { *out << c.name; }

class UnsafeZipTest : public ZipArchiveTest, public ::testing::WithParamInterface<BadArchiveCase> {};

TEST_P(UnsafeZipTest, IsRefusedWholeAndNothingIsWritten) {
    // The cases are built before any test has its temporary folder, so the folder's parent is
    // supplied here, when the entries are prepared.
    ASSERT_TRUE(writeZip(dir_.file("bad.zip"), testsupport::inOwnFolder(GetParam().entries, dir_.parent())));
    DJZipArchive archive;
    // Opening succeeds; entry names and kinds lead to a refusal only when unpacking is asked for.
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("bad.zip").c_str()));
    EXPECT_FALSE(archive.unzipFileToAndOverWrite(dir_.file("out/"), true));
    // Three places are checked: the target itself, the folder above it, where "../" from out/
    // would lead, and one level higher still.
    EXPECT_FALSE(dir_.exists("out/first.txt"));
    EXPECT_FALSE(dir_.exists("escaped.txt"));
    EXPECT_FALSE(dir_.exists("../escaped.txt"));
    EXPECT_TRUE(engine::Log::recentContains("archive refused"));
}

// Each case breaks one rule for entries: a step to the parent, an absolute name, a backslash as
// separator, a control character in the name, or a symbolic link, marked by the third field.
INSTANTIATE_TEST_SUITE_P(
    Archives, UnsafeZipTest,
    ::testing::Values(BadArchiveCase{"parentFolder", {{"first.txt", "1"}, {"../escaped.txt", "x"}}},
                      BadArchiveCase{
                          "absoluteName",
                          {{"first.txt", "1"}, {std::string(testsupport::kOwnFolder) + "escaped.txt", "x"}}},
                      BadArchiveCase{"backslash", {{"first.txt", "1"}, {"..\\escaped.txt", "x"}}},
                      BadArchiveCase{"controlCharacter", {{"first.txt", "1"}, {"bad\nname.txt", "x"}}},
                      BadArchiveCase{"symbolicLink", {{"first.txt", "1"}, {"link", "/etc/passwd", true}}}),
    [](const ::testing::TestParamInfo<BadArchiveCase>& info) { return std::string(info.param.name); });

TEST_F(ZipArchiveTest, AnArchiveThatUnpacksFarBeyondItsSizeIsRefused) {
    // 1 << 20 is 1048576 zero bytes. At 200 to 1 they would need at least 5243 compressed bytes,
    // while deflate brings such a run down to roughly a thousand.
    ASSERT_TRUE(
        writeZip(dir_.file("bomb.zip"), {{"first.txt", "1"}, {"zeros.bin", std::string(1 << 20, '\0')}}));
    DJZipArchive archive;
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("bomb.zip").c_str()));
    EXPECT_FALSE(archive.unzipFileToAndOverWrite(dir_.file("out/"), true));
    EXPECT_FALSE(dir_.exists("out/zeros.bin"));
    EXPECT_TRUE(engine::Log::recentContains("compressed more than 200 to 1"));
}

TEST_F(ZipArchiveTest, ADamagedEntryLeavesNothingOfTheArchiveAndNoTemporaryFolder) {
    // Two stored entries; a byte of the second one's data is changed afterwards.
    int failure = 0;
    // Built with libzip directly, because the test needs control over how each entry is
    // compressed.
    zip_t* zip = zip_open(dir_.file("pkg.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &failure);
    ASSERT_NE(zip, nullptr);
    const std::string first = "FIRST-ENTRY-CONTENT", second = "SECOND-ENTRY-CONTENT";
    // Iterates over pointers to the two strings, since libzip reads the buffers only in zip_close;
    // a temporary copy would be gone by then. The address also decides which entry name is used.
    for (const std::string* content : {&first, &second}) {
        zip_source_t* source = zip_source_buffer(zip, content->data(), content->size(), 0);
        const zip_int64_t index = zip_file_add(zip, content == &first ? "a.txt" : "b.txt", source, 0);
        ASSERT_GE(index, 0);
        // Stored without compression, so the content appears literally in the file and can be
        // found by a text search after closing.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
    std::string bytes = dir_.read("pkg.zip");
    const std::size_t at = bytes.find(second);
    ASSERT_NE(at, std::string::npos);
    // Turns SECOND into SEC#ND. The length stays the same, so the archive's structure still reads
    // correctly and only the entry's CRC no longer matches.
    bytes[at + 3] = '#';
    ASSERT_TRUE(dir_.write("pkg.zip", bytes));
    ASSERT_TRUE(dir_.write("out/a.txt", "old"));

    DJZipArchive archive;
    // The damage lies in the data and not in the directory, so opening works and the error shows
    // up while unpacking.
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("pkg.zip").c_str()));
    EXPECT_FALSE(archive.unzipFileToAndOverWrite(dir_.file("out/"), true));
    EXPECT_EQ(dir_.read("out/a.txt"), "old") << "the good first entry did not land either";
    EXPECT_EQ(dir_.list("out"), std::vector<std::string>{"a.txt"});
    // Unpacking goes through a temporary folder with ".unzip-" in its name; after a failure it
    // must not remain beside the target.
    for (const std::string& name : dir_.list()) EXPECT_EQ(name.find(".unzip-"), std::string::npos) << name;
}

TEST_F(ZipArchiveTest, AMissingOrBrokenArchiveDoesNotOpen) {
    DJZipArchive archive;
    EXPECT_FALSE(archive.unzipOpenFile(dir_.file("none.zip").c_str()));
    // After a failed open the object holds no archive, and unpacking reports false. The same
    // object can still open a good archive later, as below.
    EXPECT_FALSE(archive.unzipFileToAndOverWrite(dir_.file("out/"), true));
    ASSERT_TRUE(dir_.write("junk.zip", "not a zip archive at all"));
    EXPECT_FALSE(archive.unzipOpenFile(dir_.file("junk.zip").c_str()));
    EXPECT_FALSE(archive.unzipOpenFile(nullptr));

    ASSERT_TRUE(writeZip(dir_.file("pkg.zip"), {{"a.txt", "alpha"}}));
    ASSERT_TRUE(archive.unzipOpenFile(dir_.file("pkg.zip").c_str()));
    EXPECT_FALSE(archive.unzipFileToAndOverWrite("", true))
        << "no folder, no unpacking into the working folder";
}

TEST_F(ZipArchiveTest, CreateDirectoryAcceptsAnExistingFolderOnly) {
    DJZipArchive archive;
    EXPECT_TRUE(archive.createDirectory(dir_.file("made").c_str()));
    // The second call finds the folder from the first and still reports success.
    EXPECT_TRUE(archive.createDirectory(dir_.file("made").c_str()));
    struct stat info;
    ASSERT_EQ(stat(dir_.file("made").c_str(), &info), 0);
    // mkdir's mode is reduced by the process umask, 022 for example leaving 0755, so the full 0777
    // holds only if the method deals with that.
    EXPECT_EQ(info.st_mode & 0777, 0777u);
    ASSERT_TRUE(dir_.write("file", "x"));
    EXPECT_FALSE(archive.createDirectory(dir_.file("file").c_str()));
    // Makes a single level only: with the parent missing it fails and does not create the chain.
    EXPECT_FALSE(archive.createDirectory(dir_.file("no/such/parent").c_str()));
}

}  // namespace
