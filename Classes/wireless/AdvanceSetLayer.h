#pragma once
// The small pop-up of the car's driving settings over its control screen: speed mode (low or
// high), the steering servo's centre and the throttle dual rate. It shows the stored values
// and announces every change as a custom event; the control screen stores them. A touch that
// ends outside the panel closes it.
#include "app/PopupBaseLayer.h"

namespace engine {
namespace ui {
class CheckBox;
class Slider;
}  // namespace ui
}  // namespace engine

class AdvanceSetLayer : public PopupBaseLayer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/AdvanceSetLayer";
    static constexpr const char* kSpeedModeEvent = "Wireless_event_change_speedmode";
    static constexpr const char* kTurnEvent = "Wireless_event_fixTurnRotate";
    static constexpr const char* kSpeedEvent = "Wireless_event_fixSpeed";
    static constexpr int kNoDeviceTag = 100;

    ENGINE_CREATE_FUNC(AdvanceSetLayer)
    bool init() override;
    void adaptUI();
    // Puts the panel's top edge at the world height.
    void setRootNodePostitonY(float worldY);

    // The servo-centre slider's percent of a centre value, and back.
    static int percentOfCentre(int centre);
    static int centreOfPercent(int percent);

    engine::Node* getRoot() const { return m_root; }
    engine::ui::CheckBox* getLowBox() const { return m_low; }
    engine::ui::CheckBox* getHighBox() const { return m_high; }
    engine::ui::Slider* getTurnSlider() const { return m_turn; }
    engine::ui::Slider* getSpeedSlider() const { return m_speed; }

private:
    void placeRows();
    void selectMode(bool high);
    void turnChanged(int event);
    void speedChanged(int event);

    engine::Node* m_root = nullptr;
    engine::ui::CheckBox* m_low = nullptr;
    engine::ui::CheckBox* m_high = nullptr;
    engine::ui::Slider* m_turn = nullptr;
    engine::ui::Slider* m_speed = nullptr;
};
