#pragma once
// Base of the value controls (slider, potentiometer, switch, colour picker).
// A control sends control events to the handlers registered for them. Every
// call of a value setter, and every change a finger makes, sends
// VALUE_CHANGED (the colour picker's setColor excepted, see there). A control
// takes touches that begin on it while enabled and visible, and swallows them.
#include <functional>
#include <vector>

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace engine {
namespace ui {

class Control : public Node {
public:
    enum class EventType : unsigned int {
        TOUCH_DOWN = 1u << 0,
        DRAG_INSIDE = 1u << 1,
        DRAG_OUTSIDE = 1u << 2,
        DRAG_ENTER = 1u << 3,
        DRAG_EXIT = 1u << 4,
        TOUCH_UP_INSIDE = 1u << 5,
        TOUCH_UP_OUTSIDE = 1u << 6,
        TOUCH_CANCEL = 1u << 7,
        VALUE_CHANGED = 1u << 8,
    };
    enum class State { NORMAL = 1 << 0, HIGHLIGHTED = 1 << 1, DISABLED = 1 << 2, SELECTED = 1 << 3 };
    // Gets the control and the one event being sent.
    using Handler = std::function<void(Ref* sender, EventType event)>;

    Control() = default;
    ~Control() override = default;
    bool init() override;

    // `events` may combine several kinds with |. The target identifies the
    // registration for removal; it is not retained.
    void addHandler(Ref* target, const Handler& action, EventType events);
    void removeHandlers(Ref* target, EventType events);
    void sendEvents(EventType events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }
    State getState() const;

    // On the control's content rectangle.
    virtual bool isTouchInside(const Touch* touch) const;
    // The touch in the control's own space.
    Vec2 getTouchLocation(const Touch* touch) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    std::string getDescription() const override;

protected:
    // Visible, enabled and with visible ancestors.
    bool canTakeTouch() const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    RefPtr<EventListenerTouchOneByOne> listener_;

private:
    struct Registration {
        Ref* target;
        Handler action;
        unsigned int events;
    };
    std::vector<Registration> registrations_;
};

inline Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<unsigned int>(a) | static_cast<unsigned int>(b));
}

}  // namespace ui
}  // namespace engine
