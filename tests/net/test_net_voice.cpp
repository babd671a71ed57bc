// Voice commands: the shipped phrase files, the matching of a recognised text (first
// match wins), the screen callbacks of each outcome and the motion each command sends for
// the robot's mode, with the Java part's speech stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestKit.h"
#include "engine/FileUtils.h"
#include "java/standins/StandIns.h"
#include "link/BlueService.h"
#include "net/VoiceResultListener.h"
#include "link/sensors/SensorTool.h"

namespace {

// Puts the calls of all five callbacks into one list, each as a tag, a colon and the text, so a
// single comparison checks which callbacks ran, with what text and in what order.
class RecordingVoiceScreen : public VoiceResultListener {
public:
    void noNetworkCallback(std::string text) override { lines.push_back("noNetwork:" + text); }
    void invalidCallback(std::string text) override { lines.push_back("invalid:" + text); }
    void notPerformCallback(std::string text) override { lines.push_back("notPerform:" + text); }
    void performCallback(std::string text) override { lines.push_back("perform:" + text); }
    void notConnectCallback(std::string text) override { lines.push_back("notConnect:" + text); }
    std::vector<std::string> lines;
};

// The link, the sensor tool and the file utilities are singletons that outlive a test, so whatever
// a test changes in them has to be put back in TearDown.
class VoiceTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        java_ = &javapart::installStandIns();
        // Copied before a test can add its phrase folder, so TearDown can restore the list without
        // that folder.
        searchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        // The recording screen is a local of the test body and is already gone here, so the
        // account must drop its pointer before anything else in the teardown can call through it.
        account()->setCurVoConScene(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(searchPaths_);
        BlueService::getInstance()->setIsShakeHands(false);
        BlueService::getInstance()->clearCommandVector();
        SensorTool::getInstance()->clearSensor();
        NetTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    // A phrase file of the test's own, found before the shipped one.
    void usePhraseFile(const std::string& text) {
        // The path is the same for each call in a test, so a second call overwrites the first
        // text. The test of broken files relies on this.
        const std::string folder = tempDir_.path() + "/phrases/";
        engine::FileUtils::getInstance()->createDirectory(folder + "voiceCommand/");
        engine::FileUtils::getInstance()->writeStringToFile(text,
                                                            folder + "voiceCommand/fuzzyMatching_en.json");
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
    }
    // Returns just the frames that send() queues. The queue is cleared before the call, so earlier
    // frames don't count, and again after the copy, so the next measurement starts empty.
    std::vector<QVFrame> framesOf(const std::function<void()>& send) {
        BlueService* link = BlueService::getInstance();
        link->clearCommandVector();
        send();
        std::vector<QVFrame> frames = link->getCommandQueueFrames();
        link->clearCommandVector();
        return frames;
    }

    javapart::StandIns* java_ = nullptr;
    std::vector<std::string> searchPaths_;
};

// Each entry is a case of its own: 0 is ordinary, 1 has no phrases, 2 overlaps with "go forward",
// 3 holds an empty phrase and only one number, and 4 has two zeros. The second dialogue has no
// "dialogue" key and loads as an empty list.
const char kPhrases[] = R"({"command":[
    {"subSpeech":["forward"],"subCommand":[128,158]},
    {"subSpeech":[],"subCommand":[1,2]},
    {"subSpeech":["go"],"subCommand":[128,98]},
    {"subSpeech":["stop",""],"subCommand":[7]},
    {"subSpeech":["never"],"subCommand":[0,0]}],
  "warmRemind":["say forward"],
  "responDialogue":[{"dialogue":["ok","fine"]},{}]})";

