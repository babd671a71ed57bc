#pragma once
// The first-use configuration of a wireless car of one motor and one servo module: it searches
// for both, shows each as it is found and, once the user confirms, configures the motor and then
// the servo (connect, version, mesh information, a free unicast address for the servo, the
// device key, the car group) and saves them in the link's store. The control screen opens it
// while nothing is saved. Every step is a keyed one-shot timer on this pop-up; a pending key is
// the state of its step. The failure prompts and the recovery live in
// NewWirelessCarAutoConfigPrompts.cpp.
#include <functional>
#include <string>

#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "mesh/AddSubState.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/WirelessBackKeyTarget.h"
#include "wireless/GroupSubscriptionStep.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
class Ref;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine

class NewWirelessCarAutoConfig : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarAutoConfig";
    static constexpr const char* kClickSound = autosetup::kClickSound;
    static constexpr const char* kFoundPanelName = "getAllDevice";
    static constexpr const char* kUpdateListName = "LAYER_UPDATE_DEVICE";
    static constexpr const char* kUpdateListClosed = "LAYER_CLOSE_UPDATE_DEVICE";
    static constexpr int kPromptZ = 900;

    // Timer keys and their times.
    static constexpr const char* kSearchKey = "SCHEDULE_SCAN_NOT_IN_MESH_DEVICE";
    static constexpr float kSearchSeconds = 15.0f;
    static constexpr const char* kFindMotorKey = "NewWirelessCarAutoConfigfindDianjiEvent";
    static constexpr const char* kFindServoKey = "NewWirelessCarAutoConfigfindDuojiEvent";
    static constexpr float kFindDebounce = 0.5f;
    static constexpr const char* kFoundTipKey = "showFindTip";
    static constexpr float kFoundTipSeconds = 1.5f;
    static constexpr const char* kDelayConfigKey = "dealyConfig";
    static constexpr float kDelayConfigSeconds = 2.0f;
    static constexpr const char* kProgressKey = autosetup::kProgressKey;
    static constexpr float kProgressInterval = autosetup::kProgressInterval;
    static constexpr const char* kConnectWaitKey = "dura_connect";
    static constexpr float kReconnectWait = 4.0f;
    static constexpr const char* kConnectKey = "SCHEDULE_CONNECT_DEVICE";
    static constexpr float kConnectSeconds = 10.0f;
    static constexpr const char* kVersionKey = "SCHEDULE_CHECK_VERSION";
    static constexpr float kVersionSeconds = 5.0f;
    static constexpr const char* kMeshStateKey = "SCHEDULE_GET_MESH_STATE";
    static constexpr float kMeshStateSeconds = 5.0f;
    static constexpr const char* kModifyAddressKey = "SCHEDULE_MODIFY_ADDRESS";
    static constexpr float kModifyAddressSeconds = 15.0f;
    static constexpr const char* kScanServoKey = "SCHEDULE_SCAN_STEER";
    static constexpr float kScanServoSeconds = 10.0f;
    static constexpr float kSubscribePause = 0.5f;
    static constexpr const char* kDropMotorKey = "dis_device";
    static constexpr float kDropMotorSeconds = 3.0f;
    static constexpr const char* kConfigServoKey = "configSteer";
    static constexpr float kConfigServoSeconds = 6.0f;
    static constexpr const char* kCloseKey = "close";
    static constexpr float kCloseSeconds = 3.0f;

    static constexpr float kMotorCeiling = autosetup::kMotorCeiling;
    static constexpr float kServoStart = 50.0f;
    static constexpr float kServoCeiling = 90.0f;
    // Versions at or below this always take the update offer.
    static constexpr int kOldestUsableVersion = 299;
    // Queries asked again after a time-out before the prompt: attempts below this retry.
    static constexpr int kQueryRetries = 2;
    static constexpr int kServoSearchRetries = 9;

    ENGINE_CREATE_FUNC(NewWirelessCarAutoConfig)
    NewWirelessCarAutoConfig();
    ~NewWirelessCarAutoConfig() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    // The control screen's own buttons lie under this pop-up's: hidden while it is open.
    void onEnter() override;
    void onExit() override;
    void adaptUI();
    void addCustomEvent();

    // ----- the main sequence
    void scheduleScanNotInMeshDevice();
    void checkFindState();
    void showTipPanel(AutoConfigType type);
    void scheduleAddPercentage();
    void scheduleConfigDevice();
    void scheduleCheckVersion();
    void scheduleCheckMeshState();
    void checkMeshState(int state);
    void scheduleModifyAddress(int address);
    void scheduleScanSteerDevice();
    void nextConfig();
    void deviceDisConnect();

    // ----- the group subscription step
    void scheduleAddSubAddress() { m_subscription.scheduleAddSubAddress(); }
    void nextOperation(const AddSubState& state) { m_subscription.nextOperation(state); }
    void setSubSuccess() { m_subscription.setSubSuccess(); }
    void setSubFail() { m_subscription.setSubFail(); }
    void showConfigAddressFail();

    // ----- prompts and recovery
    void removeTipLayer();
    void showUpdateLayer();
    void keyBackPressed() override;
    void btnBackCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);

    // ----- state read by tests
    ConnectDeviceInfo* getMotorDevice() const { return m_motorDevice.get(); }
    ConnectDeviceInfo* getSteerDevice() const { return m_steerDevice.get(); }
    ConnectDeviceInfo* getConfigDevice() const { return m_configDevice.get(); }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::ui::ImageView* getScanImage() const { return m_scanImage; }
    engine::ui::ImageView* getMotorImage() const { return m_motorImage; }
    engine::ui::ImageView* getSteerImage() const { return m_steerImage; }
    engine::Node* getRootNode() const { return m_root; }
    float getProgressCeiling() const { return m_progressCeiling; }
    int getStepAttempts() const { return m_stepAttempts; }
    int getRetryCount() const { return m_subscription.getRetryCount(); }
    bool getIsModifyAddress() const { return m_isModifyAddress; }

