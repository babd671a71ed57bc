// What the go-anywhere car's controls send: steering from the wheel or the tilt, throttle
// from the lever, the horn, the speed reports and the steering calibration.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AudioCache.h"
#include "app/BackKey.h"
#include "app/base/CultrureService.h"
#include "app/LayerMask.h"
#include "config/ConfigDataManager.h"
#include "control/AllInstructionScene.h"
#include "control/JoystickLayer.h"
#include "control/RemoteLinkPrompt.h"
#include "control/SuvsCarLayer.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/Label.h"
#include "engine/LayoutLoader.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlPotentiometer.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "link/BlueService.h"

namespace {

// Played by each button handler in this code that clicks: tilt, cruise, and OK and Cancel in the
// calibration popup.
constexpr const char* kClick = "wirelwss_btn_click.wav";
constexpr const char* kWheelDot = "Texture/SuvCarsicon/car_wheel_dot.png";
constexpr const char* kWheelDotHeld = "Texture/SuvCarsicon/car_wheel_dot_sel.png";
constexpr float kNeedleTime = 0.05f;

std::string skin(const std::string& name) { return ConfigDataManager::getInstance()->fullPathForSkin(name); }
std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }
BlueService* link() { return BlueService::getInstance(); }
// Looked up for each steering command, so a changed servo setting applies from the next command
// on.
int servo() { return ConfigDataManager::getInstance()->getSteeringFGearNum(); }

// Normal and pressed states get the same picture, so a toggle button keeps showing its setting
// while a finger is on it.
void setButtonImages(engine::ui::Button* button, const char* picture) {
    if (!button) return;
    button->loadTextureNormal(skin(picture));
    button->loadTexturePressed(skin(picture));
}

}  // namespace

// Maps the lever offset linearly to a value around 128, the rest position, and builds a pair whose
// parts move in opposite directions. Halfway up, m is 191.5, which gives 64 and 191 at about 50
// percent; halfway down, h is 64.5, which gives 191 and 64 at about 50 percent. Outside the travel
// both flags stay false and leverTouched changes nothing.
SuvsCarLayer::Throttle SuvsCarLayer::throttleFor(float d, float travel) {
    Throttle out;
    // Guards the divisions below; getTravel gives 0 when there is no up image.
    if (travel <= 0.0f) return out;
    if (d >= 0.0f && d <= travel) {
        float m = d * 127.0f / travel + 128.0f;
        // Snapping makes both ends exact despite float rounding: at the top m is 255, the pair is
        // 0 and 255, and the gauge gets 128 * 0.78125 = 100 percent.
        if (m > 254.0f) m = 255.0f;
        if (m < 128.1f) m = 128.0f;
        out.forward = true;
        out.forwardFirst = 256.0f - m == 1.0f ? 0 : static_cast<int>(256.0f - m);
        out.forwardSecond = static_cast<int>(m);
        out.forwardPercent = (m - 127.0f) * 0.78125f;
    }
    // Offset 0 lies in both ranges, so both parts are filled there: each pair is 128 and 128, with
    // 0.78125 percent forward and 0 percent reverse.
    if (d > -travel && d <= 0.0f) {
        float h = d * 127.0f / travel + 128.0f;
        if (h > 127.8f) h = 128.0f;
        // Near the lower end h approaches 1; taking it as 0 gives 100 percent on the gauge.
        if (h < 1.12f) h = 0.0f;
        out.reverse = true;
        // With h at 0 the subtraction would give 256, one more than a byte holds, so 255 is used.
        out.reverseFirst = h == 0.0f ? 255 : static_cast<int>(256.0f - h);
        out.reverseSecond = static_cast<int>(h);
        out.reversePercent = 100.0f - 0.78125f * h;
    }
    return out;
}

// The motors' full scales are one table, the twin-rocker screen's.
int SuvsCarLayer::fullScaleFor(int motorCode) { return JoystickLayer::fullScaleOf(motorCode); }

// The lever travels less than the image's full height: an image 430 high leaves 200 each way from
// the start position.
float SuvsCarLayer::getTravel() const {
    return m_imageUp ? m_imageUp->getContentSize().height - 230.0f : 0.0f;
}

void SuvsCarLayer::sendSteering(float angle) { link()->MovedSteeringControl(servo(), 1, angle); }

