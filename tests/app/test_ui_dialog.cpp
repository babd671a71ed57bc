// The confirmation dialog: its kinds, children, geometry, button actions and the
// cancel-exit flag, and the dialog helpers of GlobalFunction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "app/GlobalFunction.h"
#include "app/LayerMask.h"
#include "app/PopMenu.h"
#include "engine/ActionInstant.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/FileUtils.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/TouchTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Text;

// A call-back action as callers make them: created (autoreleased) and handed over. The
// token tells whether the action still exists (its function holds a copy).
struct TrackedAction {
    // One counter with two uses: its value is the number of runs, and its reference count shows
    // whether the action's function still exists.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    // A plain pointer that keeps nothing alive. The action has to be handed to a dialog before the
    // autorelease pool drains, and it must not be used after the dialog has let it go.
    engine::CallFunc* action = nullptr;

    // The function captures its own copy of the token and not this object, which is what makes the
    // reference count meaningful. The local copy ends with the constructor, leaving the test's
    // reference and those inside the action.
    explicit TrackedAction(std::function<void()> body) {
        std::shared_ptr<int> copy = token;
        action = engine::CallFunc::create([copy, body] {
            ++*copy;
            // Tests that need the count alone pass nullptr, and calling an empty std::function
            // would throw.
            if (body) body();
        });
    }
    int runs() const { return *token; }
    // Compared with 1 instead of an exact count, since the function may be copied on its way into
    // the action and each copy holds the token too.
    bool alive() const { return token.use_count() > 1; }
};

// Fixture that shows dialogs over the running scene and finds their parts again through the child
// tree. Buttons, scroll view and title hang under the background picture, and the message hangs
// inside the scroll view.
class DialogTest : public uitest::UiTest {
protected:
    // "Yes" belongs to the confirm action and "No" to the cancel action, but the tags depend on
    // the kind. In a two-button dialog 1003 is "No" and 1004 is "Yes"; in a one-button dialog 1003
    // is "Yes" and confirms.
    PopMenu* show(int kind, engine::ActionInstant* confirm = nullptr, engine::ActionInstant* cancel = nullptr,
                  const std::string& content = "Short text") {
        PopMenu* dialog = PopMenu::create("Title", content, "Yes", "No", kind, confirm, cancel);
        // A failed creation is passed on as null, so the calling test can report it.
        if (dialog) scene()->addChild(dialog, 100);
        return dialog;
    }
    static engine::Scale9Sprite* background(PopMenu* dialog) {
        return dynamic_cast<engine::Scale9Sprite*>(dialog->getChildByTag(PopMenu::kBackgroundTag));
    }
    // The scroll view shares the tag 1003 with the first button.
    static Button* button(PopMenu* dialog, int tag) {
        for (engine::Node* child : background(dialog)->getChildren()) {
            // The cast comes before the tag check, since a lookup by tag 1003 alone could return
            // the scroll view.
            auto* b = dynamic_cast<Button*>(child);
            if (b && b->getTag() == tag) return b;
        }
        return nullptr;
    }
    static engine::ui::ScrollView* scroll(PopMenu* dialog) {
        for (engine::Node* child : background(dialog)->getChildren()) {
            if (auto* view = dynamic_cast<engine::ui::ScrollView*>(child)) return view;
        }
        return nullptr;
    }
    static Text* message(PopMenu* dialog) {
        return dynamic_cast<Text*>(scroll(dialog)->getChildByTag(PopMenu::kMessageTag));
    }
    static std::vector<Button*> buttons(PopMenu* dialog) {
        std::vector<Button*> found;
        for (engine::Node* child : background(dialog)->getChildren()) {
            if (auto* b = dynamic_cast<Button*>(child)) found.push_back(b);
        }
        return found;
    }
    // Looks at the scene's direct children, so it turns false as soon as the dialog is taken off
    // the scene.
    bool dialogShown() const { return GlobalFunction::isHavePopLayer(scene()); }
};

