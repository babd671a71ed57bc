// Value widgets and text input: what the user sets and what the screens hear.
#include <string>
#include <utility>
#include <vector>

#include "engine/Scene.h"
#include "engine/ui/ControlColourPicker.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/WebView.h"
#include "widgets_support.h"

namespace {

namespace ui = engine::ui;
using engine::Vec2;
using testsupport::tapAt;
using testsupport::touchBegan;
using testsupport::touchEnded;
using testsupport::touchMoved;

// Sets values on sliders, switches, dials and pickers, from code and with a finger, and types into
// text inputs, then checks the value kept and the events raised. Each test builds its own widget
// from the pictures written in SetUp, and their sizes in points give the positions the touches aim
// at. Widgets differ in whether a change from code is reported: Slider and the colour picker stay
// quiet, while the switch, the dial and ControlSlider send VALUE_CHANGED. The last test plays a
// web page by hand, reporting the end of each load itself.
class ControlsTest : public widgetstest::WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        writePicture("bar.png", 400, 20);    // 200 x 10 points
        writePicture("ball.png", 40, 40);    // 20 x 20 points
        writePicture("dial.png", 200, 200);  // 100 x 100 points
    }
};

// ----- slider

// Only a finger raises the slider's events; code moves the ball quietly.
TEST_F(ControlsTest, SliderSetFromCodeMovesTheBallAndRaisesNothing) {
    ui::Slider* slider = ui::Slider::create("bar.png", "ball.png");
    slider->setMaxPercent(200);
    std::vector<ui::Slider::EventType> events;
    slider->addEventListener([&](engine::Ref*, ui::Slider::EventType type) { events.push_back(type); });
    const std::pair<int, int> cases[] = {{150, 150}, {250, 200}, {-5, 0}};  // clamped to 0..maximum
    for (const auto& [asked, kept] : cases) {
        slider->setPercent(asked);
        EXPECT_EQ(slider->getPercent(), kept) << asked;
        // The bar is 200 points wide and the maximum is 200, so the ball's x equals the value
        // kept: 150 gives 200 * 150 / 200 = 150.
        EXPECT_FLOAT_EQ(slider->getBallPosition().x, 200.0f * static_cast<float>(kept) / 200.0f) << asked;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTest, SliderFollowsTheFingerAlongTheBar) {
    ui::Slider* slider = ui::Slider::create("bar.png", "ball.png");
    slider->setPosition(Vec2(300, 100));  // bar spans x 200..400
    std::vector<ui::Slider::EventType> events;
    slider->addEventListener([&](engine::Ref*, ui::Slider::EventType type) { events.push_back(type); });
    scene()->addChild(slider);

    // A press on the bar moves the ball there at once: (250 - 200) / 200 is 25 percent.
    touchBegan(Vec2(250, 100));
    EXPECT_EQ(slider->getPercent(), 25);
    // (390 - 200) / 200 is 95 percent; only x counts along the bar.
    touchMoved(Vec2(390, 102));
    EXPECT_EQ(slider->getPercent(), 95);
    // The slider keeps following a finger that has left it; 150 percent is cut to 100.
    touchMoved(Vec2(500, 100));  // past the end
    EXPECT_EQ(slider->getPercent(), 100);
    touchEnded(Vec2(500, 100));
    using E = ui::Slider::EventType;
    // The press reports its new value before it reports the ball going down. The three changes are
    // 25, 95 and 100.
    EXPECT_EQ(events,
              (std::vector<E>{E::ON_PERCENTAGE_CHANGED, E::ON_SLIDEBALL_DOWN, E::ON_PERCENTAGE_CHANGED,
                              E::ON_PERCENTAGE_CHANGED, E::ON_SLIDEBALL_UP}));
    EXPECT_FLOAT_EQ(slider->getBallPosition().x, 200.0f);
}

TEST_F(ControlsTest, LoadingBarKeepsItsPercentWithinRange) {
    ui::LoadingBar* bar = ui::LoadingBar::create("bar.png", 30.0f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30.0f);
    // 30 percent of the 200 point bar.
    EXPECT_FLOAT_EQ(bar->getShownWidth(), 60.0f);
    bar->setPercent(130.0f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    bar->setPercent(-1.0f);
    EXPECT_FLOAT_EQ(bar->getPercent(), 0.0f);
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
}

// ----- controls

TEST_F(ControlsTest, SwitchSetFromCodeSendsValueChangedAndATapToggles) {
    // The second and third sprites may be null; a switch is still built.
    auto* sw = ui::ControlSwitch::create(engine::Sprite::create("bar.png"), nullptr, nullptr,
                                         engine::Sprite::create("ball.png"));
    ASSERT_NE(sw, nullptr);
    sw->setPosition(Vec2(480, 300));
    std::vector<bool> seen;
    // The switch is its own target here. The same target and event have to be given to
    // removeHandlers below to find this handler again.
    sw->addHandler(
        sw,
        [&](engine::Ref*, ui::Control::EventType event) {
            EXPECT_EQ(event, ui::Control::EventType::VALUE_CHANGED);
            // Reading the switch inside the handler shows that the new state is in place before
            // the event goes out.
            seen.push_back(sw->isOn());
        },
        ui::Control::EventType::VALUE_CHANGED);
    scene()->addChild(sw);

    sw->setOn(false);
    EXPECT_FALSE(sw->isOn());
    // The ball is 20 points wide, so its centre stops 10 points from either end of the 200 point
    // bar: 10 when off, 190 when on.
    EXPECT_FLOAT_EQ(sw->getThumbSprite()->getPositionX(), 10.0f);
    tapAt(Vec2(480, 300));
    EXPECT_TRUE(sw->isOn());
    EXPECT_FLOAT_EQ(sw->getThumbSprite()->getPositionX(), 190.0f);
    // A disabled switch ignores the finger: it stays on and seen gets no third entry.
    sw->setEnabled(false);
    tapAt(Vec2(480, 300));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    sw->removeHandlers(sw, ui::Control::EventType::VALUE_CHANGED);
    // The switch changes state again, but with the handler gone nothing is added to seen.
    sw->setOn(false);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ControlsTest, PotentiometerClampsTurnsWithTheFingerAndKnowsWhenHeld) {
    auto* dial = ui::ControlPotentiometer::create("dial.png", "dial.png", "ball.png");
    ASSERT_NE(dial, nullptr);
    dial->setMinimumValue(0);
    dial->setMaximumValue(100);
    dial->setPosition(Vec2(480, 270));
    std::vector<float> values;
    dial->addHandler(
        dial, [&](engine::Ref*, ui::Control::EventType) { values.push_back(dial->getValue()); },
        ui::Control::EventType::VALUE_CHANGED);
    scene()->addChild(dial);

    // Beyond the maximum, so 100 is kept, and the handler gets the value already clamped.
    dial->setValue(150);
    EXPECT_FLOAT_EQ(dial->getValue(), 100.0f);
    dial->setValue(50);
    // Half of the range 0..100 is half a turn: 50 percent on the ring and the thumb at 180
    // degrees.
    EXPECT_FLOAT_EQ(dial->getProgressTimer()->getPercentage(), 50.0f);
    EXPECT_FLOAT_EQ(dial->getThumbSprite()->getRotation(), 180.0f);

    // A quarter turn clockwise around the centre: from the top to the right.
    touchBegan(Vec2(480, 310));
    EXPECT_TRUE(dial->isSelected());
    touchMoved(Vec2(520, 270));
    // The value moves by the angle the finger travels: a quarter turn is 25 of 100, so 50 becomes
    // 75.
    EXPECT_NEAR(dial->getValue(), 75.0f, 1e-3f);
    touchEnded(Vec2(520, 270));
    EXPECT_FALSE(dial->isSelected());
    // Two values from code and one from the move: 100, 50, 75. Press and release add none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(values[0], 100.0f);

    // Display-only dials take no touches.
    dial->setEnabled(false);
    touchBegan(Vec2(480, 310));
    touchMoved(Vec2(440, 270));
    touchEnded(Vec2(440, 270));
    EXPECT_EQ(values.size(), 3u);
}

TEST_F(ControlsTest, SliderControlStaysInTheAllowedRange) {
    auto* slider = ui::ControlSlider::create("bar.png", "bar.png", "ball.png");
    ASSERT_NE(slider, nullptr);
    slider->setMaximumValue(140);
    slider->setMinimumAllowedValue(0);
    // Set before the handler is added, so this change is not in the list.
    slider->setValue(70);
    std::vector<float> values;
    slider->addHandler(
        slider, [&](engine::Ref*, ui::Control::EventType) { values.push_back(slider->getValue()); },
        ui::Control::EventType::VALUE_CHANGED);
    // Narrowing the allowed range sends the value again, even though 70 already fits, and that
    // gives the first entry. The next call asks for 120 and gets 100.
    slider->setMaximumAllowedValue(100);
    slider->setValue(120);
    EXPECT_EQ(values, (std::vector<float>{70.0f, 100.0f}));
    slider->setPosition(Vec2(300, 100));  // spans x 200..400
    scene()->addChild(slider);
    touchBegan(Vec2(250, 100));
    touchEnded(Vec2(250, 100));
    // The bar stands for the whole range up to 140, not the allowed part: a quarter of the way is
    // 140 / 4 = 35.
    EXPECT_FLOAT_EQ(slider->getValue(), 35.0f);
}

TEST_F(ControlsTest, ColourPickerPicksHueAndShadeAndSetFromCodeStaysQuiet) {
    auto* picker = ui::ControlColourPicker::create();
    picker->setPosition(Vec2(480, 270));
    int changes = 0;
    picker->addHandler(
        picker, [&](engine::Ref*, ui::Control::EventType) { ++changes; },
        ui::Control::EventType::VALUE_CHANGED);
    scene()->addChild(picker);
    // Pure red leaves saturation and brightness at full, so the tap on the ring below changes the
    // hue alone.
    picker->setColor(engine::Color3B(255, 0, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_FLOAT_EQ(picker->getHue(), 0.0f);

    float r = ui::ControlColourPicker::kDefaultSide / 2.0f * 0.9f;  // on the ring
    tapAt(Vec2(480, 270 + r));                                      // straight up: hue 90
    EXPECT_NEAR(picker->getHue(), 90.0f, 1e-3f);
    // Hue 90 lies halfway between yellow at 60 and green at 120, so red is at half: 127.5, rounded
    // to 128.
    EXPECT_EQ(picker->getColor(), engine::Color3B(128, 255, 0));
    tapAt(Vec2(480, 270));  // the centre of the square: half saturation, half brightness
    EXPECT_NEAR(picker->getSaturation(), 0.5f, 1e-3f);
    EXPECT_NEAR(picker->getBrightness(), 0.5f, 1e-3f);
    // One change for each of the two taps and none for setColor.
    EXPECT_EQ(changes, 2);

    struct Case {
        float h, s, v;
        engine::Color3B rgb;
    };
    // Red, green and blue a third of a turn apart, then white, where no saturation makes the hue
    // irrelevant, then half brightness, where 127.5 again rounds to 128.
    for (const Case& c :
         {Case{0, 1, 1, {255, 0, 0}}, Case{120, 1, 1, {0, 255, 0}}, Case{240, 1, 1, {0, 0, 255}},
          Case{0, 0, 1, {255, 255, 255}}, Case{300, 1, 0.5f, {128, 0, 128}}}) {
        EXPECT_EQ(ui::ControlColourPicker::hsvToRgb(c.h, c.s, c.v), c.rgb) << c.h;
    }
}

// ----- text input

class RecordingDelegate : public ui::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(ui::EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(ui::EditBox*, const std::string& text) override {
        // The text is stored with the call, so a test sees what the box held at each step and not
        // just at the end.
        calls.push_back("changed:" + text);
    }
    void editBoxReturn(ui::EditBox*) override { calls.push_back("return"); }
    void editBoxEditingDidEnd(ui::EditBox*) override { calls.push_back("ended"); }
    void editBoxEditingDidEndWithAction(ui::EditBox*, EditBoxEndAction action) override {
        calls.push_back(action == EditBoxEndAction::RETURN ? "ended by return" : "ended by closing");
    }
    // All callbacks write into this one list, which is what lets a test check their order against
    // each other.
    std::vector<std::string> calls;
};

TEST_F(ControlsTest, EditBoxOpensOnATapAndReportsEditsInOrder) {
    ui::EditBox* box = ui::EditBox::create(engine::Size(200, 40), engine::Scale9Sprite::create());
    box->setPosition(Vec2(480, 270));
    box->setReturnType(ui::EditBox::KeyboardReturnType::DONE);
    box->setInputMode(ui::EditBox::InputMode::SINGLE_LINE);
    // The numbers behind these two settings are fixed here, so reordering either enum fails the
    // test.
    EXPECT_EQ(static_cast<int>(box->getReturnType()), 1);
    EXPECT_EQ(static_cast<int>(box->getInputMode()), 6);
    RecordingDelegate delegate;
    box->setDelegate(&delegate);
    // Set from code with the delegate already in place, yet no change is reported: the list below
    // starts with "began".
    box->setText("My archive");
    // "My archive" has 10 characters, which leaves room for two more.
    box->setMaxLength(12);
    scene()->addChild(box);

    box->typeText("x");  // not editing yet
    tapAt(Vec2(480, 270));
    EXPECT_TRUE(box->isEditing());
    box->typeText("!");
    // "!" made it 11 characters, so of "abc" only the "a" goes in. After that the box is full, and
    // "d" changes nothing and reports nothing.
    box->typeText("abc");  // only one more character fits
    box->typeText("d");
    box->deleteBackward();
    box->pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(box->getText(), "My archive!");
    // The end of an edit as a phone reports it: with its action, ended, then returned.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"began", "changed:My archive!", "changed:My archive!a",
                                        "changed:My archive!", "ended by return", "ended", "return"}));
}

// The phone has one keyboard: a box that takes it ends the edit of the one that had it, and
// the keyboard closing by itself ends an edit as the return key does, only by another action.
TEST_F(ControlsTest, EditBoxesShareOneKeyboardAndEveryEndOfAnEditIsReported) {
    RecordingDelegate first, second;
    ui::EditBox* one = ui::EditBox::create(engine::Size(200, 40), engine::Scale9Sprite::create());
    ui::EditBox* two = ui::EditBox::create(engine::Size(200, 40), engine::Scale9Sprite::create());
    one->setDelegate(&first);
    two->setDelegate(&second);
    // The boxes are 40 points high and 200 apart, so each tap hits one of them only.
    one->setPosition(Vec2(480, 370));
    two->setPosition(Vec2(480, 170));
    scene()->addChild(one);
    scene()->addChild(two);
    EXPECT_EQ(ui::EditBox::beingEdited(), nullptr);

    tapAt(Vec2(480, 370));
    EXPECT_EQ(ui::EditBox::beingEdited(), one);
    // No call closes the first box; the tap on the second does it. Its delegate gets the full
    // ending, with the closing action in place of the return one.
    tapAt(Vec2(480, 170));
    EXPECT_EQ(ui::EditBox::beingEdited(), two);
    EXPECT_FALSE(one->isEditing());
    EXPECT_EQ(first.calls, (std::vector<std::string>{"began", "ended by closing", "ended", "return"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"began"}));

    two->closeKeyboard();
    EXPECT_EQ(ui::EditBox::beingEdited(), nullptr);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"began", "ended by closing", "ended", "return"}));

    // A box that leaves the screen takes the keyboard with it; its delegate, going with the
    // screen, hears nothing more.
    tapAt(Vec2(480, 370));
    // Forgets the "began" of this last tap, so anything left in the list would come from the
    // removal.
    first.calls.clear();
    // Keeps the box alive after the scene lets go of it, so that it can still be asked whether it
    // is editing.
    engine::RefPtr<ui::EditBox> kept(one);
    one->removeFromParent();
    EXPECT_EQ(ui::EditBox::beingEdited(), nullptr);
    EXPECT_FALSE(one->isEditing());
    EXPECT_TRUE(first.calls.empty());
}

