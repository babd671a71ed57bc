// Driving of the wireless car's control screen: the speed curve, the two levers, the hidden
// throttle panel and steering-wheel dial, and the send schedule with its group check.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/PopMenu.h"
#include "config/ConfigDataManager.h"
#include "engine/ActionInstant.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "mesh/MeshCommandsBase.h"
#include "mesh/WirelessBlueService.h"
#include "wireless/WirelessCarControlLayer.h"

namespace {

// Turns the positions of the levers, the throttle panel and the wheel dial into two shared
// numbers, speedByte and servoValue, and sends the pair to the car from a repeating timer. The
// lever and dial handlers write the numbers and call sendBaoWenSchedule, which starts the timer if
// it is not running. updateTick then sends the current pair; on finding speedByte 0 and servoValue
// at baseRotate it stops itself and leaves one last repeat to stopRunTick. Letting go of a lever
// therefore only puts its number back to rest.
constexpr const char* kUpdateTimer = "UPDATE";
constexpr const char* kStopRunTimer = "stopRun";
constexpr const char* kGroupTimer = "check_group_control";
constexpr const char* kTouchStateTimer = "updateTouchState";

// Needed because baseRotate plus or minus the steering span can pass either limit when baseRotate
// lies near one of them.
int clampServo(int value) {
    return std::min(std::max(value, WirelessCarControlLayer::kServoMin), WirelessCarControlLayer::kServoMax);
}

// Lights the arrow on the knob's side of home. With y equal to homeY both tests fail and both
// arrows go dark, which is what hideArrows relies on.
void showArrows(engine::Node* lever, float y, float homeY) {
    if (engine::Node* up = lever->getChildByName("Image_up")) up->setVisible(y > homeY);
    if (engine::Node* down = lever->getChildByName("Image_down")) down->setVisible(y < homeY);
}

void hideArrows(engine::Node* lever) { showArrows(lever, 0.0f, 0.0f); }

}  // namespace

// Forward takes 101 to 200 and reverse 0 to 99; 100 is not produced. A larger throttleDr lowers
// the percentage that gives full speed, from 100 at throttleDr 0 to 33 at throttleDr 100. With
// speedMode 2, throttleDr 0 and percent 50, v is 50, giving 151 forward or 50 in reverse; in
// another mode the ceiling of 50 makes that 126 or 25.
int WirelessCarControlLayer::getTrueSpeed(int percent, bool forward) const {
    const int ceiling = speedMode == 2 ? 100 : 50;
    const float knee = static_cast<float>(100 - throttleDr) / 100.0f * 67.0f + 33.0f;
    // The cap matters past the knee, and also for the throttle panel, where a touch beyond the bar
    // gives more than 100 percent.
    const float share = std::min(static_cast<float>(percent) / knee, 1.0f);
    const int v = static_cast<int>(static_cast<float>(ceiling) * share);
    return forward ? std::min(v + 101, 200) : std::min(v, 99);
}

float WirelessCarControlLayer::leverY(engine::ui::Button* knob, engine::Node* lever, float bottom,
                                      float top) const {
    const engine::Vec2 at = lever->convertToNodeSpace(knob->getTouchMovePosition());
    return std::min(std::max(at.y, bottom), top);
}

void WirelessCarControlLayer::speedLeverTouched(engine::ui::Widget::TouchEventType type) {
    using T = engine::ui::Widget::TouchEventType;
    if (type == T::BEGAN) {
        isSpeedLeverTouched = true;
    } else if (type == T::MOVED) {
        const float y = leverY(m_speedKnob, m_speedLever, speedKnobBottom, speedKnobTop);
        const float homeY = speedKnobHome.y;
        showArrows(m_speedLever, y, homeY);
        m_speedKnob->setPositionY(y);
        // The upper travel is the scale for both directions. With home at 100 and the top at 200,
        // y 150 is 50 percent forward and y 50 is 50 percent reverse.
        const float travel = speedKnobTop - homeY;
        const int percent = travel > 0 ? static_cast<int>(std::fabs(y - homeY) * 100.0f / travel) : 0;
        // A knob exactly at home counts as reverse at 0 percent, which gives the rest value 0;
        // forward at 0 percent would give 101 and keep the timer sending.
        speedByte = getTrueSpeed(percent, y > homeY);
        updateSpeedTable(speedByte);
        sendBaoWenSchedule();
    } else {
        isSpeedLeverTouched = false;
        // Under cruise the knob and speedByte stay as the finger left them, so the timer goes on
        // sending that speed.
        if (isCruise) return;
        resetSpeedLever();
    }
}