void SuvsCarLayer::startTouched(engine::ui::Widget::TouchEventType type) {
    using Touch = engine::ui::Widget::TouchEventType;
    if (type == Touch::BEGAN) {
        // The action runs on the layer rather than on the overlay, so removing the overlay on
        // release does not cancel the sound.
        runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::CallFunc::create([] { link()->fireVolumeMoveCallfunc(kStartSound); }), nullptr));
        return;
    }
    // The null check makes a second release harmless, since the first one clears the pointer.
    if (type != Touch::ENDED || !m_startOverlay) return;
    m_startOverlay->removeFromParent();
    m_startOverlay = nullptr;
    if (m_backBtn) m_backBtn->setVisible(true);
    // The overlay's buttons are dropped together with it; from here on getStartButton and
    // getStartOverlay return null.
    m_startBtn = nullptr;
    m_overlayBack = nullptr;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kGuideSeenKey, false)) return;
    // Marked as seen before the guide is built, so it is attempted on the first start only.
    store->setBoolForKey(kGuideSeenKey, true);
    std::vector<engine::Vec2> points;
    // The order is part of the contract with the guide, which receives bare points: calibration,
    // tilt, cruise, horn.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_calibrationBtn), static_cast<engine::Node*>(m_gyroBtn),
          static_cast<engine::Node*>(m_cruise), static_cast<engine::Node*>(m_horn)}) {
        if (!node) continue;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 anchor = node->getAnchorPoint();
        // The anchor, scaled by the size, is the button's own position point, here turned into
        // world coordinates because the guide is added to the scene and not to this layer.
        points.push_back(
            node->convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y)));
    }
    // A skipped button would shift the later points to the wrong places in the list, so the guide
    // needs all four.
    if (points.size() != 4) return;
    if (auto* guide = engine::createAndInit<AllInstructionScene>()) {
        guide->startInsSuvsCarEdit(points);
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            running->addChild(guide, 3);
    }
}

// Runs on each change of the wheel, whether from a finger or from setValue. It starts a per-frame
// check that centres the wheel after release, clamps the value to 25..75 and sends the angle, so
// the handler re-enters itself when it clamps or centres.
void SuvsCarLayer::potentiometerValueChanged(engine::Ref*, engine::ui::Control::EventType) {
    if (!isScheduled(kWheelReturnKey)) {
        schedule(
            [this](float) {
                // While the thumb is held the check just waits for the next frame.
                if (m_wheel->isSelected()) return;
                // Centring calls back while this schedule still exists, so none is started anew.
                m_wheel->setValue(50.0f);
                // Must follow setValue: the nested callback puts the held picture on the thumb,
                // and this line restores the idle one.
                if (m_wheel->getThumbSprite()) m_wheel->getThumbSprite()->setTexture(skin(kWheelDot));
                unschedule(kWheelReturnKey);
            },
            kWheelReturnKey);
    }
    if (m_wheel->getThumbSprite()) m_wheel->getThumbSprite()->setTexture(skin(kWheelDotHeld));
    float value = m_wheel->getValue();
    // Clamping calls back here with the clamped value, which is then sent.
    if (value < 25.0f) {
        m_wheel->setValue(25.0f);
        return;
    }
    if (value > 75.0f) {
        m_wheel->setValue(75.0f);
        return;
    }
    // One unit of the dial is 3.6 degrees, so 25..75 spans -90 to 90. A value of 40 gives -36, and
    // with a stored offset of 10 the servo is sent -26.
    if (value < 50.0f) {
        double angle = (static_cast<double>(value) - 50.0) * 3.6;
        angle += storedOffset();
        sendSteering(static_cast<float>(angle));
        return;
    }
    // A value of 50 or more goes one frame later, as the wheel reads then.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.0f), engine::CallFunc::create([this] {
                                           // The wheel is read again here instead of using the
                                           // captured value. After centring it reads 50, so the
                                           // angle sent is just the stored offset.
                                           double angle =
                                               (static_cast<double>(m_wheel->getValue()) - 50.0) * 3.6;
                                           angle += storedOffset();
                                           sendSteering(static_cast<float>(angle));
                                       }),
                                       nullptr));
}