TEST_F(VoiceTest, TheShippedPhraseFilesLoadInTheAppsLanguage) {
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    account()->loadingVoiceCommand();
    ASSERT_EQ(account()->getMatchCommand().size(), 5u);
    // The position in the file is the meaning of a command: 0 forward, 1 back, 2 left, 3 right, 4
    // stop. The motion tests below use the same indexes, so reordering a phrase file would change
    // what the robot does.
    EXPECT_EQ(account()->getPattIndex("go forward now"), 0);
    EXPECT_EQ(account()->getPattIndex("back"), 1);
    EXPECT_EQ(account()->getPattIndex("turn left"), 2);
    EXPECT_EQ(account()->getPattIndex("right"), 3);
    EXPECT_EQ(account()->getPattIndex("stop"), 4);
    // Written as a sentence, and a stop heard with a motion: the stop.
    EXPECT_EQ(account()->getPattIndex("Forward!"), 0);
    EXPECT_EQ(account()->getPattIndex("Stop."), 4);
    EXPECT_EQ(account()->getPattIndex("stop going forward"), 4);
    EXPECT_TRUE(account()->safeMatch(1, "BACK, please"));
    EXPECT_EQ(account()->getWarRemainer().size(), 5u);
    EXPECT_EQ(account()->getDialogueVoice().size(), 5u);
    // Self-balancing mode sends two numbers from the entry, and an entry with fewer sends nothing,
    // so each shipped command needs at least two.
    for (const voiceMatching& command : account()->getMatchCommand())
        EXPECT_GE(command.subCommand.size(), 2u);

    // The language is set before loading because it decides which phrase file is read. The Chinese
    // phrases are in pinyin, the form a recognised text is turned into before matching.
    ConfigDataManager::getInstance()->setLanguageType(LanguageChinese);
    account()->loadingVoiceCommand();
    ASSERT_EQ(account()->getMatchCommand().size(), 5u);
    EXPECT_EQ(account()->getPattIndex("qianjin"), 0);
    EXPECT_EQ(account()->getPattIndex("houtui"), 1);
    EXPECT_EQ(account()->getPattIndex("zuozhuan"), 2);
    EXPECT_EQ(account()->getPattIndex("youzhuan"), 3);
    EXPECT_EQ(account()->getPattIndex("tingzhi"), 4);
    EXPECT_EQ(account()->getPattIndex("tingzhiqianjin"), 4);
    EXPECT_EQ(account()->getPattIndex("qianjin。"), 0);
}

TEST_F(VoiceTest, MatchingTakesTheFirstEntryAndAnEmptyPhraseMatchesEverything) {
    usePhraseFile(kPhrases);
    account()->loadingVoiceCommand();
    ASSERT_EQ(account()->getMatchCommand().size(), 5u);
    EXPECT_EQ(account()->getPattIndex("go forward"), 0);  // entries 0, 2 and 3 match
    // "forward" is not in the text and entry 1 has no phrases, so "go" in entry 2 is the first
    // match. Entry 3 would match too, through its empty phrase, but comes later.
    EXPECT_EQ(account()->getPattIndex("lets go"), 2);
    EXPECT_EQ(account()->getPattIndex("anything"), 3);  // the empty phrase
    EXPECT_FALSE(account()->safeMatch(1, "anything"));  // no phrases: nothing
    EXPECT_FALSE(account()->safeMatch(4, "anything"));
    // Index 9 is past the five entries and must answer false.
    EXPECT_FALSE(account()->safeMatch(9, "anything"));
    EXPECT_EQ(account()->getWarRemainer(), (std::vector<std::string>{"say forward"}));
    EXPECT_EQ(account()->getDialogueVoice(), (std::vector<std::vector<std::string>>{{"ok", "fine"}, {}}));
}

