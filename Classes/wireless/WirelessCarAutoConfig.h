#pragma once
// The first-generation car's automatic configuration (tag 10000 on the control screen): it
// searches for one motor and one servo module that are in no mesh, shows each as it is found
// and, once the user confirms, has the link bring the motor and then the servo into the mesh
// while a progress bar creeps on; then the control screen takes the car over. Every step is a
// keyed timer on this pop-up, so removing it ends them all.
#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/WirelessBackKeyTarget.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
class Ref;
namespace ui {
class Button;
class ImageView;
}  // namespace ui
}  // namespace engine

class WirelessCarAutoConfig : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarAutoConfig";
    static constexpr const char* kStartSound = "wireless_car_start.wav";
    // 1: the repair button's guide is still due; 2: it has been shown.
    static constexpr const char* kGuideKey = "KEY_AUTO_CONFIG_GUIDE";
    static constexpr int kGuideZ = 600;
    static constexpr const char* kFoundPanelName = "getAllDevice";
    static constexpr int kPromptZ = 900;

    static constexpr const char* kSearchKey = "SCHEDULE_SCAN_NOT_IN_MESH_DEVICE";
    static constexpr float kSearchSeconds = 15.0f;
    static constexpr const char* kFindMotorKey = "WirelessCarAutoConfigfindDianjiEvent";
    static constexpr const char* kFindServoKey = "WirelessCarAutoConfigfindDuojiEvent";
    static constexpr float kFindDebounce = 0.5f;
    static constexpr const char* kFoundTipKey = "showFindTip";
    static constexpr float kFoundTipSeconds = 1.5f;
    static constexpr const char* kDelayConfigKey = "dealyConfig";
    static constexpr float kDelayConfigSeconds = 2.0f;
    static constexpr const char* kConfigKey = "SCHEDULE_CONFIG_DEVICE";
    static constexpr float kConfigSeconds = 30.0f;
    static constexpr const char* kDelayShowKey = "delayShow";
    static constexpr float kDelayShowSeconds = 1.0f;
    static constexpr const char* kConfigServoKey = "configSteer";
    static constexpr float kServoPauseSeconds = 4.0f;
    static constexpr float kFinishSeconds = 2.0f;
    static constexpr const char* kProgressKey = autosetup::kProgressKey;

    // Progress ceilings, percent: while the motor joins, the pause after it, while the servo
    // joins, and the end.
    static constexpr float kMotorCeiling = autosetup::kMotorCeiling;
    static constexpr float kMotorJoinedCeiling = 50.0f;
    static constexpr float kServoCeiling = 90.0f;
    static constexpr float kDoneCeiling = 100.0f;

    ENGINE_CREATE_FUNC(WirelessCarAutoConfig)
    ~WirelessCarAutoConfig() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void adaptUI();
    void addCustomEvent();
    void checkCreateGuide();
    void scheduleScanNotInMeshDevice();
    void checkFindState();
    void showTipPanel(AutoConfigType type);
    void scheduleConfigDevice();
    void configDeviceSuccess();
    void scheduleAddPercentage();
    void keyBackPressed() override;
    void btnBackCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);

    // ----- state read by tests
    ConnectDeviceInfo* getMotorDevice() const { return m_motorDevice.get(); }
    ConnectDeviceInfo* getSteerDevice() const { return m_steerDevice.get(); }
    ConnectDeviceInfo* getConfigDevice() const { return m_configDevice.get(); }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::Node* getRootNode() const { return m_root; }
    engine::ui::ImageView* getScanImage() const { return m_scanImage; }
    engine::ui::ImageView* getMotorImage() const { return m_motorImage; }
    engine::ui::ImageView* getSteerImage() const { return m_steerImage; }
    engine::ui::Button* getFixButton() const { return m_fixButton; }
    float getProgressCeiling() const { return m_progressCeiling; }

private:
    void startConfiguration();
    void configFailed();
    void openMotorList();
    void tip(const char* key);

    engine::Node* m_root = nullptr;
    // Records of the link's lists, held: a new scan empties those lists.
    engine::RefPtr<ConnectDeviceInfo> m_motorDevice;
    engine::RefPtr<ConnectDeviceInfo> m_steerDevice;
    engine::RefPtr<ConnectDeviceInfo> m_configDevice;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    engine::ui::ImageView* m_scanImage = nullptr;
    engine::ui::ImageView* m_motorImage = nullptr;
    engine::ui::ImageView* m_steerImage = nullptr;
    engine::ui::Button* m_fixButton = nullptr;
    float m_progressCeiling = 0.0f;
};
