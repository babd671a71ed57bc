// Buttons and other widgets under a finger: the touch events a screen gets.
#include <functional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "widgets_support.h"

namespace {

namespace ui = engine::ui;
using engine::Vec2;
using Type = ui::Widget::TouchEventType;
using testsupport::touchBegan;
using testsupport::touchCancelled;
using testsupport::touchEnded;
using testsupport::touchMoved;

// Plays touches at scene positions and checks which widgets take them and what their listeners
// hear. SetUp puts one button in the scene, and its listeners write each touch event into events_
// as a number and count clicks in clicks_. Most tests then play a press, sometimes a move, and a
// release or cancel, and compare the whole list, so an extra event fails as surely as a lost one.
// Later tests add panels, other buttons or a check box around that button, or look at sizes
// without any touch.
class ButtonTouchTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("btn.png", 200, 100);
        writePicture("btn_on.png", 200, 100);
        button_ = ui::Button::create("btn.png", "btn_on.png");
        button_->setPosition(Vec2(300, 200));  // 100 x 50 points, centred there
        // A widget keeps one touch listener: a later call with another function replaces this one,
        // which the removal test below relies on.
        button_->addTouchEventListener([this](engine::Ref* sender, Type type) {
            EXPECT_EQ(sender, button_);
            events_.push_back(static_cast<int>(type));
        });
        // Clicks are counted apart from touch events, so a test can tell a release on the button
        // from one that ended elsewhere.
        button_->addClickEventListener([this](engine::Ref*) { ++clicks_; });
        scene()->addChild(button_);
    }

    // A plain pointer that holds no reference. Once a test takes the button out of the scene it
    // may point at nothing.
    ui::Button* button_ = nullptr;
    std::vector<int> events_;
    int clicks_ = 0;
};

// The other tests compare events_ with bare numbers, so a reordered enum would change what all of
// those lists mean.
TEST_F(ButtonTouchTest, EventKindsHaveTheNumbersTheScreensUse) {
    EXPECT_EQ(static_cast<int>(Type::BEGAN), 0);
    EXPECT_EQ(static_cast<int>(Type::MOVED), 1);
    EXPECT_EQ(static_cast<int>(Type::ENDED), 2);
    EXPECT_EQ(static_cast<int>(Type::CANCELED), 3);
}

