// The recorded audio engine, the engine's logs and the crash-report agent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/CrashReport.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::Log;
using engine::LogLine;

// Checks three engine services through the records they keep: the audio engine's list of calls and
// effects, the log's recent lines, and the crash-report agent's starts. The audio tests each begin
// with a new engine instance over a temporary resource directory. The log's settings and record
// are static and outlive a test, so the tests that read the record clear it first, and those that
// install a sink take it out again before its target goes away. The formatting tests use snprintf
// as the reference for the log's own number writing.
class AudioEngineTest : public testsupport::TempDirTest {
protected:
    // Destroying the old instance first keeps effects, volumes and recorded calls of an earlier
    // test out of this one. The search paths are emptied so that names resolve against the
    // temporary directory, where warn.wav is the one sound present; its four bytes are enough for
    // a call to count as found.
    void SetUp() override {
        AudioEngine::destroyInstance();
        audio_ = AudioEngine::getInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(tempDir_.path());
        engine::FileUtils::getInstance()->setSearchPaths({});
        tempDir_.write("Music/warn.wav", "RIFF");
    }
    // Points at the shared instance and does not own it; the next SetUp destroys that instance.
    AudioEngine* audio_ = nullptr;
};

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndKeepTheirParameters) {
    unsigned int a = audio_->playEffect("Music/warn.wav", false, 1.0f, 0.0f, 1.0f);
    // This file was not written by SetUp, yet the effect gets an id and joins the playing list.
    // The last three arguments are pitch, pan and gain, given different values so that a mix-up
    // would show.
    unsigned int b = audio_->playEffect("Music/rockerm.wav", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, 0xFFFFFFFFu);
    EXPECT_NE(a, b);
    ASSERT_EQ(audio_->playingEffects().size(), 2u);
    // The list is in the order of the play calls, so index 1 is the second effect.
    const AudioEngine::Effect& second = audio_->playingEffects()[1];
    EXPECT_EQ(second.id, b);
    EXPECT_TRUE(second.loop);
    EXPECT_FLOAT_EQ(second.pitch, 1.5f);
    EXPECT_FLOAT_EQ(second.pan, -0.5f);
    EXPECT_FLOAT_EQ(second.gain, 0.25f);
    ASSERT_EQ(audio_->calls().size(), 2u);
    EXPECT_EQ(audio_->calls()[0].operation, "playEffect");
    EXPECT_TRUE(audio_->calls()[0].found);
    EXPECT_FALSE(audio_->calls()[1].found);  // a missing file still plays as far as callers can tell
}

TEST_F(AudioEngineTest, StopPauseAndResume) {
    unsigned int a = audio_->playEffect("Music/warn.wav");
    unsigned int b = audio_->playEffect("Music/backbtn.wav");
    audio_->pauseEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    // Only the first effect was paused; resuming all of them must leave the running one as it is.
    audio_->resumeAllEffects();
    EXPECT_TRUE(audio_->isEffectPlaying(a));
    audio_->stopEffect(a);
    EXPECT_FALSE(audio_->isEffectPlaying(a));
    EXPECT_TRUE(audio_->isEffectPlaying(b));
    audio_->stopEffect(12345);  // unknown ids are ignored
    audio_->stopAllEffects();
    EXPECT_TRUE(audio_->playingEffects().empty());
    std::vector<std::string> operations;
    // The record holds requests, not their effects: the stop of the unknown id is the second
    // stopEffect in the expected list, while the isEffectPlaying queries leave no entry.
    for (const AudioEngine::Call& call : audio_->calls()) operations.push_back(call.operation);
    std::vector<std::string> expected = {"playEffect", "playEffect", "pauseEffect",   "resumeAllEffects",
                                         "stopEffect", "stopEffect", "stopAllEffects"};
    EXPECT_EQ(operations, expected);
}

