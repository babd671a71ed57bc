// The guides of the classic remote control and its key-binding editor.
#include "app/AdaptUIManager.h"
#include "app/base/CultrureService.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/JoystickEditDialog.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Builds the pictures for the classic remote and its editor; the start methods choose which steps
// go to startGuide. A step empties m_holder and draws itself anew, so no node of the step before
// is left. The plain steps place a button image and call coachMark. The others loop a hand
// animation whose callbacks hold raw pointers to nodes in the same holder; clearing with cleanup
// removes those nodes and ends the hand's action together.
constexpr const char* kFont = "fonts/LanTing_Regular.ttf";
// Close to the top-left corner of the hand image. Setting the hand's position puts this spot, not
// the image's middle, on the target, and scaling leaves it there.
const engine::Vec2 kHandAnchor(0.14f, 0.98f);
// Added to a target to get the hand's starting place, 100 to the right and 100 below: a target at
// (400, 300) is approached from (500, 200).
const engine::Vec2 kHandStart(100.0f, -100.0f);

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// Measured in the node's own unscaled space from its lower left corner, so it suits a child's
// position or convertToWorldSpace. A node of 120 by 40 gives (60, 20).
engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

// Gives null for a null panel, a missing child or a child that is no Button, so callers have to
// test the result.
engine::ui::Button* buttonOf(engine::Node* panel, int n) {
    return panel ? dynamic_cast<engine::ui::Button*>(panel->getChildByName("btn" + std::to_string(n)))
                 : nullptr;
}

}  // namespace

void AllInstructionScene::startInstructionRocker() {
    std::vector<Step> steps = {&AllInstructionScene::instructionRockerAni1,
                               &AllInstructionScene::instructionRockerAni2};
    // Only mode type 1 gets the third step, the one startInsRockerFreeSpeed shows alone.
    if (ConfigDataManager::getInstance()->getModeType() == 1)
        steps.push_back(&AllInstructionScene::instructionRockerAni3);
    startGuide(steps);
}

void AllInstructionScene::startInsRockerFreeSpeed() {
    startGuide({&AllInstructionScene::instructionRockerAni3});
}

void AllInstructionScene::startInstructionRockerEdit() {
    startGuide(
        {&AllInstructionScene::instructionRockerEditAni1, &AllInstructionScene::instructionRockerEditAni2});
}

void AllInstructionScene::startInsRockerBalanceEdit() {
    startGuide(
        {&AllInstructionScene::instructionRockerEditAni1, &AllInstructionScene::insRockerEditBalanceAni2});
}

void AllInstructionScene::instructionRockerAni1() {
    engine::log("instructionRockerAni1");
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite("joystickedit/btn_jedit.png");
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    // Scaled before it is placed, because the distance below uses getScaleX: an image 80 wide at
    // scale 0.5 gives 80 * 0.5 / 2 + 110 = 130.
    adapt->setScaleScreenMin(highlight, true);
    const float c = highlight->getContentSize().width;
    highlight->setPosition(
        adapt->getToLTInByDis(highlight, c * highlight->getScaleX() / 2.0f + 110.0f, 55.0f, 1));
    coachMark(highlight, false, text("Edit Remote Sensing"),
              withFirstBreak(text("Edit Remote Sensing Instruction")));
}

void AllInstructionScene::instructionRockerAni2() {
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 centre =
        director->getVisibleOrigin() + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f);

    // At a fixed share of the visible size, as the screen places its first rocker.
    engine::Sprite* base = guideSprite("ui_rockerbg.png");
    base->setName("rocker");
    base->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    base->setPosition(0.22f * visible.width, 0.38f * visible.height);
    m_holder->addChild(base);
    engine::Sprite* knob = guideSprite("ui_rockerIndi.png");
    knob->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    knob->setPosition(centreOf(base));
    // As a child of the base the knob turns and scales with it, so it is not in the scaling list
    // at the end.
    base->addChild(knob);

    engine::Label* label =
        engine::Label::createWithTTF(withFirstBreak(text("switch the direction")), kFont, 20);
    label->setName("description");
    label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    // The text starts 0.66 of the base's width from the base's centre: for a base 200 wide that is
    // 132, or 32 past its edge before scaling. The top anchor hangs the lines down from the
    // centre's height.
    label->setPosition(base->getPositionX() + 0.66f * base->getContentSize().width, base->getPositionY());
    label->setOpacity(0);
    m_holder->addChild(label);
    label->runAction(engine::FadeIn::create(0.5f));

    engine::Sprite* toggle = guideSprite("oneTog.png");
    toggle->setName("toggle");
    toggle->setPosition(centre.x - 88.0f, 95.0f);
    m_holder->addChild(toggle);
    engine::Sprite* tap = guideSprite("ui_instruction_whiteCircle.png");
    tap->setPosition(toggle->getPosition());
    tap->setVisible(false);
    m_holder->addChild(tap, 2);
    engine::Sprite* hand = guideSprite("ui_instruction_hand.png");
    hand->setName("hand");
    hand->setAnchorPoint(kHandAnchor);
    m_holder->addChild(hand, 3);
    const engine::Vec2 target = tap->getPosition();
    // One round lasts 1.1 seconds: 0.5 to reach the toggle and 0.6 to wait there. The base's turn
    // of 0.5 seconds starts with the wait, so it ends before the hand jumps back.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([tap, hand, target] {
            tap->setVisible(false);
            hand->setPosition(target + kHandStart);
        }),
        engine::MoveTo::create(0.5f, target), engine::CallFunc::create([this, tap, base, toggle] {
            tap->setVisible(true);
            // m_rotationToggle starts true, so the first tap turns to -90, the second back to 0,
            // and so on by turns. As a member it keeps its value between rounds.
            const float angle = m_rotationToggle ? -90.0f : 0.0f;
            m_rotationToggle = !m_rotationToggle;
            base->runAction(engine::RotateTo::create(0.5f, angle));
            toggle->setRotation(angle);
        }),
        engine::DelayTime::create(0.6f), nullptr)));
    for (engine::Node* node : {static_cast<engine::Node*>(base), static_cast<engine::Node*>(label),
                               static_cast<engine::Node*>(toggle), static_cast<engine::Node*>(tap),
                               static_cast<engine::Node*>(hand)})
        adapt->setScaleScreenMin(node, true);
}

