#pragma once
// The hub's sound panel (also the layer of state 13): the switch of the app's own sound
// effects and the robot's loudspeaker volume 0 to 15, both kept in config.json, which
// the panel writes when it leaves.
#include "screens/settings/SettingsPanel.h"

namespace engine {
class Label;
class Ref;
namespace ui {
class ControlSlider;
class ControlSwitch;
}  // namespace ui
}  // namespace engine

class MusicConfigScene : public SettingsPanel {
public:
    static constexpr float kMaxVolume = 15.0f;

    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(MusicConfigScene)

    bool init() override;
    void onExit() override;

    void switchChange(bool on);
    void sliderChange(engine::Ref* sender);
    // Speech switch with no control on the panel; it sends nothing.
    void switchChange1(bool) {}

    engine::ui::ControlSwitch* getSoundSwitch() const { return m_switch; }
    engine::ui::ControlSlider* getVolumeSlider() const { return m_slider; }
    engine::Label* getSoundLabel() const { return m_soundLabel; }
    engine::Label* getVolumeLabel() const { return m_volumeLabel; }
    std::string getDescription() const override { return "MusicConfigScene"; }

private:
    engine::ui::ControlSwitch* m_switch = nullptr;
    engine::ui::ControlSlider* m_slider = nullptr;
    engine::Label* m_soundLabel = nullptr;
    engine::Label* m_volumeLabel = nullptr;
    // Set by the slider's first change, which only shows the stored volume.
    bool m_firstChange = false;
};
