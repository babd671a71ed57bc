#pragma once
// The preference pane of the car's settings (row 1): one switch that mirrors the layout of the
// car's remote control. It keeps no setting of its own: it reads "wireless_controller_state" and
// announces every change with "Wireless_event_change_mirror" (an int, 1 on or 0 off), which the
// control screen stores.
#include "engine/Layer.h"
#include "wireless/WirelessBallSwitch.h"

namespace engine {
class Label;
class Ref;
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace engine

class WirelessPerfenceSetLayer : public engine::Layer {
public:
    static constexpr const char* kMirrorEvent = "Wireless_event_change_mirror";
    static constexpr const char* kMirrorKey = "wireless_controller_state";
    static constexpr const char* kPicture = "set_perfence.png";

    ENGINE_CREATE_FUNC(WirelessPerfenceSetLayer)
    bool init() override;
    void onExit() override;
    // The hidden switch's value-changed handler.
    void switchChange(engine::Ref* sender, int event);

    engine::Label* getTitle() const { return m_title; }
    engine::ui::ImageView* getBall() const { return m_switch.getBall(); }
    const WirelessBallSwitch& getSwitch() const { return m_switch; }

private:
    static void announce(int state);

    WirelessBallSwitch m_switch;
    engine::Label* m_title = nullptr;
};
