// A file as one data group: the resource copied into the writable folder and
// cut into 14-byte data frames between a start and an end frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "link/commands/QVFileCommand.h"
#include "support/TempDir.h"

namespace {

std::string show(const QVCommand* command) {
    const QVFrame frame = command->toFrame();
    std::string text;
    char piece[4];
    for (unsigned char b : frame) {
        std::snprintf(piece, sizeof piece, "%02X ", b);
        text += piece;
    }
    text.pop_back();
    return text;
}

std::vector<std::string> shows(const std::vector<QVCommand*>& list) {
    std::vector<std::string> out;
    for (const QVCommand* c : list) out.push_back(show(c));
    return out;
}

void releaseAll(const std::vector<QVCommand*>& list) {
    for (QVCommand* c : list) c->release();
}

class FileGroup : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable_.path());
        files->setSearchPaths({resources_.path()});
    }
    void resource(const std::string& name, std::size_t size) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(i + 1));
        ASSERT_TRUE(resources_.write(name, bytes));
    }
    testsupport::TempDir writable_;
    testsupport::TempDir resources_;
};

const char* const kStart29 = "55 01 03 00 01 02 03 04 00 00 00 1D 00 00 00 00 00 00 4E AA";
const char* const kEnd29 = "55 01 03 01 01 02 03 04 00 00 00 1D 00 00 00 00 00 00 4F AA";
const char* const kData1 = "55 01 03 02 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 5A AA";
const char* const kData2 = "55 01 03 02 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 46 AA";

TEST_F(FileGroup, TwentyEightBytesMakeTwoDataFramesAndTwentyNineThree) {
    resource("fw/28.bin", 28);
    resource("fw/29.bin", 29);
    auto* twentyEight = new QVFileCommand("fw/28.bin");
    EXPECT_EQ(twentyEight->getFileByteSize(), 28);
    EXPECT_EQ(twentyEight->getZuFromFile(), 2);
    EXPECT_EQ(writable_.read("fw/28.bin").size(), 28u);
    const auto list28 = twentyEight->toVectorCommands(1, 2, 3, 4, 28);
    ASSERT_EQ(list28.size(), 4u);
    EXPECT_EQ(show(list28[1]), kData1);
    EXPECT_EQ(show(list28[2]), kData2);

    auto* twentyNine = new QVFileCommand("fw/29.bin");
    EXPECT_EQ(twentyNine->getZuFromFile(), 3);
    const auto list29 = twentyNine->toVectorCommands(1, 2, 3, 4, 29);
    const std::vector<std::string> expected = {
        kStart29, kData1, kData2, "55 01 03 02 1D 00 00 00 00 00 00 00 00 00 00 00 00 00 48 AA", kEnd29};
    EXPECT_EQ(shows(list29), expected);
    // Built alone, a data frame keeps byte 18 at 0 until it is sent.
    QVCommand* third = twentyNine->getOneMessage(3);
    EXPECT_EQ(third->getMESSY()[18], 0);
    EXPECT_EQ(show(third), expected[3]);
    third->release();

    // The list and the command each hold one reference.
    for (QVCommand* c : list29) EXPECT_EQ(c->getReferenceCount(), 2u);
    releaseAll(list28);
    releaseAll(list29);
    twentyEight->release();
    twentyNine->release();
}

TEST_F(FileGroup, AnEmptyOrMissingFileGivesStartAndEndOnly) {
    resource("fw/empty.bin", 0);
    for (const char* name : {"fw/empty.bin", "fw/none.bin"}) {
        SCOPED_TRACE(name);
        auto* file = new QVFileCommand(name);
        EXPECT_FALSE(file->copyFile(name));
        EXPECT_TRUE(writable_.exists(name)) << "an empty copy";
        EXPECT_EQ(file->getFileByteSize(), 0);
        const auto list = file->toVectorCommands(1, 2, 3, 4, 0);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(show(list[0]).substr(0, 11), "55 01 03 00");
        EXPECT_EQ(show(list[1]).substr(0, 11), "55 01 03 01");
        releaseAll(list);
        file->release();
    }
}

TEST_F(FileGroup, ASecondListAppendsASecondSequence) {
    resource("fw/29.bin", 29);
    auto* file = new QVFileCommand("fw/29.bin");
    const auto first = file->toVectorCommands(1, 2, 3, 4, 29);
    const auto second = file->toVectorCommands(1, 2, 3, 4, 29);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 10u);
    EXPECT_EQ(show(second[5]), kStart29);
    EXPECT_EQ(show(second[9]), kEnd29);
    EXPECT_EQ(second[0], first[0]);
    releaseAll(first);
    releaseAll(second);
    file->release();
}

TEST_F(FileGroup, ANameThatWouldLeaveTheWritableFolderCopiesNothing) {
    resource("fw/29.bin", 29);
    for (const char* name : {"../fw/29.bin", "/tmp/x.bin", "fw/../../x", "fw\\29.bin", "", "fw//29.bin"}) {
        SCOPED_TRACE(name);
        auto* file = new QVFileCommand(name);
        EXPECT_FALSE(file->copyFile(name));
        EXPECT_EQ(file->getCopyPath(), "");
        const auto list = file->toVectorCommands(1, 2, 3, 4, 0);
        EXPECT_EQ(list.size(), 2u);
        releaseAll(list);
        file->release();
    }
    EXPECT_TRUE(QVFileCommand::staysInFolder("sensor/a.bin"));
    EXPECT_TRUE(writable_.list().empty());
}

}  // namespace
