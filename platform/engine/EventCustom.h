#pragma once
// A named event with a user-data pointer. The pointer is only valid while
// the event is being dispatched; listeners copy what they keep.
#include <string>

#include "engine/Event.h"

namespace engine {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), eventName_(eventName) {}

    const std::string& getEventName() const { return eventName_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string eventName_;
    void* userData_ = nullptr;
};

}  // namespace engine