TEST_F(DialogTest, KindsDecideButtonsPicturesAndTheCancelExitFlag) {
    struct Case {
        int kind;
        bool flagBefore;
        bool flagAfter;
        std::vector<std::pair<int, std::string>> buttons;  // tag, title
        const char* picture;
    };
    // A one-button dialog clears the flag and a two-button dialog sets it, so those cases start
    // from the opposite value to make the change visible. Kind 0 leaves the flag alone, which
    // takes both starting values to show. The unknown kinds 7 and -1 also leave it, have no
    // buttons and use the ordinary picture.
    const Case cases[] = {
        {0, true, true, {}, "skin001/ui_popup_big_1.png"},
        {0, false, false, {}, "skin001/ui_popup_big_1.png"},
        {1, true, false, {{1003, "Yes"}}, "skin001/ui_popup_big.png"},
        {2, false, true, {{1003, "No"}, {1004, "Yes"}}, "skin001/ui_popup_big.png"},
        {7, true, true, {}, "skin001/ui_popup_big.png"},
        {-1, false, false, {}, "skin001/ui_popup_big.png"},
    };
    for (const Case& c : cases) {
        config()->setIsCanelExit(c.flagBefore);
        PopMenu* dialog = show(c.kind);
        ASSERT_NE(dialog, nullptr) << c.kind;
        EXPECT_EQ(dialog->getKind(), c.kind);
        EXPECT_EQ(config()->getIsCanelExit(), c.flagAfter) << c.kind;
        ASSERT_NE(background(dialog)->getSprite(), nullptr);
        EXPECT_EQ(background(dialog)->getSprite()->getTextureName(), c.picture) << c.kind;
        std::vector<Button*> shown = buttons(dialog);
        ASSERT_EQ(shown.size(), c.buttons.size()) << c.kind;
        for (const auto& expected : c.buttons) {
            Button* b = button(dialog, expected.first);
            ASSERT_NE(b, nullptr) << c.kind << " tag " << expected.first;
            EXPECT_EQ(b->getTitleText(), expected.second);
            EXPECT_EQ(b->getTitleFontName(), "fonts/LanTing_Regular.ttf");
            EXPECT_FLOAT_EQ(b->getTitleFontSize(), 20.0f);
            EXPECT_EQ(b->getTitleColor(), engine::Color3B(0, 0, 0));
            EXPECT_EQ(b->getTitleRenderer()->getOpacity(), 178);
        }
        // Taken away before the next case, so the dialogs do not pile up on the scene.
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, ChildrenCarryTheirTagsAndZOrders) {
    PopMenu* dialog = show(2);
    LayerMask* mask = nullptr;
    // The mask is searched by type, and the assertion after the loop stops the test before a
    // missing one is used.
    for (engine::Node* child : dialog->getChildren()) {
        if (auto* m = dynamic_cast<LayerMask*>(child)) mask = m;
    }
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getLocalZOrder(), 10);
    ASSERT_NE(background(dialog), nullptr);
    EXPECT_EQ(background(dialog)->getLocalZOrder(), 10);
    ASSERT_NE(scroll(dialog), nullptr);
    EXPECT_EQ(scroll(dialog)->getTag(), 1003);
    ASSERT_NE(message(dialog), nullptr);
    EXPECT_EQ(message(dialog)->getString(), "Short text");
    EXPECT_EQ(message(dialog)->getLocalZOrder(), 10);
    ASSERT_NE(dialog->m_titleText, nullptr);
    EXPECT_EQ(dialog->m_titleText->getParent(), background(dialog));
    EXPECT_EQ(dialog->m_titleText->getTag(), 1002);
    EXPECT_EQ(dialog->m_titleText->getString(), "Title");
    EXPECT_FLOAT_EQ(dialog->m_titleText->getFontSize(), 21.0f);
    EXPECT_EQ(dialog->m_titleText->getTextColor(), engine::Color4B(0, 0, 0, 204));
    EXPECT_EQ(button(dialog, 1003)->getLocalZOrder(), 10);
    EXPECT_EQ(button(dialog, 1004)->getLocalZOrder(), 10);
}

