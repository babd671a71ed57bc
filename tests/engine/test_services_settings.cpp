// Key-value settings: every kind round-trips through the file, any byte may
// occur in keys and values, and an unreadable file is kept aside.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/BackgroundWriter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SettingsFile.h"
#include "engine/UserDefault.h"
#include "support/TempDir.h"

namespace {

using engine::SettingsFile;
using engine::UserDefault;
using testsupport::TempDirTest;

// Checks the settings store through its real file in a temporary folder. A set changes memory at
// once, while the file follows at the end of a frame, by way of the background writer, or on a
// flush. Tests look at the result either through a new instance or by parsing the file's bytes,
// and the last two tests exercise the format with no file at all. The store, the director, the
// writer and the log are shared by the whole process, so tests clear or restore the state they
// depend on.
class UserDefaultTest : public TempDirTest {
protected:
    // A new instance reads only what reached the file.
    UserDefault* reopen() {
        // Several tests come here straight after a set, with no frame or flush between, so they
        // also require that destroying the instance saves pending changes. Pointers from an
        // earlier `getInstance` are dead afterwards, which is why callers take the returned one.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
};

TEST_F(UserDefaultTest, EveryKindRoundTripsThroughTheFile) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getFilePath(), tempDir_.file(UserDefault::kFileName));
    settings->setBoolForKey("QvLoginStatus", true);
    settings->setBoolForKey("phoneLanguage", false);
    // The lowest 32-bit int. It is written as a subtraction because 2147483648 does not fit an int
    // literal.
    settings->setIntegerForKey("manual_1_netWork", -2147483647 - 1);
    // Compared exactly after the reload, here and for the double below, so the stored text needs
    // enough digits to restore the same value.
    settings->setFloatForKey("wireless_baseRotate", 0.1f);
    settings->setDoubleForKey("ArchiveLastUpdateTime", 1703689200.123456789);
    settings->setStringForKey("User_login_uuid", "5c1f-\xe4\xb8\xad-\"quoted\"\\");

    settings = reopen();
    EXPECT_TRUE(settings->getBoolForKey("QvLoginStatus"));
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(settings->getBoolForKey("phoneLanguage", true));
    EXPECT_EQ(settings->getIntegerForKey("manual_1_netWork"), -2147483647 - 1);
    EXPECT_EQ(settings->getFloatForKey("wireless_baseRotate"), 0.1f);
    EXPECT_EQ(settings->getDoubleForKey("ArchiveLastUpdateTime"), 1703689200.123456789);
    EXPECT_EQ(settings->getStringForKey("User_login_uuid"), "5c1f-\xe4\xb8\xad-\"quoted\"\\");
}

TEST_F(UserDefaultTest, ControlBytesAndNulRoundTripInKeysAndValues) {
    // Some keys of the app hold a control byte; the format must carry every byte.
    std::string allBytes;
    for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
    // The lengths are given where a key holds a NUL. "9:colon" looks like a length prefix of the
    // file format, and the empty key is a valid key as well.
    const std::string keys[] = {
        std::string("\x01skin", 5), std::string("a\0b", 3), "line\nbreak", "9:colon", allBytes, ""};
    UserDefault* settings = UserDefault::getInstance();
    // Each value begins with its own key, so values swapped between keys would show.
    for (const std::string& key : keys) settings->setStringForKey(key, key + "|" + allBytes);

    settings = reopen();
    for (const std::string& key : keys) {
        EXPECT_EQ(settings->getStringForKey(key, "missing"), key + "|" + allBytes)
            << "key size " << key.size();
    }
    EXPECT_EQ(settings->getStringForKey("a", "missing"), "missing");  // "a\0b" is not "a"
}

