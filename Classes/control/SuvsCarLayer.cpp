// Building and arranging the go-anywhere car's remote control.
#include "control/SuvsCarLayer.h"

#include <algorithm>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"
#include "link/BlueService.h"

namespace {

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

// One builder for two buttons: arrange puts the overlay's and the screen's back button on the same
// spot, so they have to look alike.
engine::ui::Button* backButton() {
    auto* button = engine::ui::Button::create(skin("button_common_back.png"), skin("button_back_002.png"),
                                              skin("button_common_back.png"));
    button->setScale9Enabled(true);
    return button;
}

constexpr float kTrackHeightShare = 0.537037f;

}  // namespace

engine::Scene* SuvsCarLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SuvsCarLayer* layer = SuvsCarLayer::create()) scene->addChild(layer, 1);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(CultrureService::getInstance()->getString("suvsmodel"));
        bar->setName("qvbaselayer");
        scene->addChild(bar, 2);
    }
    return scene;
}

SuvsCarLayer* SuvsCarLayer::create() { return engine::createAndInit<SuvsCarLayer>(); }

SuvsCarLayer::~SuvsCarLayer() = default;

// The stored slider value lies 70 above the signed offset: 70 gives 0 and 85 gives 15. A value
// stored without the flag is ignored.
float SuvsCarLayer::storedOffset() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    return store->getBoolForKey(kSliderBoolKey, false) ? store->getFloatForKey(kSliderValueKey, 0.0f) - 70.0f
                                                       : 0.0f;
}

