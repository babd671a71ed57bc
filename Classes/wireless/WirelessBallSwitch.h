#pragma once
// The on/off switch of the wireless car's settings panels: a background picture, the hidden
// engine switch over it that reports the state it is set to, and the visible ball the user
// taps. The ball's place is the state: at the off place it is off, anywhere else on. A tap
// acts when the touch ends or is cancelled and the ball is not moving; the ball then slides to
// the other place in 0.25 s.
#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class ControlSwitch;
class ImageView;
}  // namespace ui
}  // namespace engine

class WirelessBallSwitch {
public:
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr int kSwitchZ = 10;
    static constexpr const char* kBoldFont = "fonts/LanTing_Bold.ttf";
    static constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
    static constexpr const char* kBoxPicture = "ui_box_setscene.png";
    static constexpr const char* kBallOn = "ui_set_redball.png";
    static constexpr const char* kBallOff = "ui_set_grayball.png";

    // The settings panel box the car's panels lay themselves out in (zero when missing); it is
    // only measured.
    static engine::Size boxSize();
    // A skin picture; an empty sprite when the picture is missing, so a panel still builds.
    static engine::Sprite* skinSprite(const std::string& name);

    // Adds the background and the hidden switch at `at` to the panel. The switch is set to
    // `on`, which reports the state to `onSwitch` at once.
    void build(engine::Node* panel, const engine::Vec2& at, bool on, std::function<void(bool)> onSwitch);
    // Adds the ball to the background; the off and on places come from `measure` (the first
    // switch's background and ball serve every switch of a panel).
    void addBall(const WirelessBallSwitch* measure);
    // Puts the ball at its place for the state, with the red or grey picture.
    void place(bool on);
    // What a tap does: the new state, after the ball has started sliding.
    void onToggle(std::function<void(bool)> toggled);

    bool isOn() const;
    engine::Sprite* getBackground() const { return m_background; }
    engine::ui::ControlSwitch* getControl() const { return m_control; }
    engine::ui::ImageView* getBall() const { return m_ball; }
    float getOffX() const { return m_offX; }
    float getOnX() const { return m_onX; }

private:
    void tapped();

    engine::Sprite* m_background = nullptr;
    engine::ui::ControlSwitch* m_control = nullptr;
    engine::ui::ImageView* m_ball = nullptr;
    float m_offX = 0.0f;
    float m_onX = 0.0f;
    std::function<void(bool)> m_toggled;
};
