/*
 * Builds the remote control screen: a scene holding the control layer, a title bar and, on a first
 * visit, a guide. The layer's init hooks up the keyboard, then creates its widgets group by group,
 * with handlers that forward to the layer's own methods. Order matters, because later steps read
 * positions, scales and pointers left by earlier ones. Stored settings then turn the two rockers,
 * and the robot mode finally decides the dial captions, the fire controls and the free-speed
 * button. The free-speed ratio is a global that createScene fills before the layer exists.
 */
#include "control/JoystickLayer.h"

#include <algorithm>
#include <cmath>

#include "app/AdaptUIManager.h"
#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/statistics/StatisDataManager.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/QVJoystick.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "net/NetRequest.h"

// Starts at the same 0.5 that createScene picks when "isFreeModeMaxSpeed" has never been stored.
// createScene overwrites it on each call, so a value left from an earlier screen does not carry
// over.
float freeModeOtherSpeedRadio = 0.5f;

namespace {

constexpr const char* kFont = "fonts/LanTing_Regular.ttf";

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

// The fallback is what a key that was never stored yields, so it defines the first-run state: half
// speed, the first rocker vertical and the second horizontal.
bool setting(const char* key, bool fallback) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, fallback);
}

}  // namespace

engine::Scene* JoystickLayer::createScene() {
    // Read before the layer is built, so the free-speed button shows the ratio in force.
    freeModeOtherSpeedRadio = setting("isFreeModeMaxSpeed", false) ? 1.0f : 0.5f;
    engine::Scene* scene = engine::Scene::create();
    // A layer that cannot be created is left out and the scene still comes back with the rest. Z
    // orders 1, 2 and 3 stack the layer, the title bar above it and the guide on top.
    if (JoystickLayer* layer = JoystickLayer::create()) scene->addChild(layer, 1);
    if (QVBaseLayer* bar = QVBaseLayer::create()) {
        bar->initTitle(text("rockermodel"));
        bar->setName("qvbaselayer");
        scene->addChild(bar, 2);
    }
    // First-use guides; each key is set before its guide opens, so a guide left early stays seen.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int mode = ConfigDataManager::getInstance()->getModeType();
    AllInstructionScene* guide = nullptr;
    // Free control has two guide keys. With neither set, both get set and the general rocker guide
    // runs; if the general one was already seen, say in self-balancing mode, only the free-speed
    // guide runs. Once "InsRockerFreeSpeed" is set, free control opens no guide at all.
    if (mode == ModeFreeControl && !settings->getBoolForKey("InsRockerFreeSpeed", false)) {
        settings->setBoolForKey("InsRockerFreeSpeed", true);
        guide = engine::createAndInit<AllInstructionScene>();
        if (guide != nullptr) {
            if (settings->getBoolForKey("InsRockerOperator", false)) {
                guide->startInsRockerFreeSpeed();
            } else {
                settings->setBoolForKey("InsRockerOperator", true);
                guide->startInstructionRocker();
            }
        }
    } else if (mode == ModeSelfBalancing && !settings->getBoolForKey("InsRockerOperator", false)) {
        settings->setBoolForKey("InsRockerOperator", true);
        guide = engine::createAndInit<AllInstructionScene>();
        if (guide != nullptr) guide->startInstructionRocker();
    }
    // The pointer is still null when the guide was already seen, when the mode is neither of the
    // two above, or when the guide could not be created.
    if (guide != nullptr) scene->addChild(guide, 3);
    return scene;
}

JoystickLayer* JoystickLayer::create() { return engine::createAndInit<JoystickLayer>(); }

// The statistics manager holds a plain pointer to a layer, which would dangle once this one is
// gone. It is cleared only if it still points here, so another layer registered in the meantime
// keeps its entry.
JoystickLayer::~JoystickLayer() {
    if (StatisDataManager::getInstance()->getjoystickLayer() == this)
        StatisDataManager::getInstance()->setjoystickLayer(nullptr);
}