TEST_F(ButtonTouchTest, PressMoveReleaseOnTheButtonGivesBeganMovedEndedAndAClick) {
    touchBegan(Vec2(300, 200));
    EXPECT_TRUE(button_->isHighlighted());
    EXPECT_TRUE(button_->getRendererPressed()->isVisible());
    EXPECT_FALSE(button_->getRendererNormal()->isVisible());
    // Still inside the button, which spans x 250..350 and y 175..225, so the release below counts
    // as ENDED and as a click.
    touchMoved(Vec2(310, 205));
    touchEnded(Vec2(310, 205));
    EXPECT_EQ(events_, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(clicks_, 1);
    EXPECT_FALSE(button_->isHighlighted());
    EXPECT_TRUE(button_->getRendererNormal()->isVisible());
    // The two positions are kept after the touch is over, and the move does not overwrite where it
    // began.
    EXPECT_EQ(button_->getTouchBeganPosition(), Vec2(300, 200));
    EXPECT_EQ(button_->getTouchEndPosition(), Vec2(310, 205));
}

TEST_F(ButtonTouchTest, ReleaseAwayFromTheButtonIsCanceledWithoutAClick) {
    touchBegan(Vec2(300, 200));
    // Far outside the button. The highlight goes during the move, before the finger is lifted, yet
    // the button goes on getting this touch: the move is still reported as 1.
    touchMoved(Vec2(600, 400));
    EXPECT_FALSE(button_->isHighlighted());
    touchEnded(Vec2(600, 400));
    // The last event is 3, not 2: where the finger is lifted decides between ENDED and CANCELED.
    EXPECT_EQ(events_, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTouchTest, CancelledTouchIsCanceled) {
    touchBegan(Vec2(300, 200));
    // The finger is still on the button here, so it is the cancel itself, not the position, that
    // gives 3 and no click.
    touchCancelled(Vec2(300, 200));
    EXPECT_EQ(events_, (std::vector<int>{0, 3}));
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTouchTest, TouchOutsideTheContentRectangleIsNotTaken) {
    // Content spans x 250..350, y 175..225.
    for (Vec2 outside : {Vec2(249, 200), Vec2(351, 200), Vec2(300, 174), Vec2(300, 226)}) {
        // Each point lies one point beyond a different edge: left, right, bottom, top. The release
        // is played too, to show that a touch not taken at its start reports nothing at its end.
        touchBegan(outside);
        touchEnded(outside);
    }
    EXPECT_TRUE(events_.empty());
    touchBegan(Vec2(250, 175));  // the edge counts
    touchEnded(Vec2(250, 175));
    EXPECT_EQ(events_, (std::vector<int>{0, 2}));
}

TEST_F(ButtonTouchTest, DisabledInvisibleOrTouchDisabledButtonsGetNoEvents) {
    // Each case switches off one thing that a touch needs; the name goes into the failure message.
    struct Case {
        const char* what;
        std::function<void(ui::Button*)> change;
    };
    const std::vector<Case> cases = {
        {"disabled", [](ui::Button* b) { b->setEnabled(false); }},
        {"invisible", [](ui::Button* b) { b->setVisible(false); }},
        {"touch disabled", [](ui::Button* b) { b->setTouchEnabled(false); }},
        {"parent hidden", [](ui::Button* b) { b->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        // Everything a case may have changed is put back, so that only one condition is off at a
        // time. The scene is included because it is the button's parent, which the last case
        // hides.
        button_->setEnabled(true);
        button_->setVisible(true);
        button_->setTouchEnabled(true);
        scene()->setVisible(true);
        events_.clear();
        c.change(button_);
        touchBegan(Vec2(300, 200));
        touchEnded(Vec2(300, 200));
        EXPECT_TRUE(events_.empty()) << c.what;
        // clicks_ is not reset between cases, so it has to stay at zero through the whole loop.
        EXPECT_EQ(clicks_, 0) << c.what;
    }
}

TEST_F(ButtonTouchTest, DisabledButtonShowsItsDisabledState) {
    writePicture("btn_off.png", 200, 100);
    // The disabled picture is loaded before the button is switched off, so the switch finds it
    // ready to show.
    button_->loadTextureDisabled("btn_off.png");
    button_->setEnabled(false);
    EXPECT_FALSE(button_->isEnabled());
    EXPECT_TRUE(button_->getRendererDisabled()->isVisible());
    EXPECT_FALSE(button_->getRendererNormal()->isVisible());
    button_->setEnabled(true);
    EXPECT_TRUE(button_->getRendererNormal()->isVisible());
}

// Without a disabled picture, a dimmed button shows its normal picture in grey.
TEST_F(ButtonTouchTest, DimmedButtonWithoutADisabledPictureShowsItsNormalOneInGrey) {
    using State = engine::Scale9Sprite::State;
    EXPECT_EQ(button_->getRendererNormal()->getState(), State::NORMAL);
    // Brightness alone changes the look here; the button has not been disabled yet.
    button_->setBright(false);
    EXPECT_TRUE(button_->getRendererNormal()->isVisible());
    EXPECT_EQ(button_->getRendererNormal()->getState(), State::GRAY);
    button_->setBright(true);
    EXPECT_EQ(button_->getRendererNormal()->getState(), State::NORMAL);
    // Disabling dims the button as well, so it leads to the same grey without a call to setBright.
    button_->setEnabled(false);
    EXPECT_EQ(button_->getRendererNormal()->getState(), State::GRAY);
    // With one, the disabled picture shows as drawn.
    writePicture("btn_off.png", 200, 100);
    button_->loadTextureDisabled("btn_off.png");
    // On and off again, so that the change to disabled happens with the new picture loaded.
    button_->setEnabled(true);
    button_->setEnabled(false);
    EXPECT_TRUE(button_->getRendererDisabled()->isVisible());
    // The grey belongs to the fallback only. Left on the normal picture, it would mark a state
    // that the disabled picture now shows.
    EXPECT_EQ(button_->getRendererNormal()->getState(), State::NORMAL);
}

TEST_F(ButtonTouchTest, SwallowingButtonOnTopHidesTheTouchFromTheOneBelow) {
    ui::Button* below = ui::Button::create("btn.png");
    // Same place and size as the fixture's button, so the touch hits both and only the order
    // decides who gets it.
    below->setPosition(Vec2(300, 200));
    std::vector<int> belowEvents;
    below->addTouchEventListener(
        [&](engine::Ref*, Type type) { belowEvents.push_back(static_cast<int>(type)); });
    // Order -1 puts it under the fixture's button, which was added with the default order.
    scene()->addChild(below, -1);

    touchBegan(Vec2(300, 200));
    touchEnded(Vec2(300, 200));
    EXPECT_EQ(events_, (std::vector<int>{0, 2}));
    EXPECT_TRUE(belowEvents.empty());

    // With swallowing off, the upper button lets the touch go on. belowEvents was empty until now,
    // so its two entries come from this second touch alone.
    button_->setSwallowTouches(false);
    touchBegan(Vec2(300, 200));
    touchEnded(Vec2(300, 200));
    EXPECT_EQ(belowEvents, (std::vector<int>{0, 2}));
}

TEST_F(ButtonTouchTest, HandlerMayRemoveTheButtonOnRelease) {
    // Replaces the listener from SetUp, so each event is still written once. The event is stored
    // before the button is removed, while the handler is sure to be running on a live button.
    button_->addTouchEventListener([this](engine::Ref*, Type type) {
        events_.push_back(static_cast<int>(type));
        if (type == Type::ENDED) button_->removeFromParent();
    });
    touchBegan(Vec2(300, 200));
    touchEnded(Vec2(300, 200));
    // Runs on after the removal, so anything the button left behind would show up here. From now
    // on only events_ and the scene are looked at, not button_.
    step(2);
    EXPECT_EQ(events_, (std::vector<int>{0, 2}));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ButtonTouchTest, ClippingPanelHidesTheOutsidePartOfTheButton) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(engine::Size(300, 300));
    panel->setClippingEnabled(true);
    scene()->addChild(panel);
    ui::Button* inside = ui::Button::create("btn.png");
    // It spans y 125..175, so the touches at y 150 miss the fixture's button, which starts at 175.
    inside->setPosition(Vec2(300, 150));  // spans x 250..350; the panel ends at 300
    std::vector<int> got;
    inside->addTouchEventListener([&](engine::Ref*, Type type) { got.push_back(static_cast<int>(type)); });
    panel->addChild(inside);

    // x 320 is within the button but beyond the panel's edge at 300, so the clipped part takes no
    // touch. The touch at 280 below lies within both.
    touchBegan(Vec2(320, 150));
    touchEnded(Vec2(320, 150));
    EXPECT_TRUE(got.empty());
    touchBegan(Vec2(280, 150));
    touchEnded(Vec2(280, 150));
    EXPECT_EQ(got, (std::vector<int>{0, 2}));
}

TEST_F(ButtonTouchTest, PanelTakesTouchesOnlyWhenEnabledAndKeepsWhereTheyBeganAndEnded) {
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(engine::Size(960, 540));
    panel->setBackgroundColor(engine::Color3B(0, 0, 0));
    panel->setBackgroundColorOpacity(178);
    // Setting a colour is enough to make the background solid; no type was set.
    EXPECT_EQ(panel->getBackgroundColorType(), ui::Layout::BackgroundColorType::SOLID);
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 178);
    // Panels start without touches, unlike buttons, which is why a large panel does not block the
    // screen by accident.
    EXPECT_FALSE(panel->isTouchEnabled());
    scene()->addChild(panel, 10);  // over the button

    touchBegan(Vec2(300, 200));
    touchEnded(Vec2(300, 200));
    EXPECT_EQ(events_, (std::vector<int>{0, 2}));  // a panel without touches lets them through

    panel->setTouchEnabled(true);
    std::vector<int> panelEvents;
    panel->addTouchEventListener(
        [&](engine::Ref*, Type type) { panelEvents.push_back(static_cast<int>(type)); });
    // Drops the events of the touch that went through, so the lists below belong to the touches
    // that follow.
    events_.clear();
    touchBegan(Vec2(300, 200));
    touchMoved(Vec2(320, 210));
    touchEnded(Vec2(320, 210));
    EXPECT_TRUE(events_.empty());  // swallowed
    EXPECT_EQ(panelEvents, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(panel->getTouchBeganPosition(), Vec2(300, 200));
    EXPECT_EQ(panel->getTouchEndPosition(), Vec2(320, 210));

    // The panel still listens but no longer keeps the touch to itself, so the button underneath
    // hears the tap as began and ended.
    panel->setSwallowTouches(false);
    testsupport::tapAt(Vec2(300, 200));
    EXPECT_EQ(events_, (std::vector<int>{0, 2}));
}

TEST_F(ButtonTouchTest, TitleSizeAndScaleNineFollowTheSettings) {
    button_->setTitleText("OK");
    button_->setTitleFontSize(20);
    button_->setTitleColor(engine::Color3B(0, 0, 0));
    button_->getTitleRenderer()->setOpacity(178);
    EXPECT_EQ(button_->getTitleText(), "OK");
    EXPECT_FLOAT_EQ(button_->getTitleFontSize(), 20.0f);
    EXPECT_EQ(button_->getTitleColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(button_->getTitleRenderer()->getOpacity(), 178);
    EXPECT_EQ(button_->getDebugText(), "OK");
    // The size follows the picture until scale-9 keeps a size of its own.
    EXPECT_TRUE(button_->getContentSize().equals(engine::Size(100, 50)));
    // While the size follows the picture, a size from code has no effect: it stays at 100 x 50.
    button_->setContentSize(engine::Size(300, 60));
    EXPECT_TRUE(button_->getContentSize().equals(engine::Size(100, 50)));
    button_->setScale9Enabled(true);
    // The size has to be set again after scale-9 is on, because the earlier call was not
    // remembered.
    button_->setContentSize(engine::Size(300, 60));
    EXPECT_TRUE(button_->getContentSize().equals(engine::Size(300, 60)));
    EXPECT_TRUE(button_->getRendererNormal()->getPreferredSize().equals(engine::Size(300, 60)));
    // The title sits in the middle of the new width: 300 / 2 = 150.
    EXPECT_FLOAT_EQ(button_->getTitleRenderer()->getPositionX(), 150.0f);
}

// Stretching a picture or stopping to follow it keeps the size the widget had:
// a button made from a picture never shrinks to nothing.
TEST_F(ButtonTouchTest, WidgetsKeepTheirPictureSizeWhenScaleNineOrTheirOwnSizeIsSwitchedOn) {
    writePicture("bar.png", 300, 40);
    writePicture("ball.png", 40, 40);
    struct Case {
        const char* name;
        // Builds a new widget on each call, so the two halves of the loop never work on one
        // already changed.
        std::function<ui::Widget*()> make;
        std::function<void(ui::Widget*)> scale9;
        engine::Size size;
    };
    // Sizes are half the picture's pixels: 300 x 40 gives 150 x 20. The loading bar reports the
    // full size though it is half filled, and the slider takes its size from the bar, not the
    // ball.
    const Case cases[] = {
        {"button", [] { return ui::Button::create("btn.png"); },
         [](ui::Widget* w) { static_cast<ui::Button*>(w)->setScale9Enabled(true); }, engine::Size(100, 50)},
        {"image", [] { return ui::ImageView::create("bar.png"); },
         [](ui::Widget* w) { static_cast<ui::ImageView*>(w)->setScale9Enabled(true); },
         engine::Size(150, 20)},
        {"loading bar", [] { return ui::LoadingBar::create("bar.png", 50.0f); },
         [](ui::Widget* w) { static_cast<ui::LoadingBar*>(w)->setScale9Enabled(true); },
         engine::Size(150, 20)},
        {"slider", [] { return ui::Slider::create("bar.png", "ball.png"); },
         [](ui::Widget* w) { static_cast<ui::Slider*>(w)->setScale9Enabled(true); }, engine::Size(150, 20)},
    };
    for (const Case& c : cases) {
        ui::Widget* stretched = c.make();
        ASSERT_NE(stretched, nullptr) << c.name;
        EXPECT_TRUE(stretched->getContentSize().equals(c.size)) << c.name;
        c.scale9(stretched);
        EXPECT_TRUE(stretched->getContentSize().equals(c.size)) << c.name << " after scale-9 on";

        // A second widget, without scale-9, for the other way of leaving the picture's size.
        ui::Widget* sized = c.make();
        sized->ignoreContentAdaptWithSize(false);
        EXPECT_TRUE(sized->getContentSize().equals(c.size)) << c.name << " after its own size on";
        // A size clearly unlike the picture's, so the last check proves that following the picture
        // again throws it away.
        sized->setContentSize(engine::Size(20, 10));
        sized->ignoreContentAdaptWithSize(true);
        EXPECT_TRUE(sized->getContentSize().equals(c.size)) << c.name << " following its picture again";
    }
    // A text that stops following its string keeps the size the string gave it.
    ui::Text* text = ui::Text::create("Settings", "", 20);
    const engine::Size natural = text->getContentSize();
    // With an empty size the comparison below would prove nothing.
    ASSERT_GT(natural.width, 0.0f);
    text->ignoreContentAdaptWithSize(false);
    EXPECT_TRUE(text->getContentSize().equals(natural));
}

TEST_F(ButtonTouchTest, ButtonWithMissingPictureKeepsTheNameAndSizesToItsTitle) {
    // A missing file does not make create fail: the button exists, remembers the name it was given
    // and has no size.
    ui::Button* bare = ui::Button::create("nowhere.png");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getNormalFile(), "nowhere.png");
    EXPECT_FALSE(bare->isNormalTextureLoaded());
    EXPECT_TRUE(bare->getContentSize().equals(engine::Size::ZERO));
    // With no picture to measure, the title gives the button its size, so it can still be seen and
    // pressed.
    bare->setTitleText("Retry");
    EXPECT_GT(bare->getContentSize().width, 0.0f);
    EXPECT_TRUE(bare->getContentSize().equals(bare->getTitleRenderer()->getContentSize()));
}

TEST_F(ButtonTouchTest, CheckBoxTogglesOnATapAndSetFromCodeRaisesNothing) {
    writePicture("box.png", 40, 40);
    writePicture("cross.png", 40, 40);
    ui::CheckBox* box = ui::CheckBox::create("box.png", "cross.png");
    // Far from the fixture's button, so the taps reach the check box alone.
    box->setPosition(Vec2(700, 400));
    std::vector<ui::CheckBox::EventType> got;
    box->addEventListener([&](engine::Ref*, ui::CheckBox::EventType type) { got.push_back(type); });
    scene()->addChild(box);

    box->setSelected(true);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    // The box was selected from code, so the first tap clears it and UNSELECTED comes first in the
    // list.
    testsupport::tapAt(Vec2(700, 400));
    EXPECT_FALSE(box->isSelected());
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    testsupport::tapAt(Vec2(700, 400));
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(got, (std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::UNSELECTED,
                                                         ui::CheckBox::EventType::SELECTED}));
}

}  // namespace
