#pragma once
// What the panels of the settings hub share: they lay themselves out in the coordinates
// of the hub's panel box, show the same dialogs on the running scene, build their
// on/off switches alike and ask the controller for normal mode when they appear.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class ControlSwitch;
}  // namespace ui
}  // namespace engine

class SettingsPanel : public engine::Layer {
public:
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kWarnSound = "warn.wav";
    static constexpr const char* kBackSound = "backbtn.wav";
    static constexpr const char* kBoldFont = "fonts/LanTing_Bold.ttf";
    static constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
    static constexpr const char* kBoxPicture = "ui_box_setscene.png";
    static constexpr const char* kBallOn = "ui_set_redball.png";
    static constexpr const char* kBallOff = "ui_set_grayball.png";
    static constexpr float kDialogDelay = 0.1f;
    static constexpr int kDialogZOrder = 100;

    // The size of the hub's panel box picture (zero when it is missing).
    static engine::Size boxSize();
    // A choice button on a transparent picture: three times the picture, so a finger
    // finds it easily, but never wider than the panel box, so its touch area stays on
    // the box and on the screen whatever the picture's width.
    static engine::Size choiceButtonSize(const engine::Size& picture);
    // A skin picture; an empty sprite when the picture is missing, so a panel still builds.
    static engine::Sprite* skinSprite(const std::string& name);
    // The line under the title bar: as wide as the visible area, 107 points below its top.
    static engine::Sprite* titleSeparator();
    // A dialog on the running scene that swallows touches; each action may be empty.
    static void showDialog(const std::string& title, const std::string& content, const std::string& confirm,
                           const std::string& cancel, int kind, std::function<void()> onConfirm,
                           std::function<void()> onCancel, int zOrder = kDialogZOrder);
    // "Bluetooth not connected": Connect opens the automatic-connection panel.
    static void showNotConnected(int zOrder = kDialogZOrder);
    // A scene holding the layer and a title bar at z-order 2 (titled when the key is not empty).
    static engine::Scene* sceneWith(engine::Layer* layer, const std::string& titleKey);

    // The hub's on/off switch with its ball thumb; the handler is attached before the
    // state is set, so it sees the first state too.
    static engine::ui::ControlSwitch* createSwitch(const std::string& thumbPicture,
                                                   std::function<void(bool on)> handler, bool on);
    // Shows the red or grey ball on a switch's thumb.
    static void showBall(engine::ui::ControlSwitch* control, bool on);

    void onEnter() override;

protected:
    void afterDelay(float seconds, std::function<void()> fn);
    // Queues the controller's normal mode when the panel appears (most panels do).
    bool m_switchToNormalOnEnter = true;
};
