// Driving the wireless car with the two levers, checked against what the simulated modules
// received and carried out.
#include <gtest/gtest.h>

#include "DrivingTestKit.h"
#include "app/root/AppDelegate.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/Texture2D.h"
#include "engine/ui/TextAtlas.h"

namespace {

using drivingtest::DrivingTest;

// Listeners get a pointer to the parameter, which lives only until this function returns. They
// have to read the int during the dispatch and must not keep the pointer.
void raise(const char* name, int value) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &value);
}

// Each test starts with a linked car that belongs to the group, but without a screen: some tests
// store settings first and need the screen to open after that.
class Driving : public DrivingTest {
protected:
    void SetUp() override {
        DrivingTest::SetUp();
        addCar();
        linkCar();
    }
};

// The fraction of v is cut off, not rounded. Reverse uses 0 to 99 directly and forward adds 101,
// which gives 101 to 200. With dual rate 50 and 65 percent, v is 97.7, so reverse is 97 and
// forward 198. At v = 100 both would overshoot by one, hence the caps.
TEST_F(Driving, SpeedCurveFollowsTheDualRateAndTheSpeedMode) {
    struct Case {
        int dualRate;
        int mode;
        int percent;
        int forward;
        int reverse;
    };
    // knee = (100 - dr) / 100 * 67 + 33; v = ceiling * min(percent / knee, 1)
    const Case cases[] = {
        {50, 2, 33, 150, 49},                          // 33 / 66.5 * 100 = 49.6
        {50, 2, 66, 200, 99},                          // 99.2
        {50, 2, 65, 198, 97},                          // 97.7
        {50, 2, 100, 200, 99},                         // v = 100 caps at 200 and 99
        {50, 2, 0, 101, 0},    {50, 1, 100, 151, 50},  // ceiling 50
        {100, 2, 33, 200, 99},                         // knee 33
        {100, 2, 32, 197, 96},                         // 32 / 33 * 100 = 96.9
        {0, 2, 99, 200, 99},                           // knee 100: v = 99
        {0, 2, 50, 151, 50},   {50, 7, 100, 151, 50},  // any mode but 2 is low
    };
    for (const Case& c : cases) {
        // Both settings are stored before the layer is made, and each row gets a new layer, so no
        // row can run on the values of the one before.
        engine::UserDefault::getInstance()->setIntegerForKey("wireless_throttle_dr", c.dualRate);
        engine::UserDefault::getInstance()->setIntegerForKey("wireless_speed_mode", c.mode);
        engine::RefPtr<WirelessCarControlLayer> layer = WirelessCarControlLayer::create();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getTrueSpeed(c.percent, true), c.forward)
            << c.dualRate << " " << c.mode << " " << c.percent;
        EXPECT_EQ(layer->getTrueSpeed(c.percent, false), c.reverse)
            << c.dualRate << " " << c.mode << " " << c.percent;
    }
}

TEST_F(Driving, TheSpeedLeverDrivesTheMotorAndStopsOnRelease) {
    openScreen();
    press(true, 1.0f);
    run(0.5);
    EXPECT_EQ(layer_->getSpeedByte(), 200);
    EXPECT_EQ(layer_->getSpeedNumber()->getString(), "100");
    EXPECT_TRUE(layer_->getSpeedLever()->getChildByName("Image_up")->isVisible());
    EXPECT_FALSE(layer_->getSpeedLever()->getChildByName("Image_down")->isVisible());
    ASSERT_FALSE(drives().empty());
    // The inner parentheses are needed: without them the preprocessor would split the braces at
    // their commas and pass the macro several arguments. 173 is the steering centre, which travels
    // with the speed although the steering lever is untouched.
    EXPECT_TRUE((drives().back() == Drive{group16(), 200, 173}));
    ASSERT_FALSE(speedActions().empty());
    EXPECT_EQ(speedActions().back(), 200);

    moveTo(true, -0.5f);  // half way down: 50 / 66.5 -> v = 75
    run(0.5);
    EXPECT_EQ(layer_->getSpeedByte(), 75);
    EXPECT_EQ(speedActions().back(), 75);
    EXPECT_TRUE(layer_->getSpeedLever()->getChildByName("Image_down")->isVisible());

    // Exactly at home after a move: the reverse branch, speed 0.
    moveTo(true, 0.0f);
    EXPECT_EQ(layer_->getSpeedByte(), 0);

    // The lever goes back to full first, so that the release has a real speed to cancel; the step
    // before had already brought it to 0.
    moveTo(true, 1.0f);
    release(true, 1.0f);
    // Speed, number, knob and arrow are checked before any further run(): the release resets the
    // screen at once, and only the modules need time to follow.
    EXPECT_EQ(layer_->getSpeedByte(), 0);
    EXPECT_EQ(layer_->getSpeedNumber()->getString(), "0");
    EXPECT_EQ(layer_->getSpeedKnob()->getPosition(), layer_->getSpeedKnobHome());
    EXPECT_FALSE(layer_->getSpeedLever()->getChildByName("Image_up")->isVisible());
    run(1.0);
    EXPECT_EQ(speedActions().back(), 0);
    EXPECT_TRUE((drives().back() == Drive{group16(), 0, 173}));
}

