#pragma once
// A developer screen shown at launch instead of the start screen (only while the release
// flag isShowSetting is set): it sets the user group, the version division and the forced
// updates, keeps them in the key-value settings and then runs the start screen.
#include <string>

#include "engine/Scene.h"

namespace engine {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class StartSettingScene : public engine::Scene {
public:
    struct UserRow {
        int tag;
        int userType;
        int updateSensorUserType;
        int manualIsPublish;
    };
    static const UserRow* userRow(int tag);
    static constexpr const char* kLayout = "startSettingLayer";
    static constexpr int kUserPanelTag = 15;
    static constexpr int kFinishTag = 13;
    static constexpr int kTitleTag = 12;
    static constexpr int kFirstUserTag = 100;

    ENGINE_CREATE_FUNC(StartSettingScene)
    bool init() override;

    void initData();
    void initResources();
    void initButtonState();
    void initForceUpdata();
    void onButtonTouch(engine::Ref* sender, int event);
    void settingUser();
    void settingForceUpdata();
    void saveData();
    void setButState(engine::ui::Button* button, bool enabled);
    void finishSetting();
    void onFinishTouch(engine::Ref* sender, int event);

    engine::ui::Button* getSelectedButton() const { return m_selected; }
    engine::Node* getUserPanel() const { return m_userPanel; }
    engine::Node* getForcePanel() const { return m_forcePanel; }
    std::string getDescription() const override { return "StartSettingScene"; }

private:
    engine::ui::Button* m_selected = nullptr;
    engine::Node* m_userPanel = nullptr;
    engine::Node* m_forcePanel = nullptr;
};
