#pragma once
// Touches one at a time: the listener whose onTouchBegan returns true claims
// the touch and alone gets its moves, end or cancel. When swallowing is on
// (read after each onTouchBegan returns), listeners below do not get the
// claimed touch.
#include <functional>
#include <utility>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static const char* const LISTENER_ID;

    static EventListenerTouchOneByOne* create();
    // Provided, not defaulted: `new EventListenerTouchOneByOne()` would zero
    // the whole object before its initialisers run, for every touchable widget.
    EventListenerTouchOneByOne() {}
    // With its callbacks, each made in place: every touchable widget makes its
    // listener so, and assigning them one by one costs a temporary each.
    template <class Began, class Moved, class Ended, class Cancelled>
    EventListenerTouchOneByOne(Began&& began, Moved&& moved, Ended&& ended, Cancelled&& cancelled)
        : onTouchBegan(std::forward<Began>(began)),
          onTouchMoved(std::forward<Moved>(moved)),
          onTouchEnded(std::forward<Ended>(ended)),
          onTouchCancelled(std::forward<Cancelled>(cancelled)) {}
    bool init();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    EventListenerTouchOneByOne* clone() const override;

    const std::vector<Touch*>& getClaimedTouches() const { return claimedTouches_; }

private:
    friend class EventDispatcher;

    bool swallowTouches_ = false;
    std::vector<Touch*> claimedTouches_;
};

}  // namespace engine
