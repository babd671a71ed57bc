#pragma once
// The overlay a screen lays over itself while a device operation runs: a tip line and one
// of three effects — the Bluetooth icon with a turning spinner, the spinner alone, or a
// looping configuration animation with a progress bar.
#include <string>

#include "engine/Layer.h"

namespace engine {
class Sprite;
namespace ui {
class ImageView;
class Layout;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

class BlueConnectTipLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/WirelessCar/connect_layer";
    static constexpr int kNormalOpacity = 191;
    static constexpr int kConfigOpacity = 255;
    static constexpr int kConfigFrames = 12;
    static constexpr float kConfigFrameSeconds = 1.0f / 6.0f;
    static constexpr float kSpinDegreesPerSecond = 180.0f;

    ENGINE_CREATE_FUNC(BlueConnectTipLayer)
    bool init() override;
    void adaptUI();
    void setTipString(std::string text);
    void addNormalEffect();
    void addWaitEffect();
    void addConfigEffect();
    void hideNormalEffect();
    void hideConfigEffect();
    void setPercentage(float percent);
    float getPercentage() const;
    void hidePercntage();
    // The overlay and every node above it are visible: it then takes every touch.
    bool isShown() const;

    engine::ui::Layout* getPanel() const { return m_panel; }
    engine::ui::Text* getTipText() const { return m_tip; }
    engine::Sprite* getIcon() const { return m_icon; }
    engine::Sprite* getSpinner() const { return m_spinner; }
    engine::Sprite* getConfigSprite() const { return m_config; }
    engine::ui::LoadingBar* getBar() const { return m_bar; }
    engine::ui::ImageView* getBarBackground() const { return m_barBg; }
    std::string getDescription() const override { return "BlueConnectTipLayer"; }

private:
    void stopConfig();
    void ensureSpinner();

    engine::Node* m_root = nullptr;
    engine::ui::Layout* m_panel = nullptr;
    engine::ui::Text* m_tip = nullptr;
    engine::Sprite* m_icon = nullptr;
    engine::Sprite* m_spinner = nullptr;
    engine::Sprite* m_config = nullptr;
    engine::ui::LoadingBar* m_bar = nullptr;
    engine::ui::ImageView* m_barBg = nullptr;
};
