/*
 * Default behaviour: starting records the target, and stopping clears only the current one.
 */
#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
