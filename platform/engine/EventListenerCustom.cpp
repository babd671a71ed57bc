/*
 * Builds listeners whose id is the event name itself, so each name gets its own list in the
 * dispatcher.
 */
#include "engine/EventListenerCustom.h"

namespace engine {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Handler& handler) {
    return createAndInit<EventListenerCustom>(eventName, handler);
}

bool EventListenerCustom::init(const std::string& eventName, const Handler& handler) {
    // The reference overload copies the name, so the caller's string may go away afterwards.
    initListener(Type::CUSTOM, eventName);
    onCustomEvent = handler;
    return true;
}

EventListenerCustom* EventListenerCustom::clone() const { return create(getEventName(), onCustomEvent); }

}  // namespace engine
