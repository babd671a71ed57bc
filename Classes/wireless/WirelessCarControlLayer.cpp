/*
 * Builds the driving screen, keeps its speed display current and holds the driving settings.
 * Loading starts with the saved settings, then finds the layout's widgets, adds two potentiometers
 * made in code, sizes the levers for the screen and records where they stand. Touches on the
 * knobs, the throttle panel and the cruise box are passed on to the driving methods, while
 * updateSpeedTable turns a speed value into the number and dial shown. Custom events change the
 * settings while the screen lives and save them under the keys the constructor reads. The build
 * steps share member pointers, many of which may stay null, so their order in init matters.
 */
#include "wireless/WirelessCarControlLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/AudioCache.h"
#include "config/ConfigDataManager.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "app/base/CultrureService.h"
#include "mesh/WirelessBlueService.h"

namespace {

// The constructor reads these keys and the listeners in listenToSettings write them. Changing one
// makes the value already saved on a device fall back to its default.
constexpr const char* kBaseRotateKey = "wireless_baseRotate";
constexpr const char* kThrottleDrKey = "wireless_throttle_dr";
constexpr const char* kSpeedModeKey = "wireless_speed_mode";
constexpr const char* kMirrorKey = "wireless_controller_state";

constexpr const char* kDialTrack = "Texture/SuvCarsicon/car_dial.png";
constexpr const char* kDialProgress = "Texture/SuvCarsicon/car_dial_sel.png";
constexpr const char* kDialKnobIdle = "Texture/SuvCarsicon/car_point_write.png";
constexpr const char* kDialKnobMoving = "Texture/SuvCarsicon/car_point.png";
constexpr const char* kWheelTrack = "Texture/SuvCarsicon/car_wheel_main.png";
constexpr const char* kWheelProgress = "Texture/SuvCarsicon/car_wheel_null.png";
constexpr const char* kWheelKnob = "Texture/SuvCarsicon/car_wheel_dot.png";
constexpr const char* kWheelKnobHeld = "Texture/SuvCarsicon/car_wheel_dot_sel.png";

// Design fractions of the visible screen that the speed lever aims for.
constexpr float kLeverHeightShare = 0.6481481f;
constexpr float kLeverWidthShare = 0.36458334f;
// The gap between the screen's side and the lever, as a share of the visible width: in a root 2560
// units wide it is about 237 units.
constexpr float kLeverEdgeShare = 0.09259259f;
// A share of the speed lever's scaled height, by which the speed panel sits below the lever's
// position.
constexpr float kPanelDrop = 0.42857143f;

// Gives null for a null parent, an absent child or a child of another type, so lookups can be
// chained without checks between them. A widget whose type changes in the layout therefore counts
// as absent.
template <typename T>
T* named(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

void playClick() { AudioCache::getInstance()->playEffect(WirelessCarControlLayer::kClickSound); }

}  // namespace

WirelessCarControlLayer* WirelessCarControlLayer::s_pWirelessCarControlLayer = nullptr;

engine::Scene* WirelessCarControlLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When the layer can't be made the scene is still returned, just without it, so a caller can't
    // tell failure from a null scene.
    if (WirelessCarControlLayer* layer = WirelessCarControlLayer::create()) scene->addChild(layer);
    return scene;
}

WirelessCarControlLayer::WirelessCarControlLayer() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The default 173 is the midpoint of kServoMin and kServoMax: (53 + 293) / 2.
    baseRotate = settings->getIntegerForKey(kBaseRotateKey, 173);
    throttleDr = settings->getIntegerForKey(kThrottleDrKey, 50);
    speedMode = settings->getIntegerForKey(kSpeedModeKey, 2);
    // Exactly 1 means mirrored; other stored numbers count as not mirrored, the same test the
    // mirror event uses.
    isMirror = settings->getIntegerForKey(kMirrorKey, 0) == 1;
    // Starts the steering at the saved centre, so it has a valid angle before a lever is touched.
    servoValue = baseRotate;
}

WirelessCarControlLayer::~WirelessCarControlLayer() {
    // A newer screen may already have put itself here while this one was still alive; the test
    // keeps the older one's destruction from clearing the newer one's pointer.
    if (s_pWirelessCarControlLayer == this) s_pWirelessCarControlLayer = nullptr;
}