// Switches between wheel and tilt steering. The flag holds the mode before the tap, so the wheel
// appears when tilt was on, and the tilt mark and tilt wheel appear when it was off.
void SuvsCarLayer::tiltClicked() {
    AudioCache::getInstance()->playEffect(kClick, false, false);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    const bool on = config->getGyro() == 1;
    setButtonImages(m_gyroBtn, on ? "Texture/SuvCarsicon/gyro.png" : "Texture/SuvCarsicon/gyro_selected.png");
    m_wheel->setVisible(on);
    m_tiltMark->setVisible(!on);
    m_tiltWheel->setVisible(!on);
    config->setGyro(on ? 0 : 1);
    if (on) {
        if (m_tiltListener) getEventDispatcher()->removeEventListener(m_tiltListener);
        // Cleared so that a later switch does not remove the same listener twice.
        m_tiltListener = nullptr;
    } else {
        addListener();
    }
}

// Call it only while m_tiltListener is null: the pointer tracks a single listener, and overwriting
// it would leave the earlier one registered with nothing to remove it by.
void SuvsCarLayer::addListener() {
    m_tiltListener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* acceleration, engine::Event* event) {
            onAcceleration(acceleration, event);
        });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_tiltListener, this);
}

// Tilt sets the speed of turning, not the angle. Each report adds five degrees per unit of x to
// the mark's rotation, which serves as the stored steering angle: x of 0.4 turns it 2 degrees
// further, up to 90 either way. With x at 0 the angle holds; it does not return to the centre by
// itself.
void SuvsCarLayer::onAcceleration(engine::Acceleration* acceleration, engine::Event*) {
    const float x = static_cast<float>(acceleration->x);
    const float step = std::fabs(x) * 5.0f;
    const float rotation = x > 0.0f ? std::min(m_tiltMark->getRotation() + step, 90.0f)
                                    : std::max(m_tiltMark->getRotation() - step, -90.0f);
    m_tiltMark->setRotation(rotation);
    // The offset goes into the command only, so the mark shows the uncalibrated angle and the
    // offset does not build up from report to report.
    sendSteering(rotation + storedOffset());
}

void SuvsCarLayer::showGauge(float percent) {
    if (m_bar) m_bar->setPercent(percent);
    if (m_needle) {
        // Lever moves can arrive faster than the needle turns; without stopping the running
        // rotation, several would pull at it at once.
        m_needle->stopAllActions();
        // Percent 0 puts the needle at -90 degrees, 50 at 0 and 100 at 90.
        m_needle->runAction(engine::RotateTo::create(kNeedleTime, percent * 1.8f - 90.0f));
    }
}

// Sends 128 and 128, the same pair throttleFor gives at the start position, then puts the controls
// back to match.
void SuvsCarLayer::resetThrottle() {
    link()->move(128, 128, false, false);
    showThrottleAtRest();
}

void SuvsCarLayer::showThrottleAtRest() {
    if (m_lever) m_lever->setPosition(m_leverStart);
    if (m_needle) {
        m_needle->stopAllActions();
        // The same angle showGauge gives for 0 percent.
        m_needle->runAction(engine::RotateTo::create(kNeedleTime, -90.0f));
    }
    if (m_bar) m_bar->setPercent(0.0f);
    if (m_imageUp) m_imageUp->setVisible(false);
    if (m_imageDown) m_imageDown->setVisible(false);
}

