// Tilt mode of the classic remote control: a ball rolls in a ring as the phone tilts and its
// offset from the ring's centre becomes the rocker frame, at most one per 0.1 s and only once
// the controller reports tilt mode.
#include <algorithm>
#include <cmath>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/titlebar/QVBaseLayer.h"
#include "config/ConfigDataManager.h"
#include "control/JoystickLayer.h"
#include "control/QVJoystick.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Acceleration.h"
#include "engine/Device.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "link/BlueService.h"

namespace {

using TouchType = engine::ui::Widget::TouchEventType;

// Length of the sweep's full turn, and so also the wait before tilting steers anything.
constexpr float kIntroSeconds = 2.3f;
constexpr float kSendInterval = 0.1f;
// Name of the timer that opens the next send in accfun.
constexpr const char* kSendKey = "sendAcc";
// Offsets closer to the centre than this share of the ring send the centre value.
constexpr float kDeadBand = 16.0f;
// Share of the radius beyond which the glow appears at the rim.
constexpr float kGlowShare = 0.68f;

// Keeps a channel within 1 to 255, the same range the rockers use around 128.
double clampByte(double value) { return std::max(1.0, std::min(255.0, value)); }

float clampByteF(float value) { return std::max(1.0f, std::min(255.0f, value)); }

int withDeadBand(float value) {
    return std::fabs(value - 128.0f) < kDeadBand ? 128 : static_cast<int>(value);
}

}  // namespace

// Needs a radius above 0, which accfun ensures. The ball at the top gives forward 256, clamped to
// 255. Turn is mirrored: the ball at the right rim gives 0, at the left rim 254. In the middle
// turn comes out as 127, which the dead band lifts to 128.
JoystickLayer::TiltBytes JoystickLayer::tiltBalanceValues(float dx, float dy, float radius) {
    const float forward = clampByteF((dy / radius + 1.0f) * 128.0f);
    const float turn = 255.0f - clampByteF((dx / radius + 1.0f) * 128.0f);
    return {withDeadBand(forward), withDeadBand(turn)};
}

JoystickLayer::TiltMix JoystickLayer::tiltFreeMix(float dx, float dy, float radius) {
    // The distance from the centre sets the strength s, 0 to 127 within the ring, and the
    // direction decides how it is split between the two channels.
    const double length = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    const double s = length / radius * 127.0;
    // Leaves before the division by length below. Here s is 0, so both channels rest at 128.
    if (length == 0.0) return {clampByte(128.0 + s), clampByte(128.0 + s)};
    // Angle from straight up, 0 to 180 degrees, without a side, which is why dx is tested below.
    // The clamp keeps rounding from pushing the ratio past 1, where acos gives no number.
    const double h = std::acos(std::max(-1.0, std::min(1.0, dy / length))) * 180.0 / M_PI;
    double u;
    double v;
    // One channel gets the full strength while the other fades with the angle. At the rim,
    // straight up gives 255 and 255, 45 degrees to the right gives 255 and 128, and 90 degrees
    // gives 255 and 1.
    if (h <= 90.0) {
        u = dx <= 0.0f ? 128.0 + s * (45.0 - h) / 45.0 : 128.0 + s;
        v = dx <= 0.0f ? 128.0 + s : 128.0 + s * (45.0 - h) / 45.0;
    } else {
        u = dx <= 0.0f ? 128.0 + s * (135.0 - h) / 45.0 : 128.0 - s;
        v = dx <= 0.0f ? 128.0 - s : 128.0 + s * (135.0 - h) / 45.0;
    }
    return {clampByte(u), clampByte(v)};
}

void JoystickLayer::gyroscopeCallBack(engine::Ref* /*sender*/) {
    AudioCache::getInstance()->playEffect("wirelwss_btn_click.wav");
    BlueService* link = BlueService::getInstance();
    // As in rockerCallBack, motion is stopped first and the mode is then asked for twice.
    link->moveAllStop(128, 0x8080);
    link->SwitchState(kTiltMode);
    link->SwitchState(kTiltMode);
    m_toastHolder->setVisible(false);
    // Closes the touch handlers from here on; the tilt side opens only after the intro, so in
    // between neither steers.
    m_isRockerMode = false;
    m_rockerOne->setVisible(false);
    m_rockerTwo->setVisible(false);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_rockerBtn->loadTextureNormal(config->fullPathForSkin("icon_rocker_unselect.png"));
    m_gyroscopeBtn->loadTextureNormal(config->fullPathForSkin("icon_gyroscope_selected.png"));
    for (engine::Node* node : {m_tiltBackdrop, m_tiltRing, m_tiltSweep}) node->setVisible(true);
    for (engine::Node* node :
         {m_dialGroup, static_cast<engine::Node*>(m_fireBtn), static_cast<engine::Node*>(m_fireCaption),
          static_cast<engine::Node*>(m_editBtn), static_cast<engine::Node*>(m_oneTog),
          static_cast<engine::Node*>(m_twoTog)})
        node->setVisible(false);
    m_fireProgress->setPercentage(0.0f);
    m_fireProgress->setVisible(false);
    if (m_freeSpeedBtn != nullptr) m_freeSpeedBtn->setVisible(false);

    m_tiltSweep->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::RotateBy::create(kIntroSeconds, 360.0f)),
                                 engine::CallFunc::create([this] {
                                     // The rocker button may have been tapped during the sweep;
                                     // then the sensor and the ball must stay off.
                                     if (m_isRockerMode) return;
                                     engine::Device::setAccelerometerEnabled(true);
                                     // The visible ball is what lets accfun work, so no reading
                                     // counts before this point.
                                     m_tiltBall->setVisible(true);
                                     m_tiltShadow->setVisible(true);
                                     m_tiltSweep->setVisible(false);
                                     m_tiltRing->setOpacity(255);
                                 }),
                                 nullptr));
}

