/*
 * Keeps one Element per node, holding that node's actions, and advances them in update. Actions
 * may add or remove others while they run, so a removal only empties its slot and sets dirty_;
 * collect closes the gaps later, once no update is in progress. The manager holds a reference to
 * each action and one to each node in its list, and drops the node's when collect finds no action
 * left.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

// Leaves without effect when the action or the target is null.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        element = new Element();
        element->target = target;
        element->paused = paused;
        // One reference per Element, however many actions follow; collect gives it back.
        target->retain();
        elements_.push_back(element);
        index_[target] = element;
    }
    // The same object cannot run twice on a node, since its progress is stored in the action
    // itself. A clone can.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        log("ActionManager: action already running on this node");
        return;
    }
    action->retain();
    // On a node not yet on screen the action starts when the node first runs,
    // so it reads the state the node has by then.
    const bool startNow = target->isRunning();
    element->actions.push_back(action);
    element->started.push_back(startNow);
    ++element->live;
    // Comes last, so that code called from startWithTarget already finds the action in the list
    // and can remove it.
    if (startNow) action->startWithTarget(target);
}

// Empties the slot instead of erasing it, so indexes held by a running update stay valid. live
// always equals the number of non-null slots.
void ActionManager::removeAt(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    // Cleared before stop and release: if stop calls back in to remove the same action, the null
    // slot ends that call and the action is released once.
    element.actions[index] = nullptr;
    --element.live;
    dirty_ = true;
    // A stopped-from-outside action still gets its stop (e.g. Blink restores visibility).
    if (action->getTarget()) action->stop();
    action->release();
}

void ActionManager::removeAllActions() {
    // Loops over a copy, because each call may run collect, which replaces elements_.
    for (Element* element : std::vector<Element*>(elements_)) removeAllActionsFromTarget(element->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Keep the target alive while its actions stop.
    target->retain();
    for (std::size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
    // Within an update the Element must survive, as the loop there still points to it; the update
    // collects at its end. Otherwise collect may delete the Element here, so it is not touched
    // afterwards.
    if (!updating_) collect();
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] == action) {
            removeAt(*element, i);
            if (!updating_) collect();
            return;
        }
    }
}

// Removes just the first match. The slots stay in the order of adding, so that is the oldest
// action with this tag.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeAt(*element, i);
            if (!updating_) collect();
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    target->retain();
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) removeAt(*element, i);
    }
    if (!updating_) collect();
    target->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

// Counts paused actions and those still waiting for their node to run as well.
std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    for (const Element* element : elements_) total += element->live;
    return total;
}

void ActionManager::pauseTarget(Node* target) {
    // Without an Element nothing is remembered: pausing a node that has no actions does not affect
    // an action added later.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    // Only the outermost call may collect; a nested one would delete Elements that the outer loop
    // still uses.
    const bool outer = !updating_;
    updating_ = true;
    // Counts taken before the loops make nodes and actions added during this frame wait for the
    // next update.
    const std::size_t elementCount = elements_.size();
    for (std::size_t e = 0; e < elementCount && e < elements_.size(); ++e) {
        Element* element = elements_[e];
        if (element->paused || element->live == 0) continue;
        const std::size_t actionCount = element->actions.size();
        for (std::size_t i = 0; i < actionCount && i < element->actions.size(); ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            action->retain();  // a callback inside may remove it
            if (!element->started[i]) {
                element->started[i] = true;
                action->startWithTarget(element->target);
            }
            action->step(dt);
            // Still ours (not removed during the step) and finished: stop it.
            if (i < element->actions.size() && element->actions[i] == action && action->isDone()) {
                action->stop();
                // stop may have removed the action through a callback; then the slot is already
                // null and its reference given back.
                if (element->actions[i] == action) {
                    element->actions[i] = nullptr;
                    --element->live;
                    dirty_ = true;
                    action->release();
                }
            }
            action->release();
            // If an action pauses its own node, the node's remaining actions skip this frame.
            if (element->paused) break;
        }
    }
    if (outer) {
        updating_ = false;
        collect();
    }
}

void ActionManager::collect() {
    if (!dirty_) return;
    dirty_ = false;
    std::vector<Element*> keep;
    keep.reserve(elements_.size());
    std::vector<Node*> released;
    for (Element* element : elements_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            if (!element->actions[i]) continue;
            // Moves live actions to the front in their order, with their started flags: A, null, C
            // becomes A, C with kept at 2.
            element->actions[kept] = element->actions[i];
            element->started[kept] = element->started[i];
            ++kept;
        }
        element->actions.resize(kept);
        element->started.resize(kept);
        if (element->actions.empty()) {
            index_.erase(element->target);
            released.push_back(element->target);
            delete element;
        } else {
            keep.push_back(element);
        }
    }
    elements_.swap(keep);
    // Releasing a target may destroy it and, through its destructor, call back in.
    for (Node* target : released) target->release();
}

}  // namespace engine
