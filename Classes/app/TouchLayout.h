#pragma once
// A transparent layout laid over a panel to make the whole panel one button: the panel
// shrinks while a finger is down, and a lift near the press point reports a click.
#include <functional>

#include "engine/ui/Layout.h"

class TouchLayout : public engine::ui::Layout {
public:
    using Callback = std::function<void(engine::Ref* sender, engine::ui::Widget::TouchEventType event)>;
    static constexpr float kPressedScale = 0.95f;
    static constexpr float kClickTravel = 5.0f;

    ENGINE_CREATE_FUNC(TouchLayout)
    TouchLayout() = default;
    ~TouchLayout() override;

    void onEnter() override;
    void changeTouchListener();

    engine::ui::Widget* getTouchWidget() const { return m_touchWidget; }
    void setTouchWidget(engine::ui::Widget* widget);
    Callback getTouchEndedCallback() const { return m_touchEndedCallback; }
    void setTouchEndedCallback(Callback callback) { m_touchEndedCallback = std::move(callback); }
    std::string getDescription() const override { return "TouchLayout"; }

private:
    void onPress(engine::ui::Widget::TouchEventType event);

    engine::ui::Widget* m_touchWidget = nullptr;  // held
    Callback m_touchEndedCallback = [](engine::Ref*, engine::ui::Widget::TouchEventType) {};
};
