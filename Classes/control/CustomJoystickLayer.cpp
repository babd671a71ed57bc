/*
 * Builds the custom joystick screen and moves it between playing and editing. createScene places
 * the layer and, until the guide flag is stored, an instruction overlay above it; init loads the
 * layout, looks up the buttons, wires them to the pressed handlers and then creates the controls
 * from the saved file. The handlers change the mode through the inherited setMode and updateUI,
 * and completing goes back to play mode only after a successful save. Whether a control is held is
 * read from static state in CustomComponentBase, which lockButtons polls to block the buttons.
 * Leaving the screen stops the robot through BlueService.
 */
#include "control/CustomJoystickLayer.h"

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/GameSceneManager.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/CustomComponentKinds.h"
#include "control/CustomJoystickGuideLayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "link/BlueService.h"

namespace {

// The overlay is found again by this tag: createScene sets it, and editPressed looks it up to
// continue the guide in the same overlay instead of stacking a second one.
constexpr int kGuideOverlayTag = 3;

bool ended(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::ENDED;
}

void play(const char* sound) { AudioCache::getInstance()->playEffect(sound, false, false); }

// An absent key counts as not seen. Only editPressed stores the flag, so a user who opens the
// screen and leaves without editing gets the first part of the guide again next time.
bool guideSeen() {
    return engine::UserDefault::getInstance()->getBoolForKey(CustomJoystickLayer::kGuideKey, false);
}

}  // namespace

engine::Scene* CustomJoystickLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (CustomJoystickLayer* layer = create()) scene->addChild(layer, 1);
    if (!guideSeen()) {
        if (auto* guide = engine::createAndInit<AllInstructionScene>()) {
            guide->startCustomJoystickLayer();
            guide->setTag(kGuideOverlayTag);
            scene->addChild(guide, 3);
        }
    }
    return scene;
}

CustomJoystickLayer* CustomJoystickLayer::create() { return engine::createAndInit<CustomJoystickLayer>(); }

CustomJoystickLayer::CustomJoystickLayer()
    : CustomJoystickEditor(kFileName, {gf::HorDir, gf::VerDir, gf::FourDir, gf::HorRudder, gf::VerRudder}) {}

bool CustomJoystickLayer::init() {
    // The held-control state is static and outlives any one screen, so it is reset before this
    // screen builds its own controls.
    gf::CustomComponentBase::resetData();
    if (!engine::Layer::init()) return false;
    if (!buildList()) return false;
    mRootLayout =
        engine::LayoutLoader::createNode(ConfigDataManager::getInstance()->fullPathForSkin(kLayout));
    if (!mRootLayout) return false;
    addChild(mRootLayout, 0);
    engine::Node* top = mRootLayout->getChildByName("Panel_top");
    if (!top) return false;
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    // Shifts the panel by the difference between the visible height and the layout's height, which
    // keeps its distance from the top edge. With a layout 640 high on a visible height of 720, a
    // panel at y 600 moves to 680.
    top->setPositionY(top->getPositionY() + height - mRootLayout->getContentSize().height);
    createMapCell();
    createAllComponent();
    mDeleteIcon = top->getChildByName("Image_delete_icon");
    mEditButton = top->getChildByName<engine::ui::Button*>("Button_edit");
    mCompleteButton = top->getChildByName<engine::ui::Button*>("Button_complete");
    mHelpButton = top->getChildByName<engine::ui::Button*>("Button_help");
    mReturnButton = top->getChildByName<engine::ui::Button*>("btn_return");
    // All five are required: resetUIPos and lockButtons use their pointers without checking, so
    // init fails here, before either can run.
    if (!mDeleteIcon || !mEditButton || !mCompleteButton || !mHelpButton || !mReturnButton) return false;
    resetUIPos();
    registerTouches();
    // Help starts hidden and untouchable. lockButtons gives it touch back only while it is
    // visible.
    mHelpButton->setVisible(false);
    mHelpButton->setTouchEnabled(false);
    mEditButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (ended(type)) editPressed();
    });
    mCompleteButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (ended(type)) completePressed();
    });
    mReturnButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (ended(type)) returnPressed();
    });
    mHelpButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (!ended(type) || mSelectComponent) return;
        play(kClickSound);
        showGuideLayer();
    });
    updateUI();
    createComponentByJson();
    // Polling keeps the lock up to date without the controls having to report each press and
    // release to this layer.
    schedule([this](float) { lockButtons(); }, kLockKey);
    // A pad held while the link drops or the app goes to the background would drive the robot
    // again by itself: it lets go, and only a new press drives.
    for (const char* event : {BlueService::eventName(LinkEvent::DeviceAllDisconnected),
                              GameSceneManager::kEnterBackgroundEvent}) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            engine::EventListenerCustom::create(event, [this](engine::EventCustom*) { letGoOfPads(); }),
            this);
    }
    return true;
}