// Falls back to an empty sprite when the image cannot be loaded, which lets callers set positions
// and read sizes without a null check. The empty sprite simply draws nothing.
engine::Sprite* JoystickLayer::skinSprite(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::create(skin(name));
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

// An empty pressed or disabled name skips the skin lookup and reaches the button as an empty
// string, meaning no picture for that state.
engine::ui::Button* JoystickLayer::skinButton(const std::string& normal, const std::string& pressed,
                                              const std::string& disabled) {
    return engine::ui::Button::create(skin(normal), pressed.empty() ? "" : skin(pressed),
                                      disabled.empty() ? "" : skin(disabled));
}

// Adds the node first and then applies the screen scale. Code that depends on the scaled size,
// such as the corner placement in init, has to run after this call, since getScaleX holds the
// final factor only then.
engine::Node* JoystickLayer::placed(engine::Node* node, int z) {
    addChild(node, z);
    AdaptUIManager::getInstance()->setScaleScreenMin(node, true);
    return node;
}

bool JoystickLayer::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        onKeyPressed(static_cast<int>(key), e);
    };
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        onKeyReleased(static_cast<int>(key), e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // A second, separate listener, so each key press and release reaches the lockon handlers as
    // well as the plain ones. Both listeners are tied to this layer's place in the node tree.
    auto* lockKeys = engine::EventListenerKeyboard::create();
    lockKeys->onKeyPressed = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        lockonKeyPressed(static_cast<int>(key), e);
    };
    lockKeys->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* e) {
        lockonKeyReleased(static_cast<int>(key), e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lockKeys, this);

    m_touchOne = m_touchTwo = -1;
    m_slotOneFree = m_slotTwoFree = true;
    m_isRockerMode = false;
    m_tiltSendReady = true;

    // The build steps fill the member pointers that the rest of init uses without null checks. The
    // rockers and toggles must exist before applyRockerOrientations, and the dial group and fire
    // widgets before judgeModeInitUI.
    buildTopButtons();
    buildTiltSprites();
    buildRockers();
    buildDials();
    buildFire();
    buildToggles();
    applyRockerOrientations();

    m_toastHolder = engine::Node::create();
    m_toastHolder->setPosition(
        AdaptUIManager::getInstance()->getToLBInByRatio(m_toastHolder, 0.5f, 0.4f, AnchorPointOwn));
    placed(m_toastHolder, 1);

    // The four top buttons sit at their corners once they carry the screen's scale.
    AdaptUIManager* adapt = AdaptUIManager::getInstance();
    m_backBtn->setPosition(adapt->getToLTInByDis(m_backBtn, 55.0f, 55.0f, AnchorPointCenter));
    // The distance from the left grows with the scaled back button, so the two do not overlap on
    // large screens. With a back button 80 wide at scale 1.5 it is 80 / 2 * 1.5 + 110 = 170. The
    // rocker button below is placed the same way from the right, using the gyroscope button's
    // width.
    m_editBtn->setPosition(adapt->getToLTInByDis(
        m_editBtn, m_backBtn->getContentSize().width / 2.0f * m_backBtn->getScaleX() + 110.0f, 55.0f,
        AnchorPointCenter));
    m_gyroscopeBtn->setPosition(adapt->getToRTInByDis(m_gyroscopeBtn, 55.0f, 55.0f, AnchorPointCenter));
    m_rockerBtn->setPosition(adapt->getToRTInByDis(
        m_rockerBtn, m_gyroscopeBtn->getContentSize().width / 2.0f * m_gyroscopeBtn->getScaleX() + 110.0f,
        55.0f, AnchorPointCenter));
    // Comes last because it changes what the steps above made: it swaps dial icons and captions
    // and, in free control, moves the fire widgets away.
    judgeModeInitUI();
    return true;
}