bool WirelessCarControlLayer::init() {
    if (!engine::Layer::init()) return false;
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_root = engine::LayoutLoader::createNode(config->fullPathForSkin(kControlLayout));
    if (!m_root) {
        engine::log("WirelessCarControlLayer: layout %s could not be loaded", kControlLayout);
        return false;
    }
    addChild(m_root, 100);
    s_pWirelessCarControlLayer = this;
    buildControls();
    // The steps below use these four without null checks, so a layout lacking one has to stop
    // here. The other widgets are optional and are tested where they are used.
    if (!m_speedLever || !m_steerLever || !m_speedKnob || !m_steerKnob) {
        engine::log("WirelessCarControlLayer: layout %s lacks a lever", kControlLayout);
        return false;
    }
    buildEntry();
    buildSpeedDisplay();
    buildWheelDial();
    // Has to follow buildWheelDial, because it also rescales and moves the wheel dial to keep it
    // matched to the wheel image.
    measureLevers();
    // Taken after the levers got their final places and before mirroring can swap them.
    // updateMirror works from these two unmirrored positions, so it can run repeatedly without
    // drifting.
    steerLeverPos = m_steerLever->getPosition();
    speedLeverPos = m_speedLever->getPosition();
    updateMirror();
    listenToSettings();
    return true;
}

void WirelessCarControlLayer::buildControls() {
    // The layout is drawn for twice the design size.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size design = m_root->getContentSize();
    if (design.width > 0 && design.height > 0) {
        // The smaller ratio keeps the whole layout on screen. A 2560 x 1440 layout on a visible
        // 1600 x 720 gives 0.625 and 0.5; taking 0.625 would make it 900 high. The spare width is
        // split evenly by centring the root.
        m_root->setScale(std::min(visible.width / design.width, visible.height / design.height));
        m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_root->setPosition(engine::Vec2(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
    }

    m_speedLever = named<engine::ui::ImageView>(m_root, "Image_speed");
    m_steerLever = named<engine::ui::ImageView>(m_root, "Image_dir");
    // Both knobs have the same name, so each must be looked up in its own lever.
    m_speedKnob = named<engine::ui::Button>(m_speedLever, "btn_up");
    m_steerKnob = named<engine::ui::Button>(m_steerLever, "btn_up");
    m_wheelImage = m_root->getChildByName("image_steering_wheel");
    m_throttle = named<engine::ui::Widget>(m_root, "Panel_throttle");
    m_barUp = named<engine::ui::LoadingBar>(m_throttle, "loadingBar_up");
    m_barDown = named<engine::ui::LoadingBar>(m_throttle, "loadingBar_down");
    m_cruiseBox = named<engine::ui::CheckBox>(m_root, "CheckBox_dingsu");

    if (m_speedKnob)
        m_speedKnob->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) { speedLeverTouched(type); });
    if (m_steerKnob)
        m_steerKnob->addTouchEventListener(
            [this](engine::Ref*, engine::ui::Widget::TouchEventType type) { steerLeverTouched(type); });
    for (engine::ui::ImageView* lever : {m_speedLever, m_steerLever}) {
        if (!lever) continue;
        for (const char* arrow : {"Image_up", "Image_down"})
            if (engine::Node* image = lever->getChildByName(arrow)) image->setVisible(false);
    }
    if (m_cruiseBox) {
        // Matches isCruise, which starts false.
        m_cruiseBox->setSelected(false);
        m_cruiseBox->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            playClick();
            cruiseChanged(type == engine::ui::CheckBox::EventType::SELECTED);
        });
    }
    if (m_wheelImage) {
        // Stays hidden but is still needed: the wheel dial takes its scale and position from it,
        // and measureLevers uses its width to place the steering side.
        m_wheelImage->setVisible(false);
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(m_wheelImage)) widget->setTouchEnabled(false);
    }
    if (m_throttle) {
        // Hidden on this screen, yet its own touch listener stays attached.
        m_throttle->setVisible(false);
        m_throttle->setTouchEnabled(false);
        if (m_barUp) m_barUp->setPercent(0);
        if (m_barDown) m_barDown->setPercent(0);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            engine::Node* parent = m_throttle->getParent();
            if (!parent) return false;
            // The bounding box is in the parent's coordinates, so the touch is converted to those
            // first. Returning false leaves the touch to others; returning true claims it, and its
            // move and end then arrive below.
            if (!m_throttle->getBoundingBox().containsPoint(parent->convertToNodeSpace(touch->getLocation())))
                return false;
            playClick();
            updateSpeedBar(touch);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            sendBaoWenSchedule();
            updateSpeedBar(touch);
        };
        // A touch finishes as either ended or cancelled, so both have to stop the car; an
        // interrupted touch gives no ended call.
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { carStop(); };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { carStop(); };
        m_throttle->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_throttle);
    }
}