TEST_F(UserDefaultTest, MissingKeysAndWrongKindsGiveTheDefault) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_FALSE(settings->getBoolForKey("absent"));
    EXPECT_TRUE(settings->getBoolForKey("absent", true));
    EXPECT_EQ(settings->getIntegerForKey("absent", 42), 42);
    EXPECT_EQ(settings->getStringForKey("absent", "dflt"), "dflt");
    settings->setStringForKey("word", "hello");
    // Text that is no number gives the caller's default, not 0.
    EXPECT_EQ(settings->getIntegerForKey("word", 7), 7);
    EXPECT_EQ(settings->getDoubleForKey("word", 1.5), 1.5);
    EXPECT_TRUE(settings->getBoolForKey("word", true));
    settings->setStringForKey("big", "99999999999");
    // 99999999999 does not fit an int; the default comes back in place of a cut-down number.
    EXPECT_EQ(settings->getIntegerForKey("big", 3), 3);
    // Numbers read across kinds.
    settings->setIntegerForKey("n", 5);
    EXPECT_DOUBLE_EQ(settings->getDoubleForKey("n"), 5.0);
    EXPECT_EQ(settings->getStringForKey("n"), "5");
    settings->setDoubleForKey("d", 12.75);
    // The fraction is dropped: 12.75 reads as 12.
    EXPECT_EQ(settings->getIntegerForKey("d"), 12);
    settings->setBoolForKey("b", true);
    EXPECT_EQ(settings->getIntegerForKey("b"), 1);
}

TEST_F(UserDefaultTest, ASetIsReadAtOnceAndReachesTheFileAtTheEndOfItsFrameAndDeleteRemoves) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setStringForKey("versionNum", "1.2.3");
    // An empty string is a value and not a missing key; after the reopening it has to read as ""
    // and not as "gone".
    settings->setStringForKey("soundVersion", "");
    EXPECT_EQ(settings->getStringForKey("versionNum"), "1.2.3");
    // No frame has ended yet, so the file does not even exist.
    EXPECT_FALSE(tempDir_.exists(UserDefault::kFileName));
    engine::Director::getInstance()->step(1.0f / 60.0f);
    EXPECT_NE(tempDir_.read(UserDefault::kFileName).find("1.2.3"), std::string::npos);
    settings->deleteValueForKey("versionNum");
    EXPECT_EQ(settings->getStringForKey("versionNum", "gone"), "gone");
    engine::Director::getInstance()->step(1.0f / 60.0f);
    // The deleted value must be gone from the file's bytes, not just hidden from readers.
    EXPECT_EQ(tempDir_.read(UserDefault::kFileName).find("1.2.3"), std::string::npos);
    settings = reopen();
    EXPECT_EQ(settings->getStringForKey("versionNum", "gone"), "gone");
    EXPECT_EQ(settings->getStringForKey("soundVersion", "gone"), "");
    // With nothing left to write, a flush still reports success.
    EXPECT_TRUE(settings->flush());
}

// What another run would read from the file now, as if this one were killed here.
SettingsFile::Entries onDisk(const testsupport::TempDir& dir) {
    SettingsFile::Entries entries;
    // Reports a file that does not parse, so a broken one is not taken for empty settings.
    EXPECT_TRUE(SettingsFile::parse(dir.read(UserDefault::kFileName), &entries));
    return entries;
}

