#pragma once
// The gesture tutorial over the build-manual viewer on first use: three guides (swipe,
// zoom, tap for the top bar), each advanced by a touch; a skip button ends it at once.
#include "engine/Layer.h"

namespace engine {
class Event;
class LayerColor;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

enum STEPS : int { STEP_NONE = 0, STEP_ONE = 1, STEP_TWO = 2, STEP_THREE = 3, STEP_DONE = 4 };

class ManualPromptLayer : public engine::Layer {
public:
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr float kBarSeconds = 0.25f;
    static constexpr float kSkipSeconds = 0.3f;
    static constexpr int kDimOpacity = 204;

    ENGINE_CREATE_FUNC(ManualPromptLayer)
    bool init() override;
    void onEnter() override;

    void setStep(STEPS step);
    void changeAction(STEPS step);

    STEPS getStep() const { return m_step; }
    engine::Node* getGuide() const { return m_guide; }
    engine::LayerColor* getDimLayer() const { return m_dim; }
    engine::ui::Button* getSkipButton() const { return m_skip; }
    std::string getDescription() const override { return "ManualPromptLayer"; }

private:
    engine::Node* viewerTopBar() const;

    STEPS m_step = STEP_NONE;
    engine::Node* m_guide = nullptr;
    engine::LayerColor* m_dim = nullptr;
    engine::ui::Button* m_skip = nullptr;
    bool m_leaving = false;
};
