// The classic remote control's behaviour: entering and leaving, rocker mode, touch routing,
// the frames it sends, fire, speed dials, toggles and keys.
#include <algorithm>
#include <cmath>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "link/titlebar/QVBaseLayer.h"
#include "net/statistics/StatisDataManager.h"
#include "config/ConfigDataManager.h"
#include "control/JoystickEditLayer.h"
#include "control/JoystickLayer.h"
#include "control/QVJoystick.h"
#include "control/RemoteLinkPrompt.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"
#include "app/HallToast.h"
#include "net/NetRequest.h"

namespace {

// Played when a mode is chosen; kBackSound serves both leaving the screen and firing.
constexpr const char* kClickSound = "wirelwss_btn_click.wav";
constexpr const char* kBackSound = "backbtn.wav";
// Fire values: one shot while driving, the standing salvo otherwise.
constexpr int kFireMoving = 22;
constexpr int kFireStanding = 21;
// Names this screen's kind of play in the play time report that onExit sends.
constexpr int kPlayPatternJoystick = 2;
constexpr double kMotorCircumference = 6.88;  // wheel factor of the balance robot's travel speed

using TouchType = engine::ui::Widget::TouchEventType;

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
BlueService* link() { return BlueService::getInstance(); }

// Builds an action that waits and then calls f. It does nothing until a node runs it, and it is
// tied to that node: if the node's actions are stopped before the wait is over, f is not called.
engine::FiniteTimeAction* after(float seconds, std::function<void()> f) {
    return engine::Sequence::create(engine::DelayTime::create(seconds),
                                    engine::CallFunc::create(std::move(f)), nullptr);
}

// May be null, so callers test the result before using it.
QVBaseLayer* currentTitleBar() { return GameSceneManager::getInstance()->getCurBaseLayer(); }

}  // namespace

// ---- entering and leaving ----

void JoystickLayer::onEnter() {
    engine::Layer::onEnter();
    // This listener is kept in a member, unlike the others below, because onExit also removes it
    // by pointer.
    m_speedListener = engine::EventListenerCustom::create(
        BlueService::eventName(LinkEvent::DeviceSpeedInfo),
        [this](engine::EventCustom* event) { Application_UpdateResultCallFunc(event); });
    // The retain keeps the pointer valid until onExit releases it, even if the dispatcher has
    // dropped the listener by then.
    m_speedListener->retain();
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_speedListener, this);
    // The sensor stays off until the tilt intro has run; only gyroscopeCallBack turns it on. The
    // listener can still be registered now, since accfun returns at once in rocker mode or while
    // the ball is hidden.
    engine::Device::setAccelerometerEnabled(false);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerAcceleration::create(
            [this](engine::Acceleration* a, engine::Event* e) { accfun(a, e); }),
        this);
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        routeBegan(t, e);
    };
    // Both rockers can move in one batch of touches, so each finger is matched to its rocker by
    // touch id first and a single frame with the combined result goes out after the loop.
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        if (!m_isRockerMode) return;
        for (engine::Touch* touch : t) {
            if (touch->getId() == m_touchOne) m_rockerOne->touchMoved(touch, e);
            if (touch->getId() == m_touchTwo) m_rockerTwo->touchMoved(touch, e);
        }
        rockerFunc();
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        if (m_isRockerMode) routeEnded(t, e, false);
    };
    touches->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
        routeEnded(t, e, true);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    // A controller linked again knows no tilt mode: chosen tilt steering (its ring shows from
    // the tilt button on) asks for it as on entry.
    auto askTiltAgain = [this](engine::EventCustom*) {
        // In rocker mode there is nothing to ask for. The ring is hidden by rockerCallBack and
        // shown by gyroscopeCallBack, so it tells whether tilt steering was chosen.
        if (m_isRockerMode || !m_tiltRing->isVisible()) return;
        link()->SwitchState(kTiltMode);
        link()->SwitchState(kTiltMode);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create(BlueService::eventName(LinkEvent::DeviceShakeHandle),
                                            askTiltAgain),
        this);
    // onExit sets this back to null, so the manager is not left with a pointer to a layer that has
    // gone.
    StatisDataManager::getInstance()->setjoystickLayer(this);
    // Whole seconds, for example 1500999 ms gives 1500. An entry without a linked controller is
    // marked with -1, and onExit passes that value on unchanged.
    m_entryTime = link()->getIsShakeHands() ? engine::Clock::wallClockMillis() / 1000 : -1;
}

void JoystickLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    // The screen starts in rocker mode. Going through the button's own handler brings buttons,
    // nodes, mode flag and controller into the same state as a later tap, click sound included.
    rockerCallBack(nullptr);
}

void JoystickLayer::onExit() {
    engine::Layer::onExit();
    // Removes the listeners that were added with this layer as their node: touches, tilt, the
    // handshake and the speed report.
    getEventDispatcher()->removeEventListenersForTarget(this);
    if (m_speedListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_speedListener);
        m_speedListener->release();
        m_speedListener = nullptr;
    }
    // With the listeners gone, no touch or tilt reading can follow this stop with a new frame.
    link()->allStop();
    StatisDataManager::getInstance()->setjoystickLayer(nullptr);
    NetRequest::getInstance()->isUpdatePlayTime(kPlayPatternJoystick, static_cast<long>(m_entryTime));
}

// ---- rocker mode ----

void JoystickLayer::rockerCallBack(engine::Ref* /*sender*/) {
    // Stops tilt readings before the controller is told to stop, so the steering of the old mode
    // ends first.
    engine::Device::setAccelerometerEnabled(false);
    AudioCache::getInstance()->playEffect(kClickSound);
    link()->allStop();
    // Twice: a rocker frame may take the place of the first copy at the head of the queue.
    link()->SwitchState(kJoystickMode);
    link()->SwitchState(kJoystickMode);
    // This flag is the switch between the two ways of steering: the touch handlers, accfun, the
    // handshake listener and the end of the tilt intro all test it.
    m_isRockerMode = true;
    m_rockerBtn->loadTextureNormal(skin("icon_rocker_selected.png"));
    m_gyroscopeBtn->loadTextureNormal(skin("icon_gyroscope_unselect.png"));
    // Hiding the ball also closes accfun, and hiding the ring keeps a new handshake from asking
    // for tilt mode.
    for (engine::Node* node : {m_tiltBackdrop, m_tiltRing, m_tiltBall, m_tiltSweep, m_tiltShadow, m_tiltGlow})
        node->setVisible(false);
    for (engine::Node* node :
         {m_toastHolder, static_cast<engine::Node*>(m_rockerOne), static_cast<engine::Node*>(m_rockerTwo),
          m_dialGroup, static_cast<engine::Node*>(m_fireBtn), static_cast<engine::Node*>(m_fireCaption),
          static_cast<engine::Node*>(m_editBtn), static_cast<engine::Node*>(m_fireProgress)})
        node->setVisible(true);
    // The two toggles are looked up by name and may be absent, in which case they are skipped.
    if (engine::Node* one = getChildByName("oneTog")) one->setVisible(true);
    if (engine::Node* two = getChildByName("twoTog")) two->setVisible(true);
    // The free speed button does not have to exist, hence the test.
    if (m_freeSpeedBtn != nullptr) m_freeSpeedBtn->setVisible(true);
}

void JoystickLayer::rockerCallBack2(engine::Ref* sender, TouchType type) {
    // A widget reports several phases for one tap; acting on ENDED alone makes one tap one mode
    // change.
    if (type != TouchType::ENDED) return;
    rockerCallBack(sender);
    // The mode has already changed here; without a parent or a title bar of the expected type only
    // the title stays as it was.
    if (getParent() == nullptr) return;
    if (auto* bar = dynamic_cast<QVBaseLayer*>(getParent()->getChildByName("qvbaselayer")))
        bar->initTitle(text("rockermodel"));
}

