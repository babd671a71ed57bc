// Zip reading and the guarded unpacking: an archive with any entry that
// could leave the destination is refused whole, before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/ZipReader.h"
#include "support/TempDir.h"

namespace {

using engine::ZipReader;
using testsupport::TempDirTest;

// Built from brace lists, so the member order matters: {"link", "/etc/passwd", true} is a symbolic
// link whose content is its target.
struct ZipItem {
    std::string name;
    std::string content;  // ignored for folders
    bool symlink = false;
};

// Writes an archive with libzip; folders are names ending with "/".
bool makeZip(const std::string& path, const std::vector<ZipItem>& items) {
    int error = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the path exists, so a second call in one
    // test replaces the first archive instead of adding to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipItem& item : items) {
        zip_int64_t index = -1;
        if (!item.name.empty() && item.name.back() == '/') {
            index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The last argument 0 leaves the buffer with the caller: libzip reads item.content
            // when the archive is closed. Hence the loop by reference; a copy of the item would be
            // gone by then.
            zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
            index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
            // A successful zip_file_add takes over the source; after a failed one it is still ours
            // to free.
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) {
            zip_discard(archive);
            return false;
        }
        if (item.symlink) {
            // Unix keeps the file mode in the upper 16 bits of the external attributes: S_IFLNK |
            // 0777 is 0xA1FF, stored as 0xA1FF0000. Without it the entry would read as a plain
            // file holding a path.
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    // libzip writes the file at this point, so errors in reading the sources or writing to disk
    // first show in this result.
    return zip_close(archive) == 0;
}

class ZipReaderTest : public TempDirTest {
protected:
    // tempDir_ belongs to the base class and is therefore ready when this is initialised. It is
    // just a path; no file exists until a test makes one.
    std::string archive_ = tempDir_.file("package.zip");
};

TEST_F(ZipReaderTest, ListsAndReadsEntries) {
    std::string big(200000, '\0');
    // The pattern repeats every 251 bytes, so misplaced data would show in the comparison, yet it
    // still deflates well, which the compressedSize check below relies on.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    ASSERT_TRUE(
        makeZip(archive_, {{"desc.json", "{\"firmNum\":\"1\"}"}, {"bin/", ""}, {"bin/firm.bin", big}}));

    ZipReader reader;
    ASSERT_TRUE(reader.open(archive_)) << reader.lastError();
    // Entries keep the order of the archive, and a folder entry counts as one of them.
    ASSERT_EQ(reader.entries().size(), 3u);
    EXPECT_EQ(reader.entries()[0].name, "desc.json");
    EXPECT_EQ(reader.entries()[0].size, 15u);
    EXPECT_FALSE(reader.entries()[0].isDirectory);
    EXPECT_TRUE(reader.entries()[1].isDirectory);
    EXPECT_EQ(reader.entries()[2].size, big.size());
    EXPECT_LT(reader.entries()[2].compressedSize, big.size());

    std::vector<unsigned char> data;
    ASSERT_TRUE(reader.read("bin/firm.bin", &data));
    EXPECT_EQ(std::string(data.begin(), data.end()), big);
    // A folder is listed but has no data to read, so it fails just as an absent name does.
    EXPECT_FALSE(reader.read("bin/", &data));
    EXPECT_FALSE(reader.read("absent", &data));
    EXPECT_EQ(reader.find("absent"), -1);
}

TEST_F(ZipReaderTest, MissingOrBrokenArchivesDoNotOpen) {
    ZipReader reader;
    EXPECT_FALSE(reader.open(tempDir_.file("none.zip")));
    EXPECT_FALSE(reader.lastError().empty());
    // Begins with the signature of a local file header but has no central directory, so looking at
    // the first four bytes would not be enough to reject it.
    tempDir_.write("fake.zip", "PK\x03\x04 but nothing else of a zip");
    EXPECT_FALSE(reader.open(tempDir_.file("fake.zip")));
    EXPECT_FALSE(reader.isOpen());
    std::string error;
    EXPECT_FALSE(ZipReader::unzipTo(tempDir_.file("fake.zip"), tempDir_.file("out"), &error));
    EXPECT_FALSE(error.empty());
    // The archive has to open before the destination is created.
    EXPECT_FALSE(tempDir_.exists("out"));
}

TEST_F(ZipReaderTest, UnpacksFilesAndFoldersIntoTheDestination) {
    ASSERT_TRUE(makeZip(archive_, {{"desc_sound.json", "{}"},
                                   {"voice/", ""},
                                   {"voice/01.bin", "abc"},
                                   {"deep/er/file.txt", "nested without folder entries"},
                                   {"empty/", ""}}));
    std::string error;
    ASSERT_TRUE(ZipReader::unzipTo(archive_, tempDir_.file("sound"), &error)) << error;
    EXPECT_EQ(tempDir_.read("sound/desc_sound.json"), "{}");
    EXPECT_EQ(tempDir_.read("sound/voice/01.bin"), "abc");
    // No entry names "deep/" or "deep/er/", so the parent folders have to be made from the file's
    // own path.
    EXPECT_EQ(tempDir_.read("sound/deep/er/file.txt"), "nested without folder entries");
    EXPECT_TRUE(tempDir_.exists("sound/empty"));
    // Unpacking again overwrites in place.
    ASSERT_TRUE(makeZip(archive_, {{"voice/01.bin", "new"}}));
    // The destination is given with a trailing slash this time and must mean the same folder.
    ASSERT_TRUE(ZipReader::unzipTo(archive_, tempDir_.file("sound/"), &error)) << error;
    EXPECT_EQ(tempDir_.read("sound/voice/01.bin"), "new");
}

TEST_F(ZipReaderTest, RefusesArchivesWithEntriesThatLeaveTheFolder) {
    struct Case {
        const char* what;
        ZipItem bad;
    };
    // The rule is stricter than resolving the path: "a/..hidden" and "dir\\file.txt" would stay
    // inside the destination on Linux, yet they are refused too.
    const Case cases[] = {
        {"absolute", {tempDir_.parent() + "evil.txt", "x"}},
        {"parent", {"../evil.txt", "x"}},
        {"parent inside", {"a/../../evil.txt", "x"}},
        {"dots in a name", {"a/..hidden", "x"}},
        {"backslash", {"..\\evil.txt", "x"}},
        {"plain backslash", {"dir\\file.txt", "x"}},
        {"control byte", {std::string("a\x01.txt"), "x"}},
        {"line break", {"a\nb.txt", "x"}},
        {"symbolic link", {"link", "/etc/passwd", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Good entries come first, so a one-by-one unpacker would have written them.
        ASSERT_TRUE(makeZip(archive_, {{"good.txt", "fine"}, {"sub/", ""}, c.bad, {"late.txt", "late"}}));
        std::string error;
        EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error));
        EXPECT_NE(error.find("refused"), std::string::npos) << error;
        EXPECT_FALSE(tempDir_.exists("dest"));
        // Seen from dest, "../evil.txt" and "a/../../evil.txt" both land beside it, here. The
        // absolute case points one level higher, which the next check covers.
        EXPECT_FALSE(tempDir_.exists("evil.txt"));
        EXPECT_FALSE(tempDir_.exists("../evil.txt"));
    }
}

// An archive with two stored entries whose second one's bytes are damaged after writing.
void damageSecondEntry(const std::string& path) {
    // "r+b" edits in place; a "w" mode would empty the archive.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::string bytes(1 << 16, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
    // The text can be found because makeStoredZip leaves content uncompressed.
    const std::size_t at = bytes.find("SECOND-ENTRY-CONTENT");
    ASSERT_NE(at, std::string::npos);
    // Turns "SECOND" into "SEC#ND". The length stays the same, so headers and offsets still hold
    // and the archive opens; the entry's checksum no longer matches, which shows when its data is
    // read. C also requires a seek between reading and writing on one stream.
    std::fseek(f, static_cast<long>(at + 3), SEEK_SET);
    std::fputc('#', f);
    std::fclose(f);
}

bool makeStoredZip(const std::string& path, const std::vector<ZipItem>& items) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipItem& item : items) {
        zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_RAW);
        // ZIP_CM_STORE keeps the bytes as they are. The index is tested first, since a negative
        // one must not reach the cast.
        if (index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// Both names are acceptable, so the failure comes from the second entry's data, after the first
// entry could already have been unpacked.
TEST_F(ZipReaderTest, ADamagedEntryLeavesNothingOfTheArchive) {
    ASSERT_TRUE(makeStoredZip(
        archive_, {{"first.txt", "FIRST-ENTRY-CONTENT"}, {"second.txt", "SECOND-ENTRY-CONTENT"}}));
    damageSecondEntry(archive_);
    std::string error;
    EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error));
    EXPECT_NE(error.find("second.txt"), std::string::npos) << error;
    EXPECT_FALSE(tempDir_.exists("dest"));
    EXPECT_EQ(tempDir_.list(), std::vector<std::string>{"package.zip"}) << "no temporary folder is left";

    // Into an existing destination: what was there stays, nothing of the archive arrives.
    tempDir_.write("dest/keep.txt", "old");
    EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error));
    EXPECT_EQ(tempDir_.list("dest"), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(tempDir_.list(), (std::vector<std::string>{"dest", "package.zip"}));
}