void AllInstructionScene::instructionRockerAni3() {
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    engine::Sprite* highlight = guideSprite("btn_maxFreeSpeed.png");
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    highlight->setPosition(origin.x + 0.5f * visible.width, origin.y + 0.5f * visible.height);
    m_holder->addChild(highlight);
    engine::Label* label = engine::Label::createWithTTF(text("Light MaxSpeed"), kFont, 20);
    label->setName("description");
    label->setColor(engine::Color3B(255, 255, 255));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(origin.x + 0.5f * visible.width, origin.y + 0.66f * visible.height);
    m_holder->addChild(label);
    engine::Sprite* hand = guideSprite("ui_instruction_hand.png");
    hand->setName("hand");
    hand->setAnchorPoint(kHandAnchor);
    const engine::Vec2 start = highlight->getPosition() + kHandStart;
    hand->setPosition(start);
    // The move of zero seconds is a jump, so the hand is seen gliding toward the button but not
    // away from it. A round takes 0.5 + 0.2 = 0.7 seconds.
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveTo::create(0.5f, highlight->getPosition()), engine::DelayTime::create(0.2f),
        engine::MoveTo::create(0.0f, start), nullptr)));
    m_holder->addChild(hand, 2);
    for (engine::Node* node : {static_cast<engine::Node*>(highlight), static_cast<engine::Node*>(label),
                               static_cast<engine::Node*>(hand)})
        adapt->setScaleScreenMin(node, true);
}

void AllInstructionScene::instructionRockerEditAni1() {
    m_holder->removeAllChildrenWithCleanup(true);
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    engine::Sprite* highlight = guideSprite("joystickedit/btn_reset.png");
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_holder->addChild(highlight);
    adapt->setScaleScreenMin(highlight, true);
    const float c = highlight->getContentSize().width;
    // The mirror of instructionRockerAni1: the same distance, but counted from the right edge.
    highlight->setPosition(
        adapt->getToRTInByDis(highlight, c * highlight->getScaleX() / 2.0f + 110.0f, 55.0f, 1));
    coachMark(highlight, true, text("Data reset"), text("Data reset Instruction"));
}

void AllInstructionScene::instructionRockerEditAni2() { editDialogDemo(true); }

void AllInstructionScene::insRockerEditBalanceAni2() { editDialogDemo(false); }

