/*
 * Declares a screen that works by keyed timers and link events instead of blocking calls. A pick
 * in a list arms a countdown and asks the link to connect; a later event or the countdown's end
 * decides what happens next. The scan, join and connection steps share one tip panel and one pair
 * of effect sprites, and have an elapsed counter apiece, which goes back to zero when the step
 * starts. Two flags, mAcceptConnectSuccess and mIsLeavingMesh, change how the next link event is
 * read, so they must be set before the call that can cause that event.
 */
#pragma once
// The first-generation car's manual connection and test screen: two phases of scanning (modules
// in no mesh, then modules in a mesh), a servo and a motor list, joining or connecting the
// picked module with a countdown, a test run of the linked module, a request to leave its mesh,
// and the automatic-connection panel.
#include <string>

#include "engine/Layer.h"

class ConnectDeviceInfo;

namespace engine {
class Sprite;
namespace ui {
class ListView;
class Layout;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine

class WirelessBlueConnectLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/WirelessCarBlueConnectLayer";
    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr int kDialogTag = 9999;
    // Seconds between ticks of the scan, join and connection timers. The texts show whole seconds,
    // so a number normally stays up for two ticks.
    static constexpr float kPoll = 0.5f;
    // Length of one phase; a full round runs two of them, about 14 seconds plus the wait for
    // Bluetooth before each.
    static constexpr float kScanPhase = 7.0f;
    // The failure text follows the countdown, so a join that gets no answer is given up about 33
    // seconds after it began.
    static constexpr float kInviteSeconds = 30.0f;
    static constexpr float kConnectSeconds = 15.0f;
    static constexpr float kNameWidth = 310.0f;
    static constexpr float kButtonTitleWidth = 200.0f;
    // Text keys.
    static constexpr const char* kMeshModeText = "mesh_mode_current";
    static constexpr const char* kNormalModeText = "normal_mode_current";
    static constexpr const char* kClearText = "tip_clear_local_cache";
    static constexpr const char* kUnlockAllText = "tip_unbind_all";

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(WirelessBlueConnectLayer)
    ~WirelessBlueConnectLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void addCustomEvenet();
    void adaptUI();
    // Restarts scanning from either phase; the scan itself begins on a later tick, once no dialog
    // is open and Bluetooth is ready.
    void startScanSchedule(bool meshMode, float seconds);
    void updateDianjiListView();
    void updateDuojiListView();
    void updateItem(engine::ui::Widget* item);
    void updateListViewBtn(int index, engine::ui::ListView* list, int& picked);
    bool isCanConnect(ConnectDeviceInfo* module);
    void inviteTimedown();
    void connectDeviceTimwDown();
    void inviteMeshSuccess();
    void connectDeviceSuccess();
    void findDeviceFail();
    void setAutoTip(const std::string& text);
    void showTipPanel(const std::string& text);
    void hideTipPanel();
    void setAutoBtnVisible(bool visible);
    void addBlueEffect();
    void hideBlueEffect();
    void startAutoConnect();
    void startAutoScan();
    void checkTip();
    void deviceOutOfMesh();
    void dianjiTestBaoWen(int address);
    void duojiTestBaoWen(int address);
    void updateRSSI();
    void checkisHaveDevice();
    void setBlueCallBackNull(bool) {}
    void stopScanSche() {}

    engine::Node* getRootNode() const { return mRootNode; }
    engine::ui::ListView* getServoList() const { return mServoListView; }
    engine::ui::ListView* getMotorList() const { return mMotorListView; }
    engine::ui::Layout* getTipPanel() const { return mTipPanel; }
    engine::ui::Text* getTipText() const { return mTipText; }
    engine::ui::Layout* getAutoConnectPanel() const { return mAutoConnectPanel; }
    engine::ui::Layout* getConnectModePanel() const { return mConnectModePanel; }
    engine::Sprite* getBlueEffectIcon() const { return mBlueEffectIcon; }
    engine::Sprite* getBlueEffectRing() const { return mBlueEffectRing; }
    bool getIsMeshMode() const { return mIsMeshMode; }
    bool getAcceptConnectSuccess() const { return mAcceptConnectSuccess; }
    bool getIsLeavingMesh() const { return mIsLeavingMesh; }

private:
    void buildButtons();
    void buildList(const char* panel, engine::ui::ListView*& list, engine::ui::Widget*& model);
    void rebuild(engine::ui::ListView* list, engine::ui::Widget* model, bool motors);
    void listSelected(engine::ui::ListView* list);
    void scanTick(float dt);
    void inviteTick(float dt);
    void connectTick(float dt);
    void meshStateAnswered(int value);
    void deviceDisconnected();
    void autoConnectEnded();
    void toggleTestMode();
    void emptyLists();
    void dialog(const std::string& content, const std::string& confirm, const std::string& cancel, int kind,
                const std::function<void()>& onConfirm);
    void showDialog(int number);

    engine::Node* mRootNode = nullptr;
    engine::ui::ListView* mServoListView = nullptr;
    engine::ui::ListView* mMotorListView = nullptr;
    engine::ui::Widget* mServoModel = nullptr;  // retained
    engine::ui::Widget* mMotorModel = nullptr;  // retained
    // True in the phase that looks for modules in no mesh, false in the phase for modules in a
    // mesh. It is handed to the link's startScan and picks the countdown text.
    bool mIsMeshMode = true;
    float mScanDuration = 0.0f;
    float mScanElapsed = 0.0f;
    float mInviteElapsed = 0.0f;
    float mConnectElapsed = 0.0f;
    engine::ui::Layout* mTipPanel = nullptr;
    engine::ui::Text* mTipText = nullptr;
    // False makes the next connection success event pass without a message; that event sets it
    // back to true.
    bool mAcceptConnectSuccess = true;
    engine::ui::Layout* mAutoConnectPanel = nullptr;
    engine::ui::Layout* mConnectModePanel = nullptr;
    // Both sprites are null until addBlueEffect first builds them as children of mTipPanel, so
    // hiding that panel hides them too.
    engine::Sprite* mBlueEffectIcon = nullptr;
    engine::Sprite* mBlueEffectRing = nullptr;
    // Set when a leave is requested and cleared by the disconnection that follows, which is then
    // reported as completion.
    bool mIsLeavingMesh = false;
    float mSearchTime = 0.0f;
};