TEST_F(ControlsTest, EditBoxCountsCharactersNotBytes) {
    ui::EditBox* box = ui::EditBox::create(engine::Size(200, 40), engine::Scale9Sprite::create());
    box->setMaxLength(3);
    // Opens the keyboard from code: the box is in no scene and has no delegate, and editing works
    // all the same.
    box->openKeyboard();
    // Each of these characters takes three bytes in UTF-8. A limit counted in bytes would stop
    // after the first one, and deleting a single byte would leave a broken character.
    box->typeText("积木机器人");
    EXPECT_EQ(box->getText(), "积木机");
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "积木");
    box->closeKeyboard();
    EXPECT_FALSE(box->isEditing());
}

TEST_F(ControlsTest, TextFieldTakesTypingOnlyWhileAttached) {
    ui::TextField* field = ui::TextField::create("name", "fonts/LanTing_Regular.ttf", 20);
    field->setPosition(Vec2(480, 270));
    field->setContentSize(engine::Size(200, 40));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    std::vector<ui::TextField::EventType> events;
    field->addEventListener([&](engine::Ref*, ui::TextField::EventType type) { events.push_back(type); });
    scene()->addChild(field);

    // Not attached yet, so the text is dropped and no event is raised.
    field->insertText("no");
    EXPECT_EQ(field->getString(), "");
    // The placeholder is only drawn: getString stays empty while the renderer shows "name".
    EXPECT_EQ(field->getRenderer()->getString(), "name");  // the placeholder shows
    tapAt(Vec2(480, 270));
    EXPECT_TRUE(field->isAttachedWithIME());
    // Cut to four characters, "abcd", and reported as one insert; the delete then leaves "abc".
    field->insertText("abcdef");
    field->deleteBackward();
    field->detachWithIME();
    EXPECT_EQ(field->getString(), "abc");
    using E = ui::TextField::EventType;
    EXPECT_EQ(events,
              (std::vector<E>{E::ATTACH_WITH_IME, E::INSERT_TEXT, E::DELETE_BACKWARD, E::DETACH_WITH_IME}));
}

