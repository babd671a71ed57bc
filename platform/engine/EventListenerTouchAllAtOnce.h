#pragma once
// Every touch of a phase at once (each Touch carries its id); gets the
// touches no one-by-one listener swallowed.
#include <functional>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const char* const LISTENER_ID;
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();
    bool init();

    Handler onTouchesBegan;
    Handler onTouchesMoved;
    Handler onTouchesEnded;
    Handler onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
    EventListenerTouchAllAtOnce* clone() const override;
};

}  // namespace engine
