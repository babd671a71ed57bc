/*
 * Decides per touch event whether a finger also reaches what lies below, by switching the swallow
 * flag of one shared listener. activeTouches holds the fingers in the order they went down, and
 * its front is the one let through. onTouchBegan appends to the list, onTouchMoved consults it,
 * and both ways a touch can finish go through finish, which removes the finger.
 */
#include "app/ClipLayer.h"

#include <algorithm>

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"

bool ClipLayer::init() {
    if (!engine::Layer::init()) return false;
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    return true;
}

bool ClipLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A finger whose end never reached us (the layer was off screen meanwhile) is no
    // longer held by the listener; forget it, or it would swallow every finger from now on.
    const std::vector<engine::Touch*>& claimed = touchListener->getClaimedTouches();
    activeTouches.erase(std::remove_if(activeTouches.begin(), activeTouches.end(),
                                       [&claimed](engine::Touch* t) {
                                           return std::find(claimed.begin(), claimed.end(), t) ==
                                                  claimed.end();
                                       }),
                        activeTouches.end());
    // Must come before the push: an empty list means the new finger becomes the front and passes,
    // while a list of one or more turns swallowing on.
    touchListener->setSwallowTouches(!activeTouches.empty());
    activeTouches.push_back(touch);
    // The first finger is claimed too, otherwise its moves and its end would not be delivered here
    // and it would stay in the list.
    return true;
}

bool ClipLayer::isFirst(engine::Touch* touch) const {
    return !activeTouches.empty() && activeTouches.front() == touch;
}

void ClipLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    touchListener->setSwallowTouches(!isFirst(touch));
}

void ClipLayer::finish(engine::Touch* touch) {
    // Asked before the erase, because isFirst needs the finger still in the list; afterwards even
    // the front finger's end would be swallowed.
    touchListener->setSwallowTouches(!isFirst(touch));
    activeTouches.erase(std::remove(activeTouches.begin(), activeTouches.end(), touch), activeTouches.end());
}

void ClipLayer::onTouchEnded(engine::Touch* touch, engine::Event*) { finish(touch); }

void ClipLayer::onTouchCancelled(engine::Touch* touch, engine::Event*) { finish(touch); }