// ----- web page

TEST_F(ControlsTest, WebViewRecordsWhatWasAskedAndLetsTheTestPlayThePage) {
    ui::WebView* page = ui::WebView::create();
    std::vector<std::string> finished;
    std::vector<std::string> failed;
    // Asked before each load; returning false refuses the page, so neither the address nor the
    // history changes.
    page->setOnShouldStartLoading(
        [](ui::WebView*, const std::string& url) { return url.find("blocked") == std::string::npos; });
    page->setOnDidFinishLoading([&](ui::WebView*, const std::string& url) { finished.push_back(url); });
    page->setOnDidFailLoading([&](ui::WebView*, const std::string& url) { failed.push_back(url); });

    EXPECT_EQ(page->getURL(), "");
    page->loadURL("https://example.org/HelpCenter/userAgreement");
    EXPECT_TRUE(page->isLoading());
    // The page stays loading until the test says how it went: true calls the finish handler, false
    // the failure handler.
    page->finishLoading(true);
    page->loadURL("https://example.org/blocked");  // refused: nothing changes
    EXPECT_EQ(page->getURL(), "https://example.org/HelpCenter/userAgreement");
    page->loadURL("https://example.org/second");
    page->finishLoading(false);
    page->finishLoading(true);  // nothing is loading any more
    EXPECT_EQ(finished, (std::vector<std::string>{"https://example.org/HelpCenter/userAgreement"}));
    EXPECT_EQ(failed, (std::vector<std::string>{"https://example.org/second"}));

    // The page that failed still entered the history, so there is one to go back to.
    EXPECT_TRUE(page->canGoBack());
    page->goBack();
    EXPECT_EQ(page->getURL(), "https://example.org/HelpCenter/userAgreement");
    EXPECT_TRUE(page->canGoForward());
    page->loadURL("https://example.org/third");  // a new page drops the one ahead
    EXPECT_FALSE(page->canGoForward());
    // Going back left "second" ahead, and loading "third" replaced it: the first page and "third"
    // remain.
    EXPECT_EQ(page->getHistory().size(), 2u);
    page->evaluateJS("refresh()");
    EXPECT_EQ(page->getEvaluatedScripts(), (std::vector<std::string>{"refresh()"}));
}

}  // namespace
