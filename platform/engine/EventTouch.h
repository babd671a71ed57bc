/*
 * Carries one touch phase and its touches to the listeners; a fresh event is BEGAN with no
 * touches.
 */
#pragma once
#include <vector>

#include "engine/Event.h"

namespace engine {

class Touch;

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}

    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

private:
    EventCode code_ = EventCode::BEGAN;
    // The list is copied but the touches are not, so they must outlive its use.
    std::vector<Touch*> touches_;
};

}  // namespace engine
