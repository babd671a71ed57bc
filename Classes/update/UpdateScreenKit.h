#pragma once
// What the controller-update screens share: their sounds and fonts, skin pictures, the
// delayed warning and result dialogs, and timed calls that end with the screen.
#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {
class Label;
class LabelAtlas;
class Node;
class Sprite;
namespace ui {
class Button;
class ControlSlider;
}  // namespace ui
}  // namespace engine

class PopMenu;

namespace updatekit {

constexpr const char* kClickSound = "wirelwss_btn_click.wav";
constexpr const char* kWarnSound = "warn.wav";
constexpr const char* kBackSound = "backbtn.wav";
constexpr const char* kRegularFont = "fonts/LanTing_Regular.ttf";
constexpr const char* kBoldFont = "fonts/LanTing_Bold.ttf";
constexpr float kDialogDelay = 0.1f;
constexpr int kDialogZOrder = 100;
constexpr int kModeDialogZOrder = 200;
// The title colour of a pressed update button.
constexpr unsigned char kPressedRed = 220, kPressedGreen = 38, kPressedBlue = 38;

std::string skin(const std::string& name);
// A skin picture; an empty sprite when the picture is missing, so a screen still builds.
engine::Sprite* skinSprite(const std::string& name);
// The transfer's progress bar (0 to 100, not touchable), centred at the point; the caller
// adds and scales it.
engine::ui::ControlSlider* progressBar(const engine::Vec2& centre);
// The big "0.00%" of a transfer: the skin's number atlas, or a plain bold label when the skin
// lacks the atlas picture. One of the two is set; the node returned is it (anchored at its centre).
engine::Node* percentageLabel(engine::LabelAtlas** atlas, engine::Label** text);
std::string text(const std::string& key);
void play(const char* sound);

engine::Vec2 visibleCentre();
engine::Vec2 visibleLeftTop();
engine::Size visibleSize();

// Runs fn after `seconds` as an action of `owner`, so it ends with the owner.
void afterDelay(engine::Node* owner, float seconds, std::function<void()> fn);

// The confirmation dialog with an optional confirm action, added to `parent` (the running
// scene when null) at `zOrder`; it swallows touches. Null when it could not be built.
PopMenu* showDialog(engine::Node* parent, const std::string& title, const std::string& content,
                    const std::string& confirm, const std::string& cancel, int kind,
                    std::function<void()> onConfirm, int zOrder = kDialogZOrder);

// The back button of the update screens, 55 points inside the visible left-top corner.
engine::ui::Button* backButton();

}  // namespace updatekit