TEST_F(DialogTest, BackgroundAndButtonsAreCentredOnTheVisibleArea) {
    // The placeholder background is 520 x 320 points, the buttons 50 high. The two buttons
    // hang under the frame; the one button stands inside it.
    struct Case {
        int kind;
        float buttonHeight;
    };
    // The background hangs from its top edge, so y is half the total height above 270. For kind 2
    // that is 270 + (320 + 50) / 2 = 455: the frame reaches down to 135 and the buttons to about
    // 85, which puts the whole group around 270. The other kinds count the frame alone and give
    // 430.
    for (const Case& c : {Case{0, 0.0f}, Case{1, 0.0f}, Case{2, 50.0f}}) {
        PopMenu* dialog = show(c.kind);
        engine::Scale9Sprite* bg = background(dialog);
        const float W = bg->getContentSize().width;
        const float H = bg->getContentSize().height;
        ASSERT_FLOAT_EQ(W, 520.0f);
        ASSERT_FLOAT_EQ(H, 320.0f);
        EXPECT_EQ(bg->getAnchorPoint(), Vec2(0.5f, 1.0f));
        EXPECT_FLOAT_EQ(bg->getScale(), 1.0f);
        EXPECT_FLOAT_EQ(bg->getPositionX(), 480.0f);
        EXPECT_FLOAT_EQ(bg->getPositionY(), 270.0f + (H + c.buttonHeight) * 0.5f) << c.kind;
        EXPECT_EQ(dialog->m_titleText->getPosition(), Vec2(W / 2, 0.8f * H));
        if (c.kind == 1) {
            Button* only = button(dialog, 1003);
            EXPECT_EQ(only->getAnchorPoint(), Vec2(0.5f, 0.0f));
            // The button's bottom edge stands at 0.08 * 320 = 25.6, so with a height of 50 it ends
            // at 75.6, inside the frame.
            EXPECT_EQ(only->getPosition(), Vec2(W / 2, 0.08f * H));
        }
        if (c.kind == 2) {
            EXPECT_EQ(button(dialog, 1003)->getAnchorPoint(), Vec2(1.0f, 1.0f));
            // The left button ends at 260.3 and the right one starts at 259.7, so they overlap by
            // 0.6 of a point and leave no gap between them. Their top edges likewise reach 0.4
            // into the frame.
            EXPECT_EQ(button(dialog, 1003)->getPosition(), Vec2(W / 2 + 0.3f, 0.4f));
            EXPECT_EQ(button(dialog, 1004)->getAnchorPoint(), Vec2(0.0f, 1.0f));
            EXPECT_EQ(button(dialog, 1004)->getPosition(), Vec2(W / 2 - 0.3f, 0.4f));
        }
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, OnNarrowScreensTheDialogShrinksByTheScreenFactor) {
    // The width is set before the dialog is made, because the screen factor is computed once and
    // then kept.
    setVisibleWidth(720.0f);
    PopMenu* dialog = show(1);
    engine::Scale9Sprite* bg = background(dialog);
    EXPECT_FLOAT_EQ(bg->getScaleX(), 0.75f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(bg->getPositionX(), 360.0f);
    // The frame is drawn 320 * 0.75 = 240 high, so its top edge belongs 120 above the centre, at
    // 390. Leaving out the factor here would put the dialog 40 too high.
    EXPECT_FLOAT_EQ(bg->getPositionY(), 270.0f + 320.0f * 0.5f * 0.75f);
}

// The one-button dialog, as drawn: its button lies inside the frame and clear of the message,
// for a one-line message and for one that scrolls.
TEST_F(DialogTest, TheOneButtonLiesInsideTheFrameClearOfTheMessage) {
    for (const std::string& content :
         {std::string("Saved"), std::string(400, 'w') + " " + std::string(400, 'w')}) {
        PopMenu* dialog = show(1, nullptr, nullptr, content);
        // One frame passes before the rectangles are measured, so the dialog is judged as it is
        // drawn.
        step();
        const engine::Rect frame = engine::TouchTarget::worldRect(background(dialog));
        const engine::Rect only = engine::TouchTarget::worldRect(button(dialog, 1003));
        // Both rectangles are upright, so if two opposite corners of the button lie in the frame,
        // the whole button does.
        EXPECT_TRUE(frame.containsPoint(only.origin) &&
                    frame.containsPoint(Vec2(only.getMaxX(), only.getMaxY())))
            << "button " << only.origin.x << "," << only.origin.y << " " << only.size.width << "x"
            << only.size.height << " in the frame " << frame.origin.x << "," << frame.origin.y << " "
            << frame.size.width << "x" << frame.size.height;
        EXPECT_FALSE(only.intersectsRect(engine::TouchTarget::worldRect(scroll(dialog)))) << content.size();
        dialog->removeFromParent();
    }
}

TEST_F(DialogTest, OneLineMessageIsCentredAndDoesNotScroll) {
    PopMenu* dialog = show(1, nullptr, nullptr, "Saved.");
    Text* text = message(dialog);
    // Makes sure the text really is a single line. If the font came out taller, the test stops
    // here instead of checking the centred layout on the wrong case.
    ASSERT_LE(text->getContentSize().height, 29.0f);
    EXPECT_EQ(text->getTextHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(text->getTextVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_FALSE(scroll(dialog)->isBounceEnabled());
    EXPECT_FALSE(scroll(dialog)->isScrollBarEnabled());
    // The message is three quarters of the frame wide, 0.75 * 520 = 390, which leaves (520 - 390)
    // / 2 = 65 on each side.
    EXPECT_FLOAT_EQ(text->getContentSize().width, 390.0f);
    EXPECT_FLOAT_EQ(scroll(dialog)->getContentSize().width, 390.0f);
    EXPECT_FLOAT_EQ(scroll(dialog)->getContentSize().height, text->getContentSize().height);
    EXPECT_FLOAT_EQ(scroll(dialog)->getPositionX(), 65.0f);
    // Of the height the text leaves free, 42.5 percent goes below it. A text 24 high would stand
    // at (320 - 24) * 0.425 = 125.8, a little under the middle of the frame.
    EXPECT_FLOAT_EQ(scroll(dialog)->getPositionY(), (320.0f - text->getContentSize().height) * 0.425f);
    EXPECT_EQ(text->getFontName(), "fonts/LanTing_Regular.ttf");
    EXPECT_FLOAT_EQ(text->getFontSize(), 18.0f);
    EXPECT_EQ(text->getTextColor(), engine::Color4B(0, 0, 0, 204));
}

TEST_F(DialogTest, LongMessageIsLeftAlignedAndScrollsInAViewOfAtMostFourTenths) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "The robot could not finish the download, please try again. ";
    PopMenu* dialog = show(2, nullptr, nullptr, longText);
    Text* text = message(dialog);
    ASSERT_GT(text->getContentSize().height, 0.4f * 320.0f);
    EXPECT_EQ(text->getTextHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_TRUE(scroll(dialog)->isBounceEnabled());
    // The view stops growing at 0.4 * 320 = 128, while the inner container keeps the full height
    // of the text; the difference is what can be scrolled.
    EXPECT_FLOAT_EQ(scroll(dialog)->getContentSize().height, 128.0f);
    EXPECT_EQ(scroll(dialog)->getInnerContainerSize(), text->getContentSize());
    EXPECT_FLOAT_EQ(scroll(dialog)->getPositionY(), (320.0f - 128.0f) * 0.425f);
    // The whole text lies inside the container, which starts scrolled to its top.
    const engine::Rect box = text->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinY(), 0.0f);
    EXPECT_FLOAT_EQ(box.getMaxY(), scroll(dialog)->getInnerContainerSize().height);
    // The value is negative: a text 600 high would put the container at 128 - 600 = -472. Its top
    // edge then meets the top of the view, so reading starts at the first line.
    EXPECT_FLOAT_EQ(scroll(dialog)->getInnerContainerPosition().y, 128.0f - text->getContentSize().height);
}

TEST_F(DialogTest, MediumMessageScrollViewTakesTheTextsHeight) {
    const std::string twoLines = "The robot could not finish the download. Please move closer and try again.";
    PopMenu* dialog = show(1, nullptr, nullptr, twoLines);
    const float height = message(dialog)->getContentSize().height;
    // The two bounds keep the sample between the one-line layout and the 128 cap. In that range
    // the view is exactly as high as the text, and the text is left-aligned.
    ASSERT_GT(height, 29.0f);
    ASSERT_LT(height, 128.0f);
    EXPECT_EQ(message(dialog)->getTextHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_FLOAT_EQ(scroll(dialog)->getContentSize().height, height);
}

TEST_F(DialogTest, EmptyTextsAreShownEmpty) {
    // The kind alone decides which parts exist. Empty strings do not drop the title, the message
    // or a button.
    PopMenu* dialog = PopMenu::create("", "", "", "", 2, nullptr, nullptr);
    scene()->addChild(dialog);
    EXPECT_EQ(dialog->m_titleText->getString(), "");
    EXPECT_EQ(message(dialog)->getString(), "");
    EXPECT_EQ(button(dialog, 1003)->getTitleText(), "");
    EXPECT_EQ(button(dialog, 1004)->getTitleText(), "");
}

TEST_F(DialogTest, ConfirmWithoutActionClosesAtOnce) {
    PopMenu* dialog = show(1);
    ASSERT_TRUE(tap(button(dialog, 1003)));
    // No frame is stepped before this check: without an action there is nothing to wait for, and
    // the dialog goes during the tap itself.
    EXPECT_FALSE(dialogShown());
}

TEST_F(DialogTest, ConfirmActionRunsWhileTheDialogIsShownThenTheDialogGoes) {
    std::vector<std::string> order;
    // The check is made when the action runs, not when it is created, so the recorded text tells
    // whether the dialog was still on the scene at that moment.
    TrackedAction confirm(
        [&] { order.push_back(dialogShown() ? "action on screen" : "action after close"); });
    TrackedAction cancel(nullptr);
    PopMenu* dialog = show(2, confirm.action, cancel.action);
    ASSERT_TRUE(tap(button(dialog, 1004)));
    EXPECT_EQ(confirm.runs(), 0);  // actions run in the frame
    EXPECT_TRUE(dialogShown());
    // The frame that runs the action also removes the dialog, in that order. An action may
    // therefore still count on the dialog being shown.
    step();
    EXPECT_EQ(order, std::vector<std::string>{"action on screen"});
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(cancel.runs(), 0);
    // The confirm button clears the flag too: the next back key press is the user's.
    EXPECT_FALSE(config()->getIsCanelExit());
    // Gives the removed dialog and the autorelease pool time to let go of both actions, including
    // the one that was not run.
    step(2);
    EXPECT_FALSE(confirm.alive());
    EXPECT_FALSE(cancel.alive());
}

TEST_F(DialogTest, CancelClearsTheFlagAndRunsOnlyTheCancelAction) {
    TrackedAction confirm(nullptr);
    // Checked from inside the action: the flag is cleared by the press, so the cancel action
    // already finds it false.
    TrackedAction cancel([&] { EXPECT_FALSE(config()->getIsCanelExit()); });
    PopMenu* dialog = show(2, confirm.action, cancel.action);
    ASSERT_TRUE(config()->getIsCanelExit());
    ASSERT_TRUE(tap(button(dialog, 1003)));
    EXPECT_FALSE(config()->getIsCanelExit());
    step();
    EXPECT_EQ(cancel.runs(), 1);
    EXPECT_EQ(confirm.runs(), 0);
    EXPECT_FALSE(dialogShown());
    step(2);
    EXPECT_FALSE(confirm.alive());
    EXPECT_FALSE(cancel.alive());
}

// The actions are handed over autoreleased: frames pass (and the autorelease pool drains)
// before the user answers, and the dialog keeps what it was given alive until then.
TEST_F(DialogTest, ActionsHandedOverLiveUntilTheirButtonIsPressed) {
    for (int tag : {1003, 1004}) {
        SCOPED_TRACE(tag);
        TrackedAction confirm(nullptr);
        TrackedAction cancel(nullptr);
        PopMenu* dialog = show(2, confirm.action, cancel.action);
        step(3);
        ASSERT_TRUE(confirm.alive());
        ASSERT_TRUE(cancel.alive());
        ASSERT_TRUE(tap(button(dialog, tag)));
        step();
        // Each button runs its own action and not the other. Both are released afterwards,
        // whichever was pressed.
        EXPECT_EQ(confirm.runs(), tag == 1004 ? 1 : 0);
        EXPECT_EQ(cancel.runs(), tag == 1003 ? 1 : 0);
        EXPECT_FALSE(dialogShown());
        step(2);
        EXPECT_FALSE(confirm.alive());
        EXPECT_FALSE(cancel.alive());
    }
}

TEST_F(DialogTest, CancelWithoutActionClosesAtOnce) {
    PopMenu* dialog = show(2);
    ASSERT_TRUE(tap(button(dialog, 1003)));
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(config()->getIsCanelExit());
}

TEST_F(DialogTest, OnlyTheFirstPressCountsUntilTheDialogIsGone) {
    TrackedAction confirm(nullptr);
    TrackedAction cancel(nullptr);
    PopMenu* dialog = show(2, confirm.action, cancel.action);
    Button* yes = button(dialog, 1004);
    Button* no = button(dialog, 1003);
    ASSERT_TRUE(tap(yes));
    // With an action pending, the dialog stays on the scene until the next frame and its buttons
    // can still be hit, so these taps succeed as taps. The first press has already decided: "Yes"
    // must not run twice, and "No" must not add the cancel action.
    ASSERT_TRUE(tap(yes));
    ASSERT_TRUE(tap(no));
    step();
    EXPECT_EQ(confirm.runs(), 1);
    EXPECT_EQ(cancel.runs(), 0);
    EXPECT_FALSE(dialogShown());
}

TEST_F(DialogTest, ActionsOfADialogItsCallerRemovesAreReleasedUnrun) {
    TrackedAction confirm(nullptr);
    TrackedAction cancel(nullptr);
    PopMenu* dialog =
        show(1, confirm.action, cancel.action);  // a kind-1 dialog keeps the cancel action unused
    dialog->removeFromParent();
    step(2);
    EXPECT_EQ(confirm.runs(), 0);
    // Removal without an answer has to release both actions, even the cancel action that no button
    // of this kind could ever run. A dialog that released them only on a press would leak them
    // here.
    EXPECT_FALSE(confirm.alive());
    EXPECT_FALSE(cancel.alive());
}

TEST_F(DialogTest, FlagFollowsTheDialogsTheUserSees) {
    show(2);
    EXPECT_TRUE(config()->getIsCanelExit());
    PopMenu* notice = show(1);
    EXPECT_FALSE(config()->getIsCanelExit());
    ASSERT_TRUE(tap(button(notice, 1003)));
    // Closing the notice does not bring back the true that the two-button dialog under it had set.
    // The flag keeps the last value written and is not restored.
    EXPECT_FALSE(config()->getIsCanelExit());
}

// The back key goes to the topmost dialog before the screen under it: a two-button dialog
// closes as its cancel button does, a one-button dialog as its button does, and one without
// buttons stays; the screen's own listener gets the key only when no dialog is open.
TEST_F(DialogTest, TheBackKeyClosesTheTopmostDialogAsItsCancelOrOnlyButton) {
    int screenKeys = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    // Counts the back keys that get past the dialogs. The listener is tied to a node in the scene,
    // as a screen's own would be.
    keys->onKeyReleased = [&screenKeys](engine::EventKeyboard::KeyCode, engine::Event*) { ++screenKeys; };
    engine::Node* screen = engine::Node::create();
    scene()->addChild(screen);
    screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, screen);
    struct Case {
        int kind;
        int confirmRuns;
        int cancelRuns;
        bool stays;
    };
    // The order of the cases matters for the flag check below. A kind 0 dialog leaves the flag as
    // it finds it, so it is false there because the one-button dialog before it cleared it.
    for (const Case& c : {Case{2, 0, 1, false}, Case{1, 1, 0, false}, Case{0, 0, 0, true}}) {
        SCOPED_TRACE(c.kind);
        TrackedAction confirm(nullptr);
        TrackedAction cancel(nullptr);
        PopMenu* dialog = show(c.kind, confirm.action, cancel.action);
        testsupport::sendBackKey();
        step(2);
        EXPECT_EQ(confirm.runs(), c.confirmRuns);
        EXPECT_EQ(cancel.runs(), c.cancelRuns);
        EXPECT_EQ(dialogShown(), c.stays);
        EXPECT_FALSE(config()->getIsCanelExit());
        // The key is used up even by the dialog without buttons, which does nothing with it and
        // stays open.
        EXPECT_EQ(screenKeys, 0);
        // Nothing the user does closes a dialog without buttons, so the test has to remove it
        // before the next part.
        if (c.stays) dialog->removeFromParent();
    }
    // Two dialogs: the one drawn on top goes first, whatever order they were opened in.
    PopMenu* top = show(2);
    // Raised from 100 to 300, so the dialog opened first is drawn above the one opened second.
    // Going by the opening order would close the wrong one.
    top->setLocalZOrder(300);
    PopMenu* under = show(1);
    testsupport::sendBackKey();
    EXPECT_EQ(top->getParent(), nullptr);
    EXPECT_EQ(under->getParent(), scene());
    // A hidden dialog is not in the way.
    under->setVisible(false);
    // The hidden dialog neither closes nor uses up the key, which therefore reaches the screen and
    // brings its count to 1.
    testsupport::sendBackKey();
    EXPECT_EQ(under->getParent(), scene());
    EXPECT_EQ(screenKeys, 1);
    under->setVisible(true);
    testsupport::sendBackKey();
    EXPECT_FALSE(dialogShown());
    testsupport::sendBackKey();
    EXPECT_EQ(screenKeys, 2);
}

TEST_F(DialogTest, TheMaskBlocksTheScreenBelow) {
    int clicks = 0;
    Button* below = Button::create("skin001/button_pop_big.png");
    below->setPosition(480.0f, 100.0f);
    below->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene()->addChild(below);
    // Proves first that the button can be reached. Without that, the missing click further down
    // could have another cause than the mask.
    ASSERT_TRUE(tap(below));
    ASSERT_EQ(clicks, 1);
    // A kind 0 frame spans y from 110 to 430, and the button's centre is at 100, below it. What
    // keeps the tap away is therefore the mask and not the picture.
    show(0);
    tap(below);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DialogTest, CreationDoesNotFailWhenThePicturesAreMissing) {
    // The test's own temporary directory becomes the sole search path, so the skin's pictures are
    // not found.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir_.path()});
    for (int kind : {0, 1, 2}) {
        PopMenu* dialog = PopMenu::create("t", "c", "ok", "cancel", kind, nullptr, nullptr);
        ASSERT_NE(dialog, nullptr) << kind;
        scene()->addChild(dialog);
        // For these three kinds the number of buttons equals the kind, and the buttons are there
        // even without a picture. The background then has no size, so the layout has to cope with
        // zero width and height.
        EXPECT_EQ(buttons(dialog).size(), static_cast<size_t>(kind));
        EXPECT_EQ(background(dialog)->getContentSize(), engine::Size::ZERO);
    }
    // The list also holds names that could not be loaded, so it still shows which pictures the
    // dialogs asked for.
    const auto& requested = engine::TextureCache::getInstance()->getRequestedNames();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "skin001/ui_popup_big.png"), requested.end());
    EXPECT_NE(std::find(requested.begin(), requested.end(), "skin001/ui_popup_big_1.png"), requested.end());
    // The file utilities are shared by the whole process, so the search path is put back for the
    // tests that follow.
    engine::FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(DialogTest, PicturesFollowTheCurrentSkin) {
    // The skin is chosen before the dialog is made, since the picture names are built at creation.
    // Index 2 leads to the folder skin002.
    config()->setSkinIndex(2);
    PopMenu* dialog = show(1);
    EXPECT_EQ(button(dialog, 1003)->getNormalFile(), "skin002/button_pop_big.png");
    EXPECT_EQ(button(dialog, 1003)->getPressedFile(), "skin002/button_pop_bigselect.png");
    const auto& requested = engine::TextureCache::getInstance()->getRequestedNames();
    EXPECT_NE(std::find(requested.begin(), requested.end(), "skin002/ui_popup_big.png"), requested.end());
}

TEST_F(DialogTest, TouchHandlersTintTheSendersTitle) {
    // The button does not belong to the dialog, which shows that the handlers colour whatever
    // button is passed as the sender.
    Button* b = Button::create();
    PopMenu* dialog = show(0);
    using Type = engine::ui::Widget::TouchEventType;
    struct Step {
        Type type;
        engine::Color3B expected;
    };
    const engine::Color3B red(220, 38, 38);
    const engine::Color3B black(0, 0, 0);
    // The order carries meaning: moving turns the title black, so a second press is needed to make
    // it red again before the cancel. Cancelling then leaves the colour as it is, and lifting the
    // finger turns it black.
    const Step steps[] = {{Type::BEGAN, red},
                          {Type::MOVED, black},
                          {Type::BEGAN, red},
                          {Type::CANCELED, red},
                          {Type::ENDED, black}};
    for (auto handler : {&PopMenu::PopleftBtnClick, &PopMenu::PoprightBtnRight}) {
        // Starts from a colour that no handler sets, and so that the second handler does not
        // inherit the result of the first.
        b->setTitleColor(engine::Color3B(1, 2, 3));
        for (const Step& s : steps) {
            (dialog->*handler)(b, s.type);
            EXPECT_EQ(b->getTitleColor(), s.expected) << static_cast<int>(s.type);
        }
        (dialog->*handler)(dialog, Type::BEGAN);  // not a button: ignored
    }
}

TEST_F(DialogTest, CreateSceneHoldsAnEmptyKindZeroDialog) {
    // Set to true first, so the last check can show that making the scene's kind 0 dialog leaves
    // the flag alone.
    config()->setIsCanelExit(true);
    engine::Scene* holder = PopMenu::createScene();
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* dialog = dynamic_cast<PopMenu*>(holder->getChildren()[0]);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getKind(), 0);
    EXPECT_EQ(dialog->m_titleText->getString(), "");
    EXPECT_TRUE(buttons(dialog).empty());
    EXPECT_TRUE(config()->getIsCanelExit());
}

// ---- GlobalFunction's dialog helpers ----

TEST_F(DialogTest, AlertLayerWithoutParentShowsOverTheRunningScene) {
    // Starts from true, so that the false seen below can be put down to the one-button dialog.
    config()->setIsCanelExit(true);
    GlobalFunction::addAlertLayer("Robot connected", nullptr, 900);
    ASSERT_TRUE(dialogShown());
    PopMenu* dialog = nullptr;
    // Each pass overwrites the result, so the dialog is found only as the last child. Its z-order
    // of 900 puts it there; a later child of another type would turn the pointer back to null.
    for (engine::Node* child : scene()->getChildren()) dialog = dynamic_cast<PopMenu*>(child);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), 900);
    EXPECT_EQ(dialog->getKind(), 1);
    EXPECT_EQ(dialog->m_titleText->getString(), "Prompt");
    EXPECT_EQ(message(dialog)->getString(), "Robot connected");
    EXPECT_EQ(button(dialog, 1003)->getTitleText(), "OK");
    EXPECT_FALSE(config()->getIsCanelExit());
    ASSERT_TRUE(tap(button(dialog, 1003)));
    EXPECT_FALSE(dialogShown());
}