void WirelessCarControlLayer::resetSpeedLever() {
    hideArrows(m_speedLever);
    m_speedKnob->setPosition(speedKnobHome);
    speedByte = 0;
    updateSpeedTable(0);
}

void WirelessCarControlLayer::cruiseChanged(bool ticked) {
    isCruise = ticked;
    if (!ticked) resetSpeedLever();
}

void WirelessCarControlLayer::steerLeverTouched(engine::ui::Widget::TouchEventType type) {
    using T = engine::ui::Widget::TouchEventType;
    if (type == T::BEGAN) {
        isSteerLeverTouched = true;
    } else if (type == T::MOVED) {
        const float y = leverY(m_steerKnob, m_steerLever, steerKnobBottom, steerKnobTop);
        const float homeY = steerKnobHome.y;
        showArrows(m_steerLever, y, homeY);
        m_steerKnob->setPositionY(y);
        const float travel = steerKnobTop - homeY;
        const float o = travel > 0 ? std::fabs(y - homeY) / travel : 0.0f;
        float t = 0.0f;
        // Rounds the travel down to a multiple of kSteerStep, at most 1. With a step of 0.25, a
        // travel of 0.6 would give t 0.5.
        for (int k = 1; static_cast<float>(k) * kSteerStep <= o && t < 1.0f; ++k)
            t = std::min(static_cast<float>(k) * kSteerStep, 1.0f);
        const float offset = static_cast<float>(kSteerSpan) * t;
        const float value =
            y > homeY ? static_cast<float>(baseRotate) - offset : static_cast<float>(baseRotate) + offset;
        servoValue = clampServo(static_cast<int>(value));
        // The end-stop effect plays once per visit: endStopReached disarms it, and the lever must
        // come back below 0.9 to arm it again, so trembling near the end does not repeat it.
        if (t < 0.9f) {
            isStopSoundArmed = true;
        } else if (t == 1.0f && isStopSoundArmed) {
            endStopReached();
        }
        sendBaoWenSchedule();
    } else {
        isSteerLeverTouched = false;
        hideArrows(m_steerLever);
        m_steerKnob->setPosition(steerKnobHome);
        servoValue = baseRotate;
    }
}

void WirelessCarControlLayer::endStopReached() {
    isStopSoundArmed = false;
    AudioCache::getInstance()->playEffect(kStopSound);
    WirelessBlueService::getInstance()->playVibrate(kVibrateMs);
}

void WirelessCarControlLayer::potentiometerValueChanged(engine::Ref*, int) {
    if (!m_wheelDial) return;
    // This handler runs on each change of value, so the guard keeps a single timer that polls for
    // the dial being let go.
    if (!isScheduled(kTouchStateTimer))
        schedule(
            [this](float) {
                if (m_wheelDial->isSelected()) return;
                // The order matters: setValue runs this handler again, which puts the selected
                // picture on the thumb, so the plain picture has to be set afterwards. The timer
                // is removed last, or that nested call would schedule it anew.
                m_wheelDial->setValue(50.0f);
                if (m_wheelDial->getThumbSprite())
                    m_wheelDial->getThumbSprite()->setTexture(
                        ConfigDataManager::getInstance()->fullPathForSkin(
                            "Texture/SuvCarsicon/car_wheel_dot.png"));
                servoValue = baseRotate;
                unschedule(kTouchStateTimer);
            },
            kTouchStateTimer);
    if (m_wheelDial->getThumbSprite())
        m_wheelDial->getThumbSprite()->setTexture(
            ConfigDataManager::getInstance()->fullPathForSkin("Texture/SuvCarsicon/car_wheel_dot_sel.png"));
    float value = m_wheelDial->getValue();
    const float clamped = std::min(std::max(value, kWheelLow), kWheelHigh);
    if (clamped != value) {
        value = clamped;
        // setValue reports the change again; the clamped value passes through unchanged.
        m_wheelDial->setValue(value);
        if (isStopSoundArmed) endStopReached();
    }
    if (value > 26.0f && value < 74.0f) isStopSoundArmed = true;
    // Values above 50 steer towards lower servo values: 75 gives baseRotate minus kSteerSpan, 25
    // gives baseRotate plus kSteerSpan, and 50 gives baseRotate itself.
    servoValue = clampServo(static_cast<int>(static_cast<float>(baseRotate) +
                                             (value - 50.0f) / -25.0f * static_cast<float>(kSteerSpan)));
    sendBaoWenSchedule();
}