TEST_F(Driving, AtRestTheScreenSendsTwiceMoreThenFallsSilent) {
    openScreen();
    press(true, 1.0f);
    run(0.5);
    release(true, 1.0f);
    // The rest message goes in the release frame and 0.1 s later; the 0.15 s pump sends what
    // stands in the batch, so the air carries it once or twice and then nothing more.
    run(1.0);
    // One second after the release the rest messages are out. The two seconds that follow must add
    // nothing, in contrast to cruise, which keeps sending.
    const std::size_t after = drives().size();
    int rest = 0;
    for (const Drive& d : drives()) rest += d.speed == 0 ? 1 : 0;
    EXPECT_GE(rest, 1);
    EXPECT_LE(rest, 2);
    run(2.0);
    EXPECT_EQ(drives().size(), after);
}

// The share is cut down to whole twelfths, each worth 5 servo units, and subtracted from the
// centre. 0.99 * 12 = 11.88 becomes 11, so 173 - 55 = 118. The result is then held between 53 and
// 293: centre 100 at full up would be 40 and becomes 53, and centre 250 at full down would be 310
// and becomes 293.
TEST_F(Driving, SteeringIsQuantisedToTwelfthsAndClamped) {
    struct Case {
        int base;
        float share;
        int servo;
    };
    const Case cases[] = {
        {173, 0.5f, 143},                                       // up lowers the value: 173 - 30
        {173, -1.0f, 233},                                      // full down: 173 + 60
        {173, 0.2f, 163},                                       // 0.2 -> 2/12: 173 - 10
        {173, 0.99f, 118},                                      // 11/12: 173 - 55
        {218, 1.0f, 158},  {218, -1.0f, 278}, {100, 1.0f, 53},  // clamped below
        {250, -1.0f, 293},                                      // clamped above
    };
    for (const Case& c : cases) {
        // The centre is stored before the screen opens, so that each case steers around its own
        // base and not the last one.
        engine::UserDefault::getInstance()->setIntegerForKey("wireless_baseRotate", c.base);
        openScreen();
        press(false, c.share);
        // This is the screen's own value, checked before time passes; the check after run() is
        // what the module carried out.
        EXPECT_EQ(layer_->getServoValue(), c.servo) << c.base << " " << c.share;
        run(0.5);
        ASSERT_FALSE(servoActions().empty());
        EXPECT_EQ(servoActions().back(), c.servo) << c.base << " " << c.share;
        release(false, c.share);
        EXPECT_EQ(layer_->getServoValue(), c.base);
        EXPECT_EQ(layer_->getSteerKnob()->getPosition(), layer_->getSteerKnobHome());
        run(0.5);
    }
}

TEST_F(Driving, TheEndStopSoundsOnceUntilTheLeverComesBack) {
    openScreen();
    press(false, 1.0f);
    EXPECT_EQ(vibrations(), 1);
    moveTo(false, 0.95f);
    moveTo(false, 1.0f);
    EXPECT_EQ(vibrations(), 1);  // never below 0.9 in between
    // 0.5 is below 0.9 and arms the signal again, which 0.95 did not. The second stop is at the
    // other end, so both ends count.
    moveTo(false, 0.5f);
    moveTo(false, -1.0f);
    frame();
    EXPECT_EQ(vibrations(), 2);
}

// The table shows that a rest is not neutral. Pushing forward again after a release vibrates
// again, while pulling back into reverse after a release does not. Swinging straight from one side
// to the other counts at each swing.
TEST_F(Driving, DirectionChangesVibrateOncePerChange) {
    struct Case {
        std::vector<float> shares;  // 0 is a release to rest
        int vibrations;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 1.0f}, 2},
        {{1.0f, -1.0f, 1.0f}, 3},
        {{-1.0f, 0.0f, -1.0f}, 1},
    };
    for (const Case& c : cases) {
        openScreen();
        // The counter carries on from case to case, so each case compares against its own starting
        // value.
        const int before = vibrations();
        bool held = false;
        for (float share : c.shares) {
            if (share == 0.0f) {
                release(true, 1.0f);
                held = false;
                run(0.5);
                continue;
            }
            // A lever that is already held is moved, and one that was released is pressed anew.
            // {1, -1, 1} thus runs as press, move, move, and {1, 0, 1} as press, release, press.
            if (held) {
                moveTo(true, share);
            } else {
                press(true, share);
            }
            held = true;
            run(0.3);
        }
        // This last release and the half second after it lie inside the measured span, so a
        // vibration they caused would count too.
        release(true, 0.0f);
        run(0.5);
        EXPECT_EQ(vibrations() - before, c.vibrations);
    }
}

