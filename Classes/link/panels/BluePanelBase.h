#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventCustom;
class Label;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

// What the two connection panels (the manual device list and the automatic connection
// panel) share: the connecting effect with its watchdog and restarts, the handshake, the
// synchronising animation with the registration of the phone's virtual sensors, and the
// way a panel leaves. Each panel gives its own values in a Style.
class BluePanelBase : public engine::Layer {
public:
    // Depths and tags on the panel.
    static constexpr int kDialogZOrder = 100;
    static constexpr int kDialogTag = 1001;
    static constexpr int kConnectMaskZOrder = -1;
    static constexpr int kConnectMaskTag = 1005;
    static constexpr int kClipLayerZOrder = 1024;
    static constexpr int kRingLabelTag = 10;

    // The watchdog ticks every 0.2 s; a stalled attempt is restarted three times.
    static constexpr float kWatchdogInterval = 0.2f;
    static constexpr int kRestartLimit = 3;
    static constexpr float kReconnectDelay = 0.1f;
    static constexpr float kHandshakeDelay = 0.1f;
    // The panel closes this long after the handshake when the controller never ends the
    // registration.
    static constexpr float kRegistrationTimeout = 15.0f;

    // Schedule keys on the panel.
    static constexpr const char* kWatchdogKey = "update";
    static constexpr const char* kReconnectKey = "updateShakeHand";
    static constexpr const char* kHandshakeKey = "shakeHandle";
    static constexpr const char* kCloseKey = "updateOnce";
    static constexpr const char* kRestartPromptKey = "RestartMasterCC";

    // The values in which the panels differ.
    struct Style {
        float watchdogPeriod;          // seconds between restarts
        bool settingsHubRebuildsMenu;  // leaving over state 10 rebuilds the main menu too
        const char* connectingFont;
        float connectingFontSize;
        bool scaleEffect;          // icon, spinner and label take the screen factor
        int syncLayerTag;          // tag of the synchronisation layer, -1 for none
        const char* registEndLog;  // debug line on "requestRegistEnd", null for none
    };

    ~BluePanelBase() override;

    // The layer, the shared state, the panel's own UI, and the clip layer on top.
    bool init() override;
    virtual void initUI() = 0;
    // Bluetooth on, the link's variables reset, and the connection events the
    // shared handlers take.
    void onEnterTransitionDidFinish() override;
    // The watchdog and the search stop.
    void onExit() override;

    virtual bool getIsOnclick() const { return m_isOnclick; }
    virtual void setIsOnclick(bool onclick) { m_isOnclick = onclick; }

    // True when word is empty or occurs in name, byte for byte.
    static bool contains(std::string& name, std::string& word);
    // The fields of a found-device text ("name&address&distance"), empty ones included.
    static std::vector<std::string> splitFound(const std::string& found);
    // The name and address of a found-device text; false when it carries no address
    // (such a device cannot be connected).
    static bool deviceOf(const std::string& found, std::string& name, std::string& address);

    // Empties both arrays and the list view.
    void clearSynchornization();
    // Shows the connecting effect and starts the watchdog.
    void addSpecialEffects();
    // The watchdog tick.
    void update(float dt) override;
    // Restarts the attempt: connects to the remembered address now and 0.1 s later.
    void threeDisconnect();
    void updateShakeHand(float dt);
    // The failure dialog once the watchdog gave up.
    virtual void disconnectedFiled() = 0;

    void Application_eventDeviceShakeHandleCallfunc(engine::EventCustom* event);
    // 15 s after the handshake.
    void updateOnce(float dt);
    void Application_eventRegistEndCallfunc(engine::EventCustom* event);
    // Leaves: over the main menu, the firmware update screen (and for some panels the
    // settings hub) the main menu is rebuilt; elsewhere the panel just goes.
    void BlueRemove();
    void Application_ConnectedCallFunc(engine::EventCustom* event);
    void Application_FaildConnectedCallFunc(engine::EventCustom* event);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    // The "restart master" prompt.
    void RestartMasterCC(std::string text);