void SuvsCarLayer::leverTouched(engine::ui::Widget::TouchEventType type) {
    using Touch = engine::ui::Widget::TouchEventType;
    switch (type) {
        case Touch::BEGAN:
            AudioCache::getInstance()->playEffect("rockerm.wav", false, false);
            // Without a completed handshake the user gets the prompt, but the lever itself keeps
            // working and its moves are still passed to the link.
            if (!link()->getIsShakeHands()) RemoteLinkPrompt::showAfterDelay(this);
            break;
        case Touch::MOVED: {
            // The touch is converted to the parent's space because m_leverStart and the lever's
            // position are expressed there.
            const engine::Vec2 at = m_lever->getParent()->convertToNodeSpace(m_lever->getTouchMovePosition());
            const Throttle t = throttleFor(at.y - m_leverStart.y, getTravel());
            // Exactly at the start both blocks run, and the reverse one runs last: the down mark
            // stays visible and the gauge ends at 0.
            if (t.forward) {
                if (m_imageUp) m_imageUp->setVisible(true);
                if (m_imageDown) m_imageDown->setVisible(false);
                // Only the height follows the finger; x stays at the start, which keeps the lever
                // on its track.
                m_lever->setPosition(engine::Vec2(m_leverStart.x, at.y));
                link()->moveSuv(t.forwardFirst, t.forwardSecond);
                showGauge(t.forwardPercent);
            }
            if (t.reverse) {
                if (m_imageDown) m_imageDown->setVisible(true);
                if (m_imageUp) m_imageUp->setVisible(false);
                m_lever->setPosition(engine::Vec2(m_leverStart.x, at.y));
                link()->moveSuv(t.reverseFirst, t.reverseSecond);
                showGauge(t.reversePercent);
            }
            break;
        }
        case Touch::ENDED:
        case Touch::CANCELED:
            // With cruise on, nothing is sent on release, so the lever, the gauge and the last
            // throttle pair stay as they are.
            if (ConfigDataManager::getInstance()->getConstantSpeed() == 0) resetThrottle();
            break;
    }
}

// Switching cruise on sends nothing and takes effect at the next release of the lever. Switching
// it off resets the throttle at once, because the lever may have been left away from its start
// with no finger on it.
void SuvsCarLayer::cruiseClicked() {
    AudioCache::getInstance()->playEffect(kClick, false, false);
    ConfigDataManager* config = ConfigDataManager::getInstance();
    if (config->getConstantSpeed() == 1) {
        setButtonImages(m_cruise, "Texture/SuvCarsicon/speed.png");
        config->setConstantSpeed(0);
        if (m_down) m_down->setPosition(m_downStart);
        resetThrottle();
    } else {
        setButtonImages(m_cruise, "Texture/SuvCarsicon/speed_selected.png");
        config->setConstantSpeed(1);
    }
}

// Shows a speed report on the dial and as a number. The event's user data must point to at least
// 14 bytes, since index 13 is read for the motor code. Without a dial the number is not updated
// either.
void SuvsCarLayer::Application_UpdateResultCallFunc(engine::EventCustom* event) {
    const auto* frame = static_cast<const unsigned char*>(event ? event->getUserData() : nullptr);
    if (!frame || !m_speedDial) return;
    // High byte first: bytes 1 and 44 give 300.
    const int speed = frame[5] * 256 + frame[6];
    const int scale = fullScaleFor(frame[13]);
    double value = 0.0;
    // Full scale sits at 0.75 of the dial, so half of it gives 0.375. An unknown motor code has
    // scale 0, which would divide by zero; any nonzero speed then shows as 1.0.
    if (speed != 0) value = scale == 0 ? 1.0 : static_cast<double>(speed) / scale * 0.75;
    m_speedDial->setValue(static_cast<float>(value));
    if (m_speedDial->getThumbSprite())
        m_speedDial->getThumbSprite()->setTexture(skin(m_speedDial->getValue() != 0.0f
                                                           ? "Texture/SuvCarsicon/car_point.png"
                                                           : "Texture/SuvCarsicon/car_point_write.png"));
    // Two bytes give at most 65535, which fits easily.
    char number[16];
    std::snprintf(number, sizeof number, "%d", speed);
    if (m_speedNumber) m_speedNumber->setString(number);
}

