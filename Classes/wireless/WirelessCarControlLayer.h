#pragma once
// The wireless car's control screen (state 51): a speed lever and a steering lever turned
// into one motor-and-servo message per frame for the car's group, the speed display, the
// constant-speed box, the group check of the linked module and the driving settings that
// arrive as custom events.
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "wireless/InterfaceUpDateDevice.h"

class BlueConnectTipLayer;

namespace engine {
class Event;
class Scene;
class Touch;
namespace ui {
class Button;
class CheckBox;
class ControlPotentiometer;
class ImageView;
class LoadingBar;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace engine

class WirelessCarControlLayer : public engine::Layer, public InterfaceUpDateDevice {
public:
    static constexpr const char* kControlLayout = "Scene/WirelessCar/WirelessCarControlLayer";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kStopSound = "wireless_car_wheel_killed.wav";
    static constexpr int kVibrateMs = 40;
    static constexpr int kServoMin = 53;
    static constexpr int kServoMax = 293;
    static constexpr int kSteerSpan = 60;
    static constexpr float kSteerStep = 0.083333336f;  // one twelfth in single precision
    static constexpr float kKnobTravel = 0.75714284f;
    static constexpr float kGroupCheckSeconds = 3.0f;
    static constexpr float kStopRunInterval = 0.1f;
    static constexpr float kWheelLow = 25.472221f;
    static constexpr float kWheelHigh = 75.0f;
    static constexpr int kNoDeviceTag = 100;
    static constexpr int kDeviceErrorTag = 1000;
    static constexpr int kAutoConnectTag = 20000;
    static constexpr int kDialogZ = 900;
    static constexpr int kPopupZ = 500;
    static constexpr int kAutoConfigTag = 10000;
    static constexpr int kAddDeviceTag = 30000;
    static constexpr int kServoListTag = 40000;
    static constexpr int kClearConfigTag = 50000;
    static constexpr int kSettingsTag = 60000;
    static constexpr int kUpdateTag = 70000;
    static constexpr int kUpdateZ = 99999;
    static constexpr int kTipZ = 999999;
    static constexpr const char* kButtonLayout = "Scene/WirelessCar/WirelessBtnLayer";
    static constexpr const char* kBlueOffName = "blueOff";
    // Module versions above this answer the serial check before an update.
    static constexpr int kSerialCheckVersion = 200;
    enum ButtonTag {
        kBack = 0,
        kOtherApp,
        kBlueTooth,
        kViewSwitch,
        kSettings,
        kAdvanced,
        kHorn,
        kButtonCount
    };

    static WirelessCarControlLayer* s_pWirelessCarControlLayer;
    // The automatic connection pop-up on screen was opened by the Bluetooth button.
    static bool s_AutoConnectBtnIn;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(WirelessCarControlLayer)

    WirelessCarControlLayer();
    ~WirelessCarControlLayer() override;
    bool init() override;

    // ----- driving
    void sendBaoWenSchedule();
    int getTrueSpeed(int percent, bool forward) const;
    void updateSpeedTable(int speed);
    void updateSpeedBar(engine::Touch* touch);
    void carStop();
    void updateMirror();
    void potentiometerValueChanged(engine::Ref* sender, int event);
    void speedPotentiometerValueChanged(engine::Ref* sender, int event);

    // Opens the pop-up of a tag (automatic configuration 10000, automatic connection 20000
    // with `flag` as repair-on-entry, clear configuration 50000 with `flag` as opened from a
    // setup pop-up, settings 60000, update 70000) on this screen; set by whoever provides
    // those pop-ups. Unset, nothing opens.
    std::function<void(WirelessCarControlLayer*, int tag, bool flag)> openPopup;
    // Shows the one-time guide over the buttons at these screen points (other app, Bluetooth,
    // advanced settings, settings, view switch, horn, constant speed); true when it showed.
    // Unset, no guide shows and it stays due.
    // Constructed on first use, so that the composition root may set it at load whatever the
    // order of static initialisation.
    static std::function<bool(const std::vector<engine::Vec2>& points)>& showControlGuide();

    // The children that take the back key, first match wins.
    static const std::vector<int>& backKeyOrder();

    // The custom joystick view that the view switch flips to, with its held-control test and
    // its one-time guide. Without one the view switch stays hidden.
    void setJoystickLayer(engine::Node* layer, std::function<bool()> isControl,
                          std::function<void()> checkGuide);
    engine::Node* getJoystickLayer() const { return m_joystickLayer; }
    engine::Node* getControlRoot() const { return m_root; }

    // ----- entering, buttons, back key and the link's events
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void btnCallback(engine::Ref* sender);
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);
    void addCustomEventListener();
    void showAutoConfigLayer(bool fromButton);
    void checkIsShowUpdateLayer();
    void ShowUpdateLayer();
    void setButtonVisible(bool visible);
    void showStartLayer();
    void checkCreateGuide();
    void showWaitLayer();
    void updateDeviceSuccess() override;
    void updateDeviceFail() override;
    engine::ui::Button* getButton(int tag) const {
        return tag >= 0 && tag < kButtonCount ? m_buttons[tag] : nullptr;
    }
    engine::Node* getStartOverlay() const { return m_startOverlay; }
    engine::Node* getCoverOverlay() const { return m_coverOverlay; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }

    // Arms the group check again; the link-loss handling calls it.
    void armGroupCheck() { isGroupCheckPending = true; }