void CustomJoystickLayer::resetUIPos() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    adapt->setScaleScreenMin(mRootLayout, true);
    adapt->setToScreenCentor(mRootLayout);
    engine::Node* top = mRootLayout->getChildByName("Panel_top");
    // Edit and complete get the same spot, 55 in from the top right, so the two must not be
    // visible together. Help sits 110 further left, at 165.
    mReturnButton->setPosition(adapt->getToLTInByDis(mReturnButton, 55.0f, 55.0f, AnchorPointCenter));
    mEditButton->setPosition(adapt->getToRTInByDis(mEditButton, 55.0f, 55.0f, AnchorPointCenter));
    mCompleteButton->setPosition(adapt->getToRTInByDis(mCompleteButton, 55.0f, 55.0f, AnchorPointCenter));
    mHelpButton->setPosition(adapt->getToRTInByDis(mHelpButton, 165.0f, 55.0f, AnchorPointCenter));
    mDeleteIcon->setPosition(adapt->getToLTInByDis(mDeleteIcon, -1.0f, 55.0f, AnchorPointCenter));
    if (engine::Node* line = top->getChildByName("new_line_4")) {
        adapt->setScaleByScreenWidth(line, false);
        line->setPosition(adapt->getToLTInByDis(line, -1.0f, 110.0f, AnchorPointCenter));
        line->setVisible(false);
    }
}

void CustomJoystickLayer::showGuideLayer() {
    // The high order puts the picture guide above everything else this layer adds itself. If
    // creation fails, the screen simply stays as it is.
    if (auto* guide = CustomJoystickGuideLayer::create()) addChild(guide, 99999);
}

void CustomJoystickLayer::editPressed() {
    play(kClickSound);
    setMode(EditMode);
    updateUI();
    if (guideSeen()) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The cast gives null both when no child carries the tag and when the tagged child is of
    // another type; in either case a new overlay is made below.
    auto* guide =
        scene ? dynamic_cast<AllInstructionScene*>(scene->getChildByTag(kGuideOverlayTag)) : nullptr;
    if (!guide && scene) {
        guide = engine::createAndInit<AllInstructionScene>();
        if (guide) {
            guide->setTag(kGuideOverlayTag);
            scene->addChild(guide, 3);
        }
    }
    if (guide) guide->startCustomJoystickLayerTwo();
    // Stored even when no overlay could be shown, so the second part is attempted once and later
    // edits return early above.
    engine::UserDefault::getInstance()->setBoolForKey(kGuideKey, true);
}

void CustomJoystickLayer::completePressed() {
    if (mSelectComponent) return;
    play(kClickSound);
    // A failed save leaves edit mode on, so the arrangement stays open for another try.
    if (!saveOrTell()) return;
    setMode(PlayMode);
    updateUI();
}

// A control held while the scene goes (a dialog's road, a lost link) must not leave the
// robot driving.
void CustomJoystickLayer::onExit() {
    engine::Layer::onExit();
    // No existing service means there is no link to stop, so a null answer is skipped.
    if (BlueService* link = BlueService::existingInstance()) link->allStop();
}

void CustomJoystickLayer::returnPressed() {
    if (mSelectComponent) return;
    play("backbtn.wav");
    GameSceneManager::getInstance()->changeCurScene(StateRockerChooseScene,
                                                    GameSceneManager::kTransitionMoveIn);
    // The stop is also sent here, so it does not depend on when the old scene reaches onExit.
    BlueService::getInstance()->allStop();
}

void CustomJoystickLayer::lockButtons() {
    // Either a motor control in the touched list or a current rudder counts as held; both must be
    // clear before the buttons work again.
    const bool held =
        !gf::CustomComponentBase::mAllTouchElectricVec.empty() || gf::CustomComponentBase::sCurRudderData;
    mEditButton->setTouchEnabled(!held);
    mReturnButton->setTouchEnabled(!held);
    // The visibility test matters because this runs repeatedly: without it, a hidden help button
    // would become touchable as soon as nothing is held.
    mHelpButton->setTouchEnabled(!held && mHelpButton->isVisible());
}