void SuvsCarLayer::showAddArchiveLayer(bool) {
    // The tag lets only one popup exist at a time, so m_slider belongs to the popup on screen.
    if (getChildByTag(kCalibrationTag)) return;
    engine::Node* popup = engine::LayoutLoader::createNode(skin(kCalibrationLayout));
    if (!popup) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(origin + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
    addChild(popup, 103, kCalibrationTag);
    if (LayerMask* mask = LayerMask::create()) {
        mask->setScale(1.4f);
        // The mask covers the screen around the popup, whatever its own size.
        mask->setPosition(popup->convertToNodeSpace(origin));
        popup->addChild(mask, -1);
    }
    auto* confirm = popup->getChildByName<engine::ui::Button*>("Button_1");
    auto* cancel = popup->getChildByName<engine::ui::Button*>("Button_2");
    if (confirm) confirm->setTitleText(text("OK"));
    if (cancel) cancel->setTitleText(text("Cancel"));
    if (auto* title = popup->getChildByName<engine::ui::Text*>("Text_1"))
        title->setString(text("wheelcalibration"));
    engine::Node* place = popup->getChildByName("Image_7");
    // The image serves only as a place marker: the slider takes its position below.
    if (place) place->setVisible(false);
    if (engine::Node* field = popup->getChildByName("TextField_1")) field->setVisible(false);

    engine::UserDefault* store = engine::UserDefault::getInstance();
    ConfigDataManager* config = ConfigDataManager::getInstance();
    m_slider = engine::ui::ControlSlider::create(skin("ui_music_slider4.png"), skin("ui_music_slider2.png"),
                                                 skin("ui_music_slider3.png"));
    m_slider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Vec2 at = place ? place->getPosition() : engine::Vec2::ZERO;
    m_slider->setPosition(at);
    // The range 0..140 stands for -70 to 70 degrees, with 70 as the middle, matching the end
    // labels and the subtraction of 70 when a value is used.
    m_slider->setMaximumValue(140.0f);
    m_slider->setMinimumAllowedValue(0.0f);
    m_slider->setValue(store->getBoolForKey(kSliderBoolKey, false)
                           ? store->getFloatForKey(kSliderValueKey, 0.0f)
                           : static_cast<float>(config->getSteeringNum()));
    // OK stores the calibration value: it starts where the slider starts, so an untouched
    // slider keeps the stored calibration.
    config->setSteeringNum(static_cast<int>(m_slider->getValue()));
    // Attached after the starting value is set, so opening the popup does not move the servo.
    m_slider->addHandler(
        this,
        [this](engine::Ref* sender, engine::ui::Control::EventType type) { sliderChange(sender, type); },
        engine::ui::Control::EventType::VALUE_CHANGED);
    popup->addChild(m_slider, 5);
    for (auto [label, dx] : {std::make_pair("70°", 170.0f), std::make_pair("-70°", -170.0f)}) {
        engine::Label* end = engine::Label::createWithTTF(label, "fonts/fzlth.TTF", 20.0f);
        end->setColor(engine::Color3B(0, 0, 0));
        end->setPosition(at + engine::Vec2(dx, 0.0f));
        popup->addChild(end, 5);
    }
    if (confirm) {
        confirm->addClickEventListener([this, popup](engine::Ref*) {
            AudioCache::getInstance()->playEffect(kClick, false, false);
            ConfigDataManager* model = ConfigDataManager::getInstance();
            // The slider must be read before it is removed with the popup. At 85.6 the offset
            // becomes 15, and the slider value stored below is 85, the whole number kept in the
            // configuration.
            model->setSteeringOffsetNum(static_cast<int>(m_slider->getValue() - 70.0f));
            m_slider = nullptr;
            // Removing the popup can destroy the button and this closure with it, so the lines
            // after it use local variables and singletons, not captures.
            popup->removeFromParent();
            engine::UserDefault* keys = engine::UserDefault::getInstance();
            keys->setFloatForKey(kSliderValueKey, static_cast<float>(model->getSteeringNum()));
            keys->setBoolForKey(kSliderBoolKey, true);
        });
    }
    // Captured by value in the listeners because this local is gone by the time they run. Removal
    // comes last, as it can destroy the closure being run.
    const auto keepOld = [this, popup] {
        AudioCache::getInstance()->playEffect(kClick, false, false);
        m_slider = nullptr;
        popup->removeFromParent();
    };
    if (cancel) cancel->addClickEventListener([keepOld](engine::Ref*) { keepOld(); });
    // The back key answers as Cancel: the stored calibration stays.
    backkey::closeWith(popup, keepOld);
}

// Previews the calibration while sliding: the servo follows at once, but the stored keys change
// only on OK.
void SuvsCarLayer::sliderChange(engine::Ref* sender, engine::ui::Control::EventType) {
    auto* slider = dynamic_cast<engine::ui::ControlSlider*>(sender);
    if (!slider) return;
    ConfigDataManager::getInstance()->setSteeringNum(static_cast<int>(slider->getValue()));
    // The stored offset is left out because the slider position is itself the new offset: 100
    // sends 30 degrees.
    sendSteering(slider->getValue() - 70.0f);
}
