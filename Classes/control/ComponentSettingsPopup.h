#pragma once
// What the two component settings pop-ups share: the control they edit, the direction
// selector of the pads, the typed number of the keypad, and what the value picker and the
// number keypad need of them (the direction shown, the redraw after a value was written into
// the edited binding).
#include <functional>
#include <new>
#include <string>

#include "engine/Layer.h"
#include "program/editor/InputValueLayer.h"

namespace gf {
class CustomComponentBase;
}
class ElectricMachineData;

class ComponentSettingsPopup : public engine::Layer, public NumberPadOwner {
public:
    static constexpr const char* kDirLayout = "Scene/CustomPonentScene/SelectDirLayer";
    static constexpr const char* kClick = "wirelwss_btn_click.wav";

    int getSelectDir() const { return mSelectDir; }
    void setSelectDir(int dir) { mSelectDir = dir; }
    gf::CustomComponentBase* getComponent() const { return mComponent; }
    // Each direction box selected when it is the direction shown, and then untouchable.
    void updateFourDirUIDirButton();

    // The typed value of a binding's value text: leading blanks, a sign and digits; anything
    // else ends it and a text without digits is 0.
    static int typedValue(const std::string& text);

protected:
    // The pop-up of a component, built and autoreleased; null without a component or when
    // its init fails.
    template <typename Popup>
    static Popup* createFor(gf::CustomComponentBase* component) {
        auto* layer = new (std::nothrow) Popup();
        if (!layer) return nullptr;
        layer->mComponent = component;
        if (!component || !layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // Loads the direction selector beside the root, lowered under the title line, with the
    // boxes and arrows of the component's kind; `changed` runs after the user picks a box.
    bool buildDirectionNode(engine::Node* titleLine, const std::function<void()>& changed);
    // The pads' layout: its root added at `z`, fitted to the screen as a 540-point-high page,
    // its title line "new_line_4" (returned through `titleLine`, may be null) stretched to the
    // screen's width and lowered 110 points. Null when the layout cannot be loaded.
    engine::Node* loadPadRoot(const char* layout, int z, engine::Node** titleLine);
    // A motor's row or panel: its direction text, its two speed-kind boxes (the chosen one
    // selected and untouchable), its speed and the boxes' labels. Null data shows only the labels.
    static void showMotorRow(engine::Node* row, const ElectricMachineData* data);
    // "Button_sure" and "Button_back" of the root, 55 points in from the top corners.
    static void placeCornerButtons(engine::Node* root);
    // The servo layouts' left edge, kept clear of the notch: the untouchable slider picture
    // 55 points in, the three lines beside it 110 points in, and the slider's backing, where
    // the layout has one, stretched over the height they take.
    static void placeServoEdge(engine::Node* root);
    // How far the notch reaches into the screen from the left edge; 0 without one.
    static float notchWidth();
    void openPicker(int kind, engine::Ref* data);

    gf::CustomComponentBase* mComponent = nullptr;  // not retained: the screen owns it
    int mSelectDir = 0;
    engine::Node* mDirNode = nullptr;
};

namespace popuphelp {
// The widget acts when a touch ends on it; it is made touchable.
void onEnded(engine::Node* node, const std::function<void()>& action);
void setText(engine::Node* parent, const char* name, const std::string& value);
std::string text(const std::string& key);
void play(const char* sound);
void addToRunningScene(engine::Node* node, int z);
// The owner takes every touch that none of its controls takes, so nothing below a pop-up
// reacts while it is open.
void swallowTouchesBelow(engine::Node* owner);
}  // namespace popuphelp
