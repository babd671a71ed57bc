/*
 * Sets up touch listeners that share one listener ID and copies them with their callbacks and
 * swallow setting.
 */
#include "engine/EventListenerTouchOneByOne.h"

namespace engine {

const char* const EventListenerTouchOneByOne::LISTENER_ID = "__engine_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAndInit<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::init() {
    // Never destroyed: a listener may outlive the statics at exit.
    static const ListenerID* id = new ListenerID(LISTENER_ID);
    initListener(Type::TOUCH_ONE_BY_ONE, id);
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    // The copy starts from create(), so it has the shared ID but no claimed touches:
    // claimedTouches_ is left out on purpose of the fields below.
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    copy->swallowTouches_ = swallowTouches_;
    return copy;
}

}  // namespace engine
