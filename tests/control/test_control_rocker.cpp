// The one-axis rocker: knob travel, values through the key bindings, sound states and flags.
#include <gtest/gtest.h>

#include "ControlTestKit.h"
#include "control/QVJoystick.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

using controltest::ControlTest;
using controltest::Finger;

// The visible area is 960 x 540: the rocker centres are (211.2, 205.2) and (748.8, 205.2).
constexpr float kLeftX = 211.2f;
constexpr float kRightX = 748.8f;
constexpr float kCentreY = 205.2f;

// The tests call the rocker's touch handlers directly with a null event, so whether a touch counts
// is decided by the rocker itself and not by a dispatcher.
class RockerTest : public ControlTest {
protected:
    // The side and the axis are independent settings. Together they decide which finger movement
    // drives the knob, with which sign, and which key-binding slots supply the values.
    QVJoystick* makeRocker(bool second, bool horizontal) {
        QVJoystick* rocker = QVJoystick::create();
        EXPECT_NE(rocker, nullptr);
        rocker->initialize(model()->fullPathForSkin("ui_rockerIndi.png"),
                           model()->fullPathForSkin("ui_rockerbg.png"),
                           model()->fullPathForSkin("ui_rocker_lrselected.png"));
        rocker->setIsSecond(second);
        rocker->setIsHorizontal(horizontal);
        rocker->setPosition(second ? kRightX : kLeftX, kCentreY);
        engine::Director::getInstance()->getRunningScene()->addChild(rocker);
        return rocker;
    }
    // The knob travels along its own y on either axis, so this one number gives its place for
    // horizontal rockers too.
    static float knobY(QVJoystick* rocker) { return rocker->getKnobSprite()->getPositionY(); }
};

TEST_F(RockerTest, CreatedAtRestWithItsSpritesInDrawingOrder) {
    QVJoystick* rocker = makeRocker(false, false);
    // 4 is the resting value of the forward state and 12 that of the turning state; a release
    // brings both back.
    EXPECT_EQ(rocker->getForwardState(), 4);
    EXPECT_EQ(rocker->getTurningState(), 12);
    EXPECT_FALSE(rocker->getHighlightSprite()->isVisible());
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 150);
    // Anchored at the middle of its lower edge, the highlight swings to the opposite side when it
    // is turned by 180 degrees.
    EXPECT_EQ(rocker->getHighlightSprite()->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    const auto& children = rocker->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // Children are drawn in list order, so the highlight lies under the base and the knob on top
    // of both.
    EXPECT_EQ(children[0], rocker->getHighlightSprite());
    EXPECT_EQ(children[1], rocker->getBaseSprite());
    EXPECT_EQ(children[2], rocker->getKnobSprite());
    EXPECT_EQ(rocker->getTouchRect().size.width, 500.0f);
    EXPECT_EQ(rocker->getANum(), 0);
    EXPECT_EQ(rocker->getBNum(), 0);

    rocker->setOpacity(90);
    EXPECT_EQ(rocker->getBaseSprite()->getOpacity(), 90);
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 90);
    // The rocker hands its opacity on to the base and the knob only; the highlight keeps its own.
    EXPECT_EQ(rocker->getHighlightSprite()->getOpacity(), 255);
}

TEST_F(RockerTest, ATouchOutsideBothAcceptCirclesIsRefusedAndItsMovesAreIgnored) {
    QVJoystick* rocker = makeRocker(false, false);
    Finger far(1, kLeftX + 90.0f, kCentreY);  // exactly 90 away: refused
    EXPECT_FALSE(rocker->touchBegan(far.touch(), nullptr));
    // The refusal has to be remembered: this move would otherwise lift the knob by 20.
    rocker->touchMoved(far.by(0.0f, 20.0f), nullptr);
    EXPECT_EQ(knobY(rocker), 0.0f);
    EXPECT_FALSE(rocker->getHighlightSprite()->isVisible());

    // Either circle accepts, whichever rocker is asked.
    Finger near(2, kRightX - 89.0f, kCentreY);
    // This finger is 89 from the right centre, just inside its circle, although the rocker asked
    // is the left one.
    EXPECT_TRUE(rocker->touchBegan(near.touch(), nullptr));
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 255);
}