TEST_F(ZipReaderTest, UnpackingMergesIntoTheDestinationAndLeavesNoTemporaryFolder) {
    tempDir_.write("dest/keep.txt", "old");
    tempDir_.write("dest/voice/old.bin", "o");
    ASSERT_TRUE(makeZip(archive_, {{"voice/new.bin", "n"}, {"top.txt", "t"}}));
    std::string error;
    ASSERT_TRUE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error)) << error;
    // The voice folder exists on both sides and is merged, not replaced: old.bin stays beside
    // new.bin.
    EXPECT_EQ(tempDir_.list("dest"), (std::vector<std::string>{"keep.txt", "top.txt", "voice"}));
    EXPECT_EQ(tempDir_.list("dest/voice"), (std::vector<std::string>{"new.bin", "old.bin"}));
    EXPECT_EQ(tempDir_.list(), (std::vector<std::string>{"dest", "package.zip"}));
}

TEST_F(ZipReaderTest, ArchivesBeyondTheSizeOrRatioLimitsAreRefusedWithAClearMessage) {
    const std::string zeros(1 << 20, '\0');  // deflates about a thousand to one
    ASSERT_TRUE(makeZip(archive_, {{"small.txt", "fine"}, {"bomb.bin", zeros}}));
    std::string error;
    EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error));
    EXPECT_NE(error.find("compressed more than 200 to 1"), std::string::npos) << error;
    EXPECT_FALSE(tempDir_.exists("dest"));

    ZipReader::Limits small;
    small.maxUnpackedSize = 1000;
    // Lifts the ratio limit out of the way, so that the size limit is what refuses the 1048576
    // zeros against 1000 bytes.
    small.maxRatio = 1u << 30;
    EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error, small));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_FALSE(tempDir_.exists("dest"));

    // Keeps the default size limit, which one megabyte must fit within, and shows that the ratio
    // alone caused the first refusal.
    ZipReader::Limits roomy;
    roomy.maxRatio = 1u << 30;
    EXPECT_TRUE(ZipReader::unzipTo(archive_, tempDir_.file("dest"), &error, roomy)) << error;
    EXPECT_EQ(tempDir_.read("dest/bomb.bin").size(), zeros.size());
}