// Order matters in the second half: buildStartOverlay and buildLayout create the nodes that
// arrange then measures and moves, the overlay's back button among them.
bool SuvsCarLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyPressed(code, e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) {
        onKeyReleased(code, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    ConfigDataManager* config = ConfigDataManager::getInstance();
    BlueService* link = BlueService::getInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Differs from storedOffset in the fallback: with no flag stored, the configured steering
    // number less 70 is sent, so 75 gives 5.
    const float first = store->getBoolForKey(kSliderBoolKey, false)
                            ? store->getFloatForKey(kSliderValueKey, 0.0f) - 70.0f
                            : static_cast<float>(config->getSteeringNum() - 70);
    link->MovedSteeringControl(config->getSteeringFGearNum(), 1, first);

    buildStartOverlay();
    link->SwitchState(kJoystickState);
    config->setModeType(kGoAnywhereMode);
    buildLayout();
    arrange();
    engine::Device::setAccelerometerEnabled(true);
    // Both settings live in the shared configuration, which outlives this screen; resetting them
    // keeps values from an earlier visit from carrying over.
    config->setGyro(0);
    config->setConstantSpeed(0);
    return true;
}

void SuvsCarLayer::onEnter() {
    engine::Layer::onEnter();
    BlueService::getInstance()->chooseMachine(kGoAnywhereMode);
    // The link reports speed through a named event. Scene graph priority ties the listener to this
    // layer, so it goes when the layer does and the captured this is not used afterwards.
    auto* speed = engine::EventListenerCustom::create(
        BlueService::eventName(LinkEvent::DeviceSpeedInfo1),
        [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(speed, this);
    // The app stops the car as it goes to the background; a cruising lever must not go on
    // showing speed after it comes back. Cruise itself stays chosen.
    auto* background = engine::EventListenerCustom::create(
        GameSceneManager::kEnterBackgroundEvent, [this](engine::EventCustom*) { showThrottleAtRest(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(background, this);
}

void SuvsCarLayer::onEnterTransitionDidFinish() { engine::Layer::onEnterTransitionDidFinish(); }

// Whichever way the screen is left, a cruising lever must not keep the car going: the rocker
// stop drops a drive value still waiting, the all-stop follows it.
void SuvsCarLayer::onExit() {
    engine::Layer::onExit();
    // existingInstance may give null, in which case the stop is simply skipped.
    if (BlueService* link = BlueService::existingInstance()) {
        link->move(128, 128, false, false);
        link->allStop();
    }
}

// Darkens the screen at z 50, above the layout and its controls, and holds touches back from them
// until the start. The back and start buttons are children of the overlay, so they show and vanish
// with it.
void SuvsCarLayer::buildStartOverlay() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    m_startOverlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width, visible.height);
    m_startOverlay->setPosition(origin);
    addChild(m_startOverlay, 50);
    // Scene graph priority serves nodes drawn on top first: the overlay's own buttons hear a touch
    // before this listener, and whatever lies beneath gets none once it is swallowed.
    auto* swallow = engine::EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, m_startOverlay);

    m_overlayBack = backButton();
    m_overlayBack->addClickEventListener([this](engine::Ref*) { goBack(true); });
    m_startOverlay->addChild(m_overlayBack, 100);
    const engine::Vec2 centre(visible.width / 2.0f, visible.height / 2.0f);
    if (engine::Sprite* light = engine::Sprite::create(skin("Texture/SuvCarsicon/light.png"))) {
        light->setPosition(centre);
        m_startOverlay->addChild(light, 10);
    }
    m_startBtn = engine::ui::Button::create(skin("Texture/SuvCarsicon/start.png"),
                                            skin("Texture/SuvCarsicon/start.png"), "");
    m_startBtn->setPosition(centre);
    m_startBtn->addTouchEventListener(
        [this](engine::Ref*, engine::ui::Widget::TouchEventType type) { startTouched(type); });
    m_startOverlay->addChild(m_startBtn, 200);
}

void SuvsCarLayer::buildLayout() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_backBtn = backButton();
    m_backBtn->addClickEventListener([this](engine::Ref*) { goBack(true); });
    // The overlay's own back button stands in its place until the start.
    m_backBtn->setVisible(false);
    // At z 100 this button lies above the overlay's 50; being hidden is what keeps two back
    // buttons from showing at once.
    addChild(m_backBtn, 100);
    m_calibrationBtn = engine::ui::Button::create(skin("Texture/SuvCarsicon/wheel.png"),
                                                  skin("Texture/SuvCarsicon/wheel_selected.png"),
                                                  skin("Texture/SuvCarsicon/wheel_selected.png"));
    m_calibrationBtn->setScale9Enabled(true);
    m_calibrationBtn->addClickEventListener([this](engine::Ref*) {
        AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav", false, false);
        showAddArchiveLayer(false);
    });
    addChild(m_calibrationBtn, 5);

    m_root = engine::LayoutLoader::createNode(skin(kLayout));
    // An empty node stands in for a layout that fails to load. The wheel still has a parent then,
    // while each lookup by name gives null, which is why the pointers found here are tested before
    // use.
    if (!m_root) {
        engine::log("SuvsCarLayer: layout %s could not be loaded", kLayout);
        m_root = engine::Node::create();
    }
    addChild(m_root);
    m_gyroBtn = m_root->getChildByName<engine::ui::Button*>("btn_gyroscope");
    if (m_gyroBtn) {
        const engine::Size size = m_gyroBtn->getContentSize();
        // Halves the content size and not the scale: arrange scales the button later and uses its
        // scaled content width to space the calibration button.
        m_gyroBtn->setContentSize(engine::Size(size.width / 2.0f, size.height / 2.0f));
        m_gyroBtn->addClickEventListener([this](engine::Ref*) { tiltClicked(); });
    }
    // Middle of the right edge, from which lever and track get the same place. On a 1334 by 750
    // screen that is (1080, 325); arrange may still change the x of both.
    const engine::Vec2 right(visible.width, visible.height / 2.0f);
    m_lever = m_root->getChildByName<engine::ui::Button*>("btn_up");
    if (m_lever) {
        m_lever->setPosition(right + engine::Vec2(-254.0f, -50.0f));
        m_lever->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) { leverTouched(type); });
    }
    m_down = m_root->getChildByName("btn_down");
    m_track = m_root->getChildByName("Image_3");
    if (m_track) {
        m_track->setPosition(right + engine::Vec2(-254.0f, -50.0f));
        m_imageUp = m_track->getChildByName("Image_up");
        m_imageDown = m_track->getChildByName("Image_down");
    }
    m_gauge = m_root->getChildByName("Image_2");
    if (m_gauge) {
        m_needle = m_gauge->getChildByName("Image_4");
        m_bar = m_gauge->getChildByName<engine::ui::LoadingBar*>("LoadingBar_1");
        if (m_bar) {
            m_bar->setTag(10);
            m_bar->setPercent(0.0f);
        }
    }
    if (engine::Node* deco = m_root->getChildByName("Image_1")) deco->setPositionX(visible.width / 2.0f);
    if (engine::Node* fx = m_root->getChildByName("Image_fx")) fx->setVisible(false);
    m_cruise = m_root->getChildByName<engine::ui::Button*>("btn_cruise");
    m_horn = m_root->getChildByName<engine::ui::Button*>("btn_horn");
    if (m_cruise) m_cruise->addClickEventListener([this](engine::Ref*) { cruiseClicked(); });
    if (m_horn) {
        m_horn->addClickEventListener(
            [](engine::Ref*) { BlueService::getInstance()->fireVolumeMoveCallfunc(kHornSound); });
        // The horn leaves its layout position only when this value is above 0.001; with the cruise
        // button at x 200 it moves to 281 at the same height.
        if (m_cruise && BlueService::getInstance()->getLiuHaiPixel() > 0.001)
            m_horn->setPosition(m_cruise->getPosition() + engine::Vec2(81.0f, 0.0f));
    }
    buildWheel();
    buildDials();
}

