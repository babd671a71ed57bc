#pragma once
// The hub's mode panel: the controller's three robot modes, the current one marked and
// not choosable; a confirmed choice is stored as ModeType and sent as the machine choice.
#include <array>
#include <string>

#include "screens/settings/SettingsPanel.h"

namespace engine {
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class ModeSwithScene : public SettingsPanel {
public:
    struct Mode {
        const char* buttonKey;
        const char* confirmKey;
        int modeType;  // stored as ModeType and sent as the machine kind
    };
    static const std::array<Mode, 3>& modes();
    // The button that shows a ModeType: 13 is the go-anywhere vehicle, anything else
    // from 3 up counts as self-balancing.
    static int indexOfModeType(int modeType);
    static constexpr float kFollowInterval = 0.1f;

    ModeSwithScene();
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ModeSwithScene)

    bool init() override;
    void initUI();
    void ModelChangeClick(engine::Ref* sender);
    void clickBtnChangeState(int index);

    engine::Layer* getButtonLayer() const { return m_btnLayer; }
    engine::ui::Button* getModeButton(int index) const;
    engine::Sprite* getMarker() const { return m_marker; }
    std::string getDescription() const override { return "ModeSwithScene"; }

private:
    engine::Layer* m_btnLayer = nullptr;
    engine::Sprite* m_marker = nullptr;
    float m_maxLabelWidth = 0.0f;
    std::array<std::string, 3> m_confirmKeys;
};
