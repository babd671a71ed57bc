// The text field with the app's own number keypad: opening, typing, deleting, closing, and
// what the screen's delegate hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "app/ColorEdit.h"
#include "app/ColorEditDelegate.h"
#include "app/Keyboard.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace {

// Writes each callback down as a word in the order it arrives, so a test can compare the whole
// sequence and notice an extra or missing call. A change also records the text the field held at
// that moment.
struct RecordingDelegate : ColorEditDelegate {
    std::vector<std::string> events;
    void colorEditEditingDidBegin(ColorEdit*) override { events.push_back("begin"); }
    void ColorEditEditingDidEnd(ColorEdit*) override { events.push_back("end"); }
    void colorEditTextChanged(ColorEdit* edit) override { events.push_back("changed:" + edit->getText()); }
    void colorEditReturn(ColorEdit*) override { events.push_back("return"); }
};

// Fixture with one number field at z-order 5 in the scene, which is also the host its keypad is
// added to. A test opens the keypad by tapping the field, presses keys by their place in a group,
// and then reads the field's text and the recorded events.
class ColorEditTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        field_ = ColorEdit::create(engine::Size(120.0f, 40.0f), "skin001/ui_bluelist_bg.png", scene(),
                                   ColorEdit::LocationWithBackground, ColorEdit::EditNumber);
        ASSERT_NE(field_, nullptr);
        field_->setPosition(engine::Vec2(100.0f, 100.0f));
        field_->setDelegate(&delegate_);
        scene()->addChild(field_, 5);
        step();
    }
    // Looks the keypad up by name on each call instead of storing it, so the answer turns to null
    // once the keypad has left the scene. The tests for closing rely on that.
    Keyboard* keyboard() const {
        return dynamic_cast<Keyboard*>(scene()->getChildByName(ColorEdit::kKeyboardName));
    }
    // Opens the keypad and lets the keys turn in.
    Keyboard* openKeypad() {
        tap(field_->getButton());
        advance(1.0f);
        return keyboard();
    }
    // The position is the index among the group's children, not the tag: key("Node_2", 4) is the
    // key tagged 13. The keypad has to be open when this is called.
    engine::ui::Button* key(const char* group, std::size_t position) const {
        engine::Node* keys = keyboard()->getRoot()->getChildByName(group);
        return dynamic_cast<engine::ui::Button*>(keys->getChildren().at(position));
    }

    RecordingDelegate delegate_;
    ColorEdit* field_ = nullptr;
};

TEST_F(ColorEditTest, FieldShowsItsTextAndReportsIt) {
    EXPECT_EQ(field_->getMaxLength(), 10);
    EXPECT_FALSE(field_->getButton()->isSwallowTouches());
    EXPECT_EQ(field_->getButton()->getContentSize().width, 120.0f);
    field_->setText("42");
    EXPECT_EQ(field_->getLabel()->getString(), "42");
    // Text set from code is reported like typed text, so a delegate that calls setText from its
    // change callback would be called again.
    EXPECT_EQ(delegate_.events, std::vector<std::string>{"changed:42"});
    EXPECT_EQ(ColorEdit::getMaxZOrder(engine::Node::create()), -1);
}

TEST_F(ColorEditTest, TapOpensOneKeypadAboveEverythingOfTheHost) {
    tap(field_->getButton());
    Keyboard* pad = keyboard();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getLocalZOrder(), 7) << "highest z of the host (5) + 2";
    EXPECT_EQ(delegate_.events, std::vector<std::string>{"begin"});
    // The two key groups start turned a quarter away in opposite directions and are level one
    // second later, which is checked at the end of this test.
    EXPECT_FLOAT_EQ(pad->getRoot()->getChildByName("Node_1")->getRotation(), -90.0f);
    EXPECT_FLOAT_EQ(pad->getRoot()->getChildByName("Node_2")->getRotation(), 90.0f);
    engine::Node* background = pad->getRoot()->getChildByTag(Keyboard::kBigBackgroundTag);
    ASSERT_NE(background, nullptr);
    const engine::Size visible = director()->getVisibleSize();
    EXPECT_GE(background->convertToWorldSpace(engine::Vec2::ZERO).y, visible.height - 0.5f) << "starts above";
    ASSERT_NE(pad->getKeypadLabel(), nullptr);
    EXPECT_EQ(pad->getKeypadLabel()->getTag(), Keyboard::kKeypadLabelTag);

    // A tap would reach the open keypad first (and close it); the field's own handler:
    field_->showKeyboard(nullptr);
    // Counts the children by name, because a lookup by name returns a single node and could not
    // reveal a second keypad.
    int keypads = 0;
    for (engine::Node* child : scene()->getChildren())
        keypads += child->getName() == ColorEdit::kKeyboardName;
    EXPECT_EQ(keypads, 1);
    advance(1.0f);
    EXPECT_FLOAT_EQ(pad->getRoot()->getChildByName("Node_1")->getRotation(), 0.0f);
    EXPECT_LT(background->convertToWorldSpace(engine::Vec2::ZERO).y, visible.height) << "dropped in";
}

