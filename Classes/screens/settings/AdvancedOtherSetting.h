#pragma once
// The hub's advanced panel: switches for offline run, slave mode and eight-colour mode
// (sent to the controller at once and kept in the configuration), two developer
// switches, and the entries to balance calibration, PID tuning and the balance angle.
#include <array>
#include <string>

#include "screens/settings/SettingsPanel.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
class Ref;
namespace ui {
class ControlSwitch;
class ScrollView;
class Widget;
}  // namespace ui
}  // namespace engine

class AdvancedOtherSetting : public SettingsPanel {
public:
    static constexpr const char* kPidEvent = "requestPID";
    static constexpr float kPidTimeout = 3.0f;
    static constexpr float kPidDialogDelay = 0.01f;
    static constexpr const char* kTimeoutKey = "myupdate";

    struct SwitchRow {
        const char* labelName;  // text node in "ScrollView_1"
        const char* labelKey;
        const char* placeholder;  // sprite whose place the switch takes
        bool developer;           // shown only on a development board
        bool (*read)();
        void (*write)(bool on);
    };
    static const std::array<SwitchRow, 5>& switchRows();
    // The layout file for a robot model and the development-board flag.
    static std::string layoutName(int modeType, bool developmentBoard);

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(AdvancedOtherSetting)

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void switchChange(bool on);
    void switchChange2(bool on);
    void switchChange3(bool on);
    void switchChange4(bool on);
    void switchChange5(bool on);
    void btnCallback(engine::Ref* sender, int event);
    void balanceFailTip();
    void myupdate(float dt);
    void Application_UpdateResultCallFunc(engine::EventCustom* event);

    engine::Node* getRoot() const { return m_root; }
    engine::ui::ControlSwitch* getSwitch(int index) const { return m_switches[index]; }
    engine::ui::ScrollView* getScrollView() const { return m_scroll; }
    const std::string& getPressedName() const { return m_btnName; }
    bool getPidDialogPending() const { return m_pidPending; }
    std::string getDescription() const override { return "AdvancedOtherSetting"; }

private:
    void openEntry(const std::string& name);

    std::array<engine::ui::ControlSwitch*, 5> m_switches{};
    engine::Node* m_root = nullptr;
    engine::ui::ScrollView* m_scroll = nullptr;
    engine::EventListenerCustom* m_pidListener = nullptr;
    std::string m_btnName;
    bool m_pidPending = false;
};
