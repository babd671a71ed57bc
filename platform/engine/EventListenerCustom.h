/*
 * Declares a listener for one named event, with the name doubling as the listener id.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/EventListener.h"

namespace engine {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Handler = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Handler& handler);
    bool init(const std::string& eventName, const Handler& handler);

    Handler onCustomEvent;

    // Refers to the string held inside this listener, so the reference must not be used after the
    // listener is destroyed.
    const std::string& getEventName() const { return getListenerID(); }
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }
    EventListenerCustom* clone() const override;
};

}  // namespace engine
