#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Label;
class LayerColor;
}  // namespace engine

// The title and status bar along the top of a screen: the title, and while a
// controller reports its battery, the battery level under it. It turns the link's
// events into prompts (link lost, not connected, device in the wrong socket). The bar
// that entered last is the scene manager's current base layer; it stops being so when
// it leaves the screen. While a mask drawn under the bar shades the screen, the bar's
// texts are shaded alike. Engine thread only.
class QVBaseLayer : public engine::Layer {
public:
    static constexpr int kTitleZOrder = 10;
    static constexpr int kPopContainerZOrder = 128;
    static constexpr int kPromptZOrder = 100;
    static constexpr int kDisconnectDialogZOrder = 100000;
    static constexpr int kDisconnectDialogTag = 1111;
    // Distances below the visible top edge.
    static constexpr float kTitleDrop = 55.0f;
    static constexpr float kTitleDropWithBattery = 46.0f;
    static constexpr float kBatteryDrop = 72.0f;
    static constexpr float kPromptDelay = 0.1f;
    static constexpr int kThresholdCount = 101;
    // Battery voltage at 100 % (index 0 of the threshold table).
    static constexpr double kFullVoltage = 12.70740019;

    static const char* const kDisconnectedEvent;
    static const char* const kAllDisconnectedEvent;
    static const char* const kVoltageEvent;
    static const char* const kChargingModeEvent;

    // The screens' bar (init()): its lost-link dialog offers Re-connect and Cancel. Null
    // when initialisation fails.
    static QVBaseLayer* create();
    // With the lost-link dialog of that kind (0 no button, 1 one, 2 two). Null when
    // initialisation fails.
    static QVBaseLayer* create(int kind);
    // A process-wide bar, constructed only (no container, no title).
    static QVBaseLayer* getInstance();
    // Ends the instance; the next getInstance makes a fresh one (tests start each case afresh).
    static void destroyInstance();

    QVBaseLayer() = default;
    ~QVBaseLayer() override;

    std::string getDescription() const override { return "QVBaseLayer"; }
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Follows the masks under the bar.
    void update(float dt) override;
    // Dialog kind 2.
    bool init() override;
    virtual bool init(int kind);

    virtual int getElectricyt() const { return m_electricyt; }
    virtual void setElectricyt(int value) { m_electricyt = value; }
    virtual engine::Label* getLblPower() const { return m_lblPower; }
    virtual void setLblPower(engine::Label* label) { m_lblPower = label; }
    virtual bool getIsAlreadyAdd() const { return m_isAlreadyAdd; }
    virtual void setIsAlreadyAdd(bool value) { m_isAlreadyAdd = value; }

    // Shows the title; a second call replaces the text instead of stacking a label.
    void initTitle(std::string title);
    engine::Label* getTitleLabel() const { return m_title; }
    // True when the controller is usable; otherwise prompts once per bar.
    bool toConnect();
    // Prompts once per bar that a device sits in the wrong socket; true.
    bool toInsertMouth();
    // Refreshes the battery text from the link's last reading.
    void getVoltagefun();

    engine::Node* addChildByMenuNode(engine::Node* node, const engine::Vec2& position);
    bool isPopChildrenNull() const;
    void removePopAllChildren();
    engine::Node* getPopContainer() const { return m_popContainer; }
    int getDialogKind() const { return m_dialogKind; }

    void Application_DisconnectedCallFunc(engine::EventCustom* event);
    void Application_DisconnectedAllCallFunc(engine::EventCustom* event);
    void Application_ElectrivcityShowFunc(engine::EventCustom* event);
    void Application_EventChargingModeEvent(engine::EventCustom* event);

    // ---- The battery rules, without a bar ----
    // Voltage thresholds, descending: index i stands for 100 - i percent.
    static const std::array<double, kThresholdCount>& voltageThresholds();
    // The reading's percentage for a voltage (clamped to 0 .. 12.70740019 V).
    static int percentForVoltage(double volts);
    // Takes a percentage into the six-entry history; returns the level to show.
    static int smoothPercent(int percent, std::array<int, 6>& history, int& electricityTag);

private:
    engine::Vec2 topCentre() const;
    void hideBatteryText();
    void addListeners();
    void removeListeners();
    // Runs fn on the bar after the prompt delay.
    void afterDelay(const std::function<void()>& fn);

    // Shades the bar's texts as the mask drawn under the bar shades the screen, or hides.
    void followShades();

    engine::Label* m_title = nullptr;
    int m_electricyt = 0;
    engine::Label* m_lblPower = nullptr;
    bool m_isAlreadyAdd = false;
    engine::Node* m_popContainer = nullptr;
    int m_dialogKind = 2;
    std::array<engine::EventListenerCustom*, 4> m_listeners{};
};
