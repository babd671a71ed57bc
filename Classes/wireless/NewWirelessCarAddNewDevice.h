#pragma once
// The pop-up that adds one more motor or servo module to the car: it lists the modules the
// link sees but has not saved, and drives the one the user picks through connecting, its
// firmware version, the serial check and a firmware update where one is due, its mesh data,
// a free unicast address, the car's group and saving. Each step is a request to the link
// answered by an event and guarded by a keyed one-shot timer; an answer that finds its timer
// no longer pending is ignored. The module worked on is always the link's current module.
// NewWirelessCarAddNewDevice.cpp builds it and keeps the scan, the list, the link loss and
// leaving; NewWirelessCarAddNewDeviceSteps.cpp holds the steps with the picked module.
#include <string>

#include "app/PopupBaseLayer.h"
#include "engine/ui/Widget.h"
#include "mesh/AddSubState.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/InterfaceUpDateDevice.h"
#include "wireless/WirelessLinkLossTarget.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;
class WirelessCarFirmwareData;

namespace engine {
namespace ui {
class Button;
class ListView;
}  // namespace ui
}  // namespace engine

class NewWirelessCarAddNewDevice : public PopupBaseLayer,
                                   public InterfaceUpDateDevice,
                                   public WirelessLinkLossTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarConfigMortor";
    static constexpr const char* kBlueTimer = autosetup::kBluePollKey;
    static constexpr const char* kScanTimer = "SCHEDULE_SCAN_ALLDEVICE";
    static constexpr const char* kWaitConnectTimer = "dura_connect";
    static constexpr const char* kConnectTimer = "SCHEDULE_CONNECT_DEVICE";
    static constexpr const char* kDelayShowTimer = "delay_show";
    static constexpr const char* kVersionTimer = "SCHEDULE_CHECK_VERSION";
    static constexpr const char* kSnTimer = "SCHEDULE_CHECK_SN";
    static constexpr const char* kMeshTimer = "SCHEDULE_GET_MESH_STATE";
    static constexpr const char* kModifyTimer = "SCHEDULE_MODIFY_ADDRESS";
    static constexpr const char* kSubscriptionTimer = "addSubscription";
    static constexpr const char* kGroupTimer = "schedule_sub_address";
    static constexpr float kScanTick = 1.0f;
    static constexpr float kScanSeconds = 10.0f;
    static constexpr float kDropWait = 4.0f;
    static constexpr float kConnectSeconds = 10.0f;
    static constexpr float kDelayShow = 1.0f;
    static constexpr float kQuerySeconds = 5.0f;
    static constexpr float kModifySeconds = 15.0f;
    static constexpr float kSubscriptionDelay = 0.5f;
    static constexpr float kGroupSeconds = 4.0f;
    static constexpr int kQueryAttempts = 3;
    static constexpr int kSavedAnywayAfter = 3;  // failures before the one that saves anyway
    static constexpr const char* kBlueOffName = autosetup::kBlueOffName;
    static constexpr const char* kNormalTipName = "normalTip";
    static constexpr const char* kUpdateOfferName = "tip_update";

    ENGINE_CREATE_FUNC(NewWirelessCarAddNewDevice)
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void updateDeviceSuccess() override;
    void updateDeviceFail() override;
    void removeUpdateLayer() override;
    void deviceDisConnect() override;

    void scheduleCheckBlueTooth();
    void reScan();
    void updateDianjiListView();
    void updateItem(engine::ui::Widget* row);
    void scheduleConfigDevice(ConnectDeviceInfo* module);
    void scheduleCheckVersion();
    void checkCreateUpdateLayer();
    void scheduleCheckSN();
    void showUpdateLayer();
    void showUpdateLayer(WirelessCarFirmwareData* entry);
    void scheduleCheckMeshState();
    void checkMeshState(int state);
    void scheduleModifyAddress(int address);
    void scheduleAddSubAddress();
    void nextOperation(const AddSubState& state);
    void setSubSuccess();
    void setSubFail();
    void showConfigAddressFail();
    void keyBackPressed();
    void btnBackCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);
    void btnRefreshCallback(engine::Ref* sender);
    void btnNextCallback(engine::Ref* sender);

    engine::ui::ListView* getDeviceList() const { return m_list; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::ui::Button* getRefreshButton() const { return m_refresh; }
    engine::Node* getRoot() const { return m_root; }
    int getSetGroupFailures() const { return m_setGroupFailures; }
    int getStepAttempts() const { return m_stepAttempts; }
    bool getIsModifyPending() const { return m_modifyPending; }

private:
    void adaptUI();
    void addListeners();
    void showTip(const std::string& key);
    void hideTipLater();
    enum Query { kVersionQuery, kSerialQuery, kMeshQuery };
    // A query step: its request, tip and 5 s time-out, three attempts, then its retry dialog.
    void runQuery(Query which);
    void dropAndRescan();
    void cancelAllTimers();
    void saveCurrent();
    void listSelected();
    engine::ui::Widget* rowOf(ConnectDeviceInfo* module) const;

    engine::ui::ListView* m_list = nullptr;
    engine::RefPtr<engine::ui::Widget> m_rowModel;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    int m_setGroupFailures = 0;
    bool m_modifyPending = false;
    engine::Node* m_root = nullptr;
    engine::ui::Button* m_refresh = nullptr;
    float m_scanSecondsLeft = 0.0f;
    int m_stepAttempts = 0;
    bool m_updateFinished = false;
    bool m_updateSucceeded = false;
    int m_modifyAddress = 0;
};