TEST_F(VoiceTest, ABrokenPhraseFileKeepsTheTables) {
    usePhraseFile(kPhrases);
    account()->loadingVoiceCommand();
    // Three ways to be refused: text that is no JSON, an object with an "error" key, and an array
    // at the top. Accepting the second would leave no commands, so a size of 5 shows the old table
    // stayed.
    for (const char* broken : {"{not json", R"({"error":1,"command":[]})", "[1,2]"}) {
        usePhraseFile(broken);
        account()->loadingVoiceCommand();
        EXPECT_EQ(account()->getMatchCommand().size(), 5u) << broken;
    }
    EXPECT_TRUE(LoginService::isInvalidCharacter(""));
    EXPECT_TRUE(LoginService::isInvalidCharacter("."));
    // The full-width stop takes three bytes in UTF-8, so a check for a single byte would miss it.
    EXPECT_TRUE(LoginService::isInvalidCharacter("。"));
    EXPECT_FALSE(LoginService::isInvalidCharacter("。。"));
}

TEST_F(VoiceTest, EachOutcomeReachesItsCallback) {
    usePhraseFile(kPhrases);
    account()->loadingVoiceCommand();
    // Matching runs on the pinyin, while the callbacks get the text as it was recognised.
    java_->voiceUitty().setPinyin("前进", "forward");
    java_->voiceUitty().setPinyin("走", "go");
    RecordingVoiceScreen screen;

    account()->encodeCharacters("前进");  // no screen: dropped
    account()->setCurVoConScene(&screen);
    EXPECT_TRUE(screen.lines.empty());

    account()->encodeCharacters("前进");
    // Still without a handshake, yet the outcome is invalid and not notConnect: the text is
    // checked before the connection.
    account()->encodeCharacters("。");
    account()->encodeCharacters("");
    BlueService::getInstance()->setIsShakeHands(true);
    BlueService::getInstance()->setSwitchNum(7);
    account()->encodeCharacters("前进");
    account()->voiceIdentiFailure();
    // From here there is no network. Both calls then report that, although the text would match
    // and the handshake is up.
    java_->updateHelper().setNetworkType(-1);
    account()->encodeCharacters("前进");
    account()->voiceIdentiFailure();
    const std::string offline = "noNetwork:" + text("Connect network");
    // Eight calls leave seven lines, as the first had no screen. An invalid text and a failed
    // recognition both reach invalidCallback, but with different strings.
    EXPECT_EQ(screen.lines,
              (std::vector<std::string>{"notConnect:前进", "invalid:@#￥%……&*~", "invalid:@#￥%……&*~",
                                        "perform:前进", "invalid:~！·#￥%……—*", offline, offline}));
}

TEST_F(VoiceTest, AnUnmatchedTextIsNotPerformed) {
    usePhraseFile(R"({"command":[{"subSpeech":["forward"],"subCommand":[1,2]}]})");
    account()->loadingVoiceCommand();
    RecordingVoiceScreen screen;
    account()->setCurVoConScene(&screen);
    // With the handshake up, the outcome depends on the matching and can't be notConnect.
    BlueService::getInstance()->setIsShakeHands(true);
    account()->encodeCharacters("。。");  // two stops go to matching
    account()->encodeCharacters("hello");
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"notPerform:。。", "notPerform:hello"}));
    EXPECT_TRUE(BlueService::getInstance()->getCommandQueueFrames().empty());
}

TEST_F(VoiceTest, FreeControlDrivesByTheTable) {
    usePhraseFile(kPhrases);
    account()->loadingVoiceCommand();
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    link->setSwitchNum(7);
    ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    // Stop is 128 on both axes and the motions lie 30 to either side of it, 158 or 98. Indexes 5
    // and -1 name no direction and drive like forward.
    const std::vector<std::pair<int, std::pair<int, int>>> table = {
        {0, {158, 158}}, {1, {98, 98}},   {2, {98, 158}},  {3, {158, 98}},
        {4, {128, 128}}, {5, {158, 158}}, {-1, {158, 158}}};
    for (const auto& [index, drive] : table) {
        // The expected frames come from calling move() directly on the same link, so the test
        // checks the choice of numbers and not the frame layout.
        const auto expected = framesOf([&] { link->move(drive.first, drive.second, true, true); });
        // Two empty lists would compare equal, so the reference must hold a frame for the
        // comparison to prove anything.
        ASSERT_FALSE(expected.empty());
        bool joystick = false;
        EXPECT_EQ(framesOf([&] { joystick = account()->stringtoCommand(index); }), expected) << index;
        EXPECT_TRUE(joystick);
    }
}

