// The voice-control screen: press to talk under driven time (a short press cancels, a long one
// stops and shows the exchange, 5 s of holding stops by itself), the five result callbacks,
// the help panel with its mask, leaving and the stop frame sent on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuidesSeen.h"
#include "app/ChatBoxLayer.h"
#include "control/CustomLayer.h"
#include "control/VoiceControlScene.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "java/standins/StandIns.h"
#include "net/LoginService.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"
#include "support/ScreenAudit.h"

namespace {

using Touches = engine::EventTouch::EventCode;

class VoiceScreenTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
        java_ = &javapart::installStandIns();
        // The hint text is checked in English, so the language has to be set before a screen
        // opens.
        ConfigDataManager::getInstance()->setLanguageType(LanguageEnglish);
        ConfigDataManager::getInstance()->setModeType(ModeFreeControl);
    }
    void TearDown() override {
        manager()->changeCurScene(StateMainScene, GameSceneManager::kTransitionNone);
        step(3);
        BlueService::getInstance()->clearCommandVector();
        ScreensTest::TearDown();
        java_->settle();
        javapart::uninstallStandIns();
    }
    VoiceControlScene* openVoice() {
        VoiceControlScene* screen = layerOf<VoiceControlScene>(open(StateVoiceControlScene));
        EXPECT_NE(screen, nullptr);
        // Lets work that the opening handed to the Java side finish, so that it does not run in
        // the middle of a test.
        java_->settle();
        return screen;
    }
    // Presses the talk button, holds it for `seconds` of driven time and lets go.
    void hold(VoiceControlScene* screen, float seconds) {
        engine::Vec2 at;
        // A failed ASSERT here ends just this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(testsupport::fingerPointOf(screen->getTalkButton(), &at));
        testsupport::touchBegan(at, 3);
        // The start of listening passes through the Java side, so it must be settled before the
        // hold time runs. The same is done after the release, for the stop or cancel.
        java_->settle();
        advance(seconds);
        testsupport::touchEnded(at, 3);
        java_->settle();
    }
    // The bubbles of every page of the chat list: "me:" or "robot:" and the text.
    static std::vector<std::string> bubbles(VoiceControlScene* screen) {
        std::vector<std::string> out;
        for (engine::Node* page : screen->getChatList()->getChildren()) {
            for (engine::Node* child : page->getChildren()) {
                if (auto* bubble = dynamic_cast<ChatBoxLayer*>(child)) {
                    // A bubble does not say who spoke, so the side is read from its place: the
                    // right half of the page is the user, the left half the robot.
                    const bool mine = bubble->getPositionX() > page->getContentSize().width / 2.0f;
                    out.push_back(std::string(mine ? "me:" : "robot:") + bubble->getText()->getString());
                }
            }
        }
        return out;
    }
    javapart::StandIns* java_ = nullptr;
};

