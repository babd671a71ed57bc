#pragma once
// The pop-up that reconnects the phone to a car whose modules are saved: two scans for the
// saved modules, a connection to one of them, confirmed by the mesh information query; and on
// request the group repair, which connects every saved module that answers in turn, reads its
// subscriptions and subscribes a module that lacks the car group again. The control screen
// opens it with tag 20000. Every step is a keyed one-shot timer on this pop-up.
#include <vector>

#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "mesh/AddSubState.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/WirelessBackKeyTarget.h"
#include "wireless/GroupSubscriptionStep.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class NewWirelessCarAutoConnectLayer : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarConnect";
    static constexpr const char* kClickSound = autosetup::kClickSound;
    // Always from the first skin's folder.
    static constexpr const char* kFixPicture = "skin001/Texture/WirelessCar/new_ui/btn_xiu.png";
    static constexpr const char* kFixPressedPicture = "skin001/Texture/WirelessCar/new_ui/btn_xiu_click.png";
    static constexpr const char* kFixName = "button_fix";
    static constexpr const char* kBlueOffName = autosetup::kBlueOffName;
    static constexpr int kBlueOffZ = autosetup::kBlueOffZ;
    static constexpr int kPromptZ = 900;

    static constexpr const char* kFirstScanKey = "SCHEDULE_SCAN_NOT_IN_MESH_DEVICE";
    static constexpr float kFirstScanSeconds = 5.0f;
    static constexpr const char* kScanKey = "SCAN_DEVICE";
    static constexpr float kScanSeconds = 8.0f;
    static constexpr float kScanAfterDropSeconds = 13.0f;
    static constexpr const char* kConnectWaitKey = "dura_connect";
    static constexpr float kReconnectWait = 5.0f;
    static constexpr const char* kConnectKey = "CONNECT_DEVICE";
    static constexpr float kConnectSeconds = 15.0f;
    static constexpr const char* kMeshInfoKey = "GET_MESH_INFO";
    static constexpr float kMeshInfoSeconds = 5.0f;
    static constexpr const char* kShowTipKey = "showTip";
    static constexpr float kShowTipDelay = 0.2f;
    static constexpr const char* kCheckGroupKey = "check_group";
    static constexpr float kCheckGroupSeconds = 3.0f;
    static constexpr float kRepairPause = 2.0f;
    static constexpr float kEndDelay = 2.0f;
    static constexpr int kMeshStateAnswer = 255;

    ENGINE_CREATE_FUNC(NewWirelessCarAutoConnectLayer)
    NewWirelessCarAutoConnectLayer();
    ~NewWirelessCarAutoConnectLayer() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The control screen's own buttons lie under this pop-up's: hidden while it is open.
    void onEnter() override;
    void onExit() override;
    void autoCOnnect();
    void deviceDisConnect();
    // Set by the creator before adding: the repair starts once the pop-up has entered.
    void setFixOnEnter(bool fix) { m_fixOnEnter = fix; }

    void btnBackCallback(engine::Ref* sender);
    void btnAddNewCallback(engine::Ref* sender);
    void btnStartCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);
    void addCustomEvent();
    void adaptUI();
    void keyBackPressed() override;
    bool scheduleCheckBlueTooth();
    void scheduleScanNotInMeshDevice();
    void scheduleScanDevice();
    void stopscheduleScanDevice();
    void connectDevice(ConnectDeviceInfo* module);
    void connectSuccess();
    void scheduleGetMeshInfo();
    void removeSelf();
    void toClearConfigLayer();
    void showTipPanel(AutoConnectErrorCode code);
    void statrFixDevcie();
    void fixDevice(bool repair);
    void scheduleCheckGroup();
    void checkGroupSuccess();
    void checkGroupFail();

    // ----- the group subscription step
    void scheduleAddSubAddress() { m_subscription.scheduleAddSubAddress(); }
    void nextOperation(const AddSubState& state) { m_subscription.nextOperation(state); }
    void setSubSuccess() { m_subscription.setSubSuccess(); }
    void setSubFail() { m_subscription.setSubFail(); }

    // ----- state read by tests
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::Node* getRootNode() const { return m_root; }
    bool getIsFixing() const { return m_isFixing; }
    std::vector<ConnectDeviceInfo*> getFoundList() const;
    std::vector<ConnectDeviceInfo*> getFixQueue() const;
    int getRetryCount() const { return m_subscription.getRetryCount(); }

private:
    void onFoundSaved(int kind);
    void onMeshState(int value);
    void connectTimedOut();
    void skipModuleInWork();
    void tipText(const char* key);
    void prompt(const char* content, const char* confirm, std::function<void()> onConfirm, const char* cancel,
                std::function<void()> onCancel);

    BlueConnectTipLayer* m_tipLayer = nullptr;
    // Records of the link; held so that a scan that empties its lists leaves none dangling.
    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_found;
    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_fixQueue;
    engine::RefPtr<ConnectDeviceInfo> m_connecting;
    bool m_isFixing = false;
    engine::Node* m_root = nullptr;
    bool m_fixOnEnter = false;
    GroupSubscriptionStep m_subscription;
};