TEST_F(UserDefaultTest, TheChangesOfOneFrameAreOneWriteAndAFrameWithoutChangesWritesNothing) {
    // Turns recording off again on every way out of the test, including an early return from a
    // failed assertion.
    struct Recording {
        Recording() { engine::AtomicFile::setRecordCommits(true); }
        ~Recording() { engine::AtomicFile::setRecordCommits(false); }
    } recording;
    const std::string path = tempDir_.file(UserDefault::kFileName);
    engine::Director* director = engine::Director::getInstance();
    UserDefault* settings = UserDefault::getInstance();
    // A sign-in's worth of changes in one frame.
    for (int i = 0; i < 28; ++i) settings->setIntegerForKey("key" + std::to_string(i % 7), i);
    settings->setStringForKey("QvUserNick", "Kim");
    director->step(1.0f / 60.0f);
    engine::BackgroundWriter::waitForAll();
    EXPECT_EQ(engine::AtomicFile::recordedCommits()[path], 1);
    // 28 sets run over seven keys, and `key6` is last written at i = 27, since 27 % 7 is 6. With
    // the nickname that makes 29 sets in a single commit.
    EXPECT_EQ(onDisk(tempDir_).at("key6"), "27");
    director->step(1.0f / 60.0f);
    // Setting an equal value must not mark the store as changed, so the count below stays at 1.
    settings->setStringForKey("QvUserNick", "Kim");  // the value it has
    director->step(1.0f / 60.0f);
    engine::BackgroundWriter::waitForAll();
    EXPECT_EQ(engine::AtomicFile::recordedCommits()[path], 1);

    // Killed before the frame ends, the run leaves the file of the frame before, whole.
    settings->setStringForKey("QvUserNick", "Ann");
    settings->deleteValueForKey("key0");
    // No frame has ended since the two changes, so the file still holds the earlier state.
    EXPECT_EQ(onDisk(tempDir_).at("QvUserNick"), "Kim");
    EXPECT_EQ(onDisk(tempDir_).count("key0"), 1u);
    // Flushed, a new reading has every value.
    EXPECT_TRUE(settings->flush());
    // The new nickname and the removed key reach the file in one commit.
    EXPECT_EQ(engine::AtomicFile::recordedCommits()[path], 2);
    EXPECT_EQ(onDisk(tempDir_).at("QvUserNick"), "Ann");
    EXPECT_EQ(onDisk(tempDir_).count("key0"), 0u);
    settings = reopen();
    EXPECT_EQ(settings->getStringForKey("QvUserNick"), "Ann");
    EXPECT_EQ(settings->getIntegerForKey("key0", -1), -1);
    // Neither closing nor opening the store writes when nothing is pending.
    EXPECT_EQ(engine::AtomicFile::recordedCommits()[path], 2);

    // A stopped frame loop (the app in the background) still writes what its frame changed.
    director->stopAnimation();
    settings->setBoolForKey("QvLoginStatus", true);
    director->step(1.0f / 60.0f);
    // The director outlives this test, so its loop is started again.
    director->startAnimation();
    EXPECT_EQ(onDisk(tempDir_).at("QvLoginStatus"), "true");
}

TEST_F(UserDefaultTest, AFailedSaveIsRetriedByFlush) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setIntegerForKey("kept", 1);
    // Take the folder away: the save fails, the value stays in memory.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeDirectory(tempDir_.path()));
    settings->setIntegerForKey("kept", 2);
    EXPECT_EQ(settings->getIntegerForKey("kept"), 2);
    // The folder is gone, so the write cannot succeed and the flush has to say so.
    EXPECT_FALSE(settings->flush());
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(tempDir_.path()));
    // Nothing was set since the failure, so this succeeds only if the failed change still counts
    // as pending.
    EXPECT_TRUE(settings->flush());
    EXPECT_EQ(reopen()->getIntegerForKey("kept"), 2);
}

// Holds the background writer's thread for one test: only a waiter writes then.
struct HeldWriter {
    // The hold applies to the whole process. Tying it to a scope releases it even when an
    // assertion leaves the test early.
    HeldWriter() { engine::BackgroundWriter::setHeld(true); }
    ~HeldWriter() { engine::BackgroundWriter::setHeld(false); }
};

TEST_F(UserDefaultTest, AFramesChangesLeaveTheFramesThreadAndReachTheFileOnceTheWriterIsWaitedFor) {
    const std::string path = tempDir_.file(UserDefault::kFileName);
    UserDefault* settings = UserDefault::getInstance();
    {
        HeldWriter held;
        settings->setStringForKey("QvUserNick", "Kim");
        engine::Director::getInstance()->step(1.0f / 60.0f);
        // The frame ended without writing: the bytes wait for the writer.
        EXPECT_TRUE(engine::BackgroundWriter::isPending(path));
        // Empty because the file has not been written yet.
        EXPECT_EQ(testsupport::fileNow(path), "");
        // A later frame's change takes the place of the one not written yet.
        settings->setStringForKey("QvUserNick", "Ann");
        engine::Director::getInstance()->step(1.0f / 60.0f);
        // With the writer's thread held, the write happens inside this wait. The file then holds
        // "Ann" alone; the bytes with "Kim" were replaced while they waited.
        engine::BackgroundWriter::waitForAll();
        EXPECT_FALSE(engine::BackgroundWriter::isPending(path));
        SettingsFile::Entries entries;
        ASSERT_TRUE(SettingsFile::parse(testsupport::fileNow(path), &entries));
        EXPECT_EQ(entries.at("QvUserNick"), "Ann");
    }
    // Free, the writer's own thread writes the next frame's change.
    settings->setStringForKey("QvUserNick", "Lee");
    engine::Director::getInstance()->step(1.0f / 60.0f);
    // The hold has ended with the scope above, so this waits for a write that the writer's own
    // thread can do.
    engine::BackgroundWriter::waitFor(path);
    EXPECT_EQ(onDisk(tempDir_).at("QvUserNick"), "Lee");
}