TEST_F(AudioEngineTest, BackgroundMusicAndVolumes) {
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // The theme is not in the temporary directory either, and the music still counts as playing.
    audio_->playBackgroundMusic("Music/theme.mp3", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio_->isBackgroundMusicLooping());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    // Stopping without release keeps the path; stopping with release, below, empties it even
    // though the music has already stopped, and the flag is kept in the recorded call.
    audio_->stopBackgroundMusic(false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(audio_->backgroundMusicPath(), "Music/theme.mp3");
    audio_->stopBackgroundMusic(true);
    EXPECT_EQ(audio_->backgroundMusicPath(), "");
    EXPECT_TRUE(audio_->calls().back().release);

    // Volumes are held within 0 to 1: 1.7 comes back as 1 and -0.2 as 0.
    audio_->setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 1.0f);
    audio_->setBackgroundMusicVolume(-0.2f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.0f);
    audio_->preloadEffect("Music/warn.wav");
    // A repeated preload of the same name adds no second entry.
    audio_->preloadEffect("Music/warn.wav");
    EXPECT_EQ(audio_->preloaded(), std::vector<std::string>{"Music/warn.wav"});
}

TEST(EngineLogTest, LinesCarryTagAndPriorityToTheRecordAndTheSink) {
    Log::setEcho(false);
    Log::clearRecent();
    std::vector<LogLine> sunk;
    // The sink refers to a local vector, so it has to be removed before this test returns, or a
    // later log line would write into a dead object.
    Log::setSink([&sunk](const LogLine& line) { sunk.push_back(line); });
    engine::log("LoadingJson %s", "two");
    engine::androidLog(engine::ANDROID_LOG_DEBUG, "BluetoothJNI", "%s", "BluetoothJNI_writeToDevice");
    engine::androidLog(engine::ANDROID_LOG_ERROR, "main", "code %d", 7);
    Log::setSink(nullptr);

    std::vector<LogLine> recent = Log::recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].tag, "engine");
    EXPECT_EQ(recent[0].text, "LoadingJson two");
    EXPECT_EQ(recent[1].tag, "BluetoothJNI");
    // 3 and 6 are Android's numbers for debug and error.
    EXPECT_EQ(recent[1].priority, 3);
    EXPECT_EQ(recent[2].priority, 6);
    EXPECT_EQ(recent[2].text, "code 7");
    ASSERT_EQ(sunk.size(), 3u);
    EXPECT_EQ(sunk[1].text, "BluetoothJNI_writeToDevice");
    // The searched text spans the format and its argument, so it is found in the finished line and
    // not in the format.
    EXPECT_TRUE(Log::recentContains("Json t"));
    EXPECT_FALSE(Log::recentContains("absent"));
}

TEST(EngineLogTest, LongLinesAreKeptWholeAndTheRecordIsBounded) {
    Log::setEcho(false);
    Log::clearRecent();
    // Long enough to show up a fixed line buffer that cuts the text.
    std::string longText(5000, 'x');
    engine::log("%s", longText.c_str());
    EXPECT_EQ(Log::recent().back().text, longText);
    Log::setRecentCapacity(3);
    for (int i = 0; i < 10; ++i) engine::log("line %d", i);
    std::vector<LogLine> recent = Log::recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].text, "line 7");
    EXPECT_EQ(recent[2].text, "line 9");
    // A record grown or cleared after it wrapped keeps the newest lines, oldest first.
    engine::log("line 10");
    Log::setRecentCapacity(4);
    engine::log("line 11");
    engine::log("line 12");
    const auto texts = [] {
        std::vector<std::string> out;
        for (const LogLine& line : Log::recent()) out.push_back(line.text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"line 9", "line 10", "line 11", "line 12"}));
    // Clearing must also forget where the wrapped record began, or the next two lines could come
    // back in the wrong order.
    Log::clearRecent();
    EXPECT_FALSE(Log::recentContains("line"));
    engine::log("after %s", "clearing");
    engine::androidLog(engine::ANDROID_LOG_WARN, "main", "plain");
    EXPECT_EQ(texts(), (std::vector<std::string>{"after clearing", "plain"}));
    EXPECT_EQ(Log::recent().back().tag, "main");
    EXPECT_EQ(Log::recent().back().priority, engine::ANDROID_LOG_WARN);
    // The capacity is static, so the small one set here would otherwise carry over into later
    // tests.
    Log::setRecentCapacity(256);
}

