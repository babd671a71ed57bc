// Talking to the robot on the voice screen, linked to the simulated controller: the speech
// stand-in hears a text, the shipped phrase files decide, and the controller takes what the
// words ask; the robot's bubble answers with the reply of the result's kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuidesSeen.h"
#include "app/base/CultrureService.h"
#include "app/ChatBoxLayer.h"
#include "control/VoiceControlScene.h"
#include "engine/Clock.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "link/SimulatedLinkKit.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"
#include "support/ScreenAudit.h"

namespace {

constexpr char kForward[] = "55 02 02 00 62 00 62";
constexpr char kBack[] = "55 02 02 00 9E 00 9E";
constexpr char kStop[] = "55 02 02 00 80 00 80";

class VoiceEndToEnd : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
        // The reply is picked by the second on the clock: at 0 s the first of its list.
        engine::Clock::setMillisSource([this] { return now_; });
        sim_ = std::make_unique<simlink::SimulatedLink>();
        ASSERT_TRUE(sim_->connect());
        sim_->run(0.5);
    }
    void TearDown() override {
        sim_.reset();
        BlueService::getInstance()->resetVariable();
        engine::Clock::useSystemClock();
        useLanguage(LanguageEnglish);
        ScreensTest::TearDown();
    }
    // As the settings switch the language: the app's language and its text table.
    static void useLanguage(eLanguageType language) {
        ConfigDataManager* config = ConfigDataManager::getInstance();
        if (config->getLanguageType() == language) return;
        config->setLanguageType(language);
        CultrureService::getInstance()->init(
            config->fullPathForSkin(config->fullPathForLanguage("data.xml")));
    }
    javapart::VoiceUitty& ears() { return sim_->standIns().voiceUitty(); }
    VoiceControlScene* openVoice(eLanguageType language) {
        if (manager()->getGameState() == StateVoiceControlScene) {
            manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
            sim_->run(0.1);
        }
        useLanguage(language);
        ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
        VoiceControlScene* voice = layerOf<VoiceControlScene>(open(StateVoiceControlScene));
        EXPECT_NE(voice, nullptr);
        sim_->run(0.2);
        return voice;
    }
    // Holds the talk button for a second while the recogniser hears `said`, and waits for
    // both bubbles.
    void say(VoiceControlScene* voice, const std::string& said) {
        ears().queueRecognition(said);
        talk(voice);
    }
    void talk(VoiceControlScene* voice) {
        engine::Vec2 at;
        ASSERT_TRUE(testsupport::fingerPointOf(voice->getTalkButton(), &at));
        testsupport::touchBegan(at, 5);
        sim_->run(1.0);
        testsupport::touchEnded(at, 5);
        sim_->run(1.5);
    }
    // The rocker frames the controller took since `from`.
    std::vector<std::string> rockers(size_t from) {
        return sim_->controller([&](sim::SimulatedController& ctl) {
            std::vector<std::string> out;
            const auto& received = ctl.received();
            for (size_t i = from; i < received.size(); ++i) {
                const auto& f = received[i].frame;
                if (f.group() == 2 && f.command() == 2) out.push_back(testhex::text(f.bytes().data(), 7));
            }
            return out;
        });
    }
    size_t receivedCount() {
        return sim_->controller([](sim::SimulatedController& ctl) { return ctl.received().size(); });
    }
    // The bubbles of the latest page: the user's, then the robot's.
    static std::vector<ChatBoxLayer*> lastBubbles(VoiceControlScene* voice) {
        std::vector<ChatBoxLayer*> out;
        const auto& pages = voice->getChatList()->getChildren();
        if (pages.empty()) return out;
        for (engine::Node* child : pages.back()->getChildren()) {
            if (auto* bubble = dynamic_cast<ChatBoxLayer*>(child)) out.push_back(bubble);
        }
        return out;
    }
    static std::vector<std::string> lastExchange(VoiceControlScene* voice) {
        std::vector<std::string> out;
        for (ChatBoxLayer* bubble : lastBubbles(voice)) out.push_back(bubble->getText()->getString());
        return out;
    }
    std::int64_t now_ = 0;
    std::unique_ptr<simlink::SimulatedLink> sim_;
};

