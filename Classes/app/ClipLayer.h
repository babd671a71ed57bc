#pragma once

#include <vector>

#include "engine/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// An invisible layer that lets only one finger act at a time: the first finger down passes
// through to everything below it, every other finger is swallowed while it stays down.
class ClipLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ClipLayer)

    ClipLayer() = default;
    ~ClipLayer() override = default;

    bool init() override;

    // Each handler sets the listener's swallowing for the event it handles; the engine
    // reads it after the handler returns.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Touches down, in the order they began; the first is the one let through.
    const std::vector<engine::Touch*>& getActiveTouches() const { return activeTouches; }

private:
    bool isFirst(engine::Touch* touch) const;
    void finish(engine::Touch* touch);

    engine::EventListenerTouchOneByOne* touchListener = nullptr;  // held by the dispatcher
    std::vector<engine::Touch*> activeTouches;                    // identities only, never read
};