TEST_F(VoiceScreenTest, TheScreenOpensWithItsHintTitleAndHelpList) {
    VoiceControlScene* screen = openVoice();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(LoginService::getInstance()->getCurVoConScene(), screen);
    EXPECT_EQ(screen->getVoiceKinds(), VoiceNotPerform);
    ASSERT_NE(screen->getCountdownLabel(), nullptr);
    EXPECT_FALSE(screen->getCountdownLabel()->isVisible());
    EXPECT_EQ(screen->getCountdownLabel()->getString(), "5.0");
    // The countdown label exists from the start, hidden and fully transparent, with its text
    // already at the full 5 s.
    EXPECT_EQ(screen->getCountdownLabel()->getOpacity(), 0);
    auto* hint = dynamic_cast<engine::ui::Text*>(testsupport::findNode(screen, "Text_1"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getString(), "Hold the button and talk");
    // The shipped English hints: one row each plus a closing row, 48 at both ends and 66 between.
    auto* hints = dynamic_cast<engine::ui::ListView*>(testsupport::findNode(screen, "ListView_2"));
    ASSERT_NE(hints, nullptr);
    const auto& rows = hints->getChildren();
    const size_t n = LoginService::getInstance()->getWarRemainer().size();
    ASSERT_EQ(rows.size(), n + 1);
    EXPECT_FLOAT_EQ(rows.front()->getContentSize().height, 48.0f);
    EXPECT_FLOAT_EQ(rows.back()->getContentSize().height, 48.0f);
    // With a single hint rows[1] would be the closing row, whose height is 48 and not 66.
    if (n >= 2) {
        EXPECT_FLOAT_EQ(rows[1]->getContentSize().height, 66.0f);
    }
    EXPECT_TRUE(rows.back()->getChildren().empty());
}

TEST_F(VoiceScreenTest, AShortPressCancelsWithoutAResult) {
    VoiceControlScene* screen = openVoice();
    // A result is ready to be delivered, so an empty chat list shows that the cancel held it back
    // and not that there was nothing to show.
    java_->voiceUitty().queueRecognition("forward");
    hold(screen, 0.3f);
    EXPECT_FALSE(java_->voiceUitty().listening());
    EXPECT_TRUE(screen->getIsFreeRecognizer());
    // Longer than the roughly 1.3 s in which a long press shows both bubbles, so a late result
    // would be caught.
    advance(2.0f);
    java_->settle();
    EXPECT_TRUE(bubbles(screen).empty());
    EXPECT_FALSE(testsupport::findNode(screen, "Text_1")->isVisible());  // hidden for good at the first press
    // The countdown is static and outlives the screen, so a cancelled press has to put it back to
    // its full value.
    EXPECT_FLOAT_EQ(VoiceControlScene::getCountdown(), 5.0f);
}

TEST_F(VoiceScreenTest, ALongPressShowsTheExchangeOnANewPage) {
    VoiceControlScene* screen = openVoice();
    // The two lists hold different texts, so the reply shows which list was used.
    screen->setDialogueVoice({{"not linked"}, {"I did not catch that"}});
    java_->voiceUitty().queueRecognition("sing a song");
    hold(screen, 1.0f);
    EXPECT_FALSE(screen->getIsFreeRecognizer());  // waiting for the result
    // After 0.72 s the user's bubble is up but the reply is not; another 0.6 s brings it. Changing
    // a delay in the screen means adjusting these sums.
    advance(0.1f + 0.32f + 0.2f + 0.1f);
    java_->settle();
    // Without a handshake every reply comes from list 0.
    EXPECT_EQ(bubbles(screen), (std::vector<std::string>{"me:sing a song"}));
    EXPECT_TRUE(screen->getIsReplyPending());
    advance(0.6f);
    EXPECT_EQ(bubbles(screen), (std::vector<std::string>{"me:sing a song", "robot:not linked"}));
    EXPECT_FALSE(screen->getIsReplyPending());
    // The recognizer is released with the reply, not with the user's bubble, so a new press has to
    // wait for the whole exchange.
    EXPECT_TRUE(screen->getIsFreeRecognizer());
    EXPECT_EQ(screen->getVoiceKinds(), VoiceNotPerform);
    EXPECT_EQ(java_->xunFeiUtils().spoken().back(), "not linked");
}

TEST_F(VoiceScreenTest, HoldingFiveSecondsStopsTheRecognitionByItself) {
    VoiceControlScene* screen = openVoice();
    engine::Vec2 at;
    ASSERT_TRUE(testsupport::fingerPointOf(screen->getTalkButton(), &at));
    // Touches directly instead of using hold(), as the checks have to be made while the finger is
    // still down.
    testsupport::touchBegan(at, 3);
    java_->settle();
    EXPECT_TRUE(java_->voiceUitty().listening());
    EXPECT_TRUE(screen->getCountdownLabel()->isVisible());
    advance(2.0f);
    // 5 - 2 = 3 s should be left; the 0.2 s covers the time it takes the count to start and step.
    EXPECT_LT(VoiceControlScene::getCountdown(), 3.2f);
    // 5.5 s in all, past the limit with the finger still down.
    advance(3.5f);
    java_->settle();
    EXPECT_FALSE(java_->voiceUitty().listening());
    EXPECT_FALSE(screen->getCountdownLabel()->isVisible());
    EXPECT_FLOAT_EQ(VoiceControlScene::getCountdown(), 5.0f);
    // The release now counts as a hold of 0 s.
    testsupport::touchEnded(at, 3);
    EXPECT_TRUE(screen->getIsFreeRecognizer());
}

TEST_F(VoiceScreenTest, EachCallbackSetsItsKindAndASecondNoNetworkResultStaysSilent) {
    VoiceControlScene* screen = openVoice();
    // One text per kind, so whichever list a callback picks has an entry.
    screen->setDialogueVoice({{"r0"}, {"r1"}, {"r2"}, {"r3"}, {"r4"}});
    using Callback = void (VoiceControlScene::*)(std::string);
    // The no-network case must stay last: the check after the loop needs that kind to be the
    // current one.
    const std::pair<Callback, voiceInstKinds> cases[] = {
        {&VoiceControlScene::notConnectCallback, VoiceNotConnect},
        {&VoiceControlScene::performCallback, VoicePerform},
        {&VoiceControlScene::invalidCallback, VoiceInvalid},
        {&VoiceControlScene::notPerformCallback, VoiceNotPerform},
        {&VoiceControlScene::noNetworkCallback, VoiceNoNetwork},
    };
    size_t pages = 0;
    for (const auto& [callback, kind] : cases) {
        (screen->*callback)("words");
        // Two looks at each callback: after 0.05 s the page count must be unchanged, and after
        // 0.15 s it must have grown by exactly one.
        advance(0.05f);
        EXPECT_EQ(screen->getChatList()->getChildren().size(), pages) << kind;  // after 0.1 s only
        advance(0.1f);
        EXPECT_EQ(screen->getVoiceKinds(), kind);
        EXPECT_EQ(screen->getChatList()->getChildren().size(), ++pages);
    }
    // The kind is already no-network, so the repeat adds no page, even after ten times the wait
    // that was enough in the loop.
    screen->noNetworkCallback("again");
    advance(1.5f);
    EXPECT_EQ(screen->getChatList()->getChildren().size(), pages);
}

TEST_F(VoiceScreenTest, TheHelpPanelSlidesInAndAMaskTapClosesIt) {
    VoiceControlScene* screen = openVoice();
    ASSERT_TRUE(tap(screen->getHelpButton()));
    EXPECT_FALSE(screen->getHelpButton()->isVisible());
    auto* mask = dynamic_cast<CustomLayer*>(screen->getMaskHolder()->getChildByName("colorMask"));
    ASSERT_NE(mask, nullptr);
    // The mask is in the tree as soon as the slide starts, but it counts as shown once the panel
    // has arrived.
    EXPECT_FALSE(screen->isShowMask());  // still sliding
    advance(0.5f);
    EXPECT_TRUE(screen->isShowMask());
    // The audit returns a list of complaints about what can be touched in the scene; with panel
    // and mask up it must be empty.
    EXPECT_EQ(screenaudit::auditTouchables(director()->getRunningScene()), std::vector<std::string>{});
    // Kept as the reference for the drag below, which must leave the panel exactly here.
    const engine::Vec2 inPlace = screen->getHelpPanel()->getPosition();

    // A drag on the mask does not close the panel.
    testsupport::touchBegan(engine::Vec2(100.0f, 200.0f), 4);
    testsupport::touchMoved(engine::Vec2(100.0f, 230.0f), 4);
    testsupport::touchEnded(engine::Vec2(100.0f, 230.0f), 4);
    // As long as a full slide takes, so a close begun by mistake would have moved the panel.
    advance(0.5f);
    EXPECT_EQ(screen->getHelpPanel()->getPosition(), inPlace);

    // The same point as the drag began at, so the movement is the one thing that made the
    // difference.
    testsupport::tapAt(engine::Vec2(100.0f, 200.0f), 4);
    advance(0.5f);
    EXPECT_TRUE(screen->getHelpButton()->isVisible());
    EXPECT_EQ(screen->getMaskHolder()->getChildByName("colorMask"), nullptr);
    EXPECT_FALSE(screen->isShowMask());
    // The resting place after a close, compared at the end with where the back key leaves the
    // panel.
    const engine::Vec2 outOfView = screen->getHelpPanel()->getPosition();

    // Opening again shows that closing through the mask leaves the panel usable.
    ASSERT_TRUE(tap(screen->getHelpButton()));
    advance(0.5f);
    ASSERT_TRUE(tap(testsupport::findNode(screen, "closeBtn")));
    advance(0.5f);
    EXPECT_TRUE(screen->getHelpButton()->isVisible());

    // The back key closes the help as its close button does; the screen stays.
    ASSERT_TRUE(tap(screen->getHelpButton()));
    advance(0.5f);
    // The first key starts the close and the second arrives before any time has passed. It must be
    // swallowed, or it would leave the screen in the middle of the slide.
    testsupport::sendBackKey();
    testsupport::sendBackKey();
    advance(0.5f);
    testsupport::settleScenes();
    ASSERT_EQ(manager()->getGameState(), StateVoiceControlScene);
    EXPECT_TRUE(screen->getHelpButton()->isVisible());
    EXPECT_EQ(screen->getHelpPanel()->getPosition(), outOfView);
}

// Runs the same exit in two modes within one test, each time with a freshly opened screen.
TEST_F(VoiceScreenTest, LeavingStopsTheRobotAsItsModeWants) {
    BlueService* link = BlueService::getInstance();
    link->setIsConnected(true);
    link->setIsShakeHands(true);
    // Free control: one rocker frame without negation; self-balancing: (128, 128) through move1.
    const std::pair<int, const char*> cases[] = {{ModeFreeControl, "55 02 02 00 80 00 80"},
                                                 {ModeSelfBalancing, "55 02 02 00 80 00 80"}};
    for (const auto& [mode, frame] : cases) {
        // Set before the screen opens, so that it holds through the whole visit, up to the frame
        // sent on leaving.
        ConfigDataManager::getInstance()->setModeType(mode);
        openVoice();
        // Clears after opening, so that the frames looked at below belong to the exit.
        link->clearCommandVector();
        // With the help closed, one back key leaves the screen.
        testsupport::sendBackKey();
        testsupport::settleScenes();
        EXPECT_EQ(manager()->getGameState(), StateMainScene) << mode;
        std::vector<std::string> sent;
        for (const auto& f : link->getCommandQueueFrames()) sent.push_back(testhex::text(f.data(), 7));
        // Stops before back() is called on an empty list, which is undefined behaviour.
        ASSERT_FALSE(sent.empty()) << mode;
        // The stop has to be the last frame: 80 hex is 128, the centre of both values, and
        // anything queued behind it could set the robot moving again.
        EXPECT_EQ(sent.back(), frame) << mode;
        // The login service holds a plain pointer to the open screen, so leaving must reset it, or
        // later users would reach a screen that is gone.
        EXPECT_EQ(LoginService::getInstance()->getCurVoConScene(), nullptr);
    }
}

}  // namespace