void WirelessCarControlLayer::updateSpeedBar(engine::Touch* touch) {
    if (!m_throttle || !m_barUp || !m_barDown) return;
    const engine::Vec2 at = m_throttle->convertToNodeSpace(touch->getLocation());
    // The midpoint between the two bars divides forward from reverse, and each side is measured
    // against its own bar's height. With mid at 100 and an upper bar 80 high, a touch at 140 is 50
    // percent forward. The opposite bar is emptied so that one direction shows at a time.
    const float mid = (m_barUp->getPositionY() + m_barDown->getPositionY()) / 2.0f;
    bool forward;
    float percent;
    if (at.y >= mid) {
        const float height = m_barUp->getContentSize().height;
        percent = height > 0 ? (at.y - mid) / height * 100.0f : 0.0f;
        m_barUp->setPercent(percent);
        m_barDown->setPercent(0);
        forward = true;
    } else {
        const float height = m_barDown->getContentSize().height;
        percent = height > 0 ? (mid - at.y) / height * 100.0f : 0.0f;
        m_barDown->setPercent(percent);
        m_barUp->setPercent(0);
        forward = false;
    }
    speedByte = getTrueSpeed(static_cast<int>(percent), forward);
    updateSpeedTable(speedByte);
}

void WirelessCarControlLayer::carStop() {
    speedByte = 0;
    if (m_barUp) m_barUp->setPercent(0);
    if (m_barDown) m_barDown->setPercent(0);
    updateSpeedTable(0);
}

// Cheap to call on each movement, as it returns while the timer runs. Starting it cancels a
// pending stop repeat, so a late repeat does not mix with the new drive.
void WirelessCarControlLayer::sendBaoWenSchedule() {
    if (isScheduled(kUpdateTimer)) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    // The flags of an earlier check are cleared before the new request, so that its answer is not
    // taken for this one. Driving does not wait for the answer.
    if (module && isGroupCheckPending) {
        unschedule(kGroupTimer);
        isGroupCheckPending = false;
        isGroupListReceived = false;
        isGroupCheckTimedOut = false;
        link->getVendorModelSubscription(module->dstAddr);
        scheduleOnce([this](float) { isGroupCheckTimedOut = true; }, kGroupCheckSeconds, kGroupTimer);
    }
    unschedule(kStopRunTimer);
    schedule([this](float dt) { updateTick(dt); }, kUpdateTimer);
}

void WirelessCarControlLayer::updateTick(float) {
    // There is no return here: this same tick still sends the rest values below, and stopRunTick
    // repeats them once after kStopRunInterval in case the first message is lost.
    if (speedByte == 0 && servoValue == baseRotate) {
        stopRunCount = 0;
        schedule([this](float dt) { stopRunTick(dt); }, kStopRunInterval, kStopRunTimer);
        unschedule(kUpdateTimer);
    }
    WirelessBlueService* link = WirelessBlueService::getInstance();
    ConnectDeviceInfo* module = link->getCurConnectDevice();
    if (!link->isLinked()) {
        stopDriving();
        // A module whose link is being dropped is not missing: its loss is reported next.
        if (!module) showNoDevice();
        return;
    }
    // Checked only after the list has arrived; until then, or after a timeout, commands go out
    // without this test.
    if (isGroupListReceived && !module->checkGroup(link->getMotorGroupAddress())) {
        unschedule(kUpdateTimer);
        showDeviceError();
        return;
    }
    sendCurrent();
    vibrateForDirection();
}