// ---- touch routing ----

void JoystickLayer::setTopButtonsEnabled(bool enabled) {
    m_gyroscopeBtn->setEnabled(enabled);
    m_rockerBtn->setEnabled(enabled);
    m_backBtn->setEnabled(enabled);
}

void JoystickLayer::routeBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) {
    if (!m_isRockerMode) return;
    // While a finger is down the mode and back buttons are locked, so neither the mode nor the
    // scene can be changed by them in the middle of a drag. routeEnded unlocks them.
    setTopButtonsEnabled(false);
    for (engine::Touch* touch : touches) {
        // A refused touch still holds the slot until it ends.
        if (m_slotOneFree && m_rockerOne->getTouchRect().containsPoint(touch->getLocation())) {
            m_rockerOne->touchBegan(touch, event);
            m_touchOne = touch->getId();
            m_slotOneFree = false;
        }
        // Each rocker has its own slot, so two fingers can steer at once. A slot already taken
        // ignores further fingers until its own touch has ended, which keeps a second finger from
        // taking over a held rocker.
        if (m_slotTwoFree && m_rockerTwo->getTouchRect().containsPoint(touch->getLocation())) {
            m_rockerTwo->touchBegan(touch, event);
            m_touchTwo = touch->getId();
            m_slotTwoFree = false;
        }
    }
}

void JoystickLayer::routeEnded(const std::vector<engine::Touch*>& touches, engine::Event* event,
                               bool cancelled) {
    for (engine::Touch* touch : touches) {
        // The id alone is not enough: the slot must also be in use, so an id left from earlier
        // cannot end a rocker that nobody holds.
        if (touch->getId() == m_touchOne && !m_slotOneFree) {
            cancelled ? m_rockerOne->touchCancelled(touch, event) : m_rockerOne->touchEnded(touch, event);
            m_touchOne = -1;
            m_slotOneFree = true;
        }
        if (touch->getId() == m_touchTwo && !m_slotTwoFree) {
            cancelled ? m_rockerTwo->touchCancelled(touch, event) : m_rockerTwo->touchEnded(touch, event);
            m_touchTwo = -1;
            m_slotTwoFree = true;
        }
        // Tested for each ended touch, also for one that held no slot. A tap beside both rockers
        // locks the buttons in routeBegan too, and this is where they come back.
        if (m_slotOneFree && m_slotTwoFree) setTopButtonsEnabled(true);
    }
    // The released knob is at its centre by now and adds 0, so this frame carries only what the
    // other rocker still holds. With both released it is the rest frame.
    rockerFunc();
}

// ---- frames ----

void JoystickLayer::rockerFunc() {
    // Either rocker can feed either channel, depending on the control codes of its slots, so both
    // are asked for both. With 70 from one and -20 from the other the channel gets 50.
    sendJoystickData(m_rockerOne->getANum() + m_rockerTwo->getANum(),
                     m_rockerOne->getBNum() + m_rockerTwo->getBNum());
}

void JoystickLayer::sendJoystickData(int a, int b) {
    // The sum of two rockers can exceed one byte. After the clamp, adding 128 gives 1 to 255 with
    // 128 as rest, for example 150 becomes 127 and then 255.
    a = std::max(-127, std::min(127, a));
    b = std::max(-127, std::min(127, b));
    // Any other mode type sends no frame.
    const int mode = ConfigDataManager::getInstance()->getModeType();
    if (mode == ModeSelfBalancing) {
        // The two flags tell whether each channel is away from rest; in free control they are
        // always set.
        link()->move(a + 128, b + 128, a != 0, b != 0);
    } else if (mode == ModeFreeControl) {
        // The factor scales the deflection before the centre is added, so rest stays 128 at either
        // speed. At 0.5 a full 127 gives 191.5, sent as 191, and -127 gives 64.5, sent as 64.
        const float r = freeModeOtherSpeedRadio;
        link()->move(static_cast<int>(r * static_cast<float>(a) + 128.0f),
                     static_cast<int>(r * static_cast<float>(b) + 128.0f), true, true);
    }
}

