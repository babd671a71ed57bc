#pragma once

#include <string>
#include <vector>

#include "engine/EventKeyboard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Event;
class EventCustom;
class EventListenerCustom;
class Menu;
class Node;
class Scene;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

enum class LinkEvent : int;

// The robot search drawn as a radar: rings, a turning sweep and one icon with the
// robot's name for each accepted controller the scan finds, at a random spot. A tap
// connects to that robot and replaces the radar by ripples while the connection is
// watched: retries after 10, 20 and 30 s, then the link is closed and a dialog offers
// to leave or try again. After the handshake the phone's virtual sensors are queued
// and the main menu follows.
class BlueConnectScene : public engine::Layer {
public:
    // Depths, tags and names on the screen.
    static constexpr int kBackgroundZOrder = -1;
    static constexpr int kTitleZOrder = 100;
    static constexpr int kEntryZOrder = 100;
    static constexpr int kDialogZOrder = 100;
    static constexpr int kDialogTag = 1001;
    static constexpr int kMaskTag = 1005;
    static constexpr const char* kInnerRingName = "loopInBg";

    // The sweep turns a quarter turn every 0.7 s.
    static constexpr float kSweepSeconds = 0.7f;
    static constexpr float kSweepDegrees = 90.0f;
    // The watchdog ticks every 0.2 s and retries every 10 s, three times.
    static constexpr float kWatchdogInterval = 0.2f;
    static constexpr float kRetryPeriod = 10.0f;
    static constexpr float kRetryLimit = 3.0f;
    // A stale link is asked to drop at most three times per retry, 0.1 s apart.
    static constexpr float kStaleCheckInterval = 0.1f;
    static constexpr int kStaleDisconnectLimit = 2;
    static constexpr float kHandshakeStep = 0.1f;
    static constexpr int kRippleCount = 4;

    // Schedule keys on the screen.
    static constexpr const char* kWatchdogKey = "update";
    static constexpr const char* kStaleCheckKey = "updateShakeHand";

    ENGINE_CREATE_FUNC(BlueConnectScene)
    // A new scene holding one new screen.
    static engine::Scene* createScene();

    ~BlueConnectScene() override;

    bool init() override;
    void initUI();
    // Starts the sweep's turning again.
    void loopAction();
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);

    void onEnter() override;
    // Bluetooth on, the link's per-connection state reset, the link's events heard and
    // a fresh search started.
    void onEnterTransitionDidFinish() override;
    // Listeners, actions and the search stop.
    void onExit() override;

    // "blueNameEvent": the user data is a found-device text "name&address[&...]".
    void Application_UpdateResultCallFunc1(engine::EventCustom* event);
    void Application_ConnectedCallFunc(engine::EventCustom* event);
    void Application_FaildConnectedCallFunc(engine::EventCustom* event);
    // The controller shook hands: virtual sensors after 0.1 s, the main menu 0.1 s later.
    void Application_eventDeviceShakeHandleCallfunc(engine::EventCustom* event);

    // Shows the device when its name holds an accepted word and its address is new.
    void addBluetoothList(std::string text);
    // True when part is empty or occurs in text.
    bool contains(std::string& text, std::string& part);
    // One entry on the radar under the robot's saved (or a newly saved default) name.
    void addFind(std::string address, std::string name);
    // The saved name of the robot; a default one is drawn and saved when there is none.
    std::string modifyBluetoothName(std::string address, std::string name);
    // An entry's icon or label was tapped.
    void QvMenuCallback(engine::Ref* sender);
    // The ripples, and the watchdog from a fresh clock.
    void addAction();
    // The watchdog tick.
    void update(float dt) override;
    // Retry: the stale-link check every 0.1 s and a connection to the robot now.
    void threeDisconnect();
    void updateShakeHand(float dt);
    // The failure dialog.
    void disconnectedFiled();
    // A new search with an empty radar.
    void Refresh();
    // An empty radar.
    void clearSynchornization();

    // ---- Read-only views ----
    engine::Node* getEntries() const { return m_entries; }
    engine::Sprite* getSweep() const { return m_sweep; }
    engine::Sprite* getOuterRing() const { return m_outerRing; }
    engine::ui::Button* getBackButton() const { return m_backButton; }
    const std::vector<std::string>& getAddresses() const { return m_addresses; }
    const std::vector<std::string>& getNames() const { return m_names; }
    const std::vector<engine::Sprite*>& getRipples() const { return m_ripples; }
    int getEntryCount() const { return m_entryCount; }
    int getDisconnectCount() const { return m_disconnectCount; }
    float getElapsedTime() const { return m_elapsedTime; }
    float getRetryCount() const { return m_retryCount; }

private:
    engine::EventListenerCustom* subscribe(LinkEvent event,
                                           void (BlueConnectScene::*handler)(engine::EventCustom*));
    // The "Re-connect" answer of the failure dialog: the same robot, a fresh watchdog.
    void reconnect();
    void removeChildrenWithTag(int tag);

    engine::Sprite* m_sweep = nullptr;
    engine::Sprite* m_outerRing = nullptr;
    engine::EventListenerCustom* m_foundListener = nullptr;
    engine::Node* m_entries = nullptr;
    engine::ui::Button* m_backButton = nullptr;
    std::vector<std::string> m_addresses;
    std::vector<std::string> m_names;
    std::vector<engine::Sprite*> m_ripples;  // children of the screen
    int m_disconnectCount = 0;
    int m_entryCount = 0;
    float m_elapsedTime = 0.0f;
    float m_retryCount = 0.0f;
};
