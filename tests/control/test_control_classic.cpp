// The classic remote control, entered through the scene manager: frames for the rockers,
// mode switches, fire, speed dials, orientation toggles and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/JoystickLayer.h"
#include "control/QVJoystick.h"
#include "engine/EventDispatcher.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/ui/ControlPotentiometer.h"
#include "net/HallToast.h"
#include "GuidesSeen.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"

namespace {

using Touches = engine::EventTouch::EventCode;

// Bytes 0-6 of each waiting frame: header and the three payload bytes the screen fills.
std::vector<std::string> waiting() {
    std::vector<std::string> out;
    // Frames come out oldest first, and reading does not remove them. Tests therefore clear the
    // queue before the step they measure.
    for (const auto& frame : BlueService::getInstance()->getCommandQueueFrames())
        out.push_back(testhex::text(frame.data(), 7));
    return out;
}

// Opens the remote with a chosen mode and link state, works its rockers and buttons, and reads the
// result from the frames waiting in BlueService. In a motion frame, byte 4 carries A and byte 6
// carries B, with 80 as standstill; negative values lie above 80 and positive ones below. The
// queue, the robot mode and the free-mode speed ratio live outside the layer and would carry over
// between tests, so the fixture clears the queue and resets the ratio.
class ClassicRemoteTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
        // A global that tests change: the byte table leaves it at 1.0. Starting from 0.5 keeps the
        // tests independent of their order.
        freeModeOtherSpeedRadio = 0.5f;
    }
    void TearDown() override {
        BlueService::getInstance()->clearCommandVector();
        ScreensTest::TearDown();
    }
    // `linked` sets both the connection and the handshake flag. Opening over a link already queues
    // frames, so a test that counts its own frames clears the queue after this call.
    JoystickLayer* openRemote(int modeType, bool linked = true) {
        ConfigDataManager::getInstance()->setModeType(modeType);
        BlueService* link = BlueService::getInstance();
        link->setIsConnected(linked);
        link->setIsShakeHands(linked);
        JoystickLayer* layer = layerOf<JoystickLayer>(open(StateJoystickLayer));
        EXPECT_NE(layer, nullptr);
        return layer;
    }
};

// The all-stop frame has 80 in byte 5 as well. Two centred rockers give 80 00 80 instead, so the
// two cannot be confused in a comparison.
const std::string kStop = "55 02 02 00 80 80 80";
const std::string kMode7 = "55 01 05 00 07 00 00";

TEST_F(ClassicRemoteTest, EnteringSwitchesTheControllerToJoystickModeTwice) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->isRockerMode());
    // The stop goes ahead of the mode switch, and the repeated switch stays in the queue as a
    // second frame.
    EXPECT_EQ(waiting(), (std::vector<std::string>{kStop, kMode7, kMode7}));
    EXPECT_TRUE(layer->getFirstRocker()->isVisible());
    EXPECT_FALSE(layer->getFirstRocker()->getIsHorizontal());
    EXPECT_TRUE(layer->getSecondRocker()->getIsHorizontal());
    EXPECT_EQ(layer->getSecondRocker()->getRotation(), 90.0f);
}

TEST_F(ClassicRemoteTest, TwoFingersAddTheirValuesAndReleasingOneKeepsTheOther) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    BlueService::getInstance()->clearCommandVector();
    // The two fingers land on either side of the middle line at x = 480, so each takes its own
    // rocker.
    testsupport::sendTouches(Touches::BEGAN, {1, 2}, {{211.0f, 200.0f}, {749.0f, 200.0f}});
    // Touching alone locks the back button, before a rocker has moved.
    EXPECT_FALSE(layer->getBackButton()->isEnabled());
    // First rocker pushed up 40: A = -70; second pushed right 40: slot 4 is [4], B = +70.
    testsupport::sendTouches(Touches::MOVED, {1, 2}, {{211.0f, 240.0f}, {789.0f, 200.0f}});
    // A byte is 128 minus the value: 128 + 70 = 198 is C6, and 128 - 70 = 58 is 3A.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 C6 00 3A"}));
    testsupport::sendTouches(Touches::ENDED, {1}, {{211.0f, 240.0f}});
    // There is still one frame although the queue was not cleared: the newer rocker frame took the
    // place of the waiting one. A is back at 80 while B keeps the second finger's 3A.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 80 00 3A"}));
    EXPECT_FALSE(layer->getBackButton()->isEnabled());
    testsupport::sendTouches(Touches::ENDED, {2}, {{789.0f, 200.0f}});
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 80 00 80"}));
    // The buttons come back with the last finger, not the first.
    EXPECT_TRUE(layer->getBackButton()->isEnabled());
    EXPECT_TRUE(layer->getTiltButton()->isEnabled());
}

