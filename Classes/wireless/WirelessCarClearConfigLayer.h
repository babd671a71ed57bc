#pragma once
// The pop-up that takes wireless modules out of the mesh they were configured into, so that
// they can be configured afresh: a 12 s scan, the list of motor and servo modules, and for
// the module picked: connecting, asking whether it holds a configuration and which, and
// telling it to leave its mesh. Cleared modules leave the list for the pop-up's life. It
// starts behind its help pop-up and shows its content when the help closes; leaving opens a
// first-generation setup pop-up in its place.
#include <functional>
#include <string>
#include <vector>

#include "app/PopupBaseLayer.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"
#include "mesh/ConnectDeviceInfo.h"
#include "wireless/WirelessBackKeyTarget.h"

class BlueConnectTipLayer;

namespace engine {
namespace ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class WirelessCarClearConfigLayer : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarClearConfig";
    static constexpr const char* kEnterTimer = "onEnterTransitionDidFinish";
    static constexpr const char* kBlueTimer = "check_blue_state";
    static constexpr const char* kScanTimer = "CLAER_CONFIG_SCHEDULE_SCANDEVICE";
    static constexpr const char* kFindMotorTimer = "findDianjiEvent";
    static constexpr const char* kFindServoTimer = "findDuojiEvent";
    static constexpr const char* kConnectedTimer = "normalConnectSuccess";
    static constexpr const char* kConnectTimer = "CLAER_CONFIG_SCHEDULE_CONNECT_DEVICE";
    static constexpr const char* kMeshStateTimer = "CLAER_CONFIG_SCHEDULE_CHECK_MESH_STATE";
    static constexpr const char* kMeshInfoTimer = "CLAER_CONFIG_GET_MESH_INFO";
    static constexpr const char* kShowTipTimer = "showTip";
    static constexpr const char* kClearTimer = "CLAER_CONFIG_SCHEDULE_CLEAR_DEVICE";
    static constexpr const char* kLostTimer = "WirelessCarClearConfigLayerdeviceDisConnect";
    static constexpr float kHelpDelay = 0.15f;
    static constexpr float kScanSeconds = 12.0f;
    static constexpr float kFirstPhaseSeconds = 5.0f;
    static constexpr float kStepSeconds = 20.0f;
    static constexpr float kTipSeconds = 2.0f;
    static constexpr int kHelpTag = 999;
    static constexpr int kHoldsConfiguration = 255;
    // Mesh states this pop-up gives a module.
    enum MeshState { kNoConfiguration = 1, kConfigurationWithInfo = 2, kConfigurationWithoutInfo = 3 };

    // Makes the first-generation setup pop-up of a tag (10000 automatic configuration, 20000
    // automatic connection, 30000 motor list, 40000 servo list) that replaces this one when
    // it is left; set by the part that builds them. Unset, nothing replaces it.
    // Constructed on first use, so that the composition root may set it at load whatever the
    // order of static initialisation.
    static std::function<engine::Node*(int tag)>& makeFirstGenerationPopup();
    // Makes the first-generation pop-up of the tag and adds it, tagged, to the control screen
    // at z-order 500; null when there is no screen or nothing is made. Every first-generation
    // opener goes through here.
    static engine::Node* openFirstGenerationPopup(int tag);

    ENGINE_CREATE_FUNC(WirelessCarClearConfigLayer)
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void keyBackPressed() override;
    void btnBackCallback(engine::Ref* sender);
    void btnHelpCallback(engine::Ref* sender);

    void setFromAutoConnect(bool flag) { m_fromAutoConnect = flag; }
    void setFromAutoConfig(bool flag) { m_fromAutoConfig = flag; }
    void setFromMotorList(bool flag) { m_fromMotorList = flag; }
    // The tag of the pop-up that leaving opens.
    int leavingTag() const;

    void setRootNodeVisible();
    void scheduleCheckBlueTooth();
    void scheduleScanDevice();
    void updateDeviceListView();
    void updateItem(engine::ui::Widget* row);
    void connectDevice(ConnectDeviceInfo* module);
    void connectSuccess();
    void scheduleCheckMeshState();
    void scheduleGetMeshInfo();
    void removeSelf();
    void outOfMesh();
    void scheduleClearConfig();
    void listViewDeleteData();

    engine::Node* getRoot() const { return m_root; }
    engine::ui::ListView* getDeviceList() const { return m_list; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    engine::ui::Button* getSecondBackButton() const { return m_secondBack; }
    engine::ui::Text* getNotFoundText() const { return m_notFound; }
    ConnectDeviceInfo* getSelectedModule() const { return m_selected.get(); }
    bool getIsClearing() const { return m_clearing; }

private:
    void adaptUI();
    void addCustomEvent();
    void rowPressed(ConnectDeviceInfo* module);
    void showTip(const std::string& text);
    // Runs after the delay as an action of the tip overlay, so showing a new step stops it.
    void afterTip(const std::function<void()>& fn);
    void linkLost();
    bool isCleared(const ConnectDeviceInfo* module) const;
    void cancelAllTimers();

    engine::ui::ListView* m_list = nullptr;
    engine::RefPtr<engine::ui::Widget> m_rowModel;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    engine::ui::Button* m_secondBack = nullptr;
    engine::ui::Text* m_notFound = nullptr;
    engine::RefPtr<ConnectDeviceInfo> m_selected;
    std::vector<engine::RefPtr<ConnectDeviceInfo>> m_cleared;
    engine::Node* m_root = nullptr;
    bool m_fromAutoConnect = false;
    bool m_fromAutoConfig = false;
    bool m_fromMotorList = false;
    float m_scanSeconds = 0.0f;
    bool m_firstPhase = true;
    bool m_clearing = false;
};
