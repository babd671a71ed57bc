#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
struct Acceleration;
class Event;
class EventCustom;
class EventListenerCustom;
class LabelAtlas;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Button;
class ControlPotentiometer;
class Text;
}  // namespace ui
}  // namespace engine

class QVJoystick;

// The classic remote control of the main controller: two one-axis rockers whose values are
// summed into rocker frames (controller mode 7), a fire button with its cooldown, two speed
// dials fed by the controller's speed reports, two toggles that turn each rocker between a
// vertical and a horizontal axis, and the speed-limit switch of free control.
class JoystickLayer : public engine::Layer {
public:
    // Controller modes this screen switches to.
    static constexpr int kJoystickMode = 7;
    static constexpr int kTiltMode = 9;
    static constexpr int kTagDialIconA = 1;
    static constexpr int kTagDialCaptionA = 2;
    static constexpr int kTagDialIconB = 3;
    static constexpr int kTagDialCaptionB = 4;

    static engine::Scene* createScene();
    static JoystickLayer* create();
    JoystickLayer() = default;
    ~JoystickLayer() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    std::string getDescription() const override { return "JoystickLayer"; }

    void judgeModeInitUI();
    void rockerFunc();
    void sendJoystickData(int a, int b);
    void rockerCallBack(engine::Ref* sender);
    void rockerCallBack2(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void FireCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void BackhomeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void togToast(int kind);
    void Application_UpdateResultCallFunc(engine::EventCustom* event);
    void onKeyPressed(int key, engine::Event* event);
    void onKeyReleased(int key, engine::Event* event);
    void lockonKeyPressed(int key, engine::Event* event);
    void lockonKeyReleased(int key, engine::Event* event);
    void potentiometerValueChanged(engine::Ref* /*sender*/, int /*eventType*/) {}

    // Dial values of a speed report (20 bytes) in a robot mode: {speed A, speed B, dial A, dial B}.
    struct SpeedReading {
        int speedA = 0;
        int speedB = 0;
        float dialA = 0.0f;
        float dialB = 0.0f;
    };
    static SpeedReading readSpeedReport(const unsigned char* frame, int modeType);
    // Tilt steering: the two values of a ball offset (dx, dy) in a ring of radius R.
    struct TiltBytes {
        int first = 128;
        int second = 128;
    };
    // Self-balancing: forward and turn value, each with its dead band of 16 around 128.
    static TiltBytes tiltBalanceValues(float dx, float dy, float radius);
    // Free control: the two motors' mix u, v (clamped to 1..255) before the speed ratio.
    struct TiltMix {
        double u = 128.0;
        double v = 128.0;
    };
    static TiltMix tiltFreeMix(float dx, float dy, float radius);
    void accfun(engine::Acceleration* acceleration, engine::Event* event);
    void gyroscopeCallBack(engine::Ref* sender);
    void gyroscopeCallBack2(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    float tiltRadius() const;
    engine::Vec2 getTiltCentre() const { return m_tiltCentre; }
    engine::Sprite* getTiltBall() const { return m_tiltBall; }
    engine::Sprite* getTiltGlow() const { return m_tiltGlow; }
    engine::Sprite* getTiltRing() const { return m_tiltRing; }

    // Full scale of a motor by its code; 0 for a code without one.
    static int fullScaleOf(int motorCode);

    QVJoystick* getFirstRocker() const { return m_rockerOne; }
    QVJoystick* getSecondRocker() const { return m_rockerTwo; }
    engine::ui::Button* getFireButton() const { return m_fireBtn; }
    engine::ui::Button* getBackButton() const { return m_backBtn; }
    engine::ui::Button* getEditButton() const { return m_editBtn; }
    engine::ui::Button* getRockerModeButton() const { return m_rockerBtn; }
    engine::ui::Button* getTiltButton() const { return m_gyroscopeBtn; }
    engine::ui::Button* getFirstToggle() const { return m_oneTog; }
    engine::ui::Button* getSecondToggle() const { return m_twoTog; }
    engine::ui::Button* getFreeSpeedButton() const { return m_freeSpeedBtn; }
    engine::ProgressTimer* getFireCooldown() const { return m_fireProgress; }
    engine::ui::ControlPotentiometer* getDialA() const { return m_dialA; }
    engine::ui::ControlPotentiometer* getDialB() const { return m_dialB; }
    engine::LabelAtlas* getNumberA() const { return m_numberA; }
    engine::LabelAtlas* getNumberB() const { return m_numberB; }
    engine::Node* getDialGroup() const { return m_dialGroup; }
    engine::Node* getToastHolder() const { return m_toastHolder; }
    bool isRockerMode() const { return m_isRockerMode; }

private:
    void buildTopButtons();
    void buildTiltSprites();
    void buildRockers();
    void buildDials();
    void buildFire();
    void buildToggles();
    void applyRockerOrientations();
    void toggleFirst();
    void toggleSecond();
    void switchFreeSpeed();
    void editCallback();
    void setTopButtonsEnabled(bool enabled);
    void routeBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void routeEnded(const std::vector<engine::Touch*>& touches, engine::Event* event, bool cancelled);
    void fireWhenLinked();
    engine::Node* placed(engine::Node* node, int z = 0);
    engine::Sprite* skinSprite(const std::string& name);
    engine::ui::Button* skinButton(const std::string& normal, const std::string& pressed,
                                   const std::string& disabled);

    int m_touchOne = -1;
    int m_touchTwo = -1;
    bool m_slotOneFree = true;
    bool m_slotTwoFree = true;
    bool m_isRockerMode = false;
    bool m_tiltSendReady = true;
    engine::Vec2 m_tiltCentre;
    std::int64_t m_entryTime = -1;
    engine::EventListenerCustom* m_speedListener = nullptr;

    QVJoystick* m_rockerOne = nullptr;
    QVJoystick* m_rockerTwo = nullptr;
    engine::ui::Button* m_backBtn = nullptr;
    engine::ui::Button* m_editBtn = nullptr;
    engine::ui::Button* m_rockerBtn = nullptr;
    engine::ui::Button* m_gyroscopeBtn = nullptr;
    engine::ui::Button* m_fireBtn = nullptr;
    engine::ui::Button* m_oneTog = nullptr;
    engine::ui::Button* m_twoTog = nullptr;
    engine::ui::Button* m_freeSpeedBtn = nullptr;
    engine::ProgressTimer* m_fireProgress = nullptr;
    engine::ui::Text* m_fireCaption = nullptr;
    engine::Node* m_dialGroup = nullptr;
    engine::ui::ControlPotentiometer* m_dialA = nullptr;
    engine::ui::ControlPotentiometer* m_dialB = nullptr;
    engine::LabelAtlas* m_numberA = nullptr;
    engine::LabelAtlas* m_numberB = nullptr;
    engine::Node* m_toastHolder = nullptr;
    engine::Sprite* m_tiltBackdrop = nullptr;
    engine::Sprite* m_tiltRing = nullptr;
    engine::Sprite* m_tiltBall = nullptr;
    engine::Sprite* m_tiltSweep = nullptr;
    engine::Sprite* m_tiltShadow = nullptr;
    engine::Sprite* m_tiltGlow = nullptr;
};

// The free-control speed ratio, 0.5 or 1.0; set from "isFreeModeMaxSpeed" when the screen is made.
extern float freeModeOtherSpeedRadio;
