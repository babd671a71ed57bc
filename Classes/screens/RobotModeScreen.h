#pragma once
// What the robot-mode screens share: the dark background, the line under the title bar,
// the back button, dialogs added to the screen itself, delayed steps, and the back key,
// which only clears the dialog flag while a two-button dialog is open and otherwise does
// what the back button does.
#include <functional>
#include <string>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Node;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class PopMenu;

class RobotModeScreen : public engine::Layer {
public:
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kWarnSound = "warn.wav";
    static constexpr const char* kBackSound = "backbtn.wav";
    static constexpr const char* kBackground = "bg_onlyblackscene.png";
    static constexpr const char* kBackButton = "button_common_back.png";
    static constexpr const char* kBackButtonPressed = "button_back_002.png";
    static constexpr float kDialogDelay = 0.1f;

    // What the back button does; the back key does the same when no two-button dialog is open.
    virtual void leave() = 0;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    // A dialog on this screen, swallowing touches; actions may be empty.
    PopMenu* showPop(const std::string& title, const std::string& content, const std::string& confirm,
                     const std::string& cancel, int kind, std::function<void()> onConfirm, int zOrder);
    // The text of a key.
    static std::string text(const std::string& key);
    // A layout of the current skin; an empty node when it is missing.
    static engine::Node* loadLayout(const std::string& name);
    // Normal mode for the controller, then the settings hub sliding in.
    static void backToSettings();

protected:
    // Key release handling (press does nothing).
    void listenToBackKey();
    // Background covering the screen, the title line and the back button (released: leave()).
    void addScreenFrame();
    // The line under the title bar, as wide as the visible area, 110 below its top.
    engine::Node* addSeparator(int zOrder);
    // Wires a layout's back button: 55 and 55 from the visible top-left, leave() on release.
    void wireBackButton(engine::ui::Button* button);
    void afterDelay(float seconds, std::function<void()> fn);
};
