// The voice chat table: reading the file, the longest matching phrase, the reply lists, and
// the chains that play an entry's steps under driven time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestKit.h"
#include "control/VoiceControlScene.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "link/BlueService.h"
#include "support/Hex.h"

namespace {

using controltest::ControlTest;

// In these tests frames pile up while time advances, so the size of this list counts the sends
// since the last clear.
std::vector<std::string> waiting() {
    std::vector<std::string> out;
    for (const auto& frame : BlueService::getInstance()->getCommandQueueFrames())
        out.push_back(testhex::text(frame.data(), 7));
    return out;
}

// Ten entries, of which seven survive: the second "hello", the one without a phrase and the one
// whose phrase is a number are dropped. The empty phrase is kept, as a catch-all. Changing an
// entry shifts the counts and replies expected below.
const char kChat[] = R"({"chat":[
 {"myChat":"hello","robotChat":"hi there"},
 {"myChat":"hello robot","robotChat":"hello child",
  "BCommand":{"Command":[{"speed":10,"angle":-20,"time":1.0},{"speed":-10,"angle":20,"time":1}],
              "Voice":[{"type":5,"time":-2}]},
  "FCommand":{"Command":[{"left":30,"right":40,"time":-1}],"Voice":[{"type":7,"time":-1}]}},
 {"myChat":"hello","robotChat":"second hello is dropped"},
 {"myChat":"abc","robotChat":"abc wins"},
 {"myChat":"abd","robotChat":"abd"},
 {"myChat":"","robotChat":"anything"},
 {"myChat":"dance","robotChat":"watch","FCommand":{"Command":[{"left":1,"right":2,"time":0.5},{"left":3,"right":4,"time":0}]}},
 {"robotChat":"no phrase"},
 {"myChat":7,"robotChat":"not a text"},
 {"myChat":"only free","robotChat":"ok","FCommand":{"Command":[{"left":5,"right":5,"time":1}]}}
]})";

// Two clocks are at work: advanceSeconds() drives the chains, while the wall clock that picks
// random replies stands still until a test assigns m_now.
class VoiceChatTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The lambda reads the member on each call, so a plain assignment to m_now is enough to
        // move the clock.
        engine::Clock::setMillisSource([this] { return m_now; });
        BlueService* link = BlueService::getInstance();
        link->setIsConnected(true);
        link->setIsShakeHands(true);
    }
    void TearDown() override {
        BlueService::getInstance()->clearCommandVector();
        // The installed source captures this fixture, so it must be replaced before the object is
        // destroyed.
        engine::Clock::useSystemClock();
        ControlTest::TearDown();
    }
    // The file has to be in place before create(), which fills the table from it. The scene joins
    // the running scene so that its chains get frames, and the queue is cleared last so that a
    // test starts from zero sends.
    VoiceControlScene* makeScene(const std::string& chat = kChat) {
        if (!chat.empty()) {
            EXPECT_TRUE(tempDir_.write(VoiceControlScene::kChatFile, chat));
            engine::FileUtils::getInstance()->addSearchPath(tempDir_.path(), true);
        }
        VoiceControlScene* scene = VoiceControlScene::create();
        EXPECT_NE(scene, nullptr);
        // Lists of two and three replies, so that the same second picks different positions:
        // 1700000001 % 2 = 1 but 1700000001 % 3 = 0.
        scene->setDialogueVoice(
            {{"not linked a", "not linked b"}, {"no match a", "no match b", "no match c"}});
        engine::Director::getInstance()->getRunningScene()->addChild(scene);
        BlueService::getInstance()->clearCommandVector();
        return scene;
    }
    long long m_now = 1700000000000LL;
};

// Also checks that negative numbers and a time written as the integer 1 come through unchanged.
TEST_F(VoiceChatTest, TheFileIsReadWithTheFirstEntryOfAPhraseKept) {
    VoiceControlScene* scene = makeScene();
    const auto& table = scene->getChatTable();
    EXPECT_EQ(table.size(), 7u);
    ASSERT_EQ(table.count("hello"), 1u);
    EXPECT_EQ(table.at("hello")->getRobotChat(), "hi there");
    VoiceCommandData* entry = table.at("hello robot");
    ASSERT_EQ(entry->getVectorBCommand().size(), 2u);
    EXPECT_EQ(entry->getVectorBCommand()[0].angle, -20);
    EXPECT_EQ(entry->getVectorBCommand()[1].time, 1.0f);
    ASSERT_EQ(entry->getVectorBVoice().size(), 1u);
    EXPECT_EQ(entry->getVectorBVoice()[0].time, -2.0f);
    EXPECT_EQ(entry->getVectorFCommand()[0].right, 40);
    EXPECT_EQ(table.count("7"), 0u);
}

TEST_F(VoiceChatTest, AMissingOrBrokenFileLeavesTheTableEmpty) {
    // In turn: text that breaks off, a "chat" that is an object, an empty list, and a root that is
    // not an object. None may crash, and a lookup in the empty table answers with an empty text.
    for (const char* text : {"{\"chat\":[", "{\"chat\":{}}", "{\"chat\":[]}", "[1]"}) {
        SCOPED_TRACE(text);
        VoiceControlScene* scene = makeScene(text);
        EXPECT_TRUE(scene->getChatTable().empty());
        EXPECT_EQ(scene->getRobotChatCommand("hello"), "");
    }
}