namespace {

// The engine writes plain formats itself; the lines must be what printf writes.
template <typename... Args>
void expectPrintfText(const char* format, Args... args) {
    // The longest text sent through here is 1e300 under %f, with 301 digits, a point and six
    // decimals, which fits.
    char expected[1024];
    std::snprintf(expected, sizeof expected, format, args...);
    engine::log(format, args...);
    // Guards the back() call on the next line, so a caller must leave the record a capacity of at
    // least one.
    ASSERT_FALSE(Log::recent().empty());
    EXPECT_EQ(Log::recent().back().text, expected) << format;
}

}  // namespace

TEST(EngineLogTest, NumbersAndTextsReadAsPrintfWritesThem) {
    Log::setEcho(false);
    Log::clearRecent();
    // Covers the sign of negative zero, values near half of the sixth decimal, a number of 301
    // digits, and the two kinds that have no digits, not-a-number and infinity.
    for (double value : {0.0, -0.0, 2.675, 0.0000005, 0.0000015, -40.0, 1e300, -123456.5, 1.0 / 3.0,
                         std::nan(""), -std::numeric_limits<double>::infinity()})
        expectPrintfText("%f", value);
    expectPrintfText("m_touchRect x = %f,y = %f,width = %f,height = %f", 0.0f, -40.0f, 50.5f, 40.25f);
    expectPrintfText("%d cards, %s, 100%% %d", -7, "loaded", 2147483647);
    // There are no arguments here, but the text is still treated as a format: the doubled percent
    // sign becomes one.
    engine::log("no conversions, 100%% plain");
    EXPECT_EQ(Log::recent().back().text, "no conversions, 100% plain");
    // Other conversions and flags go to printf as they are.
    expectPrintfText("%5.2f|%x|%lu|%-4d|%.3s|%e", 3.14159, 255u, 12ul, 9, "abcdef", 0.5);
}

// Whole numbers of millionths and floats are written without the general
// conversion: both sides of each bound that takes a number there, and ties.
TEST(EngineLogTest, SixDecimalsReadAsPrintfWritesThemAtTheBounds) {
    Log::setEcho(false);
    Log::clearRecent();
    // From 2^52 on, doubles have no fractional part. Divided by a million it gives the value whose
    // count of millionths reaches that limit, about 4503599627.37, and nextafter then steps to the
    // doubles just beside it.
    const double kWhole = 4503599627370496.0;  // 2^52
    // 0.0078125 and 0.0234375 are exact in binary and lie halfway between two sixth decimals;
    // rounding to even gives 0.007812 and 0.023438. Tiny negatives round to zero but keep their
    // minus sign.
    for (double value : {0.1,
                         -0.1,
                         0.000001,
                         -0.000001,
                         -0.0000001,
                         0.0000004,
                         0.9999995,
                         999999.9999995,
                         kWhole / 1e6,
                         std::nextafter(kWhole / 1e6, 0.0),
                         -std::nextafter(kWhole / 1e6, 0.0),
                         std::nextafter(kWhole / 1e6, 1e300),
                         9007199254.740992,
                         4294967296.0,
                         -2147483648.5,
                         static_cast<double>(12.3f),
                         1.0 / 64.0,
                         -37.984375,
                         0.0078125,
                         0.0234375,
                         -0.0078125,
                         static_cast<double>(-1e-9f),
                         static_cast<double>(4.0e9f),
                         static_cast<double>(1e-40f)})
        expectPrintfText("%f", value);
    // A 64th has at most six decimals and is written exactly, while an odd number of 128ths has
    // seven and is a tie. The added multiples of 1048576 repeat those ties at sizes up to about
    // 2.1 thousand million. The float products are rounded as floats before being widened to
    // double.
    for (int step = -2000; step <= 2000; ++step) {
        expectPrintfText("%f", step / 64.0);
        expectPrintfText("%f", step / 128.0 + step * 1048576.0);
        expectPrintfText("%f", static_cast<double>(step * 2097.153f));
        expectPrintfText("%f", step * 0.001);
        expectPrintfText("%f", static_cast<double>(step * 0.37f));
    }
}

