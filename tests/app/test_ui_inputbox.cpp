// The one-line text dialog: its parts, the default and replaced button handlers, and the
// mask under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "app/InputBoxLayer.h"
#include "app/LayerMask.h"
#include "engine/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Widget;

// Every test starts with a new dialog in the scene. The helpers find its buttons, count the click
// sounds the audio engine recorded, and tell whether the dialog is still attached.
class InputBoxTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        // The click tests count recorded effect calls, so the effect setting is put in place
        // before any button can be touched.
        config()->setAppEffect(1);
        dialog_ = InputBoxLayer::create();
        ASSERT_NE(dialog_, nullptr);
        scene()->addChild(dialog_, 100);
        step();
    }
    // Gives null when the child found is not a Button, or when there is no child to cast. It reads
    // dialog_, so it must not be called after a test has cleared that pointer.
    engine::ui::Button* button(const std::string& name) const {
        return dynamic_cast<engine::ui::Button*>(dialog_->findChildByName(name));
    }
    // The count covers the whole recorded list, so a test takes it before and after an action and
    // compares the difference. The path must match the played one letter for letter.
    static int clicks() {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->calls()) {
            if (call.operation == "playEffect" && call.path == "Music/wirelwss_btn_click.wav") ++count;
        }
        return count;
    }
    // Only compares addresses and never reads through dialog_, so it can still be asked after a
    // handler has closed the dialog.
    bool open() const {
        for (engine::Node* child : scene()->getChildren()) {
            if (child == dialog_) return true;
        }
        return false;
    }

    // A plain pointer that does not keep the dialog alive. Once the dialog has left the scene it
    // must not be followed.
    InputBoxLayer* dialog_ = nullptr;
};

TEST_F(InputBoxTest, BuildsMaskTitleAndAnEditBoxInPlaceOfTheTextField) {
    ASSERT_FALSE(dialog_->getChildren().empty());
    // The mask has to be the first child, because children are drawn in list order and the title,
    // buttons and box belong above it.
    EXPECT_NE(dynamic_cast<LayerMask*>(dialog_->getChildren().front()), nullptr);
    engine::ui::EditBox* box = dialog_->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "tf_input");
    EXPECT_EQ(box->getText(), "My archive");
    EXPECT_EQ(box->getMaxLength(), 20);
    EXPECT_EQ(box->getFontSize(), 20);
    EXPECT_EQ(box->getPlaceholderFontSize(), 20);
    EXPECT_EQ(box->getFontColor().r, 88);
    EXPECT_EQ(box->getReturnType(), engine::ui::EditBox::KeyboardReturnType::DONE);
    EXPECT_EQ(box->getInputMode(), engine::ui::EditBox::InputMode::SINGLE_LINE);
    EXPECT_EQ(box->getFontName(), "skin001/fonts/LanTing_Regular.ttf");
    // The box took over the name of the field it replaced, so a search by that name must lead to
    // the box itself.
    EXPECT_EQ(dialog_->findChildByName("tf_input"), box) << "the text field is gone";
    ASSERT_NE(dialog_->getTitleText(), nullptr);

    dialog_->setInputString("abc");
    EXPECT_EQ(dialog_->getInputString(), "abc");
    dialog_->setInputMaxLength(4);
    EXPECT_EQ(box->getMaxLength(), 4);
}

