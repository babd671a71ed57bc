// BluetoothUtils.unzip: a good archive is unpacked whole, as plainly as the phone's unzip
// does it; a missing or damaged archive is a reported failure, never a crash.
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

// The phone's unzip checks no name; the library checks an archive before it asks. The stand-in
// is as plain, so that the library's own check is what keeps an archive inside its folder.
TEST_F(StandInUnzip, NamesAreNotCheckedAndALinkIsWrittenAsAFile) {
    const std::string zip = tempDir_.file("plain.zip");
    ASSERT_TRUE(
        makeArchive(zip, {{"first.txt", "first"}, {"../beside.txt", "x"}, {"link", "/etc/passwd", true}}));
    unzip(zip, tempDir_.file("out/inner"));
    EXPECT_TRUE(java().bluetoothUtils().unzipFailures().empty());
    EXPECT_EQ(tempDir_.read("out/inner/first.txt"), "first");
    EXPECT_EQ(tempDir_.read("out/beside.txt"), "x");
    EXPECT_EQ(tempDir_.read("out/inner/link"), "/etc/passwd");
}

TEST_F(StandInUnzip, MissingOrDamagedArchiveIsRefusedWithoutACrash) {
    unzip(tempDir_.file("none.zip"), tempDir_.file("out"));
    ASSERT_TRUE(tempDir_.write("junk.zip", "PK\x03\x04 not really a zip archive"));
    unzip(tempDir_.file("junk.zip"), tempDir_.file("out"));
    EXPECT_EQ(java().bluetoothUtils().unzipFailures().size(), 2u);
    EXPECT_FALSE(tempDir_.exists("out"));
}

}  // namespace