// Loops a scene in two halves: the hand taps the binding button at p, then the dialog appears and
// the hand taps a choice at t. The free form shows panel a and taps button 1; the balance form
// shows panel b and taps button 2. A round takes 1 + 1 + 1 + 0.5 = 3.5 seconds in the free form
// and 4 * 0.5 = 2 in the other.
void AllInstructionScene::editDialogDemo(bool freeForm) {
    m_holder->removeAllChildrenWithCleanup(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The dialog copy is laid out for a width of 960.
    m_holder->setPosition((visible.width - 960.0f) / 2.0f, 0.0f);
    ConfigDataManager* config = ConfigDataManager::getInstance();

    engine::Scale9Sprite* highlight =
        engine::Scale9Sprite::create(config->fullPathForSkin("joystickedit/btn_edit.png"));
    if (highlight == nullptr) highlight = engine::Scale9Sprite::create();
    highlight->setName("highlight");
    highlight->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Stretched to the size of the button it stands for, so s_editBtnRect has to be filled before
    // this step runs.
    highlight->setContentSize(s_editBtnRect.size);
    m_holder->addChild(highlight);
    // The rectangle's origin is read as a world position and becomes the highlight's centre, not
    // its corner. The conversion has to follow the holder's move above: at a visible width of 1280
    // the holder is shifted by 160, and p must allow for that.
    const engine::Vec2 p = m_holder->convertToNodeSpace(s_editBtnRect.origin);
    highlight->setPosition(p);
    engine::Label* label =
        engine::Label::createWithTTF(text(freeForm ? "Motor B inversion" : "Forward"), kFont, 20);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(centreOf(highlight));
    highlight->addChild(label);

    engine::Sprite* hand = guideSprite("ui_instruction_hand.png");
    hand->setName("hand");
    hand->setAnchorPoint(kHandAnchor);
    m_holder->addChild(hand, 3);
    engine::Sprite* tap = guideSprite("ui_instruction_whiteCircle.png");
    tap->setPosition(p);
    tap->setVisible(false);
    m_holder->addChild(tap, 2);

    engine::Node* dialog =
        engine::LayoutLoader::createNode(config->fullPathForSkin(JoystickEditDialog::kLayout));
    // With an empty node in its place, a, b and panel are null, the text loop does not run and the
    // hand makes its second tap at p.
    if (dialog == nullptr) dialog = engine::Node::create();
    dialog->setName("dialog");
    dialog->setVisible(false);
    engine::Node* a = dialog->getChildByName("a");
    engine::Node* b = dialog->getChildByName("b");
    if (a != nullptr) a->setVisible(freeForm);
    if (b != nullptr) b->setVisible(!freeForm);
    engine::Node* panel = freeForm ? a : b;
    const int first = freeForm ? 0 : 1;
    const int last = freeForm ? 2 : 4;
    for (int n = first; n <= last && panel != nullptr; ++n) {
        // The tag set in the layout is the code that getBtnString turns into the caption, so a
        // changed tag changes the text.
        if (auto* label = dynamic_cast<engine::ui::Text*>(panel->getChildByName("tx" + std::to_string(n))))
            label->setString(JoystickEditDialog::getBtnString(label->getTag()));
    }
    engine::ui::Button* one = buttonOf(panel, 1);
    engine::ui::Button* two = buttonOf(panel, 2);
    if (freeForm) {
        for (engine::ui::Button* button : {buttonOf(panel, 0), one}) {
            if (button == nullptr) continue;
            button->setEnabled(true);
            button->setTouchEnabled(false);
        }
        if (two != nullptr) two->setEnabled(false);
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(dialog->getChildByName("title")))
        title->setString(text("JoystickDialogToast"));
    m_holder->addChild(dialog, 1);
    // Where the editor's own dialog stands: scaled to the screen and at its centre.
    AdaptUIManager::getInstance()->setScaleScreenMin(dialog, true);
    AdaptUIManager::getInstance()->setToScreenCentor(dialog);

    engine::ui::Button* target = freeForm ? one : two;
    // Worked out after the dialog is added, scaled and centred, since convertToWorldSpace goes
    // through the parents' transforms; done earlier, it would give a spot the button then leaves.
    const engine::Vec2 t =
        target != nullptr ? m_holder->convertToNodeSpace(target->convertToWorldSpace(centreOf(target))) : p;
    const float move = freeForm ? 1.0f : 0.5f;
    const float pause = freeForm ? 1.0f : 0.5f;
    // Keeps the two buttons opposite. The tapped one ends disabled: the free form taps one and
    // finishes with setButtons(false), the balance form taps two and finishes with
    // setButtons(true).
    auto setButtons = [one, two](bool oneEnabled) {
        if (one != nullptr) one->setEnabled(oneEnabled);
        if (two != nullptr) two->setEnabled(!oneEnabled);
    };
    hand->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([=] {
            tap->setVisible(false);
            dialog->setVisible(false);
            hand->setPosition(p + kHandStart);
            tap->setPosition(p);
            // The balance form resets its buttons here, while the dialog is hidden; the free form
            // does so when the dialog is shown.
            if (!freeForm) setButtons(false);
        }),
        engine::MoveTo::create(move, p), engine::CallFunc::create([tap] { tap->setVisible(true); }),
        engine::DelayTime::create(pause), engine::CallFunc::create([=] {
            tap->setVisible(false);
            tap->setPosition(t);
            dialog->setVisible(true);
            hand->setPosition(t + kHandStart);
            if (freeForm) {
                setButtons(true);
                if (one != nullptr) one->setTouchEnabled(false);
            }
        }),
        engine::MoveTo::create(move, t), engine::CallFunc::create([=] {
            tap->setVisible(true);
            if (freeForm) {
                setButtons(false);
                if (two != nullptr) two->setTouchEnabled(false);
            } else {
                setButtons(true);
            }
        }),
        engine::DelayTime::create(0.5f), nullptr)));
}
