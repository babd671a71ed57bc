#pragma once
// The wireless car's custom joystick: a layer of the car's control screen with the controls of
// the car kinds on two grids, saved to wireless_customJoystick.json, and a guide that
// introduces it step by step over several uses.
#include <functional>

#include "control/CustomJoystickEditor.h"

class WirelessCarCustomJoytickLayer : public CustomJoystickEditor {
public:
    static constexpr const char* kFileName = "wireless_customJoystick.json";
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarCustomeJoystickLayer";
    static constexpr const char* kGuideKey = "CustomJoytickLayerGuideIndex";
    static constexpr int kGuideZ = 600;

    static WirelessCarCustomJoytickLayer* create();
    WirelessCarCustomJoytickLayer();
    bool init() override;
    void onEnterTransitionDidFinish() override { engine::Layer::onEnterTransitionDidFinish(); }

    // True while a finger holds one of the placed controls.
    bool isControl() const;
    void checkCreateGuide();
    void setEditBtnPos(const engine::Vec2& world);
    void setCompleteBtnPso(const engine::Vec2& world);
    void adpateUI();

    // The control screen's button row: hidden while a layout is edited. The control screen
    // sets it when it makes the layer.
    std::function<void(bool visible)> setHostButtonsVisible;

protected:
    void onNewComponentSettled(gf::CustomComponentBase* component) override;

private:
    void editPressed();
    void completePressed();
};
