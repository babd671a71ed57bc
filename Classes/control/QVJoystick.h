#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// Sound state of a rocker whose axis is vertical on the screen.
enum moveForwardSound : int {
    ForwardSoundPositive = 0,
    ForwardSoundNotPositive = 2,
    ForwardSoundRest = 4,
};

// Sound state of a rocker whose axis is horizontal on the screen.
enum TurningSound : int {
    TurningSoundNotPositive = 8,
    TurningSoundPositive = 10,
    TurningSoundRest = 12,
};

// One-axis rocker of the classic remote control. The knob moves along the rocker's local y
// axis, following the finger the owning screen hands over; the screen turns the whole rocker
// so that axis is vertical or horizontal. The knob's offset becomes the A and B values through
// the key bindings of the current robot mode. The rocker listens to no touches itself.
class QVJoystick : public engine::Node {
public:
    // Accept radius around either rocker centre of the screen.
    static constexpr float kAcceptRadius = 90.0f;
    // The knob moves only while its offset stays below these.
    static constexpr float kHorizontalLimit = 73.0f;
    static constexpr float kVerticalLimit = 72.5f;
    static constexpr const char* kMoveSound = "rockerm.wav";

    static QVJoystick* create();
    ~QVJoystick() override = default;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setOpacity(std::uint8_t opacity) override;
    std::string getDescription() const override { return "QVJoystick"; }

    void initialize(std::string knobImage, std::string baseImage, std::string highlightImage);

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void touchCancelled(engine::Touch* touch, engine::Event* event);

    int getANum();
    int getBNum();
    // Binding list of direction slot `slot` (1 to 4) of the current robot mode.
    std::vector<int32_t> getControl(int slot);

    virtual int getForwardState() const { return m_moveForwardSound; }
    virtual void setForwardState(int state) { m_moveForwardSound = state; }
    virtual int getTurningState() const { return m_TurningSound; }
    virtual void setTurningState(int state) { m_TurningSound = state; }

    const engine::Rect& getTouchRect() const { return m_touchRect; }
    void setTouchRect(const engine::Rect& rect) { m_touchRect = rect; }
    const engine::Vec2& getCenterPos() const { return m_centerPos; }
    void setCenterPos(const engine::Vec2& centre) { m_centerPos = centre; }
    bool getIsHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool horizontal) { m_isHorizontal = horizontal; }
    bool getIsSecond() const { return m_isSecond; }
    void setIsSecond(bool second) { m_isSecond = second; }
    bool getIsActive() const { return m_isActive; }

    bool isLeft() const { return m_isLeft; }
    bool isRight() const { return m_isRight; }
    bool isUp() const { return m_isUp; }
    bool isDown() const { return m_isDown; }

    engine::Sprite* getBaseSprite() const { return m_base; }
    engine::Sprite* getKnobSprite() const { return m_knob; }
    engine::Sprite* getHighlightSprite() const { return m_highlight; }

    // The value of the pair {odd, odd + 1} for a knob at `y` with binding list `codes`:
    // m = |trunc(y * 42 / 24)| in single precision, negative for the odd code.
    static int valueFor(float y, const std::vector<int32_t>& codes, int oddCode);

    QVJoystick() = default;

private:
    int pairValue(int oddCode);
    void updateSoundState(float candidate);
    void returnToCentre();

    int m_moveForwardSound = ForwardSoundRest;
    int m_TurningSound = TurningSoundRest;
    engine::Sprite* m_base = nullptr;
    engine::Sprite* m_knob = nullptr;
    engine::Rect m_touchRect{0.0f, 0.0f, 500.0f, 500.0f};
    engine::Vec2 m_centerPos;
    bool m_isHorizontal = false;
    bool m_isSecond = false;
    engine::Sprite* m_highlight = nullptr;
    bool m_isLeft = false;
    bool m_isRight = false;
    bool m_isUp = false;
    bool m_isDown = false;
    bool m_isActive = false;
};