// The node's rectangle in world points.
engine::Rect worldBox(const engine::Node* node) {
    // Both corners are converted, so scaling by any ancestor is included: a 100 by 40 node under a
    // scale of 2 measures 200 by 80. The result is the true outline only for nodes that are not
    // rotated.
    const engine::Size size = node->getContentSize();
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

// Allows half a point on each side for rounding: an inner edge 0.4 outside still counts as held,
// one 0.6 outside does not.
bool holds(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
           inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
}

TEST_F(InputBoxTest, TheBoxCoversTheDialogAndTheNameSitsInItsField) {
    engine::Node* background = dialog_->findChildByName("img_bg");
    engine::Node* frame = dialog_->findChildByName("img_input");
    engine::ui::EditBox* box = dialog_->getEditBox();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(box, nullptr);
    // The background's parent is the node that carries the dialog's size, so the picture is
    // measured against it.
    engine::Node* root = background->getParent();
    const engine::Rect dialog = worldBox(root);
    const engine::Rect drawn = worldBox(background);
    EXPECT_NEAR(drawn.getMinX(), dialog.getMinX(), 0.5f);
    EXPECT_NEAR(drawn.getMinY(), dialog.getMinY(), 0.5f);
    EXPECT_NEAR(drawn.size.width, dialog.size.width, 0.5f);
    EXPECT_NEAR(drawn.size.height, dialog.size.height, 0.5f);
    EXPECT_TRUE(holds(worldBox(frame), worldBox(box)));
    EXPECT_TRUE(holds(drawn, worldBox(frame)));
    for (const char* name : {"txt_title", "btn_cancel", "btn_OK"}) {
        engine::Node* part = dialog_->findChildByName(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(holds(drawn, worldBox(part))) << name;
    }
}

TEST_F(InputBoxTest, EditBoxTakesAtMostTwentyCharactersNotBytes) {
    engine::ui::EditBox* box = dialog_->getEditBox();
    // The default text would use up part of the limit, so the box is emptied first.
    box->setText("");
    box->openKeyboard();
    for (int i = 0; i < 25; ++i) box->typeText("\xE5\x90\x8D");  // one CJK character, three bytes
    box->closeKeyboard();
    // Of the 25 characters typed 20 stay, and 20 times 3 bytes is 60. A limit counted in bytes
    // would have stopped after six characters.
    EXPECT_EQ(dialog_->getInputString().size(), 60u);
}

TEST_F(InputBoxTest, TitleShrinksToItsBackgroundLessTheMargin) {
    engine::ui::Text* title = dialog_->getTitleText();
    dialog_->setTitleString("Name");
    EXPECT_EQ(title->getString(), "Name");
    EXPECT_FLOAT_EQ(title->getScale(), 1.0f);
    dialog_->setTitleString(std::string(200, 'W'));
    const float room = title->getParent()->getContentSize().width - 20.0f;
    // The content size does not include the node's own scale, so the drawn width is the product of
    // the two.
    EXPECT_NEAR(title->getContentSize().width * title->getScale(), room, 0.5f);
}

TEST_F(InputBoxTest, DefaultReleaseClicksTwiceAndCloses) {
    for (const char* name : {"btn_OK", "btn_cancel"}) {
        SCOPED_TRACE(name);
        // The first pass closed its dialog, so the second button needs another one.
        if (!dialog_) {
            dialog_ = InputBoxLayer::create();
            scene()->addChild(dialog_, 100);
            step();
        }
        const int before = clicks();
        ASSERT_TRUE(tap(button(name)));
        // One click comes from the button and one from the default handler; with the handler
        // replaced or emptied, only the button's remains.
        EXPECT_EQ(clicks() - before, 2);
        EXPECT_FALSE(open());
        // Clearing the pointer makes the next pass build a dialog instead of using the closed one.
        dialog_ = nullptr;
    }
}

TEST_F(InputBoxTest, ReplacedHandlerHearsEveryEventAndOnlyTheReleaseClicks) {
    std::vector<Widget::TouchEventType> heard;
    dialog_->setOKCallback([&](engine::Ref* sender, Widget::TouchEventType type) {
        EXPECT_EQ(sender, button("btn_OK"));
        heard.push_back(type);
    });
    engine::Vec2 point;
    ASSERT_TRUE(testsupport::fingerPointOf(button("btn_OK"), &point));
    const int before = clicks();
    testsupport::touchBegan(point);
    // The finger moves by a single point, so it is still on the button when the touch is
    // cancelled.
    testsupport::touchMoved(point + engine::Vec2(1.0f, 0.0f));
    testsupport::touchCancelled(point);
    EXPECT_EQ(clicks(), before) << "no sound without a release";
    tap(button("btn_OK"));
    EXPECT_EQ(clicks() - before, 1);
    // The cancelled touch gives the first three events and the tap the last two; the tap reports
    // no move.
    const std::vector<Widget::TouchEventType> expected = {
        Widget::TouchEventType::BEGAN, Widget::TouchEventType::MOVED, Widget::TouchEventType::CANCELED,
        Widget::TouchEventType::BEGAN, Widget::TouchEventType::ENDED};
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(open()) << "a replaced handler decides itself when to close";
}

TEST_F(InputBoxTest, EmptyHandlerLeavesOnlyTheButtonsSound) {
    dialog_->setCancelCallback(nullptr);
    const int before = clicks();
    tap(button("btn_cancel"));
    // Setting null takes away the default closing along with its sound; it does not bring the
    // default handler back.
    EXPECT_EQ(clicks() - before, 1);
    EXPECT_TRUE(open());
}

TEST_F(InputBoxTest, MaskSwallowsTouchesMeantForTheScreenBelow) {
    auto* below = engine::ui::Layout::create();
    below->setContentSize(engine::Size(960.0f, 540.0f));
    below->setTouchEnabled(true);
    int touches = 0;
    below->addTouchEventListener([&](engine::Ref*, Widget::TouchEventType) { ++touches; });
    // The order of 1 puts this layer under the dialog's 100, and its size covers the tapped point,
    // so without the mask the tap could reach it.
    scene()->addChild(below, 1);
    step();
    testsupport::tapAt(engine::Vec2(5.0f, 5.0f));
    EXPECT_EQ(touches, 0);
}

}  // namespace
