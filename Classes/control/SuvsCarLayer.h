#pragma once
// Remote control of the go-anywhere car (state 45): a steering wheel or tilt steering for the
// steering servo, a vertical throttle lever with gauge and cruise, a horn, a speedometer fed
// by the controller's speed reports, and a calibration popup that moves the servo's centre.
#include <string>

#include "engine/Acceleration.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/ui/Control.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventCustom;
class EventListenerAcceleration;
class Scene;
class Sprite;
namespace ui {
class Button;
class ControlPotentiometer;
class ControlSlider;
class LoadingBar;
class TextAtlas;
}  // namespace ui
}  // namespace engine

class SuvsCarLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "SuvsCarLayer";
    static constexpr const char* kCalibrationLayout = "addArchiveLayer";
    static constexpr const char* kSliderBoolKey = "SliderBool";
    static constexpr const char* kSliderValueKey = "SliderValue";
    static constexpr const char* kGuideSeenKey = "InsSuvsCar";
    static constexpr const char* kWheelReturnKey = "updateTouchState";
    static constexpr int kCalibrationTag = 10003;
    static constexpr int kHornSound = 39;
    static constexpr int kStartSound = 40;
    static constexpr int kGoAnywhereMode = 13;
    static constexpr int kJoystickState = 7;

    // What one lever position sends and shows; `forward` and `reverse` tell which parts
    // applied (both at the start position).
    struct Throttle {
        bool forward = false;
        bool reverse = false;
        int forwardFirst = 0, forwardSecond = 0;
        int reverseFirst = 0, reverseSecond = 0;
        float forwardPercent = 0.0f, reversePercent = 0.0f;
    };
    // The lever d above its start on a travel of T.
    static Throttle throttleFor(float d, float travel);
    // Speedometer scale for the controller's motor code; 0 for a code it does not know.
    static int fullScaleFor(int motorCode);
    // The offset of a confirmed calibration, 0 without one.
    static float storedOffset();

    static engine::Scene* createScene();
    static SuvsCarLayer* create();
    SuvsCarLayer() = default;
    ~SuvsCarLayer() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string getDescription() const override { return "SuvsCarLayer"; }

    void potentiometerValueChanged(engine::Ref* sender, engine::ui::Control::EventType type);
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);
    void addListener();
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    void showAddArchiveLayer(bool unused);
    void sliderChange(engine::Ref* sender, engine::ui::Control::EventType type);
    void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    engine::Node* getStartOverlay() const { return m_startOverlay; }
    engine::ui::Button* getStartButton() const { return m_startBtn; }
    engine::ui::Button* getBackButton() const { return m_backBtn; }
    engine::ui::Button* getCalibrationButton() const { return m_calibrationBtn; }
    engine::ui::Button* getTiltButton() const { return m_gyroBtn; }
    engine::ui::Button* getLever() const { return m_lever; }
    engine::ui::Button* getCruiseButton() const { return m_cruise; }
    engine::ui::Button* getHornButton() const { return m_horn; }
    engine::ui::ControlPotentiometer* getWheel() const { return m_wheel; }
    engine::ui::ControlPotentiometer* getSpeedDial() const { return m_speedDial; }
    engine::ui::TextAtlas* getSpeedNumber() const { return m_speedNumber; }
    engine::Sprite* getTiltMark() const { return m_tiltMark; }
    engine::ui::LoadingBar* getBar() const { return m_bar; }
    engine::Node* getNeedle() const { return m_needle; }
    engine::Node* getImageUp() const { return m_imageUp; }
    engine::Node* getImageDown() const { return m_imageDown; }
    const engine::Vec2& getLeverStart() const { return m_leverStart; }
    float getTravel() const;

private:
    void buildStartOverlay();
    void buildLayout();
    void buildWheel();
    void buildDials();
    void arrange();
    void startTouched(engine::ui::Widget::TouchEventType type);
    void leverTouched(engine::ui::Widget::TouchEventType type);
    void resetThrottle();
    // The lever, bar, needle and direction marks at rest; nothing is sent.
    void showThrottleAtRest();
    void tiltClicked();
    void cruiseClicked();
    void sendSteering(float angle);
    void showGauge(float percent);
    void goBack(bool stop);

    engine::Node* m_root = nullptr;
    engine::LayerColor* m_startOverlay = nullptr;
    engine::ui::Button* m_startBtn = nullptr;
    engine::ui::Button* m_overlayBack = nullptr;
    engine::ui::Button* m_backBtn = nullptr;
    engine::ui::Button* m_calibrationBtn = nullptr;
    engine::ui::Button* m_gyroBtn = nullptr;
    engine::ui::Button* m_lever = nullptr;
    engine::Node* m_down = nullptr;
    engine::Node* m_track = nullptr;
    engine::Node* m_imageUp = nullptr;
    engine::Node* m_imageDown = nullptr;
    engine::Node* m_gauge = nullptr;
    engine::Node* m_needle = nullptr;
    engine::ui::LoadingBar* m_bar = nullptr;
    engine::ui::Button* m_cruise = nullptr;
    engine::ui::Button* m_horn = nullptr;
    engine::ui::ControlPotentiometer* m_wheel = nullptr;
    engine::Sprite* m_tiltMark = nullptr;
    engine::Sprite* m_tiltWheel = nullptr;
    engine::Node* m_dialGroup = nullptr;
    engine::ui::ControlPotentiometer* m_speedDial = nullptr;
    engine::ui::TextAtlas* m_speedNumber = nullptr;
    engine::Node* m_speedCaption = nullptr;
    engine::Vec2 m_leverStart;
    engine::Vec2 m_downStart;
    engine::EventListenerAcceleration* m_tiltListener = nullptr;
    engine::ui::ControlSlider* m_slider = nullptr;
};