TEST_F(UserDefaultTest, AFailedBackgroundWriteIsRetriedByTheNextFrameAndLoggedOnce) {
    const std::string line =
        "UserDefault: cannot save the settings to " + tempDir_.file(UserDefault::kFileName);
    // Counts log lines equal to the whole text, not lines that merely contain it.
    auto linesSaying = [](const std::string& text) {
        int count = 0;
        for (const engine::LogLine& logged : engine::Log::recent()) count += logged.text == text ? 1 : 0;
        return count;
    };
    // Lines left by earlier tests would spoil the count.
    engine::Log::clearRecent();
    engine::Director* director = engine::Director::getInstance();
    UserDefault* settings = UserDefault::getInstance();
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeDirectory(tempDir_.path()));
    settings->setIntegerForKey("kept", 2);
    director->step(1.0f / 60.0f);
    // Makes sure that the write has failed before the next frame looks; otherwise that frame might
    // find it still under way.
    engine::BackgroundWriter::waitForAll();
    // The frame after learns of the failure and writes again; that fails too.
    director->step(1.0f / 60.0f);
    engine::BackgroundWriter::waitForAll();
    director->step(1.0f / 60.0f);
    // Two writes have failed by now, yet only the first was logged.
    EXPECT_EQ(linesSaying(line), 1);
    ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(tempDir_.path()));
    // The write handed over by the frame before may turn out a failure only after this frame has
    // looked, so a second round of frame and wait follows to give it another try.
    director->step(1.0f / 60.0f);
    engine::BackgroundWriter::waitForAll();
    director->step(1.0f / 60.0f);
    engine::BackgroundWriter::waitForAll();
    EXPECT_EQ(onDisk(tempDir_).at("kept"), "2");
    EXPECT_EQ(linesSaying(line), 1);
    EXPECT_EQ(reopen()->getIntegerForKey("kept"), 2);
}

TEST_F(UserDefaultTest, AnUnreadableFileIsKeptAsideAndSettingsStartEmpty) {
    // The length says 5 but only 3 bytes follow.
    const std::string garbage = "KITSETTINGS 1\n5:abc";  // cut off in the middle
    tempDir_.write(UserDefault::kFileName, garbage);
    engine::Log::clearRecent();

    UserDefault* settings = UserDefault::getInstance();
    // Nothing of the broken file is used, not even the piece that could be read.
    EXPECT_EQ(settings->getStringForKey("abc", "empty"), "empty");
    EXPECT_EQ(tempDir_.read(std::string(UserDefault::kFileName) + ".bad"), garbage);
    // The file was moved, not copied, so its name is free for the next save.
    EXPECT_FALSE(tempDir_.exists(UserDefault::kFileName));
    int lines = 0;
    for (const engine::LogLine& line : engine::Log::recent()) {
        if (line.text.find("unreadable") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1);

    // The next change writes a fresh, readable file; the bad one stays.
    settings->setBoolForKey("fresh", true);
    EXPECT_TRUE(reopen()->getBoolForKey("fresh"));
    EXPECT_EQ(tempDir_.read(std::string(UserDefault::kFileName) + ".bad"), garbage);
}

TEST_F(UserDefaultTest, AFileOverTheSizeBoundIsKeptAsideUnreadAndOneAtTheBoundIsRead) {
    // A well-formed file of one key, its value padding the file to `size` bytes.
    auto valueFillingTo = [](std::size_t size) {
        // Starts too long, because the header, the key and the lengths come on top of the value,
        // and drops one byte at a time. A step that also takes a digit off the length, as from
        // 1000 to 999, shrinks the file by two and could skip the wanted size; the check after the
        // loop catches that.
        std::string value(size, 'k');
        while (SettingsFile::serialize({{"QvUserNick", value}}).size() > size) value.pop_back();
        EXPECT_EQ(SettingsFile::serialize({{"QvUserNick", value}}).size(), size);
        return value;
    };
    const std::string fits = valueFillingTo(UserDefault::kMaxFileBytes);
    tempDir_.write(UserDefault::kFileName, SettingsFile::serialize({{"QvUserNick", fits}}));
    // Compared with == inside EXPECT_TRUE, so a failure does not print the whole huge value.
    EXPECT_TRUE(UserDefault::getInstance()->getStringForKey("QvUserNick") == fits);
    EXPECT_FALSE(tempDir_.exists(std::string(UserDefault::kFileName) + ".bad"));
    // The next `getInstance` has to load the file written below.
    UserDefault::destroyInstance();

    // An earlier broken copy is kept already; this one goes beside it.
    tempDir_.write(std::string(UserDefault::kFileName) + ".bad", "earlier");
    const std::string past =
        SettingsFile::serialize({{"QvUserNick", valueFillingTo(UserDefault::kMaxFileBytes + 1)}});
    tempDir_.write(UserDefault::kFileName, past);
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getStringForKey("QvUserNick", "empty"), "empty");
    EXPECT_FALSE(tempDir_.exists(UserDefault::kFileName));
    // The copy kept earlier is not overwritten; the new one takes the next free name, ending in
    // ".bad.1".
    EXPECT_EQ(tempDir_.read(std::string(UserDefault::kFileName) + ".bad"), "earlier");
    EXPECT_TRUE(tempDir_.read(std::string(UserDefault::kFileName) + ".bad.1") == past);
    settings->setBoolForKey("fresh", true);
    EXPECT_TRUE(reopen()->getBoolForKey("fresh"));
    EXPECT_TRUE(tempDir_.read(std::string(UserDefault::kFileName) + ".bad.1") == past);
}

