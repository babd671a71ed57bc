#include "app/TouchLayout.h"

TouchLayout::~TouchLayout() {
    if (m_touchWidget) m_touchWidget->release();
}

void TouchLayout::onEnter() {
    engine::ui::Layout::onEnter();
    setTouchEnabled(true);
    setSwallowTouches(false);
    changeTouchListener();
}

void TouchLayout::changeTouchListener() {
    addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType event) { onPress(event); });
}

void TouchLayout::setTouchWidget(engine::ui::Widget* widget) {
    if (widget == m_touchWidget) return;
    if (widget) widget->retain();
    if (m_touchWidget) m_touchWidget->release();
    m_touchWidget = widget;
}

void TouchLayout::onPress(engine::ui::Widget::TouchEventType event) {
    using Type = engine::ui::Widget::TouchEventType;
    engine::Node* parent = getParent();
    switch (event) {
        case Type::BEGAN:
            if (parent) parent->setScale(kPressedScale);
            break;
        case Type::ENDED:
        case Type::CANCELED: {
            if (parent) parent->setScale(1.0f);
            const float travel = getTouchBeganPosition().distance(getTouchEndPosition());
            if (travel < kClickTravel && m_touchEndedCallback) {
                // A cancelled touch that stayed put counts as a click too.
                m_touchEndedCallback(m_touchWidget ? static_cast<engine::Ref*>(m_touchWidget) : this,
                                     Type::ENDED);
            }
            break;
        }
        default:
            break;
    }
}