// ---- fire ----

void JoystickLayer::FireCallback(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED) return;
    if (!link()->getIsShakeHands()) {
        // Touches are off until the prompt appears, so repeated taps during the delay cannot start
        // more prompts.
        m_fireBtn->setTouchEnabled(false);
        runAction(after(RemoteLinkPrompt::kDelay, [this] {
            m_fireBtn->setTouchEnabled(true);
            RemoteLinkPrompt::show(this);
        }));
        // Without a link neither the fire sound nor the reload runs.
        return;
    }
    fireWhenLinked();
}

void JoystickLayer::fireWhenLinked() {
    AudioCache::getInstance()->playEffect(kBackSound);
    // The button stays locked until the reload bar is full; refill is the step that unlocks it.
    m_fireBtn->setEnabled(false);
    m_fireBtn->setTouchEnabled(false);
    const bool moving =
        m_rockerOne->isUp() || m_rockerOne->isDown() || m_rockerTwo->isLeft() || m_rockerTwo->isRight();
    // Runs as the last step of either reload: it empties the bar for the next shot and only then
    // gives the button back.
    auto refill = engine::CallFunc::create([this] {
        m_fireProgress->setPercentage(0.0f);
        m_fireBtn->setEnabled(true);
        m_fireBtn->setTouchEnabled(true);
    });
    // While driving there is one shot, a reload of 3 s and no turning, so the steering frames are
    // not mixed with those of the salvo.
    if (moving) {
        m_fireProgress->runAction(
            engine::Sequence::create(engine::ProgressTo::create(3.0f, 100.0f), refill, nullptr));
        link()->fireVolumeMoveCallfunc(kFireMoving);
        return;
    }
    // The 8 s outlast the salvo below, whose last shot comes at 4 s and last turn step at 6.5 s,
    // so a second salvo cannot overlap the first.
    m_fireProgress->runAction(
        engine::Sequence::create(engine::ProgressTo::create(8.0f, 100.0f), refill, nullptr));
    // Makes a new action on each call, because the sequence needs a separate one for each of its
    // three shots.
    auto fire = [] {
        return engine::CallFunc::create([] { link()->fireVolumeMoveCallfunc(kFireStanding); });
    };
    // Shots at 0, 2 and 4 s. This sequence and the turn below run side by side on the layer.
    runAction(engine::Sequence::create(fire(), engine::DelayTime::create(2.0f), fire(),
                                       engine::DelayTime::create(2.0f), fire(), nullptr));
    // The turn of the standing salvo, appended behind whatever waits.
    auto turn = [](int b) { return engine::CallFunc::create([b] { link()->move1(128, b); }); };
    // Swings to one side at 0 s, to the other at 2 s and back at 4.5 s. The last step at 6.5 s
    // sends the centre value 128; without it the last turn value sent would remain 180.
    runAction(engine::Sequence::create(turn(180), engine::DelayTime::create(2.0f), turn(70),
                                       engine::DelayTime::create(2.5f), turn(180),
                                       engine::DelayTime::create(2.0f), turn(128), nullptr));
}

// ---- speed dials ----

int JoystickLayer::fullScaleOf(int motorCode) {
    // Speed at which a motor's dial stands at three quarters. An unknown code gives 0, which
    // readSpeedReport treats as a case of its own.
    switch (motorCode) {
        case 0:
        case 44:
            return 190;
        case 45:
            return 380;
        case 46:
            return 209;
        default:
            return 0;
    }
}