    // ---- Read-only views ----
    engine::ui::Button* getRingButton() const { return m_ringButton; }
    engine::ui::Button* getBackButton() const { return m_backButton; }
    engine::ui::ListView* getListView() const { return m_listView; }
    engine::Sprite* getSpinner() const { return m_spinner; }
    engine::Sprite* getDeviceIcon() const { return m_deviceIcon; }
    engine::Label* getConnectingLabel() const { return m_connectingLabel; }
    bool isEffectShown() const { return m_deviceIcon != nullptr; }
    float getRetryClock() const { return m_retryClock; }
    float getTryCount() const { return m_tryCount; }
    int getReconnectCount() const { return m_reconnectCount; }
    bool isRegistEnd() const { return m_registEnd; }
    const std::vector<std::string>& getNames() const { return m_names; }
    const std::vector<std::string>& getAddresses() const { return m_addresses; }
    // True once the panel has left; it then does nothing more while it goes.
    bool hasLeft() const { return m_left; }

protected:
    explicit BluePanelBase(const Style& style) : m_style(style) {}

    // A scene holding one new panel of the kind.
    template <typename Panel>
    static engine::Scene* sceneWith() {
        engine::Scene* scene = engine::Scene::create();
        if (!scene) return nullptr;
        if (Panel* panel = Panel::create()) scene->addChild(panel);
        return scene;
    }

    // The text of the connecting label, in the current language.
    virtual std::string connectingText() const = 0;
    // Runs first when the handshake arrives.
    virtual void onHandshakeArrived() {}
    // Resets what init sets for both panels.
    void resetConnectionState();

    // ---- Building blocks ----
    static std::string skin(const char* picture);
    // The picture, or an empty sprite when it is missing.
    static engine::Sprite* makeSprite(const std::string& picture);
    // Ring and back buttons with their pictures and handlers, not yet placed or added.
    engine::ui::Button* makeRingButton();
    engine::ui::Button* makeBackButton();
    // The list view: vertical, bouncing, touch on, scroll bar invisible, 570 x 220,
    // anchor (0, 0), selections to selectedItemEvent.
    engine::ui::ListView* makeListView();
    void addKeyboardListener();
    // A listener of the named link event tied to the panel.
    void subscribe(const std::string& eventName, std::function<void(engine::EventCustom*)> handler);
    // One row of the list: the robot name stored for the address (a default one is
    // picked and stored when there is none) over the row picture.
    void appendDeviceRow(const std::string& address, const char* font);
    // The row tap: connect mask, buttons off, then the connection to the row's device.
    void connectSelectedRow(bool disableRing, bool resetProductType);
    // A dialog at depth 100 (tag -1 for none). Each action may be empty. The first button is
    // the one that backs out ("Cancel" in the two-button ones): the back key presses it.
    void showDialog(const std::string& content, const std::string& firstText, const std::string& secondText,
                    int kind, int tag, std::function<void()> firstAction, std::function<void()> secondAction);
    // A connect mask at depth -1 with tag 1005.
    void addConnectMask();
    // Removes icon, spinner and connecting label; the effect is then not shown.
    void removeSpecialEffects();
    // Every child with the tag (a stale one would keep the panel blocked).
    void removeChildrenWithTag(int tag);
    // Removes the panel from its parent and marks it as left.
    void leaveByRemoving();
    void playEffect(const char* name);

    // Handlers the building blocks attach.
    virtual void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) = 0;
    virtual void refushCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) = 0;
    virtual void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) = 0;

    // Members, in the order both panels share.
    engine::ui::Button* m_ringButton = nullptr;
    bool m_isOnclick = true;
    engine::ui::Button* m_backButton = nullptr;
    float m_retryClock = 0.0f;
    float m_tryCount = 0.0f;
    engine::Sprite* m_spinner = nullptr;
    engine::Sprite* m_deviceIcon = nullptr;  // null while no effect is shown
    int m_reconnectCount = 0;
    bool m_registEnd = false;
    engine::ui::ListView* m_listView = nullptr;
    std::vector<std::string> m_names;
    std::vector<std::string> m_addresses;
    engine::Label* m_connectingLabel = nullptr;

private:
    Style m_style;
    bool m_left = false;
};
