#pragma once
// The full-screen overlay of a module firmware transfer: a bar and its percentage as the
// module reports them, a warning sound at most once every two seconds, and two tips that take
// turns scrolling through a one-line window.
#include <string>

#include "engine/Layer.h"

namespace engine {
class ClippingNode;
class Label;
class LabelAtlas;
namespace ui {
class ControlSlider;
}  // namespace ui
}  // namespace engine

class WirelessCarProgressLayer : public engine::Layer {
public:
    static constexpr const char* kSoundTimer = "sound";
    static constexpr const char* kTipTimer = "updateTip";
    static constexpr float kSoundRest = 2.0f;
    static constexpr float kTipSeconds = 3.2f;
    static constexpr float kScrollSeconds = 0.8f;
    static constexpr float kRestSeconds = 1.5f;

    // Null when init fails.
    static WirelessCarProgressLayer* create(std::string text, std::string extra, int lines);
    using engine::Layer::init;
    bool init(std::string text, std::string extra, int lines);

    // 0 to 100; moves the bar and the label and may play the warning sound.
    void setPercentage(float percent);
    void startUpdate();
    void scheduleShowTip();
    void actionCall(int lines);

    // The label's text: the bar's value in whole percent.
    static std::string percentText(float value);

    engine::ui::ControlSlider* getSlider() const { return m_slider; }
    std::string getPercentageText() const;
    engine::Label* getTipLabel() const { return m_tipLabel; }
    unsigned int getTipIndex() const { return m_tipIndex; }

private:
    void showTip();

    engine::ui::ControlSlider* m_slider = nullptr;
    engine::LabelAtlas* m_percentage = nullptr;
    engine::Label* m_percentageText = nullptr;  // stands in when the character map is missing
    std::string m_extra;
    engine::Label* m_tipLabel = nullptr;
    std::string m_tipText;
    int m_lines = 1;
    unsigned int m_tipIndex = 1;
    bool m_soundArmed = true;
};