JoystickLayer::SpeedReading JoystickLayer::readSpeedReport(const unsigned char* frame, int modeType) {
    // Reads up to frame[14], so the caller must supply at least 15 bytes; the length is not
    // checked here.
    SpeedReading reading;
    // High byte first: bytes 0 and 190 give 190, bytes 1 and 124 give 380.
    reading.speedA = frame[5] * 256 + frame[6];
    if (modeType == ModeSelfBalancing) {
        // The balance robot's second number is its travel speed, worked out from the first: 190 *
        // 6.88 * pi / 10 is 410.67, shown as 410.
        reading.speedB = static_cast<int>(reading.speedA * kMotorCircumference * M_PI / 10.0);
    } else if (modeType == ModeFreeControl) {
        // The second motor's speed has its high byte in the later position, 12, the reverse of the
        // order used for speedA.
        reading.speedB = frame[12] * 256 + frame[11];
    }
    const int fullA = fullScaleOf(frame[13]);
    const int fullB = fullScaleOf(frame[14]);
    // A full scale of 0 with a speed shows the whole dial.
    auto dial = [](double speed, double full) {
        // Zero is tested before the full scale, so a motor with an unknown code shows an empty
        // dial at rest and a whole one only when it turns.
        if (speed == 0.0) return 0.0f;
        if (full <= 0.0) return 1.0f;
        // Full scale fills 0.75 of the dial and leaves room above it: 190 of 190 gives 0.75, 95
        // gives 0.375, and from about 254 on the dial stays at 1.
        return std::min(1.0f, static_cast<float>(speed / full * 0.75));
    };
    reading.dialA = dial(reading.speedA, fullA);
    if (modeType == ModeSelfBalancing) {
        // The full scale is converted with the same factor as speedB, so both dials of the balance
        // robot stand at nearly the same mark. Changing the factor in one place only would pull
        // them apart.
        reading.dialB = dial(reading.speedB, fullA * M_PI * kMotorCircumference / 10.0);
    } else if (modeType == ModeFreeControl) {
        reading.dialB = dial(reading.speedB, fullB);
    }
    return reading;
}

void JoystickLayer::Application_UpdateResultCallFunc(engine::EventCustom* event) {
    const auto* frame = static_cast<const unsigned char*>(event != nullptr ? event->getUserData() : nullptr);
    // An event without data leaves dials and numbers as they were.
    if (frame == nullptr) return;
    const SpeedReading reading = readSpeedReport(frame, ConfigDataManager::getInstance()->getModeType());
    m_dialA->setValue(reading.dialA);
    m_dialB->setValue(reading.dialB);
    m_numberA->setString(std::to_string(reading.speedA));
    m_numberB->setString(std::to_string(reading.speedB));
}

// ---- toggles, free speed, edit ----

void JoystickLayer::toggleFirst() {
    // A stored true means the first rocker stands upright, which is also the default, so the first
    // toggle lays it on its side. Rotation, the horizontal flag, the setting and the button
    // pictures must change together, since touchMoved picks the finger's axis and sign from the
    // flag.
    if (settings()->getBoolForKey("forwardOne", true)) {
        m_rockerOne->runAction(engine::RotateTo::create(0.5f, -90.0f));
        m_rockerOne->setIsHorizontal(true);
        settings()->setBoolForKey("forwardOne", false);
        m_oneTog->loadTextures(skin("twoTog.png"), skin("oneTog.png"), "");
        togToast(1);
    } else {
        settings()->setBoolForKey("forwardOne", true);
        m_rockerOne->setIsHorizontal(false);
        m_rockerOne->runAction(engine::RotateTo::create(0.5f, 0.0f));
        m_oneTog->loadTextures(skin("oneTog.png"), skin("twoTog.png"), "");
        togToast(2);
    }
}