TEST_F(VoiceChatTest, TheLongestMatchingPhraseAnswersAndTiesGoToTheFirstInKeyOrder) {
    ConfigDataManager::getInstance()->setModeType(13);  // no steps played
    VoiceControlScene* scene = makeScene();
    // The first text contains both "hello" and "hello robot", and 11 characters beat 5. In
    // "abdabc" the phrase "abd" stands earlier, yet "abc" wins the tie, so the position in the
    // text does not count. The last text matches just the empty phrase.
    const std::pair<const char*, const char*> cases[] = {
        {"well hello robot friend", "hello child"},
        {"hello you", "hi there"},
        {"xabcabdx", "abc wins"},
        {"abdabc", "abc wins"},
        {"nothing here", "anything"},
    };
    for (const auto& [text, reply] : cases) EXPECT_EQ(scene->getRobotChatCommand(text), reply) << text;
}

TEST_F(VoiceChatTest, RandomRepliesChangeOncePerSecondAndUnknownKindsSayError) {
    VoiceControlScene* scene = makeScene();
    m_now = 1700000000999LL;  // 1700000000 s: 1700000000 % 3 = 2
    EXPECT_EQ(scene->getRandomString(1), "no match c");
    // Almost a second earlier but still within second 1700000000, so the reply must not change.
    m_now = 1700000000001LL;
    EXPECT_EQ(scene->getRandomString(1), "no match c");
    m_now = 1700000001000LL;
    EXPECT_EQ(scene->getRandomString(1), "no match a");
    EXPECT_EQ(scene->getRandomString(0), "not linked b");
    // Two lists are set, so 2 is the first index past the end; -1 tests the other end.
    EXPECT_EQ(scene->getRandomString(2), "error");
    EXPECT_EQ(scene->getRandomString(-1), "error");
}

TEST_F(VoiceChatTest, WithoutALinkTheReplyComesFromListZero) {
    VoiceControlScene* scene = makeScene();
    // The link stays connected, so a missing handshake alone is enough. The phrase is in the table
    // with steps for the mode, yet neither its reply nor its steps are used.
    BlueService::getInstance()->setIsShakeHands(false);
    m_now = 1700000000000LL;  // even second
    EXPECT_EQ(scene->getYourChatCommand("hello robot"), "not linked a");
    testsupport::advanceSeconds(2.0f);
    EXPECT_TRUE(waiting().empty());
}

TEST_F(VoiceChatTest, ABalanceChainAlternatesUntilStoppedAndASoundOfMinusTwoPlaysNothing) {
    ConfigDataManager::getInstance()->setModeType(0);
    VoiceControlScene* scene = makeScene();
    EXPECT_EQ(scene->getYourChatCommand("hello robot"), "hello child");
    EXPECT_TRUE(scene->getIsChatAction());
    testsupport::stepFrames(1);  // a chain's step runs with the next frame
    // move1(speed + 128, angle + 128): 138 = 8A, 108 = 6C.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 8A 00 6C"}));
    // A little over the step's 1 s, to allow for the frame on which the next step starts. Its
    // values are 118 = 76 and 148 = 94.
    testsupport::advanceSeconds(1.02f);
    EXPECT_EQ(waiting().back(), "55 02 02 00 76 00 94");
    testsupport::advanceSeconds(1.0f);
    // Two steps and the return to the first make three; a frame for the sound would have made it
    // four.
    EXPECT_EQ(waiting().size(), 3u);
    EXPECT_EQ(waiting().back(), "55 02 02 00 8A 00 6C");
    scene->stopAllCommandAction();
    // Long enough for three more steps if the chain were still alive.
    testsupport::advanceSeconds(3.0f);
    EXPECT_EQ(waiting().size(), 3u);
}

// A negative time sends at once, with no frame stepped before the check, whereas a positive time
// starts a chain that waits for the next frame.
TEST_F(VoiceChatTest, FreeControlStepsOfNegativeTimeSendOnceAndTimeZeroEndsSilently) {
    ConfigDataManager::getInstance()->setModeType(1);
    VoiceControlScene* scene = makeScene();
    EXPECT_EQ(scene->getRobotChatCommand("hello robot"), "hello child");
    // move(left + 128, right + 128, true, true): 256 - 158 = 62, 256 - 168 = 58; then fire volume 7.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 62 00 58", "55 02 02 02 07 00 00"}));
    BlueService::getInstance()->clearCommandVector();
    EXPECT_EQ(scene->getRobotChatCommand("let us dance"), "watch");
    testsupport::stepFrames(1);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 7F 00 7E"}));
    // The second step, left 3 and right 4, would send 7D and 7C. Its time of 0 ends the chain
    // instead, and the chain does not start over.
    testsupport::advanceSeconds(2.0f);
    EXPECT_EQ(waiting().size(), 1u);
}

// The entry has steps for free control alone, so in mode 0 the reply is still given but nothing is
// set in motion.
TEST_F(VoiceChatTest, AnEntryWithoutStepsForTheModeLeavesTheChatActionFlagClear) {
    ConfigDataManager::getInstance()->setModeType(0);
    VoiceControlScene* scene = makeScene();
    EXPECT_EQ(scene->getRobotChatCommand("only free"), "ok");
    EXPECT_FALSE(scene->getIsChatAction());
    testsupport::advanceSeconds(1.5f);
    EXPECT_TRUE(waiting().empty());
}

}  // namespace