TEST_F(ColorEditTest, KeysTypeDeleteAndReturnInOrder) {
    Keyboard* pad = openKeypad();
    ASSERT_NE(pad, nullptr);
    // Drops the "begin" of the opening, so that the list compared below holds the key presses
    // alone.
    delegate_.events.clear();
    // Node_1 children type their titles; Node_2: 0 types, 10 deletes, 11 and 12 type, 13 returns.
    EXPECT_EQ(key("Node_1", 0)->getTag(), 1);
    EXPECT_EQ(key("Node_2", 0)->getTag(), 0);
    EXPECT_EQ(key("Node_2", 1)->getTag(), 10);
    EXPECT_EQ(key("Node_2", 4)->getTag(), 13);
    EXPECT_EQ(key("Node_2", 5)->getTag(), 14);
    tap(key("Node_1", 6));  // "7"
    tap(key("Node_2", 2));  // "."
    tap(key("Node_2", 0));  // "0"
    tap(key("Node_2", 1));  // delete
    tap(key("Node_2", 5));  // a further function key deletes too
    EXPECT_EQ(field_->getText(), "7");
    EXPECT_EQ(pad->getKeypadLabel()->getString(), "7");
    tap(key("Node_2", 4));  // return
    // The text goes 7, then 7., then 7.0, and the two deleting keys take it back to 7. Return
    // reports "return" and "end" at once, before the keypad itself is gone.
    const std::vector<std::string> expected = {"changed:7", "changed:7.", "changed:7.0", "changed:7.",
                                               "changed:7", "return",     "end"};
    EXPECT_EQ(delegate_.events, expected);
    EXPECT_NE(keyboard(), nullptr) << "removed only after the closing time";
    advance(0.4f);
    EXPECT_EQ(keyboard(), nullptr);
    EXPECT_EQ(field_->getText(), "7") << "the text outlives the keypad";
}

TEST_F(ColorEditTest, TypingStopsAtTheMaximumLengthInBytes) {
    field_->setMaxLength(6);
    field_->setText("12345");
    Keyboard* pad = openKeypad();
    ASSERT_NE(pad, nullptr);
    key("Node_1", 0)->setTitleText("ab");
    // The limit is tested before the key's title is appended: 5 is below 6, so both letters go in
    // and the text ends up 7 long. The next key finds the limit passed and adds nothing.
    tap(key("Node_1", 0));
    EXPECT_EQ(field_->getText(), "12345ab") << "a key's whole title goes in";
    delegate_.events.clear();
    tap(key("Node_1", 1));
    EXPECT_EQ(field_->getText(), "12345ab");
    EXPECT_EQ(delegate_.events, std::vector<std::string>{"changed:12345ab"}) << "still reported";
    field_->setText("");
    delegate_.events.clear();
    // Deleting from an empty text leaves it empty and still reports a change.
    tap(key("Node_2", 1));
    EXPECT_EQ(delegate_.events, std::vector<std::string>{"changed:"});
}

TEST_F(ColorEditTest, TouchOffTheKeysClosesLikeReturn) {
    ASSERT_NE(openKeypad(), nullptr);
    delegate_.events.clear();
    testsupport::tapAt(engine::Vec2(2.0f, 2.0f));
    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"return", "end"}));
    advance(0.4f);
    EXPECT_EQ(keyboard(), nullptr);
}

TEST_F(ColorEditTest, ClosingWhileTheKeysStillTurnStartsNoAnimationButCloses) {
    tap(field_->getButton());
    Keyboard* pad = keyboard();
    ASSERT_NE(pad, nullptr);
    step();
    engine::Node* panel = pad->getPanel();
    // The opening animation may already be running on the panel, so the count is taken before
    // closing and compared afterwards instead of being expected to be zero.
    const std::size_t running = panel->getNumberOfRunningActions();
    pad->moveAction(false);
    EXPECT_EQ(panel->getNumberOfRunningActions(), running) << "no fade-out started";
    EXPECT_EQ(delegate_.events, (std::vector<std::string>{"begin", "return", "end"}));
    // The keypad goes after the closing time even though no fade-out was started, so its removal
    // does not depend on that animation.
    advance(0.4f);
    EXPECT_EQ(keyboard(), nullptr);
}

TEST_F(ColorEditTest, DisabledFieldOpensNothing) {
    field_->setEnabled(false);
    // A disabled field ignores the tap altogether: the delegate does not even hear "begin".
    tap(field_->getButton());
    EXPECT_EQ(keyboard(), nullptr);
    EXPECT_TRUE(delegate_.events.empty());
}

}  // namespace