TEST_F(ClassicRemoteTest, ATouchOnTheMiddleLineTakesBothSlotsAndMovesNeitherRocker) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    BlueService::getInstance()->clearCommandVector();
    testsupport::sendTouches(Touches::BEGAN, {3}, {{480.0f, 300.0f}});
    testsupport::sendTouches(Touches::MOVED, {3}, {{480.0f, 340.0f}});
    EXPECT_EQ(layer->getFirstRocker()->getKnobSprite()->getPositionY(), 0.0f);
    EXPECT_EQ(layer->getSecondRocker()->getKnobSprite()->getPositionY(), 0.0f);
    // The move is reported, but with both values at zero.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 80 00 80"}));
    // A second finger finds both slots taken.
    testsupport::sendTouches(Touches::BEGAN, {4}, {{211.0f, 200.0f}});
    testsupport::sendTouches(Touches::MOVED, {4}, {{211.0f, 240.0f}});
    EXPECT_EQ(layer->getFirstRocker()->getKnobSprite()->getPositionY(), 0.0f);
    EXPECT_FALSE(layer->getRockerModeButton()->isEnabled());
    testsupport::sendTouches(Touches::ENDED, {3}, {{480.0f, 340.0f}});
    // Finger 4 is still down here. It never got a slot, so lifting finger 3, which held both, is
    // enough to unlock the buttons.
    EXPECT_TRUE(layer->getRockerModeButton()->isEnabled());
}

TEST_F(ClassicRemoteTest, SummedValuesBecomeBytesByRobotMode) {
    struct Case {
        int mode;
        float ratio;
        int a, b;
        std::string bytes;  // b4 b5 b6
    };
    // Values are limited to 127 either way, then subtracted from 128: -300 ends as FF and 200 as
    // 01. Free control scales by the ratio first, so at 0.5 the value 127 becomes 63.5, and 128 -
    // 63.5 = 64.5 goes up to 65, which is 41. In the same way -127 gives 191.5, which goes up to
    // 192, or C0. Self-balancing ignores the ratio: -127 gives FF even at 0.5.
    const Case cases[] = {
        {ModeSelfBalancing, 0.5f, 0, 0, "80 00 80"},      {ModeSelfBalancing, 0.5f, -127, 0, "FF 00 80"},
        {ModeSelfBalancing, 0.5f, 127, -127, "01 00 FF"}, {ModeSelfBalancing, 0.5f, -300, 200, "FF 00 01"},
        {ModeFreeControl, 0.5f, 0, 0, "80 00 80"},        {ModeFreeControl, 0.5f, -127, 0, "C0 00 80"},
        {ModeFreeControl, 0.5f, 127, -127, "41 00 C0"},   {ModeFreeControl, 1.0f, -127, 0, "FF 00 80"},
        {ModeFreeControl, 1.0f, 127, -127, "01 00 FF"},
    };
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        BlueService::getInstance()->clearCommandVector();
        // Mode and ratio are changed under the open layer, which works because sendJoystickData
        // reads them at the time of the call.
        ConfigDataManager::getInstance()->setModeType(c.mode);
        freeModeOtherSpeedRadio = c.ratio;
        layer->sendJoystickData(c.a, c.b);
        EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 " + c.bytes}));
    }
    BlueService::getInstance()->clearCommandVector();
    ConfigDataManager::getInstance()->setModeType(ModeGoAnywhere);
    layer->sendJoystickData(-127, 50);
    // In go-anywhere mode even non-zero values queue nothing.
    EXPECT_TRUE(waiting().empty());
}

TEST_F(ClassicRemoteTest, FireWithoutALinkShowsTheConnectBoxAfterATenthOfASecond) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing, false);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tap(layer->getFireButton(), 7));
    // The button ignores touches until the box is up, so a quick second tap cannot bring up
    // another box.
    EXPECT_FALSE(layer->getFireButton()->isTouchEnabled());
    EXPECT_EQ(childOfKind<PopMenu>(layer), nullptr);
    testsupport::advanceSeconds(0.12f);
    PopMenu* box = childOfKind<PopMenu>(layer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 100);
    EXPECT_TRUE(layer->getFireButton()->isTouchEnabled());
    EXPECT_TRUE(waiting().empty());
    EXPECT_TRUE(confirm(box));
    EXPECT_TRUE(panelShown());
}