TEST_F(RockerTest, AVerticalDragFollowsTheFingerAndStopsShortOfTheLimit) {
    QVJoystick* rocker = makeRocker(false, false);
    Finger finger(1, kLeftX, 200.0f);  // whole numbers keep the deltas exact
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    // On the vertical axis the sideways 5 is dropped and only the 30 counts.
    rocker->touchMoved(finger.by(5.0f, 30.0f), nullptr);
    EXPECT_EQ(knobY(rocker), 30.0f);
    EXPECT_TRUE(rocker->getHighlightSprite()->isVisible());
    // Self-balancing defaults: pushed up is slot 1, code 1, so A is negative; 30*42/24 = 52.5.
    EXPECT_EQ(rocker->getANum(), -52);
    EXPECT_EQ(rocker->getBNum(), 0);

    rocker->touchMoved(finger.by(0.0f, 42.25f), nullptr);  // 72.25: inside
    EXPECT_EQ(knobY(rocker), 72.25f);
    // Values are the travel times 42/24, cut towards zero: 72.25 * 1.75 = 126.44, which gives 126
    // with the sign of code 1.
    EXPECT_EQ(rocker->getANum(), -126);
    rocker->touchMoved(finger.by(0.0f, 0.25f), nullptr);  // 72.5: not moved, not pinned
    // A move that would pass the limit is dropped whole. The knob is not set to the limit, and the
    // next delta is added to the place it kept.
    EXPECT_EQ(knobY(rocker), 72.25f);
    rocker->touchMoved(finger.by(0.0f, -100.0f), nullptr);  // from where it stayed: -27.75
    EXPECT_EQ(knobY(rocker), -27.75f);
    // Pulled down is slot 2, code 2: positive; trunc(27.75*42/24 = 48.56).
    EXPECT_EQ(rocker->getANum(), 48);
}

TEST_F(RockerTest, TheSecondRockerOnAHorizontalAxisUsesSlotsFourAndThree) {
    // The mode is chosen before the rocker is made and moved, since it selects the bindings the
    // values are read from.
    model()->setModeType(1);
    QVJoystick* rocker = makeRocker(true, true);
    Finger finger(1, kRightX, kCentreY);
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    rocker->touchMoved(finger.by(40.0f, 9.0f), nullptr);  // second rocker: y + dx
    EXPECT_EQ(knobY(rocker), 40.0f);
    EXPECT_TRUE(rocker->isRight());
    EXPECT_FALSE(rocker->isLeft());
    // Free control, slot 4 is [2, 3]: A = +70, B = -70.
    EXPECT_EQ(rocker->getANum(), 70);
    // A looks for code 1 or 2 and B for 3 or 4; the odd code makes the value negative and the even
    // one positive. Slot 4 holds 2 and 3, so 40 * 1.75 = 70 becomes +70 for A and -70 for B.
    EXPECT_EQ(rocker->getBNum(), -70);
    rocker->touchMoved(finger.by(32.9f, 0.0f), nullptr);  // 72.9: inside the horizontal limit
    EXPECT_FLOAT_EQ(knobY(rocker), 72.9f);
    // 72.9 * 1.75 = 127.58, cut to 127. The vertical axis refused 72.5 above, so the two axes have
    // different limits.
    EXPECT_EQ(rocker->getANum(), 127);
    rocker->touchMoved(finger.by(-100.0f, 0.0f), nullptr);  // -27.1, slot 3 is [1, 4]
    EXPECT_TRUE(rocker->isLeft());
    // 27.1 * 1.75 = 47.43, cut to 47. Code 1 makes A negative and code 4 makes B positive.
    EXPECT_EQ(rocker->getANum(), -47);
    EXPECT_EQ(rocker->getBNum(), 47);
}

TEST_F(RockerTest, TheFirstRockerOnAHorizontalAxisMovesAgainstTheFinger) {
    QVJoystick* rocker = makeRocker(false, true);
    Finger finger(1, kLeftX, kCentreY);
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    rocker->touchMoved(finger.by(20.0f, 0.0f), nullptr);
    EXPECT_EQ(knobY(rocker), -20.0f);
    // The direction flag follows the side of the centre the finger is on, not the sign of the
    // knob, which is at -20 here.
    EXPECT_TRUE(rocker->isRight());
    EXPECT_EQ(rocker->getHighlightSprite()->getRotation(), 180.0f);
}

