// Touch blocking layers: the screen mask with and without title, the pop-up base and the
// one-finger touch guard.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiTestKit.h"
#include "app/ClipLayer.h"
#include "app/LayerMask.h"
#include "app/PopupBaseLayer.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"

namespace {

using engine::Vec2;
using Code = engine::EventTouch::EventCode;

// Puts buttons and recording listeners under the blocking layers, sends simulated touches, and
// checks what still gets through. The mask tests that check blocking share one click counter, so a
// tap that leaves it unchanged was stopped by the layer above. The guard tests build on the same
// fixture but replace the button with two listeners that log event names with finger ids, one
// bound to a node and one receiving whatever was not swallowed. Those tests send one event for one
// finger at a time, because the outcome depends on the exact order in which fingers go down and
// lift.
class MaskTest : public uitest::UiTest {
protected:
    // A button in the middle of the screen that counts its clicks.
    engine::ui::Button* addButton(engine::Node* parent, int z = 0) {
        auto* button = engine::ui::Button::create("skin001/button_pop_big.png");
        // Half of the 960 by 540 size that the mask background is expected to have.
        button->setPosition(480.0f, 270.0f);
        // Buttons made here all feed the same counter, so a test tells which one was hit only from
        // the tap it sent just before.
        button->addClickEventListener([this](engine::Ref*) { ++clicks_; });
        parent->addChild(button, z);
        return button;
    }
    int clicks_ = 0;
};

TEST_F(MaskTest, PlainMaskIsAVisibleBlackLayerThatBlocksEveryTouch) {
    engine::ui::Button* below = addButton(scene());
    LayerMask* mask = LayerMask::create();
    scene()->addChild(mask, 10);
    engine::LayerColor* bg = mask->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getTag(), 100);
    // An alpha of 204 out of 255 is 80 percent opaque.
    EXPECT_EQ(bg->getColor4B(), engine::Color4B(0, 0, 0, 204));
    EXPECT_EQ(bg->getContentSize(), engine::Size(960.0f, 540.0f));
    EXPECT_TRUE(bg->isVisible());
    EXPECT_EQ(mask->getTitleLabel(), nullptr);
    EXPECT_EQ(mask->getSpinner(), nullptr);
    tap(below);
    testsupport::tapAt(Vec2(5.0f, 5.0f));
    EXPECT_EQ(clicks_, 0);
    // Controls its owner puts on top of the mask still work.
    engine::ui::Button* onTop = addButton(mask, 1);
    // Both buttons are given the same position, so a count of 1 and not 2 also shows that the tap
    // did not go on to the lower one.
    tap(onTop);
    EXPECT_EQ(clicks_, 1);
    // Once the mask goes, the screen below works again.
    mask->removeFromParent();
    // The upper button left the scene together with the mask, so the second click can only come
    // from the first button. Neither the mask nor its button is used after the removal, which may
    // have destroyed them.
    tap(below);
    EXPECT_EQ(clicks_, 2);
}