TEST_F(VoiceTest, SelfBalancingSendsTheCommandsTwoNumbers) {
    usePhraseFile(kPhrases);
    account()->loadingVoiceCommand();
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    link->setSwitchNum(7);
    ConfigDataManager::getInstance()->setModeType(ModeSelfBalancing);
    // Entry 0 of the phrase file holds 128 and 158, and these go to voiceControl in that order.
    EXPECT_EQ(framesOf([&] { account()->stringtoCommand(0); }),
              framesOf([&] { link->voiceControl(128, 158); }));
    // Entry 3 has one number only: nothing to send.
    EXPECT_TRUE(framesOf([&] { account()->stringtoCommand(3); }).empty());
}

TEST_F(VoiceTest, GoAnywhereSteersWithTheSteeringSensorWhenOneIsRegistered) {
    BlueService* link = BlueService::getInstance();
    link->setIsShakeHands(true);
    link->setSwitchNum(7);
    ConfigDataManager::getInstance()->setModeType(ModeGoAnywhere);
    // With no steering sensor in the list, a left turn uses the motors alone and the steering
    // arguments stay zero.
    EXPECT_EQ(framesOf([&] { account()->stringtoCommand(2); }),
              framesOf([&] { link->moveSuvStrAndMotor(-100, 100, 0, 0, 0, 0, 0, 0.0f); }));

    Sensor steering;
    // The register id is hexadecimal text: "1a" has to arrive in the command as 0x1a, which is 26.
    steering.registerId = "1a";
    steering.typeText = "0x8b";
    SensorTool::getInstance()->getSensorList().push_back(steering);
    // Each row holds the two motor values and the steering value. Left and right share the motor
    // pair -100 and 100 and differ only in -90 or 90. Index 7, outside the five commands, gives
    // 30, 30 and 0.
    const std::vector<std::pair<int, std::vector<float>>> table = {
        {0, {-100, 100, 0}},  {1, {100, -100, 0}}, {2, {-100, 100, -90}},
        {3, {-100, 100, 90}}, {4, {0, 0, 0}},      {7, {30, 30, 0}}};
    for (const auto& [index, v] : table) {
        EXPECT_EQ(framesOf([&] { account()->stringtoCommand(index); }), framesOf([&] {
                      link->moveSuvStrAndMotor(static_cast<int>(v[0]), static_cast<int>(v[1]), 0, 0, 1, 0x1a,
                                               1, v[2]);
                  }))
            << index;
    }
}

TEST_F(VoiceTest, NothingIsSentWithoutAHandshake) {
    ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    BlueService::getInstance()->setIsShakeHands(false);
    EXPECT_FALSE(account()->stringtoCommand(1));
    BlueService::getInstance()->setIsShakeHands(true);
    // The driving tests set 7 here. With 1 the handshake alone is not enough, and the call still
    // returns false.
    BlueService::getInstance()->setSwitchNum(1);
    EXPECT_FALSE(account()->stringtoCommand(1));  // asked for joystick mode, not there yet
}

TEST_F(VoiceTest, TheBridgeReachesTheSpeechClasses) {
    ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
    account()->setLanguages();
    java_->settle();
    EXPECT_EQ(java_->voiceUitty().language(), 1);
    account()->setLanguages(0);
    java_->settle();
    EXPECT_EQ(java_->voiceUitty().language(), 0);
    java_->voiceUitty().setPinyin("你好", "nihao");
    EXPECT_EQ(account()->getPyForCharacter("你好"), "nihao");
    account()->voiceContent("hello");
    java_->settle();
    EXPECT_EQ(java_->xunFeiUtils().spoken(), (std::vector<std::string>{"hello"}));
}

}  // namespace
