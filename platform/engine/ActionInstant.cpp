/*
 * Performs one change on the target in update, which ignores its progress argument. When run on
 * its own, an instant action gets there through step; inside a Sequence or Spawn, update is called
 * directly and step is skipped.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that the same object can run again, for example as the child of a
    // Repeat.
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update, so code called from there already sees the action as done.
    done_ = true;
    update(1.0f);
}

Place* Place::create(const Vec2& position) { return createAndInit<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

Place* Place::clone() const { return create(position_); }

void Place::update(float) {
    // A stopped action has no target, and a late update then changes nothing.
    if (target_) target_->setPosition(position_);
}

Show* Show::create() { return createAndInit<Show>(); }

Show* Show::clone() const { return create(); }

// Show and Hide undo each other, which lets a Sequence holding them be reversed.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAndInit<Hide>(); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAndInit<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

void RemoveSelf::update(float) {
    // Clean-up stops this action too, which clears target_.
    Node* target = target_;
    if (target) target->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createAndInit<CallFunc>(function);
}

bool CallFunc::init(const std::function<void()>& function) {
    function_ = function;
    return true;
}

CallFunc* CallFunc::clone() const { return create(function_); }

void CallFunc::update(float) { execute(); }

void CallFunc::execute() {
    // An empty std::function would throw when called, so it is skipped.
    if (!function_) return;
    // The function may stop the action that holds it.
    std::function<void()> function = function_;
    function();
}

}  // namespace engine
