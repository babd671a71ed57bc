#pragma once
// The pop-up in which the user brings the firmware of wireless modules up to date: the linked
// module and the modules a scan finds that are not saved, a tap connects to one, its version is
// read and compared with the module firmware catalogue, newer firmware first passes the serial
// check, and the update itself runs in the control screen's module update layer. The outcome
// is reported when the module drops its link afterwards. Named "LAYER_UPDATE_DEVICE"; closing it
// raises "LAYER_CLOSE_UPDATE_DEVICE".
#include <functional>

#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/InterfaceUpDateDevice.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;
class WirelessCarFirmwareData;

namespace engine {
namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

class NewWirelessCarDeviceUpdateLayer : public PopupBaseLayer, public InterfaceUpDateDevice {
public:
    static constexpr const char* kName = "LAYER_UPDATE_DEVICE";
    static constexpr const char* kClosedEvent = "LAYER_CLOSE_UPDATE_DEVICE";
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarConfigMortor";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kBlueOffName = autosetup::kBlueOffName;
    static constexpr const char* kPromptName = "tip_update";
    static constexpr const char* kUpdateLayerName = "LAYER_UPDATE_DEVICE_SMALL";
    static constexpr int kDialogZ = 900;
    static constexpr int kUpdateLayerZ = 99999;

    static constexpr const char* kScanKey = "SCHEDULE_SCAN_ALLDEVICE";
    static constexpr float kScanSeconds = 10.0f;
    static constexpr const char* kConnectWaitKey = "dura_connect";
    static constexpr float kReconnectWait = 4.0f;
    static constexpr const char* kConnectKey = "SCHEDULE_CONNECT_DEVICE";
    static constexpr float kConnectSeconds = 10.0f;
    static constexpr const char* kShowKey = "delay_show";
    static constexpr float kShowDelay = 1.0f;
    static constexpr const char* kVersionKey = "SCHEDULE_CHECK_VERSION";
    static constexpr const char* kSerialKey = "SCHEDULE_CHECK_SN";
    static constexpr float kQuerySeconds = 5.0f;
    // A query is asked again while the attempts taken are below this.
    static constexpr int kQueryRetries = 2;
    // Modules above this version pass the serial check before an update.
    static constexpr int kSerialCheckVersion = 200;
    static constexpr float kOutcomeSeconds = 5.0f;

    // The control screen's module update layer, which this pop-up does not build: `create`
    // makes one for the entry that reports to `owner` (updateDeviceSuccess, updateDeviceFail);
    // `disConnect` hands it the loss of the link (true: nothing of its own to reconnect);
    // `isUpdating` tells a transfer in progress. Unset, no update starts.
    struct UpdateLayerHooks {
        std::function<engine::Node*(NewWirelessCarDeviceUpdateLayer* owner, WirelessCarFirmwareData* entry)>
            create;
        std::function<bool(engine::Node* layer)> disConnect;
        std::function<bool(engine::Node* layer)> isUpdating;
    };
    static UpdateLayerHooks& hooks();

    ENGINE_CREATE_FUNC(NewWirelessCarDeviceUpdateLayer)
    NewWirelessCarDeviceUpdateLayer();
    ~NewWirelessCarDeviceUpdateLayer() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void adaptUI();
    void addCustomEvent();

    void scheduleCheckBlueTooth();
    void reScan();
    void updateDianjiListView();
    void updateItem(engine::ui::Widget* item);
    void scheduleConnectDevice(ConnectDeviceInfo* module);
    void scheduleCheckVersion();
    void scheduleCheckSN();
    void checkCreateUpdateLayer();
    void showUpdateLayer(WirelessCarFirmwareData* entry);
    void deviceDisConnect();
    void updateDeviceSuccess() override;
    void updateDeviceFail() override;
    void keyBackPressed();
    void btnBackCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);
    void btnRefreshCallback(engine::Ref* sender);
    void btnNextCallback(engine::Ref* sender);

    engine::ui::ListView* getDeviceListView() const { return deviceListView; }
    BlueConnectTipLayer* getTipLayer() const { return tipLayer; }
    engine::ui::Button* getRefreshButton() const { return refreshButton; }
    engine::Node* getRootNode() const { return rootNode; }
    bool getIsUpdateFinished() const { return isUpdateFinished; }
    bool getIsUpdateSucceeded() const { return isUpdateSucceeded; }
    int getRetryCount() const { return retryCount; }

private:
    void onListSelected();
    void onConnected();
    void versionTimedOut();
    void serialTimedOut();
    void scanTick(float dt);
    void dialog(const char* title, const std::string& content, int kind, const char* first,
                std::function<void()> onFirst, const char* second = nullptr,
                std::function<void()> onSecond = nullptr, const char* name = nullptr, int z = kDialogZ);
    void showTip(const std::string& text, bool visible);
    void closeQuietly();
    engine::Node* updateLayer() const;

    engine::ui::ListView* deviceListView = nullptr;
    BlueConnectTipLayer* tipLayer = nullptr;
    bool isUpdateFinished = false;
    bool isUpdateSucceeded = false;
    engine::Node* rootNode = nullptr;
    engine::ui::Button* refreshButton = nullptr;
    float scanCountdown = 0.0f;
    int retryCount = 0;
    engine::RefPtr<engine::ui::Widget> m_itemTemplate;
    engine::RefPtr<ConnectDeviceInfo> m_connecting;  // the module of the running attempt
};