void WirelessCarControlLayer::buildSpeedDisplay() {
    engine::Node* panel = m_root->getChildByName("Panel_speed");
    if (!panel) return;

    ConfigDataManager* config = ConfigDataManager::getInstance();
    auto* title = named<engine::ui::Text>(panel, "Text_speed");
    if (title) title->setString(CultrureService::getInstance()->getString("motor speed"));
    m_speedNumber = named<engine::ui::TextAtlas>(panel, "AtlasLabel_speed");
    if (m_speedNumber) {
        m_speedNumber->setScale(1.5f);
        m_speedNumber->setString("0");
    }
    m_speedDial = engine::ui::ControlPotentiometer::create(config->fullPathForSkin(kDialTrack),
                                                           config->fullPathForSkin(kDialProgress),
                                                           config->fullPathForSkin(kDialKnobIdle));
    // Without the dial the number still works: updateSpeedTable tests the two separately.
    if (!m_speedDial) return;
    m_speedDial->setMinimumValue(0.0f);
    m_speedDial->setMaximumValue(1.0f);
    m_speedDial->addHandler(
        this,
        [this](engine::Ref* sender, engine::ui::Control::EventType event) {
            speedPotentiometerValueChanged(sender, static_cast<int>(event));
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    m_speedDial->setValue(0.0f);
    m_speedDial->setAnchorPoint(engine::Vec2::ZERO);
    // Lines up with the title horizontally and the number vertically, both in the panel's
    // coordinates, which is why the dial becomes the panel's child. An absent one leaves that
    // coordinate at 0.
    m_speedDial->setPosition(engine::Vec2(title ? title->getPositionX() : 0.0f,
                                          m_speedNumber ? m_speedNumber->getPositionY() : 0.0f));
    m_speedDial->setRotation(-135.0f);
    // Display only: the user can't turn it, and updateSpeedTable sets its value.
    m_speedDial->setEnabled(false);
    m_speedDial->setScale(2.0f);
    panel->addChild(m_speedDial);
}

// Relies on buildControls having looked up the wheel image. The dial runs from 0 to 100 with 50 as
// the straight-ahead middle.
void WirelessCarControlLayer::buildWheelDial() {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_wheelDial = engine::ui::ControlPotentiometer::create(config->fullPathForSkin(kWheelTrack),
                                                           config->fullPathForSkin(kWheelProgress),
                                                           config->fullPathForSkin(kWheelKnob));
    if (!m_wheelDial) return;
    if (m_wheelDial->getProgressTimer()) m_wheelDial->getProgressTimer()->setVisible(false);
    m_wheelDial->setMinimumValue(0.0f);
    m_wheelDial->setMaximumValue(100.0f);
    // Set before the handler is attached, so this starting value can't reach
    // potentiometerValueChanged and be taken for steering.
    m_wheelDial->setValue(50.0f);
    m_wheelDial->addHandler(
        this,
        [this](engine::Ref* sender, engine::ui::Control::EventType event) {
            potentiometerValueChanged(sender, static_cast<int>(event));
        },
        engine::ui::Control::EventType::VALUE_CHANGED);
    m_wheelDial->setAnchorPoint(engine::Vec2::ZERO);
    m_wheelDial->setRotation(180.0f);
    // Twice the image's scale; measureLevers later multiplies both by the same factor, which keeps
    // this ratio.
    m_wheelDial->setScale(2.0f * (m_wheelImage ? m_wheelImage->getScale() : 1.0f));
    if (m_wheelImage) m_wheelDial->setPosition(m_wheelImage->getPosition());
    m_wheelDial->setVisible(false);
    m_wheelDial->setEnabled(false);
    m_root->addChild(m_wheelDial);
}

void WirelessCarControlLayer::measureLevers() {
    // The root is drawn at half its layout size, so the lever's drawn size is half its size
    // in the root; the lever aims for a share of the visible screen.
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float rootScale = m_root->getScale() > 0 ? m_root->getScale() : 1.0f;
    const engine::Rect box = m_speedLever->getBoundingBox();
    const float w = box.size.width * rootScale;
    const float h = box.size.height * rootScale;
    float factor = 1.0f;
    if (w > 0 && h > 0) {
        const float heightFactor =
            h / visible.height < kLeverHeightShare ? visible.height * kLeverHeightShare / h : 1.0f;
        const float widthFactor =
            w / visible.width < kLeverWidthShare ? visible.width * kLeverWidthShare / w : 1.0f;
        // Both factors are at least 1, so levers grow but never shrink here, and the smaller one
        // stops at whichever share is reached first. On 1280 x 720 a 200 x 300 lever gives 1.56
        // for height and 2.33 for width, so 1.56 is used.
        factor = std::min(heightFactor, widthFactor);
        // On narrow screens height wins as long as the lever stays under half the width. On 800 x
        // 600 a 250 x 300 lever gives 1.30 for height and 1.17 for width; 1.30 x 250 is 324, below
        // 400, so 1.30 is used.
        if (visible.width < 960.0f && heightFactor * w < visible.width * 0.5f) factor = heightFactor;
    }
    // The visible width in root units. Since the root is centred, the screen edges can lie outside
    // it: a root 2560 wide at scale 0.5 on a screen 1600 wide gives 3200, with edges at -320 and
    // 2880.
    const float W = visible.width / rootScale;
    m_speedLever->setScale(m_speedLever->getScale() * factor);
    const engine::Size root = m_root->getContentSize();
    const float rightEdge = root.width / 2.0f + W / 2.0f;
    const float leftEdge = root.width / 2.0f - W / 2.0f;
    // Read again because the scale has just changed; the earlier box would give the old width and
    // a wrong gap to the edge.
    const engine::Rect scaled = m_speedLever->getBoundingBox();
    m_speedLever->setPositionX(rightEdge - kLeverEdgeShare * W - scaled.size.width / 2.0f);
    m_steerLever->setScale(m_speedLever->getScale());
    if (m_wheelImage) {
        m_wheelImage->setScale(m_wheelImage->getScale() * factor);
        const float x = leftEdge + kLeverEdgeShare * W + m_wheelImage->getBoundingBox().size.width / 2.0f;
        m_wheelImage->setPositionX(x);
        m_steerLever->setPositionX(x);
        if (m_wheelDial) {
            m_wheelDial->setScale(m_wheelDial->getScale() * factor);
            m_wheelDial->setPositionX(x);
        }
    } else {
        m_steerLever->setPositionX(leftEdge + kLeverEdgeShare * W + scaled.size.width / 2.0f);
    }
    if (engine::Node* panel = m_root->getChildByName("Panel_speed"))
        panel->setPositionY(m_speedLever->getPositionY() -
                            kPanelDrop * m_speedLever->getBoundingBox().size.height);
    if (m_throttle) m_throttle->setPosition(m_speedLever->getPosition());

    // Knob positions and limits are in the lever's own unscaled coordinates, so the factor above
    // doesn't enter. With a lever 700 high, a knob 100 high and home at 350, the reach is 530 - 50
    // = 480, giving limits of 830 and -130.
    speedKnobHome = m_speedKnob->getPosition();
    const float speedH = m_speedLever->getContentSize().height;
    const float speedK = m_speedKnob->getContentSize().height;
    speedKnobTop = speedKnobHome.y + kKnobTravel * speedH - speedK / 2.0f;
    speedKnobBottom = speedKnobHome.y - kKnobTravel * speedH + speedK / 2.0f;
    steerKnobHome = m_steerKnob->getPosition();
    const float steerH = m_steerLever->getContentSize().height;
    const float steerK = m_steerKnob->getContentSize().height;
    steerKnobTop = steerKnobHome.y + kKnobTravel * steerH - steerK / 2.0f;
    steerKnobBottom = steerKnobHome.y - kKnobTravel * steerH + steerK / 2.0f;
}

// Swaps the two sides by exchanging whole positions, and moves the wheel image, wheel dial and
// throttle panel along with the lever they belong to. It also runs unmirrored, which brings the
// wheel parts to the steering lever's height.
void WirelessCarControlLayer::updateMirror() {
    const engine::Vec2 steerAt = isMirror ? speedLeverPos : steerLeverPos;
    const engine::Vec2 speedAt = isMirror ? steerLeverPos : speedLeverPos;
    if (m_wheelImage) m_wheelImage->setPosition(steerAt);
    if (m_steerLever) m_steerLever->setPosition(steerAt);
    if (m_wheelDial) m_wheelDial->setPosition(steerAt);
    if (m_throttle) m_throttle->setPosition(speedAt);
    if (m_speedLever) m_speedLever->setPosition(speedAt);
}

void WirelessCarControlLayer::listenToSettings() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    auto* dispatcher = getEventDispatcher();
    auto listen = [this, dispatcher](const char* name, const std::function<void(int)>& act) {
        auto* listener = engine::EventListenerCustom::create(name, [act](engine::EventCustom* event) {
            // The sender passes a pointer to an int, which is read during the dispatch; an event
            // without data is ignored.
            if (const int* value = static_cast<const int*>(event->getUserData())) act(*value);
        });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    };
    listen("Wireless_event_fixTurnRotate", [this, settings](int value) {
        baseRotate = value;
        // Updated with the centre, so that later messages don't carry the old angle. The message
        // below goes out at once, letting the new centre show on the car without a lever being
        // moved.
        servoValue = value;
        WirelessBlueService::getInstance()->WirelessCarMove(0, baseRotate);
        settings->setIntegerForKey(kBaseRotateKey, value);
    });
    listen("Wireless_event_fixSpeed", [this, settings](int value) {
        throttleDr = value;
        settings->setIntegerForKey(kThrottleDrKey, value);
    });
    listen("Wireless_event_change_speedmode", [this, settings](int value) {
        speedMode = value;
        settings->setIntegerForKey(kSpeedModeKey, value);
    });
    listen("Wireless_event_change_mirror", [this, settings](int value) {
        isMirror = value == 1;
        settings->setIntegerForKey(kMirrorKey, value);
        // Unlike the speed settings, this one changes the picture, so the levers are moved right
        // away.
        updateMirror();
    });
}

void WirelessCarControlLayer::speedPotentiometerValueChanged(engine::Ref*, int) {
    if (!m_speedDial || !m_speedDial->getThumbSprite()) return;
    // The exact comparison works because speed 0 gives a dial value of exactly 0. Speed 101 gives
    // 0.0075, so the moving knob shows even though the number reads 0.
    const char* knob = m_speedDial->getValue() != 0.0f ? kDialKnobMoving : kDialKnobIdle;
    m_speedDial->getThumbSprite()->setTexture(ConfigDataManager::getInstance()->fullPathForSkin(knob));
}

// Takes a speed in one of two ranges, up to 100 and above 100, and shows both on the same scale: a
// number up to 100 and a dial value up to 0.75.
void WirelessCarControlLayer::updateSpeedTable(int speed) {
    int number;
    float dial;
    if (speed > 100) {
        // The upper range starts at 101, shown as 0; 150 shows 49 with the dial at 0.375. The top
        // value 200 is shown as 100 rather than 99.
        number = speed == 200 ? 100 : speed - 101;
        dial = std::min((speed - 100) / 100.0f * 0.75f, 0.75f);
    } else {
        // The top value 99 is shown as 100; 98 stays 98. A speed of exactly 100 also lands here,
        // and the cap below holds its dial at 0.75 instead of 0.758.
        number = speed == 99 ? 100 : speed;
        dial = std::min(speed / 99.0f * 0.75f, 0.75f);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    if (m_speedNumber) m_speedNumber->setString(text);
    if (m_speedDial) m_speedDial->setValue(dial);
}
