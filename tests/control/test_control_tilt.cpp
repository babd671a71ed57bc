// Tilt mode of the classic remote control: the ball, the values it sends and their pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control/JoystickLayer.h"
#include "control/QVJoystick.h"
#include "engine/Device.h"
#include "engine/Sprite.h"
#include "GuidesSeen.h"
#include "screens/ScreensTestKit.h"
#include "support/Hex.h"

namespace {

// Turns each queued frame into seven hex pairs, in queue order, so a test can compare the exact
// bytes and their number in one step. Reading leaves the queue as it is, so two calls in a row
// give the same list.
std::vector<std::string> waiting() {
    std::vector<std::string> out;
    for (const auto& frame : BlueService::getInstance()->getCommandQueueFrames())
        out.push_back(testhex::text(frame.data(), 7));
    return out;
}

// Both outputs rest at 128, but the turn is mirrored: dx = 128 gives 0 and dx = -128 gives 254.
TEST(TiltValues, SelfBalancingValuesWithTheirDeadBand) {
    const float r = 128.0f;
    struct Case {
        float dx, dy;
        int forward, turn;
    };
    // The turn band is not symmetric in dx, because the raw centre is 127 while the distance is
    // measured from 128. At dx = 15 the value 112 is already 16 away and gets through, whereas on
    // the other side -16.9 is still swallowed and -17 is the first to pass, with 144.
    const Case cases[] = {
        {0.0f, 0.0f, 128, 128},   // the centred turn value 127 falls in the dead band
        {0.0f, 15.9f, 128, 128},  // |dy| < R/8
        {0.0f, 16.0f, 144, 128}, {0.0f, 128.0f, 255, 128},  {0.0f, -128.0f, 1, 128},
        {128.0f, 0.0f, 128, 0},  {-128.0f, 0.0f, 128, 254}, {14.9f, 0.0f, 128, 128},
        {15.0f, 0.0f, 128, 112}, {-16.9f, 0.0f, 128, 128},  {-17.0f, 0.0f, 128, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const auto values = JoystickLayer::tiltBalanceValues(c.dx, c.dy, r);
        EXPECT_EQ(values.first, c.forward);
        EXPECT_EQ(values.second, c.turn);
    }
}

// With s = 127 and H = 36.87, the partial value is 128 + 127 * (1 - 36.87 / 45) = 150.945, and
// below the horizontal 128 - 127 * (143.13 - 135) / 45 = 105.055. Flipping the sign of dx swaps u
// and v. The centre has no direction, so it needs its own case: both motors at 128.
TEST(TiltValues, FreeControlMixesTheTwoMotors) {
    const float r = 100.0f;
    struct Case {
        float dx, dy;
        double u, v;
    };
    // s = |d| / R * 127; H from straight up. (60, 80): s = 127, H = 36.87; (-60, -80): H = 143.13.
    const Case cases[] = {
        {0.0f, 100.0f, 255.0, 255.0},    {0.0f, -100.0f, 1.0, 1.0},      {100.0f, 0.0f, 255.0, 1.0},
        {-100.0f, 0.0f, 1.0, 255.0},     {0.0f, 0.0f, 128.0, 128.0},     {60.0f, 80.0f, 255.0, 150.945},
        {-60.0f, 80.0f, 150.945, 255.0}, {-60.0f, -80.0f, 105.055, 1.0}, {60.0f, -80.0f, 1.0, 105.055},
        {0.0f, 50.0f, 191.5, 191.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        const auto mix = JoystickLayer::tiltFreeMix(c.dx, c.dy, r);
        // The mix is checked before any rounding to a byte, so the tolerance just covers the three
        // decimals written in the table.
        EXPECT_NEAR(mix.u, c.u, 0.01);
        EXPECT_NEAR(mix.v, c.v, 0.01);
    }
}

class TiltTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
        engine::Device::reset();
        // Pins the global ratio that the free control test's expected byte is worked out from.
        freeModeOtherSpeedRadio = 0.5f;
    }
    // The link is a singleton, so its queue and switch number outlive the test. Left-over frames
    // would show up in the next waiting(), and a left-over tilt mode would let the ball send
    // before the test confirms it.
    void TearDown() override {
        BlueService::getInstance()->clearCommandVector();
        BlueService::getInstance()->setSwitchNum(0);
        engine::Device::reset();
        ScreensTest::TearDown();
    }
    // Sets the mode and the link state before opening the screen, then taps into tilt mode. The
    // intro is still running on return, and the queue is not cleared.
    JoystickLayer* openTilt(int modeType) {
        ConfigDataManager::getInstance()->setModeType(modeType);
        BlueService* link = BlueService::getInstance();
        link->setIsConnected(true);
        link->setIsShakeHands(true);
        JoystickLayer* layer = layerOf<JoystickLayer>(open(StateJoystickLayer));
        // ASSERT_* needs a void function, so a failed open is passed on as null and each caller
        // asserts on it.
        if (layer == nullptr) return nullptr;
        EXPECT_TRUE(tap(layer->getTiltButton()));
        return layer;
    }
    // Delivers one reading at once; the tests check the ball and the queue straight after it
    // without stepping a frame.
    static void tilt(double x, double y) {
        engine::Acceleration reading;
        reading.x = x;
        reading.y = y;
        engine::Device::deliverAcceleration(reading);
    }
};

TEST_F(TiltTest, TheTiltButtonSwitchesToTiltModeAndTheIntroStartsTheAccelerometer) {
    JoystickLayer* layer = openTilt(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isRockerMode());
    // The whole queue is compared, repeats and order included, so an extra or missing mode frame
    // fails here.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 80 80 80", "55 01 05 00 07 00 00",
                                                   "55 01 05 00 07 00 00", "55 02 02 00 80 80 80",
                                                   "55 01 05 00 09 00 00", "55 01 05 00 09 00 00"}));
    EXPECT_FALSE(layer->getFirstRocker()->isVisible());
    EXPECT_FALSE(layer->getFireButton()->isVisible());
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
    EXPECT_FALSE(layer->getTiltBall()->isVisible());
    testsupport::advanceSeconds(2.35f);
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    EXPECT_TRUE(layer->getTiltBall()->isVisible());
    EXPECT_EQ(layer->getTiltRing()->getOpacity(), 255);
}