void SuvsCarLayer::buildWheel() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    m_wheel = engine::ui::ControlPotentiometer::create(skin("Texture/SuvCarsicon/car_wheel_main.png"),
                                                       skin("Texture/SuvCarsicon/car_wheel_null.png"),
                                                       skin("Texture/SuvCarsicon/car_wheel_dot.png"));
    if (m_wheel->getProgressTimer()) m_wheel->getProgressTimer()->setVisible(false);
    m_wheel->setMinimumValue(0.0f);
    m_wheel->setMaximumValue(100.0f);
    // The middle of 0 to 100, set before the handler is attached so that this first change is not
    // reported as steering.
    m_wheel->setValue(50.0f);
    m_wheel->addHandler(
        this,
        [this](engine::Ref* sender, engine::ui::Control::EventType type) {
            potentiometerValueChanged(sender, type);
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    adapt->setMinScale(m_wheel, true);
    m_root->addChild(m_wheel, 10);
    m_tiltMark = engine::Sprite::create(skin("Texture/SuvCarsicon/car_wheel_dot_sel.png"));
    m_tiltMark->setVisible(false);
    adapt->setMinScale(m_tiltMark, true);
    m_root->addChild(m_tiltMark, 10);
    m_tiltWheel = engine::Sprite::create(skin("Texture/SuvCarsicon/car_wheel.png"));
    m_tiltWheel->setVisible(false);
    adapt->setMinScale(m_tiltWheel, true);
    m_root->addChild(m_tiltWheel, 3);
    // The base scale must be set before arrange, which measures the track's bounding box and
    // multiplies the scale it finds.
    if (m_track) adapt->setMinScale(m_track, true);
}

void SuvsCarLayer::buildDials() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_dialGroup = engine::Node::create();
    m_dialGroup->setPosition(engine::Vec2(visible.width / 2.0f, visible.height - 280.0f));
    addChild(m_dialGroup);
    m_speedDial = engine::ui::ControlPotentiometer::create(skin("Texture/SuvCarsicon/car_dial.png"),
                                                           skin("Texture/SuvCarsicon/car_dial_sel.png"),
                                                           skin("Texture/SuvCarsicon/car_point_write.png"));
    m_speedDial->setMinimumValue(0.0f);
    m_speedDial->setMaximumValue(1.0f);
    m_speedDial->setValue(0.0f);
    m_speedDial->setEnabled(false);
    m_speedDial->setPosition(engine::Vec2(-98.5f, -220.0f));
    m_speedDial->setRotation(-135.0f);
    m_dialGroup->addChild(m_speedDial);
    const engine::Size dial = m_speedDial->getContentSize();
    m_speedNumber = engine::ui::TextAtlas::create("0", skin("ui_joy_number_2.png"), 14, 29, "0");
    // Right of the dial and a little above its middle; caption and icon are placed from here. A
    // dial of 100 by 100 gives (-98.5 + 100 + 16.7, -220 + 50 + 6) = (18.2, -164).
    const engine::Vec2 number(m_speedDial->getPositionX() + dial.width + 16.7f,
                              m_speedDial->getPositionY() + dial.height / 2.0f + 6.0f);
    m_speedNumber->setPosition(number);
    m_dialGroup->addChild(m_speedNumber, 10);
    engine::Label* caption = engine::Label::createWithTTF(
        CultrureService::getInstance()->getString("motor speed"), "fonts/fzlth.TTF", 16.0f);
    caption->setColor(engine::Color3B(165, 165, 165));
    caption->setOpacity(127);
    caption->setPosition(number + engine::Vec2(0.3f, -56.0f));
    m_dialGroup->addChild(caption, 10);
    m_speedCaption = caption;
    if (engine::Sprite* icon = engine::Sprite::create(skin("ui_joy_left.png"))) {
        icon->setOpacity(127);
        icon->setPosition(number + engine::Vec2(-0.3f, -34.0f));
        m_dialGroup->addChild(icon, 10);
    }
}