void WirelessCarControlLayer::stopRunTick(float) {
    ++stopRunCount;
    if (WirelessBlueService::getInstance()->isLinked()) sendCurrent();
    if (stopRunCount == 1) unschedule(kStopRunTimer);
}

// Leaves speedByte alone unless cruise is on, in which case endCruise resets the lever and the
// speed with it.
void WirelessCarControlLayer::stopDriving() {
    unschedule(kUpdateTimer);
    unschedule(kStopRunTimer);
    endCruise();
}

// Clears the box and then calls cruiseChanged directly, so the tick, the flag and the lever agree.
void WirelessCarControlLayer::endCruise() {
    if (!isCruise) return;
    if (m_cruiseBox) m_cruiseBox->setSelected(false);
    cruiseChanged(false);
}

// The timers stop first, so no tick can send a half-reset pair while the values below return to
// rest.
void WirelessCarControlLayer::letGoOfLevers() {
    isSpeedLeverTouched = false;
    isSteerLeverTouched = false;
    stopDriving();
    resetSpeedLever();
    hideArrows(m_steerLever);
    m_steerKnob->setPosition(steerKnobHome);
    servoValue = baseRotate;
    carStop();  // the hidden throttle panel too
}

void WirelessCarControlLayer::sendCurrent() {
    WirelessBlueService* link = WirelessBlueService::getInstance();
    auto* message = new MeshCommandsBase();
    // After a group check timeout, -1 is passed in place of the motor group address.
    message->commandNewMotorAndSteer(isGroupCheckTimedOut ? -1 : link->getMotorGroupAddress(), speedByte,
                                     servoValue);
    std::vector<MeshCommandsBase*> batch{message};
    link->UpdateCommandsVec(batch);
}

// Gives one pulse per change of direction, not one per tick. Rest arms the forward pulse, so 0,
// 150, 150, 0, 150 pulses at each first 150. The reverse pulse is armed only by a forward speed,
// so going from reverse to rest and back to reverse stays quiet.
void WirelessCarControlLayer::vibrateForDirection() {
    if (speedByte == 100) return;
    WirelessBlueService* link = WirelessBlueService::getInstance();
    if (speedByte > 100) {
        isReverseVibrateArmed = true;
        if (isForwardVibrateArmed) {
            isForwardVibrateArmed = false;
            link->playVibrate(kVibrateMs);
        }
        return;
    }
    isForwardVibrateArmed = true;
    if (speedByte >= 1 && isReverseVibrateArmed) {
        isReverseVibrateArmed = false;
        link->playVibrate(kVibrateMs);
    }
}

void WirelessCarControlLayer::showNoDevice() {
    // Lever movements restart the timer and each failing tick ends up here, so without the tag
    // test the dialogs would pile up.
    if (getChildByTag(kNoDeviceTag)) return;
    CultrureService* texts = CultrureService::getInstance();
    PopMenu* dialog = PopMenu::create(texts->getString("prompt"), texts->getString("tip_no_device"),
                                      texts->getString("OK"), "", 1, nullptr, nullptr);
    if (!dialog) return;
    dialog->setTag(kNoDeviceTag);
    addChild(dialog, kDialogZ);
}

void WirelessCarControlLayer::showDeviceError() {
    if (getChildByTag(kDeviceErrorTag)) return;
    CultrureService* texts = CultrureService::getInstance();
    engine::CallFunc* repair = engine::CallFunc::create([this]() {
        // openPopup is tested when OK is pressed, since it may not be set.
        if (openPopup) openPopup(this, kAutoConnectTag, true);
    });
    PopMenu* dialog = PopMenu::create(texts->getString("prompt"), texts->getString("tip_device_error"),
                                      texts->getString("OK"), texts->getString("Cancel"), 2, repair, nullptr);
    if (!dialog) return;
    dialog->setTag(kDeviceErrorTag);
    addChild(dialog, kDialogZ);
}
