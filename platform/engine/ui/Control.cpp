/*
 * Turns single touches into control events and hands them to registered handlers. A touch that
 * begins on a usable control is claimed and sets the highlight; moves compare the finger's place
 * with that highlight to tell crossings from plain drags, and the end or cancel clears it.
 * Everything sent goes through sendEvents, which matches event bits against each registration's
 * mask.
 */
#include "engine/ui/Control.h"

#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

namespace engine {
namespace ui {

bool Control::init() {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The callbacks go through the virtual methods, so a derived control changes its touch
    // handling by overriding them.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void Control::onEnter() {
    Node::onEnter();
    // A clean-up took the listener away; a control that comes back takes touches again.
    if (listener_ && !listener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

// The same target may register repeatedly; each entry is kept and served in the order added.
void Control::addHandler(Ref* target, const Handler& action, EventType events) {
    if (!action) return;
    registrations_.push_back({target, action, static_cast<unsigned int>(events)});
}

void Control::removeHandlers(Ref* target, EventType events) {
    auto mask = static_cast<unsigned int>(events);
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (it->target == target) {
            // Clears just the given bits: an entry for TOUCH_DOWN and VALUE_CHANGED (0x101) that
            // loses VALUE_CHANGED (0x100) stays with 0x001. It goes once no bit is left.
            it->events &= ~mask;
            if (it->events == 0) {
                it = registrations_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::sendEvents(EventType events) {
    RefPtr<Control> keep(this);  // handlers may remove the control
    auto mask = static_cast<unsigned int>(events);
    // Sends one event at a time, lowest bit first. The test for zero ends the loop when the shift
    // runs out of the top bit, as zero would otherwise always be within the mask.
    for (unsigned int bit = 1; bit != 0 && bit <= mask; bit <<= 1) {
        if ((mask & bit) == 0) continue;
        // Handlers may register or remove others while being served.
        std::vector<Registration> snapshot = registrations_;
        // The copy is taken per event, so a handler added meanwhile is first served with the next
        // bit, and one removed still gets the current one.
        for (const Registration& registration : snapshot) {
            if (registration.events & bit) registration.action(this, static_cast<EventType>(bit));
        }
    }
}

void Control::setEnabled(bool enabled) { enabled_ = enabled; }

// The flags can be set together; disabled hides selected, which hides highlighted.
Control::State Control::getState() const {
    if (!enabled_) return State::DISABLED;
    if (selected_) return State::SELECTED;
    if (highlighted_) return State::HIGHLIGHTED;
    return State::NORMAL;
}

bool Control::isTouchInside(const Touch* touch) const {
    Vec2 local = getTouchLocation(touch);
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

Vec2 Control::getTouchLocation(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool Control::canTakeTouch() const {
    if (!enabled_ || !isVisible()) return false;
    // A node's own flag says nothing of its parents, so a hidden ancestor has to be looked for up
    // to the root.
    for (Node* n = parent_; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool Control::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch() || !isTouchInside(touch)) return false;
    highlighted_ = true;
    sendEvents(EventType::TOUCH_DOWN);
    return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
    bool inside = isTouchInside(touch);
    // Sliding off sends DRAG_EXIT and then DRAG_OUTSIDE; further moves outside send only
    // DRAG_OUTSIDE.
    if (inside != highlighted_) {
        highlighted_ = inside;
        sendEvents(inside ? EventType::DRAG_ENTER : EventType::DRAG_EXIT);
    }
    sendEvents(inside ? EventType::DRAG_INSIDE : EventType::DRAG_OUTSIDE);
}

void Control::onTouchEnded(Touch* touch, Event*) {
    // Cleared before sending, so handlers that ask for the state no longer see the control
    // highlighted.
    highlighted_ = false;
    sendEvents(isTouchInside(touch) ? EventType::TOUCH_UP_INSIDE : EventType::TOUCH_UP_OUTSIDE);
}

void Control::onTouchCancelled(Touch*, Event*) {
    highlighted_ = false;
    sendEvents(EventType::TOUCH_CANCEL);
}

std::string Control::getDescription() const { return "Control"; }

}  // namespace ui
}  // namespace engine