void JoystickLayer::gyroscopeCallBack2(engine::Ref* sender, TouchType type) {
    if (type != TouchType::ENDED) return;
    gyroscopeCallBack(sender);
    if (getParent() != nullptr) {
        if (auto* bar = dynamic_cast<QVBaseLayer*>(getParent()->getChildByName("qvbaselayer")))
            bar->initTitle(CultrureService::getInstance()->getString("gyroscope"));
    }
    // Comes last and its result is not used: the mode and the title change whether or not a
    // controller is linked.
    if (QVBaseLayer* current = GameSceneManager::getInstance()->getCurBaseLayer()) current->toConnect();
}

// How far the ball's centre may travel: a ring 400 wide gives 160. A ring of 80 or less gives 0 or
// below, which accfun rejects before dividing by it.
float JoystickLayer::tiltRadius() const { return m_tiltRing->getBoundingBox().size.width / 2.0f - 40.0f; }

void JoystickLayer::accfun(engine::Acceleration* acceleration, engine::Event* /*event*/) {
    if (m_isRockerMode || !m_tiltBall->isVisible() || acceleration == nullptr) return;
    const float radius = tiltRadius();
    if (radius <= 0.0f) return;
    // Each reading pushes the ball on from where it is, so a steady tilt makes it roll to the rim:
    // 0.5 moves it 5 units per reading.
    engine::Vec2 target =
        m_tiltBall->getPosition() +
        engine::Vec2(static_cast<float>(10.0 * acceleration->x), static_cast<float>(10.0 * acceleration->y));
    const engine::Vec2 offset = target - m_tiltCentre;
    const float distance = offset.length();
    const float angle = std::atan2(offset.y, offset.x);
    // Puts the ball back on the rim in the same direction. distance keeps its value from before,
    // which is enough for the glow test below.
    if (distance > radius)
        target = m_tiltCentre + engine::Vec2(radius * std::cos(angle), radius * std::sin(angle));
    m_tiltBall->setPosition(target);

    // Turns the counterclockwise angle from the right into a clockwise one from the top: a ball at
    // the right gives 90, at the top 0, at the left -90.
    const float glow = (angle * -180.0f) / static_cast<float>(M_PI) + 90.0f;
    m_tiltGlow->setRotation(glow);
    m_tiltGlow->setVisible(distance / radius > kGlowShare);
    const int whole = static_cast<int>(glow);
    // Rounds to the nearest quarter turn by integer division: 50 gives 95 / 90 * 90 = 90, 40 gives
    // 0, -50 gives -90.
    m_tiltShadow->setRotation(static_cast<float>((glow > 0.0f ? whole + 45 : whole - 45) / 90 * 90));

    // The ball has already moved, so the picture follows every reading and only the sending is
    // held back. Skipped readings are not queued; the next frame uses the ball's place at that
    // time.
    if (BlueService::getInstance()->getSwitchNum() != kTiltMode || !m_tiltSendReady) return;
    m_tiltSendReady = false;
    scheduleOnce([this](float) { m_tiltSendReady = true; }, kSendInterval, kSendKey);

    const float dx = target.x - m_tiltCentre.x;
    const float dy = target.y - m_tiltCentre.y;
    const int mode = ConfigDataManager::getInstance()->getModeType();
    BlueService* link = BlueService::getInstance();
    if (mode == ModeSelfBalancing) {
        const TiltBytes values = tiltBalanceValues(dx, dy, radius);
        link->move(values.first, values.second, false, false);
    } else if (mode == ModeFreeControl) {
        const TiltMix mix = tiltFreeMix(dx, dy, radius);
        // Scales around the centre, so rest stays 128: at 0.5 a channel of 255 is sent as 191.
        const double r = freeModeOtherSpeedRadio;
        link->move(static_cast<int>((mix.u - 128.0) * r + 128.0),
                   static_cast<int>((mix.v - 128.0) * r + 128.0), true, true);
    }
}