TEST_F(MaskTest, TransparentMaskBlocksWithoutDarkening) {
    engine::ui::Button* below = addButton(scene());
    LayerMask* mask = LayerMask::create();
    // With alpha 0 nothing is darkened, yet the tap must still be stopped: blocking does not
    // depend on how opaque the background is.
    mask->setColorBg(engine::Color4B(0, 0, 0, 0));
    scene()->addChild(mask, 10);
    EXPECT_EQ(mask->getBackground()->getColor4B(), engine::Color4B(0, 0, 0, 0));
    tap(below);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(MaskTest, HiddenTitledMaskSwallowsAndShowsItselfWhenTheFirstTouchEnds) {
    engine::ui::Button* below = addButton(scene());
    LayerMask* mask = LayerMask::createWithTitle("Uploading", false);
    ASSERT_NE(mask, nullptr);
    scene()->addChild(mask, 10);
    engine::LayerColor* bg = mask->getBackground();
    EXPECT_FALSE(bg->isVisible());
    engine::Vec2 point;
    // The touch is sent as separate began and ended events because the background has to be
    // examined between the two. Without a valid point the rest would prove nothing, hence the
    // ASSERT.
    ASSERT_TRUE(testsupport::fingerPointOf(below, &point));
    testsupport::touchBegan(point);
    EXPECT_FALSE(bg->isVisible());
    testsupport::touchEnded(point);
    EXPECT_TRUE(bg->isVisible());
    // The touch that reveals the mask is itself swallowed and does not click the button
    // underneath.
    EXPECT_EQ(clicks_, 0);
}

TEST_F(MaskTest, TitledMaskShowsATurningSpinnerAndItsTitle) {
    LayerMask* mask = LayerMask::createWithTitle("Signing in", true);
    scene()->addChild(mask);
    engine::Sprite* spinner = mask->getSpinner();
    engine::Label* title = mask->getTitleLabel();
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(mask->getBackground()->isVisible());
    EXPECT_EQ(spinner->getParent(), mask->getBackground());
    EXPECT_EQ(title->getParent(), mask->getBackground());
    EXPECT_EQ(spinner->getTextureName(), "skin001/ui_lang_white.png");
    EXPECT_EQ(spinner->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(spinner->getPosition(), Vec2(480.0f, 270.0f));
    EXPECT_EQ(title->getString(), "Signing in");
    EXPECT_EQ(title->getFontName(), "fonts/LanTing_Regular.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 22.0f);
    // Gives y = 175. The 25 comes from the spinner picture: when the picture cannot be loaded, the
    // title is expected at 270 - 70 = 200.
    EXPECT_EQ(title->getPosition(), Vec2(480.0f, 270.0f - 25.0f - 70.0f));
    advance(0.5f);
    // A quarter turn in half a second is 180 degrees per second. The tolerance of 3.1 covers a
    // little more than one step of a sixtieth of a second, which is 3 degrees.
    EXPECT_NEAR(spinner->getRotation(), 90.0f, 3.1f);
    advance(1.5f);
    // After 0.5 + 1.5 = 2 seconds the turn is complete. An action must still be running then, so
    // the spinner does not stop after one round.
    EXPECT_NEAR(spinner->getRotation(), 360.0f, 3.1f);
    EXPECT_GT(spinner->getNumberOfRunningActions(), 0u);
    // The label fetched earlier is checked again, so the text must change in place and not through
    // a new label.
    mask->setShowTitle("Signing in 50%");
    EXPECT_EQ(title->getString(), "Signing in 50%");
}

TEST_F(MaskTest, PlainMaskIsNeverGivenATitle) {
    LayerMask* mask = LayerMask::create();
    // There is no label to update here; the call must neither fail nor create one.
    mask->setShowTitle("ignored");
    EXPECT_EQ(mask->getTitleLabel(), nullptr);
    EXPECT_EQ(mask->getBackground()->getChildrenCount(), 0u);
}

TEST_F(MaskTest, TitledMaskWithoutItsPictureStillWorks) {
    // Pointing the search path at the temporary folder makes the spinner picture unavailable. The
    // paths are reset before the first ASSERT, so a failed check cannot leave the changed path
    // behind for later tests.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir_.path()});
    LayerMask* mask = LayerMask::createWithTitle("Wait", true);
    engine::FileUtils::getInstance()->setSearchPaths({});
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(mask->getSpinner(), nullptr);
    EXPECT_EQ(mask->getTitleLabel()->getPosition(), Vec2(480.0f, 200.0f));
}

TEST_F(MaskTest, PopupBaseDarkensAndSwallows) {
    engine::ui::Button* below = addButton(scene());
    PopupBaseLayer* popup = PopupBaseLayer::create();
    ASSERT_NE(popup, nullptr);
    scene()->addChild(popup, 10);
    ASSERT_NE(popup->getBgLayer(), nullptr);
    EXPECT_EQ(popup->getBgLayer()->getColor4B(), engine::Color4B(0, 0, 0, 178));
    EXPECT_EQ(popup->getBgLayer()->getLocalZOrder(), 0);
    EXPECT_EQ(popup->getBgLayer()->getContentSize(), engine::Director::getInstance()->getWinSize());
    ASSERT_NE(popup->getTouchListener(), nullptr);
    EXPECT_TRUE(popup->getTouchListener()->isSwallowTouches());
    tap(below);
    EXPECT_EQ(clicks_, 0);
    engine::ui::Button* content = addButton(popup, 1);
    // Moved away from the middle so that it does not cover the lower button; otherwise the last
    // tap of this test would click it and raise the count.
    content->setPosition(480.0f, 100.0f);
    tap(content);
    EXPECT_EQ(clicks_, 1);

    engine::Color4B red(200, 0, 0, 90);
    engine::LayerColor* old = popup->getBgLayer();
    // Changing the colour replaces the background layer instead of recolouring it. The extra
    // reference keeps the old layer alive long enough to check that it was detached, and is given
    // back right after.
    old->retain();
    popup->setBgLayerColor(red);
    EXPECT_EQ(old->getParent(), nullptr);
    old->release();
    EXPECT_EQ(popup->getBgLayer()->getColor4B(), red);
    EXPECT_EQ(popup->getBgLayer()->getParent(), popup);
    EXPECT_EQ(popup->getBgLayer()->getLocalZOrder(), 0);
    // Swallowing has to survive the exchange of the background, so the count stays at 1.
    tap(below);
    EXPECT_EQ(clicks_, 1);
}

// ---- The one-finger touch guard ----

// What reaches the screen below the guard: a node-bound listener that claims every
// touch without swallowing, and an all-at-once listener that gets what nobody swallowed.
class TouchGuardTest : public MaskTest {
protected:
    void SetUp() override {
        MaskTest::SetUp();
        engine::Node* below = engine::Node::create();
        scene()->addChild(below, 0);
        auto* oneByOne = engine::EventListenerTouchOneByOne::create();
        // Returning true from began claims the touch, and without that claim the moved, ended and
        // cancelled callbacks would not be called for it.
        oneByOne->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return note("began", t); };
        oneByOne->onTouchMoved = [this](engine::Touch* t, engine::Event*) { note("moved", t); };
        oneByOne->onTouchEnded = [this](engine::Touch* t, engine::Event*) { note("ended", t); };
        oneByOne->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { note("cancelled", t); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(oneByOne, below);
        auto* allAtOnce = engine::EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* what) {
            // Holds only the pointer to the event name, which is enough because the names passed
            // in are string literals.
            return [this, what](const std::vector<engine::Touch*>& touches, engine::Event*) {
                for (engine::Touch* t : touches) unswallowed_.push_back(what + std::to_string(t->getId()));
            };
        };
        allAtOnce->onTouchesBegan = record("began");
        allAtOnce->onTouchesMoved = record("moved");
        allAtOnce->onTouchesEnded = record("ended");
        allAtOnce->onTouchesCancelled = record("cancelled");
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(allAtOnce, 1);

        guard_ = ClipLayer::create();
        // The high order puts the guard above the node at 0, so it sees each touch before the
        // listener below does.
        scene()->addChild(guard_, 1024);
    }
    // Logs the event as name plus finger id, such as "began1". The constant true serves as the
    // claim when this is called from onTouchBegan.
    bool note(const char* what, engine::Touch* t) {
        below_.push_back(what + std::to_string(t->getId()));
        return true;
    }
    static void send(Code code, int id) { testsupport::sendTouches(code, {id}, {Vec2(100.0f + id, 100.0f)}); }

    // Kept alive by the scene, so a test that takes it off must hold its own reference meanwhile.
    ClipLayer* guard_ = nullptr;
    std::vector<std::string> below_;        // the node-bound listener below
    std::vector<std::string> unswallowed_;  // what no one-by-one listener swallowed
};

TEST_F(TouchGuardTest, OneFingerPassesThroughEntirely) {
    send(Code::BEGAN, 1);
    send(Code::MOVED, 1);
    send(Code::MOVED, 1);
    send(Code::ENDED, 1);
    const std::vector<std::string> all{"began1", "moved1", "moved1", "ended1"};
    EXPECT_EQ(below_, all);
    EXPECT_EQ(unswallowed_, all);
    EXPECT_TRUE(guard_->getActiveTouches().empty());
}

TEST_F(TouchGuardTest, LaterFingersAreSwallowedWhileTheFirstIsDown) {
    send(Code::BEGAN, 1);
    send(Code::BEGAN, 2);
    send(Code::MOVED, 2);
    send(Code::MOVED, 1);
    send(Code::ENDED, 2);
    send(Code::ENDED, 1);
    EXPECT_EQ(below_, (std::vector<std::string>{"began1", "moved1", "ended1"}));
    EXPECT_EQ(unswallowed_, (std::vector<std::string>{"began1", "moved1", "ended1"}));
}

TEST_F(TouchGuardTest, ASecondFingerTakesOverWhenTheFirstLifts) {
    send(Code::BEGAN, 1);
    send(Code::BEGAN, 2);
    send(Code::ENDED, 1);
    // Only finger 2 is left in the list, which makes it the first finger from here on.
    ASSERT_EQ(guard_->getActiveTouches().size(), 1u);
    send(Code::MOVED, 2);
    send(Code::ENDED, 2);
    // Its beginning was swallowed, its moves and end now pass.
    EXPECT_EQ(unswallowed_, (std::vector<std::string>{"began1", "ended1", "moved2", "ended2"}));
    // The node-bound listener never claimed finger 2, since its beginning was swallowed, so it
    // hears nothing more of it. The all-at-once listener has no claim step and gets the later
    // events.
    EXPECT_EQ(below_, (std::vector<std::string>{"began1", "ended1"}));
    EXPECT_TRUE(guard_->getActiveTouches().empty());
}

TEST_F(TouchGuardTest, CancelledTouchLeavesTheListLikeAnEndedOne) {
    send(Code::BEGAN, 1);
    send(Code::BEGAN, 2);
    send(Code::CANCELLED, 1);
    send(Code::BEGAN, 3);  // finger 2 is first now: 3 is swallowed
    send(Code::CANCELLED, 2);
    send(Code::ENDED, 3);
    // Cancelling 1 leaves 2 in front, so the start of 3 is swallowed. Cancelling 2 then moves 3 to
    // the front, and its end passes.
    EXPECT_EQ(unswallowed_, (std::vector<std::string>{"began1", "cancelled1", "cancelled2", "ended3"}));
    EXPECT_TRUE(guard_->getActiveTouches().empty());
    send(Code::BEGAN, 4);
    EXPECT_EQ(unswallowed_.back(), "began4");
}

TEST_F(TouchGuardTest, FingersDownWhileTheGuardWasOffScreenAreForgotten) {
    // Removal drops the scene's reference; this one keeps the guard alive until it has been added
    // again.
    guard_->retain();
    send(Code::BEGAN, 1);
    guard_->removeFromParentAndCleanup(false);
    // The guard is off the scene and misses this end. If it still remembered finger 1 on its
    // return, finger 2 would count as a later finger and be swallowed.
    send(Code::ENDED, 1);
    scene()->addChild(guard_, 1024);
    guard_->release();
    unswallowed_.clear();
    send(Code::BEGAN, 2);
    EXPECT_EQ(unswallowed_, (std::vector<std::string>{"began2"}));
    ASSERT_EQ(guard_->getActiveTouches().size(), 1u);
}

}  // namespace