void JoystickLayer::buildTopButtons() {
    m_backBtn = skinButton("button_common_back.png", "button_back_002.png", "button_common_back.png");
    m_backBtn->setScale9Enabled(true);
    m_backBtn->setName("btn_back");
    // A touch listener is called for each phase of a touch, so the handler gets the type and has
    // to pick the phase it acts on. The edit button below uses a click listener instead, which
    // fires only for a completed tap.
    m_backBtn->addTouchEventListener(
        [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { BackhomeCallback(s, t); });
    placed(m_backBtn, -1);

    m_editBtn = skinButton("joystickedit/btn_jedit.png", "joystickedit/btn_jedit_p.png",
                           "joystickedit/btn_jedit_p.png");
    m_editBtn->setScale9Enabled(true);
    m_editBtn->setName("btn_edit");
    m_editBtn->addClickEventListener([this](engine::Ref*) { editCallback(); });
    placed(m_editBtn);

    // All three states use the selected picture, while the gyroscope button starts with its
    // unselected one. Together they show rocker steering as the current choice when the screen
    // opens.
    m_rockerBtn =
        skinButton("icon_rocker_selected.png", "icon_rocker_selected.png", "icon_rocker_selected.png");
    m_rockerBtn->setScale9Enabled(true);
    m_rockerBtn->setName("btn_rocker");
    m_rockerBtn->addTouchEventListener(
        [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { rockerCallBack2(s, t); });
    placed(m_rockerBtn);

    m_gyroscopeBtn = skinButton("icon_gyroscope_unselect.png", "icon_gyroscope_selected.png",
                                "icon_gyroscope_unselect.png");
    m_gyroscopeBtn->setScale9Enabled(true);
    m_gyroscopeBtn->setName("btn_gyroscope");
    m_gyroscopeBtn->addTouchEventListener(
        [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { gyroscopeCallBack2(s, t); });
    placed(m_gyroscopeBtn);
}

// Creates the pictures for tilt steering up front but hidden; only the wide background shows from
// the start. They all take the backdrop's position, so moving the backdrop here moves the whole
// set.
void JoystickLayer::buildTiltSprites() {
    const engine::Vec2 centre = AdaptUIManager::getInstance()->getNodeScreenCentor(this);
    // Shifts a sprite down by a tenth of its own unscaled height: one 400 high around a centre at
    // y 360 ends up at y 320. It runs before placed, so the screen scale plays no part in the
    // shift.
    auto lowered = [&](engine::Sprite* sprite) {
        sprite->setPosition(centre.x, centre.y - 0.1f * sprite->getContentSize().height);
    };
    m_tiltBackdrop = skinSprite("ui_bgball.png");
    lowered(m_tiltBackdrop);
    m_tiltBackdrop->setTag(200);
    m_tiltBackdrop->setVisible(false);
    placed(m_tiltBackdrop);

    engine::Sprite* background = skinSprite("bg_mainscne_rockerscene.png");
    background->setScale(1.4f);
    background->setPosition(m_tiltBackdrop->getPosition());
    // Added directly instead of through placed, so the screen scaling is not applied over the 1.4
    // set above. Z -100 keeps it behind the controls.
    addChild(background, -100);

    m_tiltRing = skinSprite("ui_boldball.png");
    m_tiltRing->setOpacity(80);
    m_tiltRing->setPosition(m_tiltBackdrop->getPosition());
    m_tiltRing->setTag(1000);
    m_tiltRing->setVisible(false);
    placed(m_tiltRing, 2);
    // Remembers the resting point of the ring, which getTiltCentre hands out. It is read after
    // placed so that it matches the ring as finally set up.
    m_tiltCentre = m_tiltRing->getPosition();

    m_tiltBall = skinSprite("ui_gyroscopeball.png");
    m_tiltBall->setPosition(m_tiltBackdrop->getPosition());
    m_tiltBall->setTag(1001);
    m_tiltBall->setVisible(false);
    placed(m_tiltBall, 100);

    m_tiltSweep = skinSprite("ui_gradient.png");
    m_tiltSweep->setRotation(230.0f);
    m_tiltSweep->setPosition(m_tiltBackdrop->getPosition());
    m_tiltSweep->setVisible(false);
    placed(m_tiltSweep);

    m_tiltShadow = skinSprite("ui_grayshadow.png");
    // The anchor at the bottom middle puts the sprite's foot on the ring's centre, so a rotation
    // swings it around that centre like a clock hand. The glow below is anchored alike.
    m_tiltShadow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    m_tiltShadow->setPosition(m_tiltBackdrop->getPosition());
    m_tiltShadow->setVisible(false);
    placed(m_tiltShadow);

    m_tiltGlow = skinSprite("ui_bordereffects.png");
    m_tiltGlow->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    m_tiltGlow->setPosition(m_tiltBackdrop->getPosition());
    m_tiltGlow->setVisible(false);
    placed(m_tiltGlow, 100);
}

void JoystickLayer::buildRockers() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;
    m_rockerOne = QVJoystick::create();
    m_rockerOne->initialize(skin("ui_rockerIndi.png"), skin("ui_rockerbg.png"),
                            skin("ui_rocker_lrselected.png"));
    m_rockerOne->setRotation(0.0f);
    m_rockerOne->setPosition(0.22f * w, 0.38f * h);
    // The centre is copied from the current position, so setPosition must come first; a later move
    // of the rocker needs this call again.
    m_rockerOne->setCenterPos(m_rockerOne->getPosition());
    // The left half of the view belongs to this rocker. In a view of 1280 by 720 it stands at
    // (281.6, 273.6) and takes touches from x 0 to 640, while the second one's area begins at 640.
    m_rockerOne->setTouchRect(engine::Rect(0.0f, 0.0f, w / 2.0f, h));
    placed(m_rockerOne);

    m_rockerTwo = QVJoystick::create();
    m_rockerTwo->initialize(skin("ui_rockerIndi.png"), skin("ui_rockerbg.png"),
                            skin("ui_rocker_lrselected.png"));
    m_rockerTwo->setRotation(90.0f);
    m_rockerTwo->setPosition(0.78f * w, 0.38f * h);
    m_rockerTwo->setCenterPos(m_rockerTwo->getPosition());
    // The area reaches past the right edge, as laid out: (w/2, 0, w, h).
    m_rockerTwo->setTouchRect(engine::Rect(w / 2.0f, 0.0f, w, h));
    // This axis and the 90 degree rotation are only starting values, equal to the default of
    // "forwardTwo"; applyRockerOrientations sets both again from the stored choice.
    m_rockerTwo->setIsHorizontal(true);
    m_rockerTwo->setIsSecond(true);
    placed(m_rockerTwo);
}

void JoystickLayer::buildDials() {
    const bool balance = ConfigDataManager::getInstance()->getModeType() == ModeSelfBalancing;
    m_dialGroup = engine::Node::create();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    m_dialGroup->setPosition(origin.x + visible.width / 2.0f, origin.y + visible.height - 220.0f);
    // Only the group gets the screen scale. Dials, numbers, icons and captions are added to it
    // with plain addChild and positioned relative to it, so they scale and move as one; passing
    // them through placed would hang them on the layer instead.
    placed(m_dialGroup);

    auto makeDial = [&](float x, const char* progress, const char* thumb) {
        auto* dial =
            engine::ui::ControlPotentiometer::create(skin("ui_joy_gray.png"), skin(progress), skin(thumb));
        dial->setPosition(x, 0.0f);
        dial->setRotation(-135.0f);
        // A disabled dial ignores fingers and serves purely as a display; its value is still set
        // from code, as the next line does.
        dial->setEnabled(false);
        dial->setValue(0.0f);
        m_dialGroup->addChild(dial);
        return dial;
    };
    m_dialA = makeDial(-170.0f, "ui_joy_yellow.png", "ui_joy_yellow_Z.png");
    m_dialB = makeDial(-30.0f, balance ? "ui_joy_yellow_right.png" : "ui_joy_yellow.png",
                       balance ? "ui_joy_yellow_ZR.png" : "ui_joy_yellow_Z.png");

    auto makeNumber = [&](engine::ui::ControlPotentiometer* dial, int iconTag, const char* icon,
                          int captionTag, const char* caption) {
        // Each digit is a cell 14 by 29 in the picture, counted from '0', so '5' is the sixth
        // cell. Characters below '0', such as a minus sign or a space, have no cell of their own.
        engine::LabelAtlas* number = engine::LabelAtlas::create("0", skin("ui_joy_number.png"), 14, 29, '0');
        if (number == nullptr) number = engine::LabelAtlas::create();
        number->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size dialSize = dial->getContentSize();
        // Puts the number to the right of its dial. For the first dial at x -170 and a size of 100
        // by 100, the number lands at (-170 + 100 + 17, 50) = (-53, 50), the icon at y 16 and the
        // caption at y 0.
        number->setPosition(dial->getPositionX() + dialSize.width + 17.0f,
                            dial->getPositionY() + dialSize.height / 2.0f);
        m_dialGroup->addChild(number, 10);
        engine::Sprite* iconSprite = skinSprite(icon);
        iconSprite->setOpacity(127);
        // The tags on the icon and the caption are the only handle kept on them: judgeModeInitUI
        // finds them again in the group by these values, so they must stay distinct there.
        iconSprite->setTag(iconTag);
        iconSprite->setPosition(number->getPositionX(), number->getPositionY() - 34.0f);
        m_dialGroup->addChild(iconSprite, 10);
        engine::ui::Text* label = engine::ui::Text::create(text(caption), kFont, 15.0f);
        label->setTextColor(engine::Color4B(255, 255, 255, 255));
        label->setOpacity(127);
        label->setTag(captionTag);
        label->setPosition(engine::Vec2(number->getPositionX(), number->getPositionY() - 50.0f));
        m_dialGroup->addChild(label);
        return number;
    };
    // These are the captions of self-balancing mode. They also remain in any mode that
    // judgeModeInitUI does not handle.
    m_numberA = makeNumber(m_dialA, kTagDialIconA, "ui_joy_left.png", kTagDialCaptionA, "motor speed");
    m_numberB = makeNumber(m_dialB, kTagDialIconB, "ui_joy_right.png", kTagDialCaptionB, "travel speed");
}

void JoystickLayer::buildFire() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const float bottomX = origin.x + visible.width / 2.0f;
    m_fireBtn = skinButton("ui_rocker_fire.png", "ui_rocker_fire.png", "ui_rocker_fire_selected.png");
    m_fireBtn->setScale9Enabled(true);
    m_fireBtn->setName("btn_fire");
    m_fireBtn->setPosition(engine::Vec2(bottomX, origin.y + 107.0f));
    m_fireBtn->addTouchEventListener(
        [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { FireCallback(s, t); });
    placed(m_fireBtn);

    m_fireProgress = engine::ProgressTimer::create(skinSprite("ui_rocker_fire_effect.png"));
    m_fireProgress->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint (0, 0) with a change rate of (0, 1) keeps the full width and lets the bar grow from
    // the bottom edge up as the percentage rises. At 0 nothing of it is visible.
    m_fireProgress->setMidpoint(engine::Vec2(0.0f, 0.0f));
    m_fireProgress->setBarChangeRate(engine::Vec2(0.0f, 1.0f));
    m_fireProgress->setPercentage(0.0f);
    m_fireProgress->setPosition(m_fireBtn->getPosition());
    // Shares z -100 with the background picture but is added later, so it draws over it while
    // staying under the fire button at z 0.
    placed(m_fireProgress, -100);

    m_fireCaption = engine::ui::Text::create(text("switch"), kFont, 15.0f);
    m_fireCaption->setTextColor(engine::Color4B(255, 255, 255, 255));
    m_fireCaption->setOpacity(127);
    m_fireCaption->setPosition(engine::Vec2(bottomX, origin.y + 50.0f));
    placed(m_fireCaption);
}

void JoystickLayer::buildToggles() {
    const engine::Vec2 centre = AdaptUIManager::getInstance()->getNodeScreenCentor(this);
    // Normal and pressed use each other's picture, so holding a toggle previews the other state.
    // The pictures given here are provisional, as applyRockerOrientations loads the pair that fits
    // the stored setting.
    m_oneTog = skinButton("oneTog.png", "twoTog.png", "");
    m_oneTog->setName("oneTog");
    m_oneTog->setPosition(engine::Vec2(centre.x - 88.0f, 95.0f));
    m_oneTog->addClickEventListener([this](engine::Ref*) { toggleFirst(); });
    placed(m_oneTog, 1);
    m_twoTog = skinButton("twoTog.png", "oneTog.png", "");
    m_twoTog->setName("twoTog");
    m_twoTog->setPosition(engine::Vec2(centre.x + 83.0f, 95.0f));
    m_twoTog->addClickEventListener([this](engine::Ref*) { toggleSecond(); });
    placed(m_twoTog, 1);
}

// Brings each rocker's axis, its rotation and its toggle's picture in line with the stored
// settings; the three must change together. On both toggles oneTog.png stands for a vertical axis
// and twoTog.png for a horizontal one. For the same axis the two rockers are half a turn apart: 0
// and 180 degrees when vertical, -90 and 90 when horizontal.
void JoystickLayer::applyRockerOrientations() {
    if (setting("forwardTwo", true)) {
        m_rockerTwo->setIsHorizontal(true);
        m_rockerTwo->setRotation(90.0f);
        m_twoTog->loadTextures(skin("twoTog.png"), skin("oneTog.png"), "");
    } else {
        m_rockerTwo->setIsHorizontal(false);
        m_rockerTwo->setRotation(180.0f);
        m_twoTog->loadTextures(skin("oneTog.png"), skin("twoTog.png"), "");
    }
    // The flag reads the other way round from "forwardTwo": true makes this rocker vertical,
    // whereas true makes the second one horizontal. With nothing stored, the first is therefore
    // vertical and the second horizontal.
    if (setting("forwardOne", true)) {
        m_rockerOne->setIsHorizontal(false);
        m_rockerOne->setRotation(0.0f);
        m_oneTog->loadTextures(skin("oneTog.png"), skin("twoTog.png"), "");
    } else {
        m_rockerOne->setIsHorizontal(true);
        m_rockerOne->setRotation(-90.0f);
        m_oneTog->loadTextures(skin("twoTog.png"), skin("oneTog.png"), "");
    }
}

// Fits the shared widgets to the robot mode. Self-balancing only refreshes icons and captions,
// free control also hides the fire group and adds the speed button, and other modes leave
// everything as built. The free-control branch creates a new button on each call, so it belongs in
// init, once per layer.
void JoystickLayer::judgeModeInitUI() {
    const int mode = ConfigDataManager::getInstance()->getModeType();
    // The cast gives null when no child carries the tag or the child is of another type, and the
    // checks below then skip that update.
    auto icon = [this](int tag) { return dynamic_cast<engine::Sprite*>(m_dialGroup->getChildByTag(tag)); };
    auto caption = [this](int tag) {
        return dynamic_cast<engine::ui::Text*>(m_dialGroup->getChildByTag(tag));
    };
    if (mode == ModeSelfBalancing) {
        if (auto* s = icon(kTagDialIconA)) s->setTexture(skin("ui_joy_left.png"));
        if (auto* s = icon(kTagDialIconB)) s->setTexture(skin("ui_joy_right.png"));
        if (auto* t = caption(kTagDialCaptionA)) t->setString(text("motor speed"));
        if (auto* t = caption(kTagDialCaptionB)) t->setString(text("travel speed"));
        return;
    }
    if (mode != ModeFreeControl) return;
    if (auto* s = icon(kTagDialIconA)) s->setTexture(skin("ui_joy_left.png"));
    // Both dials show a motor in this mode, A and B, so the second one takes the same icon as the
    // first instead of the travel speed icon.
    if (auto* s = icon(kTagDialIconB)) s->setTexture(skin("ui_joy_left.png"));
    if (auto* t = caption(kTagDialCaptionA)) t->setString(text("A motor speed"));
    if (auto* t = caption(kTagDialCaptionB)) t->setString(text("B motor speed"));
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const float bottomX = origin.x + engine::Director::getInstance()->getVisibleSize().width / 2.0f;
    // Free control has no fire: the button, its cooldown and caption go out of sight.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_fireBtn), static_cast<engine::Node*>(m_fireProgress),
          static_cast<engine::Node*>(m_fireCaption)})
        node->setPosition(bottomX, origin.y - 500.0f);
    // An exact comparison works here because the ratio is 0.5 or 1.0, and a float holds both
    // without rounding.
    const bool full = freeModeOtherSpeedRadio == 1.0f;
    // The normal picture shows the ratio in force and the pressed one the ratio a tap leads to. At
    // 0.5 that is btn_FreeSpeed.png at rest and btn_maxFreeSpeed.png while held.
    m_freeSpeedBtn = skinButton(full ? "btn_maxFreeSpeed.png" : "btn_FreeSpeed.png",
                                full ? "btn_FreeSpeed.png" : "btn_maxFreeSpeed.png", "");
    m_freeSpeedBtn->setName("btn_freeSpeed");
    m_freeSpeedBtn->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_freeSpeedBtn->setPosition(AdaptUIManager::getInstance()->getNodeScreenCentor(m_freeSpeedBtn));
    m_freeSpeedBtn->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // Acts only when the finger is lifted on the button; a touch that slides off ends as
        // cancelled and leaves the speed unchanged.
        if (type == engine::ui::Widget::TouchEventType::ENDED) switchFreeSpeed();
    });
    placed(m_freeSpeedBtn);
}