TEST_F(Driving, CruiseKeepsTheCarGoingUntilTheBoxIsUnticked) {
    openScreen();
    ASSERT_TRUE(tap(layer_->getCruiseBox()));
    EXPECT_TRUE(layer_->getIsCruise());
    press(true, 1.0f);
    release(true, 1.0f);
    // With cruise ticked, the release leaves the speed at 200 instead of dropping it to 0.
    EXPECT_EQ(layer_->getSpeedByte(), 200);
    const std::size_t before = drives().size();
    run(1.0);
    // More than four further messages within a second show that the screen keeps repeating the
    // speed with no finger on the lever. A single message at the release would not be enough.
    EXPECT_GT(drives().size(), before + 4);
    EXPECT_EQ(speedActions().back(), 200);
    ASSERT_TRUE(tap(layer_->getCruiseBox()));
    EXPECT_FALSE(layer_->getIsCruise());
    // Unticking does what the release had skipped: speed to 0 and the knob back home, before
    // another frame is run.
    EXPECT_EQ(layer_->getSpeedByte(), 0);
    EXPECT_EQ(layer_->getSpeedKnob()->getPosition(), layer_->getSpeedKnobHome());
    run(1.0);
    EXPECT_EQ(speedActions().back(), 0);
}

// Going to the background stops the frames and with them the screen's sends: the car stops at
// once all the same, and neither a held lever nor a cruise drives on when the app comes back.
TEST_F(Driving, NothingDrivesOnInTheBackgroundNorWhenTheAppComesBack) {
    struct Case {
        const char* name;
        bool cruise;
    };
    AppDelegate app;  // as long as the test: its end takes the mesh service down
    for (const Case& c : {Case{"levers held", false}, Case{"cruise", true}}) {
        SCOPED_TRACE(c.name);
        openScreen();
        if (c.cruise) ASSERT_TRUE(tap(layer_->getCruiseBox()));
        press(true, 1.0f);
        press(false, 1.0f, 1);
        // In the cruise round the finger is off the speed lever, in the other round it still holds
        // it. Both rounds therefore enter the background at speed 200 with the steering off
        // centre, which the two assertions below make sure of.
        if (c.cruise) release(true, 1.0f);
        run(0.5);
        ASSERT_EQ(speedActions().back(), 200);
        ASSERT_NE(servoActions().back(), layer_->getBaseRotate());

        app.enterBackground();
        run(3.0);
        EXPECT_EQ(speedActions().back(), 0);
        // The flag and the tick on the box are separate states. If only one were cleared, the
        // screen would show something other than what it does.
        EXPECT_FALSE(layer_->getIsCruise());
        EXPECT_FALSE(layer_->getCruiseBox()->isSelected());
        EXPECT_EQ(layer_->getSpeedKnob()->getPosition(), layer_->getSpeedKnobHome());
        EXPECT_EQ(layer_->getSteerKnob()->getPosition(), layer_->getSteerKnobHome());

        app.enterForeground();
        // Messages may still go out after the return, so the test does not ask for silence. It
        // remembers where the new ones begin and requires speed 0 in each of them.
        const std::size_t before = drives().size();
        run(1.0);
        EXPECT_EQ(speedActions().back(), 0);
        const std::vector<Drive> after = drives();
        for (std::size_t i = before; i < after.size(); ++i) EXPECT_EQ(after[i].speed, 0);
        // The next touch drives again from rest.
        press(true, 1.0f);
        run(0.5);
        EXPECT_EQ(speedActions().back(), 200);
        // Brings the car to rest, so that the next round does not begin with a moving one.
        release(true, 1.0f);
        run(0.5);
        EXPECT_EQ(speedActions().back(), 0);
    }
}

