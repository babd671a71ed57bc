/*
 * Runs the editor screen where wireless-car controls are laid out and then used. init() loads the
 * layout, finds the edit and complete buttons and restores the stored components; the two buttons
 * then switch between EditMode and PlayMode, with a save before returning to play. A step number
 * kept in UserDefault leads a new user through three guide overlays, each shown when its step is
 * reached and then moved on.
 */
#include "control/WirelessCarCustomJoytickLayer.h"

#include <vector>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"

namespace {

// An unset key reads as 1, the first guide step, so a new user starts there. The number goes from
// 1 to 4, and at 4 none of the overlays here is shown again.
int guideIndex() {
    return engine::UserDefault::getInstance()->getIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, 1);
}

void setGuideIndex(int value) {
    engine::UserDefault::getInstance()->setIntegerForKey(WirelessCarCustomJoytickLayer::kGuideKey, value);
}

// The node must have a parent, because its position is given in the parent's space.
engine::Vec2 worldOf(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// A new guide overlay on the running scene, started by `start`.
void showGuide(void (AllInstructionScene::*start)(std::vector<engine::Vec2>),
               std::vector<engine::Vec2> points) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* guide = engine::createAndInit<AllInstructionScene>();
    if (!guide || !scene) return;
    (guide->*start)(std::move(points));
    scene->addChild(guide, WirelessCarCustomJoytickLayer::kGuideZ);
}

}  // namespace

WirelessCarCustomJoytickLayer* WirelessCarCustomJoytickLayer::create() {
    return engine::createAndInit<WirelessCarCustomJoytickLayer>();
}

WirelessCarCustomJoytickLayer::WirelessCarCustomJoytickLayer()
    : CustomJoystickEditor(kFileName, {gf::WirelessCarHorDir, gf::WirelessCarVerDir, gf::WirelessCarFourDir,
                                       gf::WirelessCarHorRudder, gf::WirelessCarVerRudder}) {}

// The three top-bar nodes must be found before adpateUI(), which positions them without null
// checks. The stored components are created last, once the list, map cells and mode display are
// ready.
bool WirelessCarCustomJoytickLayer::init() {
    if (!engine::Layer::init()) return false;
    mRootLayout =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!mRootLayout) return false;
    addChild(mRootLayout, 0);
    if (!buildList()) return false;
    createMapCell();
    createAllComponent();
    engine::Node* top = mRootLayout->getChildByName("Panel_top");
    if (!top) return false;
    mEditButton = top->getChildByName<engine::ui::Button*>("Button_edit");
    mCompleteButton = top->getChildByName<engine::ui::Button*>("Button_complete");
    mDeleteIcon = top->getChildByName("Image_delete_icon");
    if (!mEditButton || !mCompleteButton || !mDeleteIcon) return false;
    mEditButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) editPressed();
    });
    mCompleteButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) completePressed();
    });
    registerTouches();
    adpateUI();
    updateUI();
    createComponentByJson();
    // A pad held when the app goes to the background would drive the car on by itself.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(GameSceneManager::kEnterBackgroundEvent,
                                            [this](engine::EventCustom*) { letGoOfPads(); }),
        this);
    return true;
}

// Scales and centres the root first, then positions the top-bar nodes against the screen edges.
void WirelessCarCustomJoytickLayer::adpateUI() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(mRootLayout, true);
    adapt->setToScreenCentor(mRootLayout);
    engine::Vec2 at = adapt->getToRTInByDis(mEditButton, 55.0f, 55.0f, AnchorPointCenter);
    // Moves the button left by twice its width plus 30; a width of 60 gives 150. The complete
    // button then takes the same x, so the two share one column.
    at.x -= 2.0f * mEditButton->getBoundingBox().size.width + 30.0f;
    mEditButton->setPosition(at);
    engine::Vec2 complete = adapt->getToRTInByDis(mCompleteButton, 55.0f, 55.0f, AnchorPointCenter);
    complete.x = mEditButton->getPositionX();
    mCompleteButton->setPosition(complete);
    mDeleteIcon->setPosition(adapt->getToLTInByDis(mDeleteIcon, -1.0f, 55.0f, AnchorPointCenter));
}

// True while at least one component is being touched; an empty list gives false.
bool WirelessCarCustomJoytickLayer::isControl() const {
    for (const gf::CustomComponentBase* component : mComponentVec)
        if (component->getIsOnTouch()) return true;
    return false;
}

// First guide step, pointing at the edit button. Storing 2 keeps it from showing again and
// prepares the one in editPressed().
void WirelessCarCustomJoytickLayer::checkCreateGuide() {
    if (guideIndex() != 1) return;
    showGuide(&AllInstructionScene::startWirelessCarCustomJoystickLayer, {worldOf(mEditButton)});
    setGuideIndex(2);
}

void WirelessCarCustomJoytickLayer::setEditBtnPos(const engine::Vec2& world) {
    mEditButton->setPosition(mEditButton->getParent()->convertToNodeSpace(world));
}

void WirelessCarCustomJoytickLayer::setCompleteBtnPso(const engine::Vec2& world) {
    mCompleteButton->setPosition(mEditButton->getParent()->convertToNodeSpace(world));
}

// Ignored while a control is held, so the mode cannot change in the middle of a drive command.
void WirelessCarCustomJoytickLayer::editPressed() {
    if (isControl()) return;
    AudioCache::getInstance()->playEffect(kClickSound, false, false);
    setMode(EditMode);
    updateUI();
    // The callback is optional and is tested before use; the host's buttons are hidden while
    // editing and shown again on completion.
    if (setHostButtonsVisible) setHostButtonsVisible(false);
    if (guideIndex() == 2) {
        showGuide(&AllInstructionScene::startWirelessCarCustomJoystickLayerWTwo,
                  {worldOf(mCompleteButton), worldOf(mDeleteIcon)});
        setGuideIndex(3);
    }
}

// Does nothing while a component is still selected. If saving fails, the editor stays in EditMode,
// so the layout can still be changed.
void WirelessCarCustomJoytickLayer::completePressed() {
    if (mSelectComponent) return;
    AudioCache::getInstance()->playEffect(kClickSound, false, false);
    if (!saveOrTell()) return;
    setMode(PlayMode);
    updateUI();
    if (setHostButtonsVisible) setHostButtonsVisible(true);
}

// Last guide step, pointing at the new component's own edit button. If that button is missing the
// step stays at 3, and the next component placed gets another try.
void WirelessCarCustomJoytickLayer::onNewComponentSettled(gf::CustomComponentBase* component) {
    if (guideIndex() != 3) return;
    engine::Node* edit =
        component->getRootNode() ? component->getRootNode()->getChildByName("Button_edit") : nullptr;
    if (!edit) return;
    showGuide(&AllInstructionScene::startWirelessCarCustomJoystickLayerWThree, {worldOf(edit)});
    setGuideIndex(4);
}