private:
    void listen(const char* event, void (NewWirelessCarAutoConfig::*handler)(void*));
    void onFindEvent(const char* key);
    void onConnected(void*);
    void onVersion(void* data);
    void onMeshState(void* data);
    void onAddressChanged(void*);
    void onUpdateListClosed(void*);
    void versionTimedOut();
    void meshStateTimedOut();
    void servoSearchTimedOut();
    // Step attempts after a time-out: true when the step is asked again.
    bool retryAfterTimeout(int limit);
    void resetImages();
    void startSubscription();
    // Clears the link's current module before it disconnects, so no "device_disconnect" follows.
    static void dropCurrentModule();
    // A prompt at z-order 900: kind 1 one button (first), kind 2 cancel (second) and confirm (first).
    void prompt(const char* title, const char* content, int kind, const char* first,
                std::function<void()> onFirst, const char* second = nullptr,
                std::function<void()> onSecond = nullptr, const char* name = nullptr);
    bool hasUpdateList() const;

    // Prompt actions.
    void reconnect();
    void searchAgainAfterDrop();
    void retryModifyAddress();
    void openUpdateList();

    // Records of the link's found lists; held, so that a scan that empties the lists leaves
    // none of them dangling.
    engine::RefPtr<ConnectDeviceInfo> m_motorDevice;
    engine::RefPtr<ConnectDeviceInfo> m_steerDevice;
    engine::RefPtr<ConnectDeviceInfo> m_configDevice;  // one of the two, while configured
    BlueConnectTipLayer* m_tipLayer = nullptr;
    engine::Node* m_root = nullptr;
    engine::ui::ImageView* m_scanImage = nullptr;
    engine::ui::ImageView* m_motorImage = nullptr;
    engine::ui::ImageView* m_steerImage = nullptr;
    engine::ui::Button* m_fixButton = nullptr;
    float m_progressCeiling = 0.0f;
    int m_stepAttempts = 0;
    bool m_isModifyAddress = false;
    int m_newAddress = 0;
    GroupSubscriptionStep m_subscription;
};