// Takes the track as the measure for much of the rest: its factor s also scales the wheel, and its
// place decides those of lever, wheel and dial group. It multiplies the scales it finds, so it is
// meant to run once; a second run would apply the factor again.
void SuvsCarLayer::arrange() {
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    float s = 1.05f;
    if (m_track) {
        // For a track 600 high on a visible height of 1000, 0.6 exceeds the share, so k = 537.037
        // / 600, about 0.895, and s is about 0.94. The 1.05 comes on top of the cap, so a shrunk
        // track ends near 0.564 of the height.
        const float height = m_track->getBoundingBox().size.height;
        const float k =
            height / visible.height > kTrackHeightShare ? kTrackHeightShare * visible.height / height : 1.0f;
        s = 1.05f * k;
        m_track->setScale(m_track->getScaleX() * s, m_track->getScaleY() * s);
        if (m_cruise) {
            // Right edge of the cruise button, its centre plus half its width. Only the x of the
            // computed place is used, so the track keeps its y.
            const float cruiseRight = m_cruise->getPositionX() + m_cruise->getBoundingBox().size.width / 2.0f;
            m_track->setPositionX(
                adapt->getToRBInByDis(m_track, cruiseRight - 5.0f, 100.0f, AnchorPointRightMiddle).x);
        }
        if (m_lever) m_lever->setPositionX(m_track->getPositionX());
    }
    // Recorded only now, once the lever has its final x; taken earlier, the start positions would
    // not match what is on the screen.
    if (m_lever) m_leverStart = m_lever->getPosition();
    if (m_down) m_downStart = m_down->getPosition();
    // The wheel mirrors the track across the vertical middle: on a width of 1334 a track at x 1080
    // puts it at 254. With no track it stands at a quarter of the width and half the height.
    const engine::Vec2 mirror =
        m_track ? engine::Vec2(visible.width - m_track->getPositionX(), m_track->getPositionY())
                : engine::Vec2(visible.width / 4.0f, visible.height / 2.0f);
    m_wheel->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    m_wheel->setRotation(180.0f);
    for (engine::Node* node : {static_cast<engine::Node*>(m_wheel), static_cast<engine::Node*>(m_tiltMark),
                               static_cast<engine::Node*>(m_tiltWheel)}) {
        node->setPosition(mirror);
        node->setScale(node->getScaleX() * s, node->getScaleY() * s);
    }
    if (m_track && m_speedCaption) {
        // Track and dial group have different parents, so the track's position passes through
        // world space into the coordinates the group is placed in.
        const engine::Vec2 track = m_dialGroup->getParent()->convertToNodeSpace(
            m_track->getParent()->convertToWorldSpace(m_track->getPosition()));
        m_dialGroup->setPositionY(track.y - 0.45f * m_track->getContentSize().height -
                                  m_speedCaption->getPositionY() +
                                  m_speedCaption->getContentSize().height / 2.0f - 2.0f);
    }
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_dialGroup), static_cast<engine::Node*>(m_overlayBack),
          static_cast<engine::Node*>(m_backBtn), static_cast<engine::Node*>(m_gyroBtn),
          static_cast<engine::Node*>(m_calibrationBtn)}) {
        if (node) adapt->setScaleScreenMin(node, true);
    }
    m_overlayBack->setPosition(adapt->getToLTInByDis(m_overlayBack, 55.0f, 55.0f, AnchorPointCenter));
    m_backBtn->setPosition(adapt->getToLTInByDis(m_backBtn, 55.0f, 55.0f, AnchorPointCenter));
    float tiltHalf = 0.0f;
    if (m_gyroBtn) {
        m_gyroBtn->setPosition(adapt->getToRTInByDis(m_gyroBtn, 55.0f, 55.0f, AnchorPointCenter));
        tiltHalf = m_gyroBtn->getContentSize().width * m_gyroBtn->getScaleX();
    }
    // tiltHalf holds the button's whole scaled width, so the half is taken here: 80 wide gives 40
    // + 110 = 150 from the right edge, and no tilt button leaves 110.
    m_calibrationBtn->setPosition(
        adapt->getToRTInByDis(m_calibrationBtn, 0.5f * tiltHalf + 110.0f, 55.0f, AnchorPointCenter));
}

void SuvsCarLayer::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

// Any key's release leaves the screen unless the cancel flag is set. One release uses the flag up,
// so the next one leaves.
void SuvsCarLayer::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    goBack(false);
}

// The argument governs both the sound and an immediate all-stop. With false, as from a key, the
// stop is left to onExit, which sends it when the layer goes.
void SuvsCarLayer::goBack(bool stop) {
    if (stop) AudioCache::getInstance()->playEffect("backbtn.wav", false, false);
    GameSceneManager::getInstance()->changeCurScene(StateRockerChooseScene, 0);
    if (stop) BlueService::getInstance()->allStop();
}