TEST_F(ClassicRemoteTest, FireWhileStandingSendsTheSalvoAndTheTurnOverEightSeconds) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    BlueService::getInstance()->clearCommandVector();
    ASSERT_TRUE(tap(layer->getFireButton(), 7));
    EXPECT_FALSE(layer->getFireButton()->isEnabled());
    testsupport::advanceSeconds(7.0f);
    const std::string fire21 = "55 02 02 02 15 00 00";
    // Three shots, each followed by a turn of B, and a standstill at the end. B4 lies 52 above 80
    // and 46 lies 58 below it, so the robot turns one way, then the other, then the first way
    // again. Unlike the rocker frames, the last two motion frames both stay in the queue.
    EXPECT_EQ(waiting(),
              (std::vector<std::string>{fire21, "55 02 02 00 80 00 B4", fire21, "55 02 02 00 80 00 46",
                                        fire21, "55 02 02 00 80 00 B4", "55 02 02 00 80 00 80"}));
    // After seven seconds the last frame is queued, but the cooldown still holds the button until
    // the eighth.
    EXPECT_FALSE(layer->getFireButton()->isEnabled());
    testsupport::advanceSeconds(1.1f);
    EXPECT_TRUE(layer->getFireButton()->isEnabled());
    EXPECT_EQ(layer->getFireCooldown()->getPercentage(), 0.0f);
}

TEST_F(ClassicRemoteTest, FireWhileDrivingSendsOneShotAndCoolsDownInThreeSeconds) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    testsupport::sendTouches(Touches::BEGAN, {1}, {{211.0f, 200.0f}});
    testsupport::sendTouches(Touches::MOVED, {1}, {{211.0f, 230.0f}});
    // Drops the rocker frame, so the shot stands alone. Finger 1 stays down, which is what makes
    // this count as driving; the fire button is tapped with a different touch id.
    BlueService::getInstance()->clearCommandVector();
    ASSERT_TRUE(tap(layer->getFireButton(), 7));
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 02 16 00 00"}));
    testsupport::advanceSeconds(3.1f);
    EXPECT_TRUE(layer->getFireButton()->isEnabled());
    // The single shot has no follow-up: the queue still holds just that frame once the cooldown is
    // over.
    EXPECT_EQ(waiting().size(), 1u);
}

TEST_F(ClassicRemoteTest, SpeedReportsFillTheDials) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    // Speed A is in bytes 5 and 6, high byte first: 1 * 256 + 124 = 380. The bytes not listed
    // start at zero.
    unsigned char frame[20] = {0x55, 0x02, 0x06, 0x00, 0xCA, 0x01, 0x7C};  // speed A 380
    frame[13] = 45;
    director()->getEventDispatcher()->dispatchCustomEvent("deviceSpeedInfo", frame);
    // 380 at 0.75 of the dial puts the full scale at about 507.
    EXPECT_FLOAT_EQ(layer->getDialA()->getValue(), 0.75f);
    EXPECT_EQ(layer->getNumberA()->getString(), "380");
    // Travel speed: trunc(380 * 6.88 * pi / 10) = 821, against 380 * pi * 6.88 / 10.
    EXPECT_EQ(layer->getNumberB()->getString(), "821");
    // The shown number is cut from 821.3 to 821, so the dial is compared with a small tolerance
    // instead of for equality.
    EXPECT_NEAR(layer->getDialB()->getValue(), 0.75f, 0.001f);

    struct Case {
        int mode, b5, b6, b11, b12, b13, b14;
        int speedA, speedB;
        float dialA, dialB;
    };
    // In free control both dials share one scale: with 44 in byte 14, 95 gives 0.375 and 190 gives
    // 0.75. In the second row a speed of 50 fills its dial, yet a speed of 0 leaves the other
    // empty. Go-anywhere reads as zero whatever bytes 11 and 12 hold.
    const Case cases[] = {
        {ModeFreeControl, 0, 95, 190, 0, 0, 44, 95, 190, 0.375f, 0.75f},
        {ModeFreeControl, 0, 50, 0, 0, 7, 46, 50, 0, 1.0f, 0.0f},  // no full scale: the whole dial
        {ModeGoAnywhere, 0, 0, 9, 9, 0, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        unsigned char report[20] = {};
        report[5] = static_cast<unsigned char>(c.b5);
        report[6] = static_cast<unsigned char>(c.b6);
        report[11] = static_cast<unsigned char>(c.b11);
        report[12] = static_cast<unsigned char>(c.b12);
        report[13] = static_cast<unsigned char>(c.b13);
        report[14] = static_cast<unsigned char>(c.b14);
        const auto reading = JoystickLayer::readSpeedReport(report, c.mode);
        EXPECT_EQ(reading.speedA, c.speedA);
        EXPECT_EQ(reading.speedB, c.speedB);
        EXPECT_FLOAT_EQ(reading.dialA, c.dialA);
        EXPECT_FLOAT_EQ(reading.dialB, c.dialB);
    }
}