TEST_F(TiltTest, ChoosingRockerModeDuringTheIntroLeavesTheAccelerometerOff) {
    JoystickLayer* layer = openTilt(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    testsupport::advanceSeconds(1.0f);
    ASSERT_TRUE(tap(layer->getRockerModeButton()));
    // Together 3 s have passed, more than the 2.35 s the intro needs, so a start that was merely
    // delayed by the mode change would be seen.
    testsupport::advanceSeconds(2.0f);
    EXPECT_TRUE(layer->isRockerMode());
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
    EXPECT_FALSE(layer->getTiltBall()->isVisible());
    EXPECT_TRUE(layer->getFirstRocker()->isVisible());
}

TEST_F(TiltTest, TheBallSendsAtMostOneFrameATenthOfASecondOnceTheControllerIsInTiltMode) {
    JoystickLayer* layer = openTilt(ModeSelfBalancing);
    ASSERT_NE(layer, nullptr);
    testsupport::advanceSeconds(2.35f);
    // Drops the mode frames, so that what waits from here on comes from the ball.
    BlueService::getInstance()->clearCommandVector();
    const float radius = layer->tiltRadius();
    ASSERT_GT(radius, 0.0f);
    tilt(0.0, 5.0);  // the ball moves up 50, but the controller has not confirmed tilt mode
    EXPECT_FLOAT_EQ(layer->getTiltBall()->getPositionY(), layer->getTiltCentre().y + 50.0f);
    EXPECT_TRUE(waiting().empty());

    BlueService::getInstance()->setSwitchNum(JoystickLayer::kTiltMode);
    // This frame carries the place where the previous reading left the ball, dy = 50, and not the
    // centre.
    tilt(0.0, 0.0);
    // The radius comes from the layout, so the expected bytes are computed from it rather than
    // written out.
    const auto first = JoystickLayer::tiltBalanceValues(0.0f, 50.0f, radius);
    char expected[32];
    std::snprintf(expected, sizeof expected, "55 02 02 00 %02X 00 %02X", first.first, first.second);
    EXPECT_EQ(waiting(), (std::vector<std::string>{expected}));
    tilt(0.0, 100.0);  // a strong tilt: onto the circle, glow shown, but no second frame yet
    EXPECT_NEAR(layer->getTiltBall()->getPosition().distance(layer->getTiltCentre()), radius, 0.01f);
    EXPECT_TRUE(layer->getTiltGlow()->isVisible());
    EXPECT_EQ(waiting(), (std::vector<std::string>{expected}));
    // Just over the tenth of a second, so the next reading may send again.
    testsupport::advanceSeconds(0.12f);
    tilt(0.0, 0.0);
    // FF is the full forward value 255 at the rim. The earlier frame no longer waits, and the
    // reading that was held back has not added one of its own.
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 FF 00 80"}));
}

TEST_F(TiltTest, FreeControlAtTheTopOfTheRingSendsBothMotorsAtTheRatio) {
    JoystickLayer* layer = openTilt(ModeFreeControl);
    ASSERT_NE(layer, nullptr);
    testsupport::advanceSeconds(2.35f);
    BlueService::getInstance()->clearCommandVector();
    BlueService::getInstance()->setSwitchNum(JoystickLayer::kTiltMode);
    // Far beyond the ring, so the ball stops at its top, where the mix is (255, 255). The 127
    // above centre is scaled to 63.5, giving 191.5, cut to 191; 256 - 191 = 65, which is 41 in
    // hex.
    tilt(0.0, 1000.0);
    EXPECT_EQ(waiting(), (std::vector<std::string>{"55 02 02 00 41 00 41"}));  // 256 - trunc(127 * 0.5 + 128)
}

}  // namespace
