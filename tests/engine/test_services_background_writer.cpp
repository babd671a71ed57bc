// The background writer: whole-file writes off the caller's thread, the latest bytes of a
// path once, and every read, replace or removal through the engine sees what was asked.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/BackgroundWriter.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

using engine::BackgroundWriter;

// The file as it is on disk now, without waiting for the writer; "<none>" when missing.
std::string rawFile(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return "<none>";
    std::string bytes;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
    std::fclose(in);
    return bytes;
}

class BackgroundWriterTest : public testsupport::TempDirTest {
protected:
    void SetUp() override { engine::AtomicFile::setRecordCommits(true); }
    void TearDown() override {
        BackgroundWriter::setHeld(false);
        BackgroundWriter::waitForAll();
        engine::AtomicFile::setRecordCommits(false);
    }

    int commitsOf(const std::string& path) {
        const auto commits = engine::AtomicFile::recordedCommits();
        auto it = commits.find(path);
        return it == commits.end() ? 0 : it->second;
    }
};

TEST_F(BackgroundWriterTest, TheThreadWritesTheFileWholeAndTellsHowItWent) {
    const std::string path = tempDir_.file("config.json");
    BackgroundWriter::write(path, "{\"a\":1}");
    BackgroundWriter::waitFor(path);
    EXPECT_EQ(rawFile(path), "{\"a\":1}");
    EXPECT_EQ(BackgroundWriter::takeOutcome(path), BackgroundWriter::Outcome::Written);
    // Asked once, told once.
    EXPECT_EQ(BackgroundWriter::takeOutcome(path), BackgroundWriter::Outcome::None);
    // Every temporary file is gone.
    EXPECT_EQ(tempDir_.list(), std::vector<std::string>{"config.json"});
}

TEST_F(BackgroundWriterTest, ANewerWriteOfAPathNotWrittenYetReplacesTheOlderOne) {
    BackgroundWriter::setHeld(true);
    const std::string path = tempDir_.file("config.json");
    const std::string other = tempDir_.file("UserDefault.kv");
    BackgroundWriter::write(path, "first");
    BackgroundWriter::write(other, "other");
    BackgroundWriter::write(path, "second");
    EXPECT_TRUE(BackgroundWriter::isPending(path));
    EXPECT_EQ(rawFile(path), "<none>");
    BackgroundWriter::setHeld(false);
    BackgroundWriter::waitForAll();
    EXPECT_FALSE(BackgroundWriter::isPending(path));
    EXPECT_EQ(rawFile(path), "second");
    EXPECT_EQ(rawFile(other), "other");
    EXPECT_EQ(commitsOf(path), 1);
    EXPECT_EQ(commitsOf(other), 1);
}

TEST_F(BackgroundWriterTest, TheEnginesFileCallsSeeAWriteStillQueued) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = tempDir_.file("config.json");
    ASSERT_TRUE(tempDir_.write("config.json", "old"));
    BackgroundWriter::setHeld(true);

    // A read waits for the write of its path; the thread being held, the reader does it.
    BackgroundWriter::write(path, "new bytes");
    ASSERT_EQ(rawFile(path), "old");
    std::string read;
    ASSERT_TRUE(files->getContents(path, &read));
    EXPECT_EQ(read, "new bytes");

    BackgroundWriter::write(path, "longer new bytes");
    EXPECT_EQ(files->getFileSize(path), 16);
    BackgroundWriter::write(path, "as a string");
    EXPECT_EQ(files->getStringFromFile(path), "as a string");

    // A missing file written in the background exists for the engine at once.
    const std::string fresh = tempDir_.file("fresh.json");
    BackgroundWriter::write(fresh, "{}");
    EXPECT_TRUE(files->isFileExist(fresh));
    BackgroundWriter::write(fresh, "{} {}");
    const std::vector<std::string> listed = files->listFiles(tempDir_.path());
    EXPECT_EQ(listed, (std::vector<std::string>{path, fresh}));
    EXPECT_EQ(rawFile(fresh), "{} {}");

    // A write asked now is not undone by an older one still queued.
    BackgroundWriter::write(path, "queued");
    ASSERT_TRUE(files->writeStringToFile("written now", path));
    EXPECT_EQ(rawFile(path), "written now");
    // Neither is a removal, nor a rename.
    BackgroundWriter::write(path, "queued again");
    ASSERT_TRUE(files->removeFile(path));
    EXPECT_FALSE(BackgroundWriter::isPending(path));
    EXPECT_EQ(rawFile(path), "<none>");
    BackgroundWriter::write(fresh, "moved");
    ASSERT_TRUE(files->renameFile(fresh, path));
    EXPECT_EQ(rawFile(path), "moved");
    EXPECT_EQ(rawFile(fresh), "<none>");
}

TEST_F(BackgroundWriterTest, AFailedWriteIsLoggedOrTold) {
    engine::Log::clearRecent();
    const std::string path = tempDir_.file("gone/config.json");
    BackgroundWriter::write(path, "{}");
    BackgroundWriter::waitForAll();
    EXPECT_EQ(BackgroundWriter::takeOutcome(path), BackgroundWriter::Outcome::Failed);
    EXPECT_EQ(rawFile(path), "<none>");
    // With a line to log, the log tells it, and nothing is kept to be asked.
    BackgroundWriter::write(path, "{}", "config.json could not be written");
    BackgroundWriter::waitForAll();
    EXPECT_TRUE(engine::Log::recentContains("config.json could not be written"));
    EXPECT_EQ(BackgroundWriter::takeOutcome(path), BackgroundWriter::Outcome::None);
    EXPECT_EQ(rawFile(path), "<none>");
}

TEST_F(BackgroundWriterTest, WritesFromManyThreadsEachEndWithTheirLastBytes) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            const std::string path = tempDir_.file("file" + std::to_string(t));
            for (int round = 0; round < kRounds; ++round) {
                BackgroundWriter::write(path, std::to_string(t) + ":" + std::to_string(round));
                if (round % 10 == 0) {
                    std::string read;
                    engine::FileUtils::getInstance()->getContents(path, &read);
                    EXPECT_EQ(read, std::to_string(t) + ":" + std::to_string(round));
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    BackgroundWriter::waitForAll();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(rawFile(tempDir_.file("file" + std::to_string(t))),
                  std::to_string(t) + ":" + std::to_string(kRounds - 1));
}

}  // namespace
