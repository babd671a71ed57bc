#pragma once
// The first-generation car's automatic connection (tag 20000 on the control screen): on the
// connect button it checks Bluetooth, searches in two phases for the saved modules that are
// online, links to one of them and, once the link stands, lets the control screen show its
// start overlay. Its add-new button opens the manual motor list; its error boxes lead to the
// clear-configuration pop-up, to a new search or back to it. Every wait is a keyed timer on
// this pop-up or a delayed step of its overlay.
#include <vector>

#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/WirelessBackKeyTarget.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;

namespace engine {
class Ref;
}

class WirelessCarAutoConnectLayer : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarConnect";
    static constexpr int kPromptZ = 900;

    static constexpr const char* kFirstScanKey = "SCHEDULE_SCAN_NOT_IN_MESH_DEVICE";
    static constexpr float kFirstScanSeconds = 5.0f;
    static constexpr const char* kScanKey = "SCAN_DEVICE";
    static constexpr float kScanSeconds = 8.0f;
    static constexpr const char* kConnectKey = "CONNECT_DEVICE";
    static constexpr float kConnectSeconds = 15.0f;
    static constexpr const char* kMeshInfoKey = "GET_MESH_INFO";
    static constexpr float kMeshInfoSeconds = 5.0f;
    static constexpr const char* kShowTipKey = "showTip";
    static constexpr float kShowTipDelay = 0.2f;
    // The state byte of a module that answers it is in a mesh.
    static constexpr int kInMeshAnswer = 255;

    ENGINE_CREATE_FUNC(WirelessCarAutoConnectLayer)
    ~WirelessCarAutoConnectLayer() override;

    bool init() override;
    void adaptUI();
    void addCustomEvent();
    void btnBackCallback(engine::Ref* sender);
    void btnAddNewCallback(engine::Ref* sender);
    void btnStartCallback(engine::Ref* sender);
    bool scheduleCheckBlueTooth();
    void scheduleScanNotInMeshDevice();
    void scheduleScanDevice();
    void stopscheduleScanDevice();
    void connectDevice(ConnectDeviceInfo* module);
    void connectSuccess();
    void scheduleGetMeshInfo();
    void removeSelf();
    void showTipPanel(AutoConnectErrorCode code);
    void toClearConfigLayer();
    void keyBackPressed() override;

    // ----- state read by tests
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::Node* getRootNode() const { return m_root; }
    std::vector<ConnectDeviceInfo*> getFoundList() const;

private:
    void onSavedSeen(int kind);
    void onMeshAnswer(int state);
    void onMeshInfo();
    void connectTimedOut();
    void tip(const char* key);
    void hideTip();
    void dropModule();

    engine::Node* m_root = nullptr;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    // Records of the link, held so that a scan that empties its lists leaves none dangling.
    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_found;
};
