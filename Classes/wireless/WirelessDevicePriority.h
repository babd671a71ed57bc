#pragma once
// The response-priority panel of the car's settings (row 2): the modules the phone reaches in
// one column, each with a short test run and a button that makes it the main module, the one
// the phone is connected through. While the switch's tip overlay shows, the settings screen
// ignores the back key.
#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
class Label;
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

class WirelessDevicePriority : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/DeviceList";
    static constexpr const char* kConnectKey = "connect";
    static constexpr float kConnectSeconds = 8.0f;
    static constexpr const char* kDelayKey = "delay";
    static constexpr float kDelaySeconds = 0.5f;
    static constexpr const char* kSwitchKey = "switch_device";
    static constexpr float kSwitchSeconds = 15.0f;
    static constexpr float kTipSeconds = 2.0f;
    static constexpr int kTipZ = 9999999;

    ENGINE_CREATE_FUNC(WirelessDevicePriority)
    ~WirelessDevicePriority() override;
    bool init() override;
    void onExit() override;
    void updateItem(engine::ui::Widget* row, int index);
    void updateUI();
    void test(ConnectDeviceInfo* module);
    void refreshDeviceVec();
    void showBlueTipLayer();
    bool isConnecting() const;

    engine::ui::ListView* getList() const { return m_list; }
    engine::Label* getTip() const { return m_tip; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer.get(); }
    std::vector<ConnectDeviceInfo*> getModules() const;

private:
    void appendRow(ConnectDeviceInfo* module);
    void makeMain(ConnectDeviceInfo* module);
    void onConnected();
    void hideTipLater();

    engine::Node* m_layout = nullptr;
    engine::ui::ListView* m_list = nullptr;
    engine::RefPtr<engine::ui::Widget> m_template;
    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_modules;
    engine::Label* m_tip = nullptr;
    engine::RefPtr<ConnectDeviceInfo> m_pending;
    bool m_connecting = false;
    engine::RefPtr<BlueConnectTipLayer> m_tipLayer;  // on the running scene
};
