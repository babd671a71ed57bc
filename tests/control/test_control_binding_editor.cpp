// The key-binding editor over the classic remote control and its choice box.
#include <gtest/gtest.h>

#include <string>

#include "control/JoystickEditDialog.h"
#include "control/JoystickEditLayer.h"
#include "control/JoystickLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "GuidesSeen.h"
#include "screens/ScreensTestKit.h"

namespace {

// Drives the editor as a finger would: the remote opens over a pretended link, its edit button
// brings up the editor, a binding button brings up the choice box, and a choice changes that
// button's tag and title. The buttons are the working copy, and the stored lists take their codes
// when the editor is closed with its close button. That is why the tests look at tags,
// listsFromButtons and the stored lists separately. Free control keeps its list under flag 1,
// self-balancing under flag 0.
class BindingEditorTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        controltest::markGuidesSeen();
    }
    // Mode and link are set before the remote opens. The editor is looked up on the running scene,
    // not under the remote, and the result is null when either screen did not appear, so callers
    // assert on it.
    JoystickEditLayer* openEditor(int modeType) {
        ConfigDataManager::getInstance()->setModeType(modeType);
        BlueService::getInstance()->setIsConnected(true);
        BlueService::getInstance()->setIsShakeHands(true);
        JoystickLayer* remote = layerOf<JoystickLayer>(open(StateJoystickLayer));
        if (remote == nullptr) return nullptr;
        EXPECT_TRUE(tap(remote->getEditButton()));
        step(1);
        return childOfKind<JoystickEditLayer>(director()->getRunningScene());
    }
    // Button numbers start at 1. The choice box hangs under the editor, and a null result means
    // that the press opened none.
    JoystickEditDialog* press(JoystickEditLayer* editor, int number) {
        EXPECT_TRUE(tap(editor->bindingButton(number)));
        step(1);
        return childOfKind<JoystickEditDialog>(editor);
    }
    // The result tells whether the button took the tap, not what was chosen. The box may be gone
    // after the two steps, so look it up again instead of using `dialog` afterwards.
    bool choose(JoystickEditDialog* dialog, int number) {
        const bool tapped = tap(dialog->getPanel()->getChildByName("btn" + std::to_string(number)));
        step(2);
        return tapped;
    }
    JoystickData::ControlList stored(int flag) {
        return ConfigDataManager::getInstance()->getJoystickData()->getControl(flag);
    }
};

TEST_F(BindingEditorTest, FreeControlEditingStoresTheMotorCodeOnClose) {
    JoystickEditLayer* editor = openEditor(ModeFreeControl);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->bindingButton(4)->getTag(), 3);  // slot 1 of [[2,4],[1,3],...], motor B
    EXPECT_EQ(editor->bindingButton(4)->getTitleText(), text("Motor B forward"));
    JoystickEditDialog* dialog = press(editor, 4);
    ASSERT_NE(dialog, nullptr);
    // Motor B's codes 3 and 4 appear as choices 1 and 2, so the present code 3 marks choice 1.
    EXPECT_EQ(JoystickEditDialog::markedChoice(1, 3), 1);
    EXPECT_EQ(dialog->getPanel()->getName(), "a");
    ASSERT_TRUE(choose(dialog, 2));  // index 2 on a motor-B button: code 4
    EXPECT_EQ(childOfKind<JoystickEditDialog>(editor), nullptr);
    EXPECT_EQ(editor->bindingButton(4)->getTag(), 4);
    EXPECT_EQ(stored(1)[1], (std::vector<int32_t>{1, 3}));  // nothing stored before closing

    dialog = press(editor, 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(choose(dialog, 0));
    EXPECT_EQ(editor->bindingButton(1)->getTitleText(), text("Undefined"));

    ASSERT_TRUE(tap(editor->getRootNode()->getChildByName("btn_close")));
    step(2);
    EXPECT_EQ(childOfKind<JoystickEditLayer>(director()->getRunningScene()), nullptr);
    // Buttons 1 and 2 fill slot 0, buttons 3 and 4 fill slot 1. Button 1 went from 2 to 0, so
    // {2,4} became {0,4}; button 4 went from 3 to 4, so {1,3} became {1,4}. The other two slots
    // keep their values.
    EXPECT_EQ(stored(1), (JoystickData::ControlList{{0, 4}, {1, 4}, {1, 4}, {2, 3}}));
    EXPECT_EQ(stored(0), JoystickData::defaultControlA());
}

