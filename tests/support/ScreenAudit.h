#pragma once
// What a person sees of a settled screen, checked the way they would meet it: every
// visible touchable node has a size, lies on the screen and takes a finger's press
// itself (no other touchable drawn over it); every text lies on the screen and inside
// the button or box it labels, is not covered by a touchable and stands out from what is
// under it; every picture the screen asked for is shipped; a pop-up lies on the screen; a
// progress bar shows over its background. Each
// finding is one line naming the node by its path from the scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"

namespace engine {
class Node;
}  // namespace engine

namespace screenaudit {

// The two languages on the two screens a pop-up is audited on: the 960x540 design and a wide
// 2160x1080 phone.
struct Look {
    const char* name;
    engine::Application::LanguageType language;
    const char* texts;  // the text table of the language
    float frameWidth;
    float frameHeight;
};
const std::vector<Look>& looks();
// The frame of the look, with the app's design size (the caller sets the language before the
// engine starts and loads the texts).
void applyFrame(const Look& look);

// "Scene/Layer/btn_back": names, or the kind and index where a node has no name.
std::string pathOf(const engine::Node* node);

// True when the node and all its parents are visible.
bool shownOnScreen(const engine::Node* node);

// Every widget or control the user can press now (shown, enabled, touch-enabled), in
// tree order.
std::vector<engine::Node*> touchables(engine::Node* root);

// The findings about touchable nodes; it presses each (began, then cancelled) to see
// which widget takes the press.
std::vector<std::string> auditTouchables(engine::Node* root);

// True when a finger's press on the node reaches it (or a widget it belongs to).
bool reachedByFinger(engine::Node* root, engine::Node* node);

// The findings about the texts.
std::vector<std::string> auditTexts(engine::Node* root);

// The texts that a touchable node drawn above them covers (other than the button or list
// row they belong to): a press meant for what the text says lands on something else.
std::vector<std::string> auditCoveredTexts(engine::Node* root);

// The texts and pictures of a pop-up (a dialog, a keypad, a menu box) that lie outside the
// screen, a shade of it as large as the screen that leaves part of the screen bare, and the
// texts of the screen drawn over its pictures.
std::vector<std::string> auditPopUp(engine::Node* popup);

// The texts whose colour stands less than 3:1 against what is drawn under them (the running
// scene drawn without its texts), other than those dimmed under a dialog's shade; and the
// pictures that carry a word or a number (by their picture-table row) whose word stands
// less than 3:1 against the rest of the picture as it is drawn.
std::vector<std::string> auditContrast(engine::Node* root);

// The texts drawn above a shade laid over the whole screen that are not the shade's dialog's
// own and are not dimmed by a shade of their own: they stay bright while all else is dimmed.
std::vector<std::string> auditBrightAboveShades(engine::Node* root);

// The progress bars whose bar is the same picture as the background under them, so that
// they never visibly move (hidden bars too: they show when a transfer starts).
std::vector<std::string> auditProgressBars(engine::Node* root);

// The pictures asked for since the texture cache's list was last cleared that no
// search path finds.
std::vector<std::string> missingPictures();

// The back key pressed once over an open pop-up, then `settle` to let the screen answer: the
// pop-up closes as its Cancel (or its only button) would and the screen under it stays. The
// findings: the key went past the pop-up to the screen's own handling, the screen was left,
// or the pop-up is still shown.
std::vector<std::string> auditBackKey(engine::Node* popUp, const std::function<void()>& settle);

// A description of what the user sees and what the app did: the running scene, its
// tree (kinds, names, visibility, texts, places) and the texts of the panels on it.
std::string stateOf(engine::Node* root);

}  // namespace screenaudit