    // ----- state read by the screen's pop-ups and tests
    int getBaseRotate() const { return baseRotate; }
    int getThrottleDr() const { return throttleDr; }
    int getSpeedMode() const { return speedMode; }
    bool getIsMirror() const { return isMirror; }
    int getSpeedByte() const { return speedByte; }
    int getServoValue() const { return servoValue; }
    bool getIsCruise() const { return isCruise; }
    bool getIsGroupCheckTimedOut() const { return isGroupCheckTimedOut; }
    bool getIsGroupListReceived() const { return isGroupListReceived; }
    engine::ui::ImageView* getSpeedLever() const { return m_speedLever; }
    engine::ui::ImageView* getSteerLever() const { return m_steerLever; }
    engine::ui::Button* getSpeedKnob() const { return m_speedKnob; }
    engine::ui::Button* getSteerKnob() const { return m_steerKnob; }
    engine::ui::CheckBox* getCruiseBox() const { return m_cruiseBox; }
    engine::ui::TextAtlas* getSpeedNumber() const { return m_speedNumber; }
    engine::ui::ControlPotentiometer* getSpeedDial() const { return m_speedDial; }
    engine::ui::ControlPotentiometer* getWheelDial() const { return m_wheelDial; }
    engine::Vec2 getSpeedKnobHome() const { return speedKnobHome; }
    engine::Vec2 getSteerKnobHome() const { return steerKnobHome; }
    float getSpeedKnobTop() const { return speedKnobTop; }
    float getSpeedKnobBottom() const { return speedKnobBottom; }
    float getSteerKnobTop() const { return steerKnobTop; }
    float getSteerKnobBottom() const { return steerKnobBottom; }

private:
    void buildEntry();
    void switchView();
    void openUpdateLayer();
    void openAdvancedSettings();
    void openSettings();
    void onDeviceDisconnect();
    // The update pop-up's report: the shade waits for the module's restart.
    void reportUpdate(bool succeeded);
    void twoButtonDialog(const char* title, const char* text, const std::function<void()>& onOk);
    void oneButtonDialog(const char* title, const std::string& text, const std::function<void()>& onOk,
                         const char* name = nullptr);
    void buildControls();
    void buildSpeedDisplay();
    void buildWheelDial();
    void measureLevers();
    void listenToSettings();
    void speedLeverTouched(engine::ui::Widget::TouchEventType type);
    void steerLeverTouched(engine::ui::Widget::TouchEventType type);
    void resetSpeedLever();
    void cruiseChanged(bool ticked);
    void updateTick(float dt);
    void stopRunTick(float dt);
    // The car's link is gone or going: nothing more is sent and a cruise ends, so that the car
    // moves again only when a control asks.
    void stopDriving();
    void endCruise();
    // The app goes to the background: the levers go home and nothing drives on when it comes back.
    void letGoOfLevers();
    void sendCurrent();
    void vibrateForDirection();
    void showNoDevice();
    void showDeviceError();
    void endStopReached();
    // The knob's touch-move position in its lever's coordinates, y clamped to [bottom, top].
    float leverY(engine::ui::Button* knob, engine::Node* lever, float bottom, float top) const;

    int baseRotate;
    int throttleDr;
    int speedMode;
    bool isMirror;
    int speedByte = 0;
    int servoValue;
    bool isSpeedLeverTouched = false;
    bool isSteerLeverTouched = false;
    bool isCruise = false;
    bool isStopSoundArmed = true;
    bool isForwardVibrateArmed = true;
    bool isReverseVibrateArmed = true;
    bool isGroupCheckPending = true;
    bool isGroupListReceived = false;
    bool isGroupCheckTimedOut = false;
    int stopRunCount = 0;

    engine::Vec2 speedKnobHome;
    engine::Vec2 steerKnobHome;
    float speedKnobTop = 0.0f;
    float speedKnobBottom = 0.0f;
    float steerKnobTop = 0.0f;
    float steerKnobBottom = 0.0f;
    engine::Vec2 steerLeverPos;
    engine::Vec2 speedLeverPos;

    engine::Node* m_root = nullptr;
    engine::ui::ImageView* m_speedLever = nullptr;
    engine::ui::ImageView* m_steerLever = nullptr;
    engine::ui::Button* m_speedKnob = nullptr;
    engine::ui::Button* m_steerKnob = nullptr;
    engine::ui::CheckBox* m_cruiseBox = nullptr;
    engine::ui::TextAtlas* m_speedNumber = nullptr;
    engine::ui::ControlPotentiometer* m_speedDial = nullptr;
    engine::ui::ControlPotentiometer* m_wheelDial = nullptr;
    engine::Node* m_wheelImage = nullptr;
    engine::ui::Widget* m_throttle = nullptr;
    engine::ui::LoadingBar* m_barUp = nullptr;
    engine::ui::LoadingBar* m_barDown = nullptr;

    engine::Node* m_buttonRoot = nullptr;
    engine::ui::Button* m_buttons[kButtonCount] = {};
    engine::Node* m_startOverlay = nullptr;
    engine::Node* m_coverOverlay = nullptr;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    bool isUpdateFinished = false;
    bool isUpdateSucceeded = false;
    bool isWaitingRestart = false;
    bool m_eventsAttached = false;
    engine::Node* m_joystickLayer = nullptr;
    std::function<bool()> m_joystickIsControl;
    std::function<void()> m_joystickGuide;
    float controlRootHomeY = 0.0f;
    float joystickLayerHomeY = 0.0f;
};
