#pragma once

#include <string>
#include <vector>

#include "link/panels/BluePanelBase.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

// The automatic connection panel, laid over the screen that needs a controller: it
// searches for 10 s and connects at once to the first found controller whose Bluetooth
// name holds one of the configuration's accepted words. It says what it does in a
// status line, counts searches that found nothing and offers the manual list after
// failures, restarts a stalled attempt every 5 s, and starts over when the link is lost.
class BlueAutoConnectLayer : public BluePanelBase {
public:
    enum SearchState : int {
        SearchSearching = 0,
        SearchNothingFound = 1,
        SearchConnecting = 2,
        SearchFailed = 4,
    };

    static constexpr float kSearchSeconds = 10.0f;
    static constexpr float kWatchdogPeriod = 5.0f;
    // Every this many searches that found nothing the manual list is offered.
    static constexpr int kFailedSearchLimit = 3;
    static constexpr int kSyncLayerTag = 1000;
    static constexpr const char* kScanKey = "scan";
    static constexpr const char* kStateKey = "updateState";
    // The name a robot without a stored name gets, the same for every robot.
    static constexpr const char* kDefaultRobotName = "QVbot";

    ENGINE_CREATE_FUNC(BlueAutoConnectLayer)
    // A scene holding one new panel.
    static engine::Scene* createScene();

    BlueAutoConnectLayer();
    ~BlueAutoConnectLayer() override;

    bool init() override;
    void initUI() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Starts a 10 s search.
    void Refresh();
    // Every frame: the status line, the buttons and the search clock.
    void updateState(float dt);
    // One found device from the link's tick: "name&address&distance".
    void addBluetoothList(std::string found);
    void connectBlueTooth(std::string address);
    void disconnectedFiled() override;
    // "deviceAllDisconnected".
    void Application_DeviceDisconnectCallfunc(engine::EventCustom* event);
    void refushCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) override;
    void showBluetoothList(std::string name, std::string address);
    // Connects the candidate with the smallest distance value.
    void connectNearestDevice();

    // ---- Read-only views ----
    int getSearchState() const { return m_searchState; }
    float getSearchClock() const { return m_searchClock; }
    int getFailedSearchCount() const { return m_failedSearchCount; }
    engine::Label* getStatusLabel() const { return m_statusLabel; }

protected:
    std::string connectingText() const override;
    void onHandshakeArrived() override;

    // Found-device texts for connectNearestDevice.
    std::vector<std::string> m_candidates;

private:
    // Removes the panel and opens the manual list in its place.
    void openManualList();
    void endSearch(float dt);

    engine::Label* m_statusLabel = nullptr;
    int m_searchState = SearchSearching;
    float m_searchClock = 0.0f;
    int m_failedSearchCount = 0;
    std::vector<std::string> m_acceptedWords;
};
