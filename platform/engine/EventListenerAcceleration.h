/*
 * Declares a listener with a single handler, which is given the acceleration reading together with
 * its event.
 */
#pragma once
#include <functional>

#include "engine/Acceleration.h"
#include "engine/EventListener.h"

namespace engine {

class Event;

class EventListenerAcceleration : public EventListener {
public:
    static const char* const LISTENER_ID;
    using Handler = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(const Handler& handler);
    bool init(const Handler& handler);

    Handler onAccelerationEvent;

    // An empty std::function converts to false, so a listener made with a null handler is refused
    // at registration.
    bool checkAvailable() const override { return static_cast<bool>(onAccelerationEvent); }
    EventListenerAcceleration* clone() const override;
};

}  // namespace engine
