#pragma once

#include <string>
#include <vector>

#include "link/panels/BluePanelBase.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

// The manual device list, laid over the current screen: it searches, lists every found
// controller whose Bluetooth name holds an accepted word under the name the user gave
// it, and connects to the row the user taps. While it connects it shows the connecting
// effect and restarts the attempt every 10 s, three times, before it closes the link and
// offers to cancel or try again. After the handshake it synchronises and closes.
class BluetoothlistScene : public BluePanelBase {
public:
    // The search lasts this long when the panel opens, and when the user starts it.
    static constexpr int kEntrySearchSeconds = 5;
    static constexpr int kRingSearchSeconds = 10;
    static constexpr float kWatchdogPeriod = 10.0f;
    static constexpr const char* kScanKey = "scan";

    ENGINE_CREATE_FUNC(BluetoothlistScene)
    // A scene holding one new panel.
    static engine::Scene* createScene();

    BluetoothlistScene();
    ~BluetoothlistScene() override;

    bool init() override;
    void initUI() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // One found device from the link's tick: "name&address&distance".
    void addBluetoothList(std::string found);
    // True when some word is contained in name, trying the words in order.
    bool contains(std::string& name, std::vector<std::string> words);
    using BluePanelBase::contains;
    // Appends one row for the device.
    void showBluetoothList(std::string name, std::string address);
    void selectedItemEvent(engine::Ref* sender, engine::ui::ListView::EventType type) override;
    void refushCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    void backBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Starts a search with the countdown on the ring.
    void Refresh();
    void disconnectedFiled() override;

    // ---- Read-only views ----
    int getSearchCountdown() const { return m_searchCountdown; }
    engine::Label* getCountdownLabel() const;
    const std::vector<std::string>& getAcceptedWords() const { return m_acceptedWords; }

protected:
    std::string connectingText() const override;

private:
    void searchTick(float dt);
    // "Re-connect": back to the list with the rows kept.
    void backToList();

    int m_searchCountdown = kEntrySearchSeconds;
    std::vector<std::string> m_acceptedWords;
};
