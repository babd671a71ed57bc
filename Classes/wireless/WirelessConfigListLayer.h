#pragma once
// The first-generation car's manual set-up lists: one pop-up per module kind that scans for
// modules of its kind, joins the one the user picks to the car's mesh, tests it or takes it
// out again. The motor and servo lists differ only in the data of their `Kind` row.
#include <functional>
#include <string>

#include "app/PopupBaseLayer.h"
#include "wireless/AutoSetupSteps.h"
#include "wireless/WirelessBackKeyTarget.h"

class BlueConnectTipLayer;
class ConnectDeviceInfo;
class WirelessCarControlLayer;

namespace engine {
class Ref;
namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui
}  // namespace engine

class WirelessConfigListLayer : public PopupBaseLayer, public WirelessBackKeyTarget {
public:
    // Everything in which the motor list and the servo list differ.
    struct Kind {
        const char* layout;
        int tag;
        const char* titleKey;
        const char* panelTitleKey;
        int deviceType;  // 1 motor, 2 servo
        const char* findEvent;
        const char* countdownKey;
        const char* configTimeoutKey;
        const char* clearTimeoutKey;
        bool refreshChecksBluetooth;
        const char* forwardButton;
        const char* forwardTitleKey;
        const char* forwardPromptKey;
        bool forwardPromptHasCancel;
        bool fixFromMotorList;  // the clear-configuration pop-up's back key reopens the motor list
    };

    static constexpr const char* kClickSound = "wirelwss_btn_click.wav";
    static constexpr const char* kBlueTimer = autosetup::kBluePollKey;
    static constexpr const char* kDelayConfigTimer = "delayConfig";
    static constexpr const char* kDelayShowTimer = "delay_show";
    static constexpr const char* kBlueOffName = autosetup::kBlueOffName;
    static constexpr float kScanSeconds = 10.0f;
    static constexpr float kConnectDelay = 3.0f;
    static constexpr float kAnswerTimeout = 20.0f;
    static constexpr float kShowDelay = 1.0f;
    static constexpr float kTipHold = 2.0f;
    static constexpr float kNameWidth = 310.0f;
    static constexpr float kButtonTitleWidth = 200.0f;
    static constexpr int kDialogZ = 900;
    static constexpr int kPopupZ = 500;

    ~WirelessConfigListLayer() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void keyBackPressed() override;

    void scheduleCheckBlueTooth();
    void reScan();
    void updateDianjiListView();
    void updateItem(engine::ui::Widget* row);
    void scheduleConfigDevice(ConnectDeviceInfo* module);
    void scheduleClearConfig();
    void addCustomEvent();
    void adaptUI();

    void btnBackCallback(engine::Ref* sender);
    void btnFixCallback(engine::Ref* sender);
    void btnRefreshCallback(engine::Ref* sender);

    const Kind& getKind() const { return m_kind; }
    engine::ui::ListView* getDeviceList() const { return m_list; }
    engine::ui::Button* getRefreshButton() const { return m_refresh; }
    engine::ui::Button* getForwardButton() const { return m_forward; }
    BlueConnectTipLayer* getTipLayer() const { return m_tipLayer; }
    float getScanTime() const { return m_scanTime; }
    bool getIsClearing() const { return m_isClearing; }
    // True when the row's module is the link's current one.
    static bool isCurrentModule(const ConnectDeviceInfo* module);

protected:
    explicit WirelessConfigListLayer(const Kind& kind);
    // Ends the pop-up's listeners and timers before it hands over to another pop-up.
    void detach();
    // Adds `next` (already tagged) to the control screen and removes this pop-up.
    void handOver(engine::Node* next);
    // Opens the pop-up of the tag through the control screen's hook, and removes this one.
    void handOverByTag(int tag, bool flag);
    // The prompt of the forward button without a linked module; `onConfirm` may be empty.
    void forwardPrompt(const std::function<void()>& onConfirm);
    virtual void openPrevious() = 0;
    static void playClick();

private:
    void listSelected();
    void countdownTick(float dt);
    void configSucceeded();
    void showTip(const char* key);
    void hideTipLater(bool disconnectAfter = false);
    void onDeviceDisconnect();

    Kind m_kind;
    engine::Node* m_root = nullptr;
    engine::ui::ListView* m_list = nullptr;
    engine::ui::Widget* m_rowModel = nullptr;  // retained
    engine::ui::Button* m_refresh = nullptr;
    engine::ui::Button* m_forward = nullptr;
    BlueConnectTipLayer* m_tipLayer = nullptr;
    float m_scanTime = 0.0f;
    bool m_isClearing = false;
};