TEST_F(ZipReaderTest, RefusalLeavesAnExistingDestinationUntouched) {
    tempDir_.write("dest/keep.txt", "old");
    // The first entry has the name of the existing file, so writing entries before all names are
    // checked would replace "old".
    ASSERT_TRUE(makeZip(archive_, {{"keep.txt", "overwritten?"}, {"../escape", "x"}}));
    EXPECT_FALSE(ZipReader::unzipTo(archive_, tempDir_.file("dest")));
    EXPECT_EQ(tempDir_.read("dest/keep.txt"), "old");
    EXPECT_EQ(tempDir_.list("dest"), std::vector<std::string>{"keep.txt"});
}

TEST(ZipReaderNameTest, SafeNames) {
    EXPECT_TRUE(ZipReader::isSafeEntryName("a.txt"));
    EXPECT_TRUE(ZipReader::isSafeEntryName("dir/sub/file.bin"));
    EXPECT_TRUE(ZipReader::isSafeEntryName("dir/"));
    // Bytes above 0x7F are allowed, so UTF-8 names pass.
    EXPECT_TRUE(ZipReader::isSafeEntryName("\xe4\xb8\xad\xe6\x96\x87.png"));
    EXPECT_FALSE(ZipReader::isSafeEntryName(""));
    EXPECT_FALSE(ZipReader::isSafeEntryName("/"));
    EXPECT_FALSE(ZipReader::isSafeEntryName(".."));
    // The explicit length 3 keeps the zero byte in the string; without it the name would end at
    // "a" and be accepted.
    EXPECT_FALSE(ZipReader::isSafeEntryName(std::string("a\0b", 3)));
    // DEL counts as a control byte although it lies above the printable range, not below 0x20.
    EXPECT_FALSE(ZipReader::isSafeEntryName("a\x7f"));
}

}  // namespace
