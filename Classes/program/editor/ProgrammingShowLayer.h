#pragma once
// The run-time panel laid over the editor while a downloaded program runs: up
// to three phone screens with the values the program reports, and the
// on-screen controls it reads (three switches, two rockers, a slider). Every
// touch on a control goes straight into the programming registry, from which
// the phone answers the controller.
#include <map>

#include "engine/Layer.h"
#include "engine/ui/Control.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventCustom;
namespace ui {
class Text;
}
}  // namespace engine

class ProgrammingShowLayer : public engine::Layer {
public:
    static constexpr const char* kLayout = "Scene/ProgrammingScene/ProgrammingShowLayer";
    static constexpr int kSliderId = 14;
    static constexpr int kMaxPercent = 200;

    ENGINE_CREATE_FUNC(ProgrammingShowLayer)

    bool init() override;
    void initUI();
    void addEventCustom();
    void onTouchChangeState(engine::Ref* sender, engine::ui::Control::EventType event);
    void onTouchChangeRockerState(engine::Ref* sender, engine::ui::Widget::TouchEventType event);
    void onScreenVarValue(engine::EventCustom* event);

    // The slider's state for a percent of 0..200: -100..100 in steps of 5.
    static int sliderValue(int percent);
    // Value labels by screen number.
    const std::map<int, engine::ui::Text*>& getScreenTexts() const { return m_screenTexts; }

private:
    std::map<int, engine::ui::Text*> m_screenTexts;
};