// The number is the byte without the forward offset of 101, and the top value 99 is shown as 100.
// So 200 and 99 both read "100", 150 and 49 both read "49", and the two rest bytes 101 and 0 read
// "0".
TEST_F(Driving, SpeedDisplayShowsTheUserNumber) {
    openScreen();
    const std::pair<int, const char*> cases[] = {{200, "100"}, {99, "100"}, {101, "0"},
                                                 {0, "0"},     {150, "49"}, {49, "49"}};
    for (const auto& c : cases) {
        layer_->updateSpeedTable(c.first);
        EXPECT_EQ(layer_->getSpeedNumber()->getString(), c.second) << c.first;
    }
    layer_->updateSpeedTable(200);
    // Both dial values fit (byte - 100) / 100 * 0.75: 200 gives 0.75 and 150 gives 0.375. The dial
    // thus counts from 100, while the number beside it counts from 101.
    EXPECT_FLOAT_EQ(layer_->getSpeedDial()->getValue(), 0.75f);
    layer_->updateSpeedTable(150);
    EXPECT_FLOAT_EQ(layer_->getSpeedDial()->getValue(), 0.375f);
}

// The speed number's picture holds a cell of the number's item size for each of the ten
// digits, so that each digit it shows is cut whole from its own cell.
TEST_F(Driving, TheSpeedNumberPictureHoldsACellForEachDigit) {
    openScreen();
    auto* atlas = dynamic_cast<engine::LabelAtlas*>(layer_->getSpeedNumber()->getRenderer());
    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(atlas->getTexture(), nullptr);
    const engine::Size picture = atlas->getTexture()->getContentSize();
    // Ten cells side by side: the check expects the digits in a single row, so a picture with two
    // rows of five would fail.
    EXPECT_GE(picture.width, 10.0f * atlas->getItemWidth()) << picture.width;
    EXPECT_GE(picture.height, static_cast<float>(atlas->getItemHeight())) << picture.height;
}

TEST_F(Driving, SettingEventsAreStoredAndTheCentreIsSentAtOnce) {
    openScreen();
    // No lever is touched here. The event alone has to store the centre and send it, with speed 0
    // so that the car stays where it is while it is being trimmed.
    raise("Wireless_event_fixTurnRotate", 180);
    run(0.5);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("wireless_baseRotate", 0), 180);
    ASSERT_FALSE(servoActions().empty());
    EXPECT_EQ(servoActions().back(), 180);
    EXPECT_EQ(speedActions().back(), 0);
    press(false, 0.5f);
    // The new centre holds for the open screen too: half up is 6 twelfths, so 180 - 30 = 150.
    EXPECT_EQ(layer_->getServoValue(), 150);
    release(false, 0.5f);

    raise("Wireless_event_fixSpeed", 100);
    raise("Wireless_event_change_speedmode", 1);
    // Both events act on the open layer. Dual rate 100 puts the knee at 33, so 33 percent already
    // reaches the ceiling, which is 50 in mode 1: 101 + 50 = 151.
    EXPECT_EQ(layer_->getTrueSpeed(33, true), 151);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("wireless_throttle_dr", 0), 100);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("wireless_speed_mode", 0), 1);

    // Both positions are noted before the swap, since afterwards each lever stands where the other
    // one was.
    const engine::Vec2 speedAt = layer_->getSpeedLever()->getPosition();
    const engine::Vec2 steerAt = layer_->getSteerLever()->getPosition();
    raise("Wireless_event_change_mirror", 1);
    EXPECT_TRUE(layer_->getIsMirror());
    EXPECT_EQ(layer_->getSpeedLever()->getPosition(), steerAt);
    EXPECT_EQ(layer_->getSteerLever()->getPosition(), speedAt);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("wireless_controller_state", 0), 1);
    raise("Wireless_event_change_mirror", 0);
    EXPECT_EQ(layer_->getSpeedLever()->getPosition(), speedAt);
}

TEST_F(Driving, TheHiddenWheelDialClampsAndSteers) {
    openScreen();
    engine::ui::ControlPotentiometer* dial = layer_->getWheelDial();
    ASSERT_NE(dial, nullptr);
    dial->setValue(75.0f);  // (75 - 50) / -25 * 60 = -60
    EXPECT_EQ(layer_->getServoValue(), 113);
    dial->setValue(10.0f);  // clamped to 25.472221: 0.98111 * 60 = 58.87
    EXPECT_FLOAT_EQ(dial->getValue(), 25.472221f);
    // 173 + 58.87 = 231.87, cut to 231. Unlike the lever, the dial is not rounded to steps of 5.
    // The clamped value is also written back to the dial, so what it shows and what it steers
    // agree.
    EXPECT_EQ(layer_->getServoValue(), 231);
    // Up to here the values came straight from setValue without a frame. The first frame finds no
    // touch on the dial and puts both the dial and the servo back to the centre.
    frame();
    EXPECT_EQ(layer_->getServoValue(), 173);  // not held: back to the centre
    EXPECT_FLOAT_EQ(dial->getValue(), 50.0f);
}

}  // namespace