TEST_F(RockerTest, ValuesTakeTheFirstCodeOfTheirPairFromTheList) {
    struct Case {
        float y;
        std::vector<int32_t> codes;
        // The lower, odd code of the pair to look for: 1 stands for the pair 1 and 2, and 3 for 3
        // and 4.
        int oddCode;
        int value;
    };
    // Only the size of y counts, the sign comes from the code: -10 with code 1 gives -17. In {0,
    // 7, 4} the first member of the pair 3 and 4 is 4, so the value is +17; {3, 4} holds nothing
    // of the pair 1 and 2 and gives 0. The cut towards zero turns 0.5 * 1.75 = 0.875 into 0.
    const Case cases[] = {
        {72.9f, {1}, 1, -127}, {72.4f, {2}, 1, 126},     {10.0f, {2, 1}, 1, 17}, {10.0f, {0, 7, 4}, 3, 17},
        {10.0f, {3, 4}, 1, 0}, {-10.0f, {1, 2}, 1, -17}, {0.5f, {2}, 1, 0},      {-0.6f, {3}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(QVJoystick::valueFor(c.y, c.codes, c.oddCode), c.value);
    }
}

TEST_F(RockerTest, TheMoveSoundPlaysOnTheFirstMoveAndOnEachCrossing) {
    QVJoystick* rocker = makeRocker(false, false);
    Finger finger(1, kLeftX, kCentreY);
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    // Reading the count also starts it afresh, so this call discards sounds from before the move
    // and each later check sees only the plays since the last one.
    timesPlayed(QVJoystick::kMoveSound);
    rocker->touchMoved(finger.by(0.0f, 10.0f), nullptr);
    EXPECT_EQ(timesPlayed(QVJoystick::kMoveSound), 1);
    EXPECT_EQ(rocker->getForwardState(), 0);
    EXPECT_EQ(rocker->getHighlightSprite()->getRotation(), 0.0f);
    rocker->touchMoved(finger.by(0.0f, 10.0f), nullptr);
    // A second move on the same side of the centre keeps the state, so no new sound starts.
    EXPECT_EQ(timesPlayed(QVJoystick::kMoveSound), 0);
    rocker->touchMoved(finger.by(0.0f, -30.0f), nullptr);  // knob -10, finger below the centre
    EXPECT_EQ(timesPlayed(QVJoystick::kMoveSound), 1);
    EXPECT_EQ(rocker->getForwardState(), 2);
    EXPECT_EQ(rocker->getHighlightSprite()->getRotation(), -180.0f);
    EXPECT_TRUE(rocker->isDown());
    EXPECT_FALSE(rocker->isUp());
    // A vertical drag changes the forward state only; the turning state stays at rest.
    EXPECT_EQ(rocker->getTurningState(), 12);
}

TEST_F(RockerTest, AFingerLevelWithTheCentreMovesTheKnobOnly) {
    QVJoystick* rocker = makeRocker(false, true);
    Finger finger(1, kLeftX, kCentreY);
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    timesPlayed(QVJoystick::kMoveSound);
    rocker->touchMoved(finger.by(0.0f, 0.0f), nullptr);
    Finger back(2, kLeftX + 15.0f, kCentreY);
    // The knob follows the delta, 0 - (-15) = 15, but the side is taken from where the finger is.
    // Level with the centre there is no side, so sound, state and flags stay as they were.
    rocker->touchMoved(back.by(-15.0f, 0.0f), nullptr);  // ends at the centre's x
    EXPECT_EQ(knobY(rocker), 15.0f);
    EXPECT_EQ(timesPlayed(QVJoystick::kMoveSound), 0);
    EXPECT_EQ(rocker->getTurningState(), 12);
    EXPECT_FALSE(rocker->isLeft() || rocker->isRight());
}

TEST_F(RockerTest, ReleaseReturnsEverythingAndCancelKeepsTheFlags) {
    QVJoystick* rocker = makeRocker(false, false);
    Finger finger(1, kLeftX, kCentreY);
    ASSERT_TRUE(rocker->touchBegan(finger.touch(), nullptr));
    rocker->touchMoved(finger.by(0.0f, 25.0f), nullptr);
    rocker->touchCancelled(finger.touch(), nullptr);
    EXPECT_EQ(knobY(rocker), 0.0f);
    EXPECT_FALSE(rocker->getHighlightSprite()->isVisible());
    // A cancel brings back the knob and hides the highlight, but direction flag, state and full
    // knob opacity stay until a real release.
    EXPECT_TRUE(rocker->isUp());
    EXPECT_EQ(rocker->getForwardState(), 0);
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 255);

    rocker->touchMoved(finger.by(0.0f, 5.0f), nullptr);
    rocker->touchEnded(finger.touch(), nullptr);
    EXPECT_EQ(knobY(rocker), 0.0f);
    EXPECT_FALSE(rocker->isUp());
    EXPECT_EQ(rocker->getForwardState(), 4);
    EXPECT_EQ(rocker->getTurningState(), 12);
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 150);
    EXPECT_EQ(rocker->getANum(), 0);

    // A refused touch-begin leaves later releases without effect.
    Finger far(2, 10.0f, 10.0f);
    EXPECT_FALSE(rocker->touchBegan(far.touch(), nullptr));
    // Full opacity is set by hand as a marker: a release that took effect would put it back to
    // 150.
    rocker->getKnobSprite()->setOpacity(255);
    rocker->touchEnded(far.touch(), nullptr);
    EXPECT_EQ(rocker->getKnobSprite()->getOpacity(), 255);
}

}  // namespace