// Every kind of result gets a reply that fits it, in the app's language, spoken as shown.
TEST_F(VoiceEndToEnd, EachResultIsAnsweredWithAReplyOfItsKind) {
    enum class Hear { Text, Error, Offline, Unlinked };
    struct Case {
        const char* what;
        eLanguageType language;
        Hear hear;
        std::string said;
        std::int64_t second;
        std::string user;
        std::string robot;
    };
    const Case cases[] = {
        {"done", LanguageEnglish, Hear::Text, "forward", 0, "forward", "OK!"},
        {"done, next second", LanguageEnglish, Hear::Text, "stop", 1, "stop", "Got it!"},
        {"not understood", LanguageEnglish, Hear::Text, "purple", 0, "purple",
         "Sorry, I did not understand."},
        {"not understood, next second", LanguageEnglish, Hear::Text, "purple", 1, "purple",
         "Try saying \"forward\" or \"stop\"."},
        {"nothing heard", LanguageEnglish, Hear::Text, "", 0, "@#￥%……&*~", "I did not hear you. Once more?"},
        {"recogniser error", LanguageEnglish, Hear::Error, "", 0, "~！·#￥%……—*",
         "I did not hear you. Once more?"},
        {"no network", LanguageEnglish, Hear::Offline, "forward", 0, "Please connect to the network first",
         "No network, I cannot hear you."},
        {"not linked", LanguageEnglish, Hear::Unlinked, "forward", 0, "forward",
         "Please connect the robot first."},
        {"done", LanguageChinese, Hear::Text, "前进", 0, "前进", "好的！"},
        {"done, next second", LanguageChinese, Hear::Text, "停止", 1, "停止", "收到！"},
        {"not understood", LanguageChinese, Hear::Text, "唱歌", 0, "唱歌", "抱歉，我没听懂。"},
        {"not understood, next second", LanguageChinese, Hear::Text, "唱歌", 1, "唱歌",
         "试试说“前进”或“停止”。"},
        {"nothing heard", LanguageChinese, Hear::Text, "。", 0, "@#￥%……&*~", "我没听清，请再说一遍。"},
        {"recogniser error", LanguageChinese, Hear::Error, "", 0, "~！·#￥%……—*", "我没听清，请再说一遍。"},
        {"no network", LanguageChinese, Hear::Offline, "前进", 0, "请先连接网络", "没有网络，我听不到你。"},
        {"not linked", LanguageChinese, Hear::Unlinked, "前进", 0, "前进", "请先连接机器人。"},
    };
    for (const auto& [han, py] :
         {std::pair<std::string, std::string>{"前", "qian"}, {"进", "jin"}, {"停", "ting"}, {"止", "zhi"}})
        ears().setPinyin(han, py);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.language == LanguageChinese ? " (Chinese)" : " (English)"));
        if (c.hear == Hear::Unlinked) {
            BlueService::getInstance()->disconnect();
            sim_->run(0.5);
        } else if (!BlueService::getInstance()->getIsShakeHands()) {
            ASSERT_TRUE(sim_->connect());
            sim_->run(0.5);
        }
        sim_->standIns().updateHelper().setNetworkType(
            c.hear == Hear::Offline ? -1 : javapart::UpdateHelper::kWifi);
        now_ = c.second * 1000;
        VoiceControlScene* voice = openVoice(c.language);
        ASSERT_NE(voice, nullptr);
        if (c.hear == Hear::Error)
            ears().queueRecognitionError();
        else
            ears().queueRecognition(c.said);
        talk(voice);
        EXPECT_EQ(lastExchange(voice), (std::vector<std::string>{c.user, c.robot}));
        ASSERT_FALSE(sim_->standIns().xunFeiUtils().spoken().empty());
        EXPECT_EQ(sim_->standIns().xunFeiUtils().spoken().back(), c.robot);
    }
    sim_->standIns().updateHelper().setNetworkType(javapart::UpdateHelper::kWifi);
}

// A spoken stop halts the robot however the words run on: a motion named with it does not
// drive, capitals and punctuation do not hide it, and the reply says it was done.
TEST_F(VoiceEndToEnd, AStopIsHeardInAnyCaseAndWinsOverAMotionNamedWithIt) {
    struct Case {
        eLanguageType language;
        std::string said;
        const char* frame;
    };
    ears().setPinyin("停止前进", "tingzhiqianjin");
    ears().setPinyin("前进。", "qianjin。");
    ears().setPinyin("后退", "houtui");
    ears().setPinyin("停。", "ting。");
    const Case cases[] = {
        {LanguageEnglish, "Forward", kForward},    {LanguageEnglish, "Stop.", kStop},
        {LanguageEnglish, "GO AHEAD!", kForward},  {LanguageEnglish, "stop going forward", kStop},
        {LanguageEnglish, "Go back, now.", kBack}, {LanguageEnglish, "Forward... no, HALT!", kStop},
        {LanguageChinese, "前进。", kForward},     {LanguageChinese, "停止前进", kStop},
        {LanguageChinese, "后退", kBack},          {LanguageChinese, "停。", kStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        VoiceControlScene* voice = openVoice(c.language);
        ASSERT_NE(voice, nullptr);
        const size_t before = receivedCount();
        say(voice, c.said);
        const std::vector<std::string> sent = rockers(before);
        EXPECT_FALSE(sent.empty());
        // The motion is sent by the match and again by the reply; both are the same.
        for (const std::string& frame : sent) EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(voice->getVoiceKinds(), VoicePerform);
        EXPECT_EQ(lastExchange(voice).front(), c.said);
    }
}

// A long recognised text wraps inside its bubble, which grows to hold it; the robot's answer
// still fits on the page below it.
TEST_F(VoiceEndToEnd, ALongTextWrapsInsideABubbleThatGrowsWithIt) {
    const std::string longText =
        "please go forward now and then keep going until you reach the wall at the far end of the "
        "room where the big red box stands next to the window and the plant and the chair";
    VoiceControlScene* voice = openVoice(LanguageEnglish);
    ASSERT_NE(voice, nullptr);
    say(voice, longText);
    const std::vector<ChatBoxLayer*> bubbles = lastBubbles(voice);
    ASSERT_EQ(bubbles.size(), 2u);
    ChatBoxLayer* mine = bubbles.front();
    EXPECT_EQ(mine->getText()->getString(), longText);
    const engine::Size text = mine->getText()->getContentSize();
    EXPECT_FLOAT_EQ(text.width, 360.0f);
    EXPECT_GT(text.height, 55.0f);
    EXPECT_EQ(mine->getContentSize(), engine::Size(428.0f, text.height + 36.0f));
    // Nothing of the screen's texts spills out of its box.
    EXPECT_EQ(screenaudit::auditTexts(director()->getRunningScene()), std::vector<std::string>{});
    // The two bubbles do not overlap on their page.
    ChatBoxLayer* robot = bubbles.back();
    const float mineBottom = mine->getPositionY() - mine->getContentSize().height / 2.0f;
    const float robotTop = robot->getPositionY() + robot->getContentSize().height / 2.0f;
    EXPECT_GT(mineBottom, robotTop);
}

}  // namespace