TEST_F(ClassicRemoteTest, TogglesTurnARockerAndSayWhatChanged) {
    JoystickLayer* layer = openRemote(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(tap(layer->getFirstToggle()));
    EXPECT_TRUE(layer->getFirstRocker()->getIsHorizontal());
    // The fallback passed is true, so false proves that the toggle wrote the key.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("forwardOne", true));
    auto* toast = childOfKind<HallToast>(layer->getToastHolder());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), text("leftReverse"));
    testsupport::advanceSeconds(0.6f);
    // The orientation flag changes with the tap, but the picture takes time to turn, so the angle
    // is read 0.6 s later.
    EXPECT_FLOAT_EQ(layer->getFirstRocker()->getRotation(), -90.0f);

    ASSERT_TRUE(tap(layer->getSecondToggle()));
    EXPECT_FALSE(layer->getSecondRocker()->getIsHorizontal());
    // The first toast was replaced, not joined, by the second.
    EXPECT_EQ(layer->getToastHolder()->getChildrenCount(), 1u);
    EXPECT_EQ(childOfKind<HallToast>(layer->getToastHolder())->getText(), text("rightReverse"));

    // The next visit starts from the stored orientations.
    JoystickLayer* again = openRemote(ModeSelfBalancing);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getFirstRocker()->getIsHorizontal());
    // On entry the stored angle is there at once, with no time given to turn. Upright is 180 for
    // the second rocker, and sideways is 90.
    EXPECT_EQ(again->getFirstRocker()->getRotation(), -90.0f);
    EXPECT_FALSE(again->getSecondRocker()->getIsHorizontal());
    EXPECT_EQ(again->getSecondRocker()->getRotation(), 180.0f);
}

TEST_F(ClassicRemoteTest, FreeControlHidesFireAndSwitchesItsSpeedLimit) {
    // Saved before opening, because the remote takes its ratio from this key on entry; the 1.0
    // below replaces the 0.5 from the set-up.
    engine::UserDefault::getInstance()->setBoolForKey("isFreeModeMaxSpeed", true);
    JoystickLayer* layer = openRemote(ModeFreeControl);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(freeModeOtherSpeedRadio, 1.0f);
    ASSERT_NE(layer->getFreeSpeedButton(), nullptr);
    // The fire button still exists in this mode but is placed below the screen's lower edge.
    EXPECT_LT(layer->getFireButton()->getPositionY(), 0.0f);
    ASSERT_TRUE(tap(layer->getFreeSpeedButton(), 7));
    EXPECT_EQ(freeModeOtherSpeedRadio, 0.5f);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isFreeModeMaxSpeed", true));
}

TEST_F(ClassicRemoteTest, LeavingSendsTheAllStopFrame) {
    JoystickLayer* layer = openRemote(ModeGoAnywhere);
    ASSERT_NE(layer, nullptr);
    BlueService::getInstance()->clearCommandVector();
    testsupport::sendTouches(Touches::BEGAN, {1}, {{211.0f, 200.0f}});
    testsupport::sendTouches(Touches::MOVED, {1}, {{211.0f, 240.0f}});
    EXPECT_TRUE(waiting().empty());  // mode 13 sends nothing for the rockers
    // The finger has to be lifted first, since the back button is disabled while a rocker is held.
    testsupport::sendTouches(Touches::ENDED, {1}, {{211.0f, 240.0f}});
    ASSERT_TRUE(tap(layer->getBackButton()));
    testsupport::advanceSeconds(0.4f);
    testsupport::settleScenes();
    // With the entry frames cleared and the rockers silent in this mode, the one frame left comes
    // from leaving.
    EXPECT_EQ(waiting(), (std::vector<std::string>{kStop}));
}

}  // namespace