void JoystickLayer::toggleSecond() {
    // The second rocker is the other way round: true, the default, means it lies horizontal at 90
    // degrees, and false turns it upright at 180.
    if (settings()->getBoolForKey("forwardTwo", true)) {
        m_rockerTwo->runAction(engine::RotateTo::create(0.5f, 180.0f));
        m_rockerTwo->setIsHorizontal(false);
        settings()->setBoolForKey("forwardTwo", false);
        m_twoTog->loadTextures(skin("oneTog.png"), skin("twoTog.png"), "");
        togToast(3);
    } else {
        settings()->setBoolForKey("forwardTwo", true);
        m_rockerTwo->runAction(engine::RotateTo::create(0.5f, 90.0f));
        m_rockerTwo->setIsHorizontal(true);
        m_twoTog->loadTextures(skin("twoTog.png"), skin("oneTog.png"), "");
        togToast(4);
    }
}

void JoystickLayer::togToast(int kind) {
    static const char* const kKeys[] = {"leftReverse", "leftRestore", "rightReverse", "rightRestore"};
    // Kinds count from 1 while the table counts from 0. Any other number is ignored instead of
    // reading past the table.
    if (kind < 1 || kind > 4) return;
    // Clears the toast before, so quick toggling shows just the newest one.
    m_toastHolder->removeAllChildren();
    if (HallToast* toast = HallToast::create(text(kKeys[kind - 1]), 0.0f, 0.0f, 1.8f))
        m_toastHolder->addChild(toast);
}

void JoystickLayer::switchFreeSpeed() {
    // Comparing floats for equality works here because 0.5 and 1 are exact in binary. Any value
    // other than 0.5 switches to 0.5.
    const bool toFull = freeModeOtherSpeedRadio == 0.5f;
    freeModeOtherSpeedRadio = toFull ? 1.0f : 0.5f;
    settings()->setBoolForKey("isFreeModeMaxSpeed", toFull);
    m_freeSpeedBtn->loadTextures(skin(toFull ? "btn_maxFreeSpeed.png" : "btn_FreeSpeed.png"),
                                 skin(toFull ? "btn_FreeSpeed.png" : "btn_maxFreeSpeed.png"), "");
}

void JoystickLayer::editCallback() {
    QVBaseLayer* bar = currentTitleBar();
    // The editor opens only when there is a title bar and its toConnect returns true.
    if (bar == nullptr || !bar->toConnect()) return;
    if (JoystickEditLayer* editor =
            JoystickEditLayer::create(ConfigDataManager::getInstance()->getModeType()))
        engine::Director::getInstance()->getRunningScene()->addChild(editor, 2);
}

void JoystickLayer::BackhomeCallback(engine::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED) return;
    AudioCache::getInstance()->playEffect(kBackSound);
    // The sound starts at once, the scene changes 0.3 s later.
    runAction(after(0.3f, [] {
        GameSceneManager::getInstance()->changeCurScene(StateRockerChooseScene,
                                                        GameSceneManager::kTransitionMoveIn);
    }));
}

// ---- keys ----

void JoystickLayer::onKeyPressed(int /*key*/, engine::Event* /*event*/) {}

void JoystickLayer::onKeyReleased(int /*key*/, engine::Event* /*event*/) {
    ConfigDataManager* config = ConfigDataManager::getInstance();
    // The flag cancels a single exit: this release clears it and stays on the screen, the next one
    // leaves.
    if (config->getIsCanelExit()) {
        config->setIsCanelExit(false);
        return;
    }
    GameSceneManager::getInstance()->changeCurScene(StateMainScene, GameSceneManager::kTransitionMoveIn);
}

void JoystickLayer::lockonKeyPressed(int /*key*/, engine::Event* /*event*/) {}

void JoystickLayer::lockonKeyReleased(int /*key*/, engine::Event* /*event*/) {
    // Sends both channels at rest with both flags off, the same frame that sendJoystickData
    // produces for 0, 0 on the balance robot.
    link()->move(128, 128, false, false);
}