TEST_F(DialogTest, AlertLayerGoesToTheParentGivenInTheCurrentLanguage) {
    // Loads the other language before the alert is made, as the title and the button text are
    // looked up when it is created.
    CultrureService::getInstance()->init(uitest::languageFile("ch"));
    engine::Node* panel = engine::Node::create();
    scene()->addChild(panel);
    GlobalFunction::addAlertLayer("x", panel, 200);
    EXPECT_FALSE(GlobalFunction::isHavePopLayer(scene()));
    ASSERT_TRUE(GlobalFunction::isHavePopLayer(panel));
    auto* dialog = dynamic_cast<PopMenu*>(panel->getChildren()[0]);
    // The expected texts are written as UTF-8 bytes, so the comparison does not depend on how the
    // compiler reads the source file.
    EXPECT_EQ(dialog->m_titleText->getString(), "\xe6\x8f\x90\xe7\xa4\xba");
    EXPECT_EQ(button(dialog, 1003)->getTitleText(), "\xe7\xa1\xae\xe5\xae\x9a");
}

TEST_F(DialogTest, IsHavePopLayerLooksAtDirectChildrenOnly) {
    EXPECT_FALSE(GlobalFunction::isHavePopLayer(scene()));
    EXPECT_FALSE(GlobalFunction::isHavePopLayer(nullptr));
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    // A mask directly on the scene must not be taken for a dialog, and neither must the holder
    // whose child is one.
    scene()->addChild(LayerMask::create());
    holder->addChild(PopMenu::create("", "", "", "", 0, nullptr, nullptr));
    EXPECT_FALSE(GlobalFunction::isHavePopLayer(scene()));
    EXPECT_TRUE(GlobalFunction::isHavePopLayer(holder));
    // The search must leave the dialog's reference count as it was; an extra retain on each call
    // would keep closed dialogs in memory.
    const unsigned int before = holder->getChildren()[0]->getReferenceCount();
    GlobalFunction::isHavePopLayer(holder);
    EXPECT_EQ(holder->getChildren()[0]->getReferenceCount(), before);
}

}  // namespace