TEST(SettingsFileTest, RejectsEveryMalformedShape) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A well-formed file would be "KITSETTINGS 1\n3:abc3:def\n": the header line, then for each
    // entry a length, a colon and that many bytes, first for the key and then for the value,
    // closed by a line break. Each case departs from this in one way.
    const Case cases[] = {
        {"foreign header", "<?xml version=\"1.0\"?><userDefaultRoot/>"},
        {"header only partly", "KITSETTINGS"},
        {"length without colon", "KITSETTINGS 1\n3abc3:def\n"},
        {"length past the end", "KITSETTINGS 1\n9:abc"},
        {"missing value", "KITSETTINGS 1\n3:abc\n"},
        {"record not ended", "KITSETTINGS 1\n3:abc3:defX"},
        {"leading zero", "KITSETTINGS 1\n03:abc3:def\n"},
        {"huge length", "KITSETTINGS 1\n99999999999:a"},
        {"negative length", "KITSETTINGS 1\n-1:a1:b\n"},
        {"trailing bytes", "KITSETTINGS 1\n1:a1:b\nx"},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so a parse that clears or partly fills its output before failing
        // would show.
        SettingsFile::Entries entries{{"untouched", "yes"}};
        std::string error;
        EXPECT_FALSE(SettingsFile::parse(c.bytes, &entries, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(entries.size(), 1u) << c.what;  // the output is left alone
    }
}

TEST(SettingsFileTest, SerializedEntriesParseBackAndLastDuplicateWins) {
    // Covers an empty key with an empty value, and a value made of the bytes the format itself
    // uses as marks.
    SettingsFile::Entries entries{{"", ""}, {"k", std::string("\0\n:", 3)}, {"z", "1"}};
    SettingsFile::Entries back;
    ASSERT_TRUE(SettingsFile::parse(SettingsFile::serialize(entries), &back));
    EXPECT_EQ(back, entries);
    ASSERT_TRUE(SettingsFile::parse("KITSETTINGS 1\n1:a1:x\n1:a1:y\n", &back));
    // `back` still held the three entries of the first parse, so a successful parse replaces its
    // output and does not add to it. Of the two records for "a", the later one, "y", stays.
    EXPECT_EQ(back, (SettingsFile::Entries{{"a", "y"}}));
    // No bytes at all count as empty settings, not as a malformed file.
    ASSERT_TRUE(SettingsFile::parse("", &back));
    EXPECT_TRUE(back.empty());
}

}  // namespace
