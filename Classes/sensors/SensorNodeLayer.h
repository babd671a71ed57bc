#pragma once
// A sensor row in layer form: the row layout with the sensor's name, an active toggle that
// pops its marker in and out, search and delete buttons and, for the battery kind (502), a
// gauge of two dials that fills to the row's battery level. Deleting it slides the parent's
// following rows (tagged by position) left and removes it.
#include <functional>
#include <string>

#include "engine/Layer.h"

namespace engine {
class Event;
class Node;
class Ref;
class Touch;
namespace ui {
class Button;
class ControlPotentiometer;
class TextField;
}  // namespace ui
}  // namespace engine

class SensorNodeLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "helpInterface/sensorNode";
    static constexpr int kBatteryKind = 502;
    static constexpr int kMarkerBase = 499;
    static constexpr float kTapSlop = 5.0f;
    static constexpr float kBarSeconds = 0.05f;
    static constexpr float kBarStep = 0.01f;
    static constexpr float kToggleSeconds = 0.2f;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kDeleteDelay = 0.1f;

    using SensorCallback = std::function<void(engine::Ref* sender, int value)>;

    // Only the name, the index and the kind are used; the other texts are accepted as given.
    static SensorNodeLayer* create(std::string name, std::string second, std::string third,
                                   std::string fourth, std::string fifth, int index, int kind);

    SensorNodeLayer() = default;
    ~SensorNodeLayer() override = default;

    using engine::Layer::init;
    virtual bool init(std::string name, std::string second, std::string third, std::string fourth,
                      std::string fifth, int index, int kind);
    virtual bool getTouchEnabled() const { return m_touchEnabled; }
    virtual void setTouchEnabled(bool enabled) { m_touchEnabled = enabled; }
    virtual int getCurIndex() const { return m_index; }
    virtual void setCurIndex(int index) { m_index = index; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onEnter() override;
    void onExit() override;

    void addsensorcall(SensorCallback callback) { m_sensorCallback = std::move(callback); }
    void reOrderSenAfterDelte(int firstTag);
    void senorActiveCall(engine::Ref* sender);
    void sensorSearchCall(engine::Ref* sender);
    void sensorDeleteCall(engine::Ref* sender);
    void potentiometerValueChanged(engine::Ref* sender);
    void updateBar(float dt);

    bool getTapFlag() const { return m_tap; }
    bool getIsActive() const { return m_active; }
    int getBatteryLevel() const { return m_batteryLevel; }
    int getKind() const { return m_kind; }
    engine::Node* getLayoutRoot() const { return m_root; }
    engine::ui::ControlPotentiometer* getActiveGauge() const { return m_activeGauge; }
    engine::ui::ControlPotentiometer* getInactiveGauge() const { return m_inactiveGauge; }
    // The rectangle, in the layer's coordinates, that takes touches.
    static engine::Rect touchArea();

private:
    engine::Node* child(const std::string& name) const;
    void buildGauge();

    bool m_touchEnabled = false;
    bool m_tap = false;
    SensorCallback m_sensorCallback;
    int m_batteryLevel = 0;
    int m_index = 0;
    engine::Node* m_root = nullptr;
    engine::ui::TextField* m_textField = nullptr;
    bool m_active = false;
    engine::ui::Button* m_sensorBt = nullptr;
    engine::ui::Button* m_searchBt = nullptr;
    engine::ui::Button* m_deleteBt = nullptr;
    engine::ui::Button* m_bigDeleteBt = nullptr;
    engine::ui::ControlPotentiometer* m_activeGauge = nullptr;
    engine::ui::ControlPotentiometer* m_inactiveGauge = nullptr;
    int m_kind = 0;
    engine::Vec2 m_touchStart;
};