TEST(EngineLogTest, OutputFileGetsTaggedLines) {
    testsupport::TempDir dir;
    Log::setEcho(true);
    ASSERT_TRUE(Log::setOutputFile(dir.file("app.log")));
    engine::androidLog(engine::ANDROID_LOG_WARN, "QVLocalStorage_android", "open %d", 1);
    Log::setOutputFile("");
    // The priority becomes a single letter, W for a warning, followed by the tag, the text and one
    // line break.
    EXPECT_EQ(dir.read("app.log"), "W/QVLocalStorage_android: open 1\n");
}

// Without echo, sink or record a line is not built, but it is counted all the same; once
// anything listens again lines reach it whole.
TEST(EngineLogTest, ALineNobodyHearsIsCountedAndTheNextHeardOneIsWhole) {
    Log::setEcho(false);
    Log::clearRecent();
    Log::setRecentCapacity(0);
    // The counter runs on across tests, so the check takes a difference instead of an absolute
    // number.
    const unsigned long long before = Log::lineCount();
    engine::log("unheard %d", 1);
    engine::androidLog(engine::ANDROID_LOG_INFO, "tag", "unheard %s", "two");
    EXPECT_EQ(Log::lineCount() - before, 2u);
    std::vector<LogLine> sunk;
    Log::setSink([&sunk](const LogLine& line) { sunk.push_back(line); });
    engine::log("heard by the sink %d", 3);
    Log::setSink(nullptr);
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0].text, "heard by the sink 3");
    Log::setRecentCapacity(256);
    engine::androidLog(engine::ANDROID_LOG_WARN, "tag", "recorded %d", 4);
    // Lines logged while the capacity was 0 are gone for good, including the one the sink heard;
    // raising the capacity does not bring them back.
    ASSERT_EQ(Log::recent().size(), 1u);
    EXPECT_EQ(Log::recent().back().text, "recorded 4");
}

TEST(EngineLogTest, ManyThreadsMayLogAtOnce) {
    Log::setEcho(false);
    Log::clearRecent();
    // Four threads of 50 lines make 200, well below this capacity, so a smaller count means a line
    // was lost between threads and not pushed out by newer ones.
    Log::setRecentCapacity(1000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                engine::androidLog(engine::ANDROID_LOG_INFO, "worker", "%d-%d", t, i);
        });
    }
    // The record is read after the threads have finished. The count alone is checked, since the
    // order in which their lines mix is not fixed.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(Log::recent().size(), 200u);
}

TEST(CrashReportTest, StartingTheAgentIsRecordedAndLoggedWithoutTheId) {
    Log::setEcho(false);
    Log::clearRecent();
    engine::CrashReport::resetRecord();
    EXPECT_FALSE(engine::CrashReport::isStarted());
    // The id has to reach the agent's own record unchanged but stay out of the log, so a start
    // message that includes it fails the last check.
    engine::CrashReport::initCrashReport("900012345", true);
    ASSERT_TRUE(engine::CrashReport::isStarted());
    ASSERT_EQ(engine::CrashReport::starts().size(), 1u);
    EXPECT_EQ(engine::CrashReport::starts()[0].appId, "900012345");
    EXPECT_TRUE(engine::CrashReport::starts()[0].debug);
    EXPECT_TRUE(Log::recentContains("crash report agent started"));
    EXPECT_FALSE(Log::recentContains("900012345"));
}

}  // namespace
