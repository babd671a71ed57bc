// BluetoothUtils.unzip: a good archive is unpacked whole; an archive with an
// entry that would leave the destination, an absolute name or a link is
// refused and nothing of it is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ZipBuilder.h"
#include "test_standins_natives.h"

namespace {

using standins_test::callVoid;
using standins_test::JArgs;

using Entry = testsupport::ZipEntry;
using testsupport::makeArchive;

void unzip(const std::string& archive, const std::string& destination) {
    callVoid("BluetoothUtils", "unzip", "(Ljava/lang/String;Ljava/lang/String;)V",
             JArgs().text(archive).text(destination));
}

class StandInUnzip : public standins_test::StandInTest {};

TEST_F(StandInUnzip, GoodArchiveIsUnpackedWhole) {
    const std::string zip = tempDir_.file("good.zip");
    ASSERT_TRUE(
        makeArchive(zip, {{"skin/", ""}, {"skin/data.xml", "<data/>"}, {"a.txt", std::string("x\0y", 3)}}));
    unzip(zip, tempDir_.file("out"));
    EXPECT_TRUE(java().bluetoothUtils().unzipFailures().empty());
    EXPECT_EQ(tempDir_.read("out/skin/data.xml"), "<data/>");
    EXPECT_EQ(tempDir_.read("out/a.txt"), std::string("x\0y", 3));
}

struct BadArchive {
    const char* why;
    Entry bad;
};

void PrintTo(const BadArchive& archive, std::ostream* out) { *out << archive.why; }

class StandInUnzipRefusal : public standins_test::StandInTest,
                            public ::testing::WithParamInterface<BadArchive> {};

TEST_P(StandInUnzipRefusal, NothingOfTheArchiveIsWritten) {
    const std::string zip = tempDir_.file("bad.zip");
    // A harmless entry first: it must not be unpacked either.
    ASSERT_TRUE(makeArchive(zip, {{"first.txt", "first"}, GetParam().bad, {"last.txt", "last"}}));
    unzip(zip, tempDir_.file("out/inner"));
    EXPECT_FALSE(tempDir_.exists("out/inner/first.txt"));
    EXPECT_FALSE(tempDir_.exists("out/inner/last.txt"));
    EXPECT_FALSE(tempDir_.exists("out/evil.txt"));
    EXPECT_FALSE(tempDir_.exists("evil.txt"));
    auto failures = java().bluetoothUtils().unzipFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].archive, zip);
    EXPECT_FALSE(failures[0].error.empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, StandInUnzipRefusal,
                         ::testing::Values(BadArchive{"parent", {"../evil.txt", "x"}},
                                           BadArchive{"deep parent", {"a/../../evil.txt", "x"}},
                                           BadArchive{"absolute", {"/tmp/evil.txt", "x"}},
                                           BadArchive{"backslash", {"..\\evil.txt", "x"}},
                                           BadArchive{"control byte", {"ev\x01il.txt", "x"}},
                                           BadArchive{"link", {"link", "/etc/passwd", true}}),
                         [](const ::testing::TestParamInfo<BadArchive>& info) {
                             std::string name;
                             for (const char* p = info.param.why; *p; ++p) name += (*p == ' ') ? '_' : *p;
                             return name;
                         });

TEST_F(StandInUnzip, MissingOrDamagedArchiveIsRefusedWithoutACrash) {
    unzip(tempDir_.file("none.zip"), tempDir_.file("out"));
    ASSERT_TRUE(tempDir_.write("junk.zip", "PK\x03\x04 not really a zip archive"));
    unzip(tempDir_.file("junk.zip"), tempDir_.file("out"));
    EXPECT_EQ(java().bluetoothUtils().unzipFailures().size(), 2u);
    EXPECT_FALSE(tempDir_.exists("out"));
}

}  // namespace
