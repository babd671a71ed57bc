#pragma once
// The device-grouping panel of the car's settings (row 3): servo modules in a left column and
// motor modules in a right one, each row with a short test run and the module's group, or a
// button to choose one in the group pop-up. Rows come from the linked module when the panel
// opens and from the saved modules the scan reports afterwards.
#include <functional>
#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"

class ConnectDeviceInfo;

namespace engine {
class Label;
namespace ui {
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

// True when a's group index is below b's: modules without a group (-1) and unsaved ones (-2)
// come first.
bool sortVecByGroup(ConnectDeviceInfo* a, ConnectDeviceInfo* b);

class WirelessDeviceGroup : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/DeviceList_group";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kHelpPicture = "button_help_guide.png";
    static constexpr const char* kConnectKey = "connect";
    static constexpr float kConnectSeconds = 8.0f;
    static constexpr const char* kActionKey = "testDevice";
    static constexpr float kTestDelay = 1.0f;
    static constexpr float kSelectDelay = 0.1f;
    static constexpr int kPopupTag = 1000;

    // The help pop-up about groups belongs to the settings screens; the help button calls this.
    static std::function<void()>& helpHook();

    ENGINE_CREATE_FUNC(WirelessDeviceGroup)
    bool init() override;
    void onExit() override;
    void listViewAddNewItem(std::vector<ConnectDeviceInfo*>& modules);
    void refreshDeviceListView();
    void updateItem(engine::ui::Widget* row, int index);
    void updateUI();
    void test(ConnectDeviceInfo* module);
    void selectGroup(ConnectDeviceInfo* module);
    void refreshDeviceVec();

    engine::ui::ListView* getServoList() const { return m_lists[0]; }
    engine::ui::ListView* getMotorList() const { return m_lists[1]; }
    engine::Label* getTip() const { return m_tip; }
    std::vector<ConnectDeviceInfo*> getServos() const;
    std::vector<ConnectDeviceInfo*> getMotors() const;
    bool getIsConnecting() const { return m_connecting; }
    bool getIsSelecting() const { return m_selecting; }

private:
    using Modules = std::vector<engine::RefPtr<ConnectDeviceInfo>>;
    // Column 0 servos, 1 motors.
    engine::ui::Widget* appendRow(int column, ConnectDeviceInfo* module);
    void connectFirst(ConnectDeviceInfo* module);
    void onConnected();

    engine::Node* m_columns[2] = {};
    engine::ui::ListView* m_lists[2] = {};
    engine::RefPtr<engine::ui::Widget> m_templates[2];
    Modules m_servos;
    Modules m_motors;
    engine::RefPtr<ConnectDeviceInfo> m_pending;
    bool m_connecting = false;
    bool m_selecting = false;
    engine::Label* m_tip = nullptr;
};