TEST_F(BindingEditorTest, SelfBalancingChoicesPassTheCodeAndResetRestoresTheDefaultsOnlyWhenClosed) {
    JoystickEditLayer* editor = openEditor(ModeSelfBalancing);
    ASSERT_NE(editor, nullptr);
    JoystickEditDialog* dialog = press(editor, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPanel()->getName(), "b");
    auto* marked = dynamic_cast<engine::ui::Text*>(dialog->getPanel()->getChildByName("tx2"));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->getOpacity(), 255);
    EXPECT_EQ(dialog->getPanel()->getChildByName("tx1")->getOpacity(), 178);
    // Here the choice number is the code itself: choice 4 gives 4, while in free control choice 2
    // on a motor-B button gives 4.
    ASSERT_TRUE(choose(dialog, 4));
    EXPECT_EQ(editor->bindingButton(2)->getTag(), 4);
    EXPECT_EQ(editor->bindingButton(2)->getTitleText(), text("Turn right1"));

    ASSERT_TRUE(tap(editor->getRootNode()->getChildByName("btn_reset")));
    step(1);
    PopMenu* box = childOfKind<PopMenu>(editor);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(confirm(box));
    EXPECT_EQ(editor->listsFromButtons(), JoystickData::defaultControlA());
    // Leaving without closing keeps what was stored.
    ConfigDataManager::getInstance()->getJoystickData()->setControl({{4}, {3}, {2}, {1}}, 0);
    open(StateJoystickLayer);
    // The stored list differs from the defaults now on the buttons, so a write made while leaving
    // would show here.
    EXPECT_EQ(stored(0), (JoystickData::ControlList{{4}, {3}, {2}, {1}}));
}

TEST_F(BindingEditorTest, TheRockerOrientationsChooseTheDirectionLabels) {
    // Set before the remote opens. With the first rocker turned sideways, its labels read left and
    // right like those of the second rocker.
    engine::UserDefault::getInstance()->setBoolForKey("forwardOne", false);
    JoystickEditLayer* editor = openEditor(ModeSelfBalancing);
    ASSERT_NE(editor, nullptr);
    auto label = [&](int n) {
        return dynamic_cast<engine::ui::Text*>(
                   editor->getRootNode()->getChildByName("tx" + std::to_string(n)))
            ->getString();
    };
    EXPECT_EQ(label(1), text("Turn left"));
    EXPECT_EQ(label(2), text("Turn right"));
    EXPECT_EQ(label(3), text("Turn left"));
    EXPECT_EQ(editor->getRootNode()->getChildByName("updown_2")->getRotation(), -90.0f);
    EXPECT_EQ(editor->getRootNode()->getChildByName("leftright_3")->getRotation(), 0.0f);
}

TEST_F(BindingEditorTest, LabelsAndGuideKeys) {
    EXPECT_EQ(JoystickEditLayer::getBtnStringA(9), text("Undefined"));
    EXPECT_EQ(JoystickEditLayer::getTxString(7), text("Upward"));
    EXPECT_EQ(JoystickEditDialog::getBtnString(6), text("Reverse1"));
    EXPECT_EQ(JoystickEditLayer::guideKey(1).size(), 18u);
    EXPECT_EQ(JoystickEditLayer::guideKey(0).size(), 21u);
    // The last of the 21 characters is an unprintable byte, so retyping the key from what is
    // visible would lose it.
    EXPECT_EQ(JoystickEditLayer::guideKey(0).back(), '\x10');
    EXPECT_TRUE(JoystickEditLayer::guideKey(13).empty());
    EXPECT_EQ(JoystickEditDialog::markedChoice(1, 0), 0);
    EXPECT_EQ(JoystickEditDialog::markedChoice(1, 4), 2);
    // -1 means that no choice gets marked.
    EXPECT_EQ(JoystickEditDialog::markedChoice(0, 5), -1);
}

}  // namespace
