/*
 * Carries its own copy of one acceleration reading; listeners get a pointer to that copy, so a
 * change made by one is seen by the next.
 */
#pragma once
#include "engine/Acceleration.h"
#include "engine/Event.h"

namespace engine {

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), acceleration_(acceleration) {}

    const Acceleration& getAcceleration() const { return acceleration_; }
    Acceleration* getAccelerationPtr() { return &acceleration_; }

private:
    Acceleration acceleration_;
};

}  // namespace engine
