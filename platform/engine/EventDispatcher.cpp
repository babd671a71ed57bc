/*
 * Keeps listeners in one list per listener ID and delivers an event to them in priority order:
 * negative fixed priorities, then node-bound listeners from the top-most node down, then positive
 * ones. Sorting is put off until a dispatch needs it. Dispatch works on a retained snapshot, so
 * handlers may add, remove or pause listeners while it runs. Touches take a longer path:
 * dispatchTouches maps finger ids to Touch objects, and dispatchTouchEvent offers them to the
 * one-by-one listeners, which may claim or swallow them, before the all-at-once listeners get the
 * rest.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventCustom.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouchAllAtOnce.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TransitionScene.h"

namespace engine {

namespace {

// Tested when the snapshot is taken and again before each call, since an earlier handler may have
// changed the answer. A listener without a node does not depend on the scene; a bound one also
// needs its node to be running.
bool usable(const EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled() || l->isPaused()) return false;
    const Node* node = l->getAssociatedNode();
    return !node || node->isRunning();
}

// Draw order: children below zero, the node, then the other children. Walked with a
// list of open nodes (a block chain nests one node per block).
void visitInDrawOrder(const Node* top, std::unordered_map<const Node*, long>& order, long& counter) {
    struct Open {
        const Node* node;
        std::size_t next;
        bool counted;
    };
    std::vector<Open> open{{top, 0, false}};
    while (!open.empty()) {
        Open& at = open.back();
        const auto& children = at.node->getChildren();
        // Relies on the children being sorted by local z order. For a node with leaf children at
        // -1, 0 and 2 and the counter at 0, the child at -1 gets 0, the node 1, and the others 2
        // and 3.
        if (!at.counted && (at.next >= children.size() || children[at.next]->getLocalZOrder() >= 0)) {
            order[at.node] = counter++;
            at.counted = true;
        }
        if (at.next < children.size()) {
            // next is advanced before the push, because push_back may move the vector and leave
            // the reference at dangling.
            const Node* child = children[at.next++];
            open.push_back({child, 0, false});
            continue;
        }
        open.pop_back();
    }
}

// The node and everything under it, for the recursive forms below.
std::vector<Node*> subtreeOf(Node* target) {
    std::vector<Node*> nodes{target};
    // Goes by index because the vector grows during the walk: children are appended behind the
    // nodes still to be visited.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (Node* child : nodes[i]->getChildren()) nodes.push_back(child);
    }
    return nodes;
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    // Gives up the reference that the map has held since the touch began.
    for (auto& entry : activeTouches_) entry.second->release();
    activeTouches_.clear();
}

// ----- registration

EventDispatcher::ListenerList* EventDispatcher::listFor(const EventListener* listener, bool make) {
    const EventListener::ListenerID* id = listener->listenerID_;
    // Compares addresses, not text: listeners of a built-in kind share one ID object, so repeated
    // registrations skip the map lookup.
    if (id == lastKindID_) return lastKindList_;
    ListenerList* list = nullptr;
    if (make) {
        list = &lists_[*id];
    } else {
        auto found = lists_.find(*id);
        if (found == lists_.end()) return nullptr;
        list = &found->second;
    }
    // An ID stored inside the listener itself is not cached, as its address is good only as long
    // as that listener lives.
    if (id != &listener->ownID_) {
        lastKindID_ = id;
        lastKindList_ = list;
    }
    return list;
}

void EventDispatcher::addListener(EventListener* listener) {
    // The dispatcher's own reference, given back at the end of unregister.
    listener->retain();
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    ListenerList& list = *listFor(listener, true);
    // Remembers the index so that unregister finds the entry without a search; squeeze rewrites it
    // when entries move.
    listener->slot_ = list.listeners.size();
    list.listeners.push_back(listener);
    ++list.live;
    list.sortedValid = false;
    if (Node* node = listener->node_) {
        // Appends at the tail, so the node's chain stays in order of registration.
        EventListener** tail = &node->boundListeners_;
        while (*tail) tail = &(*tail)->nextOnNode_;
        listener->nextOnNode_ = nullptr;
        *tail = listener;
    }
}

// The listener's place follows the node's place in the draw order. The node is not retained here,
// so its listeners have to be unregistered before it is destroyed.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->isRegistered() || !listener->checkAvailable()) {
        log("EventDispatcher: listener refused (already registered or without callbacks)");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // Bound to a node that is not running yet, the listener starts paused until
    // resumeEventListenersForTarget clears the flag.
    listener->paused_ = !node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    // Priority 0 stands for node-bound listeners, so it is refused here; the sign of the others
    // decides whether they run before or after those.
    if (fixedPriority == 0 || listener->isRegistered() || !listener->checkAvailable()) {
        log("EventDispatcher: fixed-priority listener refused");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (!listener) return nullptr;
    // Priority 1 places the listener after the negative priorities and the node-bound listeners of
    // the same event.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->registered_) return;
    // Cleared first, so a dispatch in progress that still has this listener in its snapshot skips
    // it.
    listener->registered_ = false;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener);
        touchListener->claimedTouches_.clear();
        // claimers_ holds plain pointers without a reference, so an entry left behind would dangle
        // after the release below.
        claimers_.erase(std::remove(claimers_.begin(), claimers_.end(), touchListener), claimers_.end());
    }
    if (Node* node = listener->node_) {
        for (EventListener** link = &node->boundListeners_; *link; link = &(*link)->nextOnNode_) {
            if (*link == listener) {
                *link = listener->nextOnNode_;
                break;
            }
        }
        listener->nextOnNode_ = nullptr;
        listener->node_ = nullptr;
    }
    if (ListenerList* list = listFor(listener, false)) {
        ListenerList& entry = *list;
        auto& v = entry.listeners;
        if (listener->slot_ < v.size() && v[listener->slot_] == listener) {
            // The slot is emptied rather than erased, which keeps the slot_ of the other listeners
            // right.
            v[listener->slot_] = nullptr;
            entry.sortedValid = false;
            if (--entry.live == 0) {
                // Compares the list and not the ID, so the cache is dropped whichever listener
                // emptied the list. It must go before the erase, which destroys the list it points
                // to.
                if (lastKindList_ == list) {
                    lastKindID_ = nullptr;
                    lastKindList_ = nullptr;
                }
                lists_.erase(listener->getListenerID());
            } else if (entry.live * 2 < v.size()) {
                squeeze(entry);
            }
            // Comes last because it may destroy the listener, whose ID the erase above still
            // reads.
            listener->release();
        }
    }
}

void EventDispatcher::squeeze(ListenerList& list) {
    std::size_t kept = 0;
    for (EventListener* l : list.listeners) {
        // Moves live entries forward over the holes in their old order and renumbers them, so
        // slot_ stays equal to the index.
        if (!l) continue;
        l->slot_ = kept;
        list.listeners[kept++] = l;
    }
    list.listeners.resize(kept);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Each unregister unlinks the head.
    if (recursive) {
        for (Node* node : subtreeOf(target)) removeEventListenersForTarget(node, false);
        return;
    }
    while (EventListener* l = target->boundListeners_) unregister(l);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Collected before anything is removed: unregister may squeeze or erase the very list being
    // walked.
    std::vector<EventListener*> doomed;
    for (auto& entry : lists_) {
        for (EventListener* l : entry.second.listeners) {
            if (l && l->getType() == type) doomed.push_back(l);
        }
    }
    for (EventListener* l : doomed) unregister(l);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto found = lists_.find(eventName);
    if (found == lists_.end()) return;
    std::vector<EventListener*> doomed;
    for (EventListener* l : found->second.listeners) {
        // Spares listeners of other kinds in case the name equals a built-in ID.
        if (l && l->getType() == EventListener::Type::CUSTOM) doomed.push_back(l);
    }
    for (EventListener* l : doomed) unregister(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed;
    for (auto& entry : lists_) {
        for (EventListener* l : entry.second.listeners) {
            if (l) doomed.push_back(l);
        }
    }
    for (EventListener* l : doomed) unregister(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (recursive) {
        for (Node* node : subtreeOf(target)) pauseEventListenersForTarget(node, false);
        return;
    }
    // Only the flag changes; the listener keeps its place in the list and still counts in
    // getListenerCount, while usable makes dispatch pass over it.
    for (EventListener* l = target->boundListeners_; l; l = l->nextOnNode_) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (recursive) {
        for (Node* node : subtreeOf(target)) resumeEventListenersForTarget(node, false);
        return;
    }
    for (EventListener* l = target->boundListeners_; l; l = l->nextOnNode_) l->paused_ = false;
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Node-bound listeners take their order from the graph and 0 is reserved for them, so both
    // cases are ignored, as is an unregistered listener.
    if (!listener || !listener->registered_ || listener->node_ || fixedPriority == 0) return;
    listener->fixedPriority_ = fixedPriority;
    auto list = lists_.find(listener->getListenerID());
    // The new place shows from the next dispatch on; one already running keeps its snapshot. A
    // change of sign also moves the listener to the other side of the node-bound ones.
    if (list != lists_.end()) list->second.sortedValid = false;
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    return getListenerCount(listenerID) > 0;
}

std::size_t EventDispatcher::getListenerCount(const EventListener::ListenerID& listenerID) const {
    auto found = lists_.find(listenerID);
    return found == lists_.end() ? 0 : found->second.live;
}

std::size_t EventDispatcher::getListenerCountForTarget(const Node* target) const {
    if (!target) return 0;
    std::size_t count = 0;
    for (const EventListener* l = target->boundListeners_; l; l = l->nextOnNode_) ++count;
    return count;
}

// ----- ordering

void EventDispatcher::computeDrawOrder(std::unordered_map<const Node*, long>& order) const {
    // Without a running scene the map stays empty, and ensureSorted then falls back to the order
    // of registration.
    Scene* running = Director::getInstance()->getRunningScene();
    if (!running) return;
    long counter = 0;
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        Scene* in = transition->getInScene();
        Scene* out = transition->getOutScene();
        // The scene underneath is numbered first, so the nodes of the one on top get higher
        // numbers and come earlier in dispatch.
        Scene* first = transition->isInSceneOnTop() ? out : in;
        Scene* second = transition->isInSceneOnTop() ? in : out;
        if (first) visitInDrawOrder(first, order, counter);
        if (second) visitInDrawOrder(second, order, counter);
    }
    visitInDrawOrder(running, order, counter);
}

namespace {

// What the graph's part of the order rests on besides the graph itself: the running
// scene and, during a transition, its two scenes and which one is on top.
std::vector<const void*> scenesNow() {
    std::vector<const void*> scenes;
    Scene* running = Director::getInstance()->getRunningScene();
    scenes.push_back(running);
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) {
        scenes.push_back(transition->getInScene());
        scenes.push_back(transition->getOutScene());
        // Serves as a flag: the pointer or null records which scene is on top, so a swap halfway
        // through a transition makes the comparison fail.
        scenes.push_back(transition->isInSceneOnTop() ? transition : nullptr);
    }
    return scenes;
}

}  // namespace

void EventDispatcher::ensureSorted(ListenerList& list) const {
    // A change of members or priorities clears sortedValid. Changes in the graph or the scenes are
    // noticed by comparison here, and matter only if the order was taken from the graph.
    if (list.sortedValid && (!list.sortedByGraph || (list.sortedGraph == Node::getGraphGeneration() &&
                                                     list.sortedScenes == scenesNow())))
        return;
    std::vector<EventListener*> below, graph, above;
    for (EventListener* l : list.listeners) {
        if (!l) continue;
        if (l->node_) {
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            below.push_back(l);
        } else {
            above.push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);
    // A single node-bound listener needs no draw order, so the walk over the scene is saved and
    // later graph changes do not force a new sort.
    list.sortedByGraph = graph.size() > 1;
    if (list.sortedByGraph) {
        list.sortedGraph = Node::getGraphGeneration();
        list.sortedScenes = scenesNow();
        std::unordered_map<const Node*, long> order;
        computeDrawOrder(order);
        auto rank = [&order](const EventListener* l) {
            auto it = order.find(l->node_);
            // Draw numbers start at 0, so -1 puts nodes outside the running scene last: ranks 5,
            // -1 and 2 come out as 5, 2, -1.
            return it == order.end() ? -1L : it->second;
        };
        // Top-most first; nodes outside the running scene after, by registration.
        std::vector<std::pair<long, EventListener*>> ranked;
        ranked.reserve(graph.size());
        for (EventListener* l : graph) ranked.emplace_back(rank(l), l);
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;
            return a.second->order_ < b.second->order_;
        });
        for (std::size_t i = 0; i < ranked.size(); ++i) graph[i] = ranked[i].second;
    }
    list.sorted.clear();
    list.sorted.reserve(below.size() + graph.size() + above.size());
    list.sorted.insert(list.sorted.end(), below.begin(), below.end());
    list.sorted.insert(list.sorted.end(), graph.begin(), graph.end());
    list.sorted.insert(list.sorted.end(), above.begin(), above.end());
    // Kept on the listener so that claimersInOrder can sort its few entries without walking the
    // list.
    for (std::size_t i = 0; i < list.sorted.size(); ++i) list.sorted[i]->rank_ = i;
    list.sortedValid = true;
}

// The result is a snapshot: the references keep listeners alive if a handler removes them, and one
// added during the dispatch waits for the next. The caller hands it to releaseAll.
std::vector<EventListener*> EventDispatcher::collectInOrder(const EventListener::ListenerID& id) {
    std::vector<EventListener*> result;
    auto found = lists_.find(id);
    if (found == lists_.end()) return result;
    ensureSorted(found->second);
    result.reserve(found->second.sorted.size());
    for (EventListener* l : found->second.sorted) {
        if (!usable(l)) continue;
        l->retain();
        result.push_back(l);
    }
    return result;
}

std::vector<EventListener*> EventDispatcher::claimersInOrder() {
    // Claimers whose touches have finished are dropped here, not when the last claim goes.
    claimers_.erase(
        std::remove_if(claimers_.begin(), claimers_.end(),
                       [](const EventListenerTouchOneByOne* l) { return l->claimedTouches_.empty(); }),
        claimers_.end());
    std::vector<EventListener*> result;
    for (EventListenerTouchOneByOne* l : claimers_) {
        if (usable(l)) result.push_back(l);
    }
    if (result.size() > 1) {
        auto found = lists_.find(EventListenerTouchOneByOne::LISTENER_ID);
        // Refreshes rank_ before it is compared, since the graph may have changed since the touch
        // began. With a single claimer there is nothing to compare.
        if (found != lists_.end()) ensureSorted(found->second);
        std::sort(result.begin(), result.end(),
                  [](const EventListener* a, const EventListener* b) { return a->rank_ < b->rank_; });
    }
    for (EventListener* l : result) l->retain();
    return result;
}

void EventDispatcher::releaseAll(std::vector<EventListener*>& listeners) {
    for (EventListener* l : listeners) l->release();
    listeners.clear();
}

// ----- dispatch

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    // An event object sent a second time may still be marked as stopped, which would end delivery
    // after its first listener.
    event->resetPropagation();
    ++dispatching_;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            break;
        case Event::Type::KEYBOARD:
            dispatchToListeners(event, EventListenerKeyboard::LISTENER_ID);
            break;
        case Event::Type::ACCELERATION:
            dispatchToListeners(event, EventListenerAcceleration::LISTENER_ID);
            break;
        case Event::Type::CUSTOM:
            dispatchToListeners(event, static_cast<EventCustom*>(event)->getEventName());
            break;
    }
    --dispatching_;
    // Leaves no node pointer behind in an event object that its owner keeps.
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack until dispatch returns, so a listener must not hold on to its
    // pointer; retaining it does not prolong its life.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchToListeners(Event* event, const EventListener::ListenerID& id) {
    std::vector<EventListener*> listeners = collectInOrder(id);
    for (EventListener* l : listeners) {
        if (!usable(l)) continue;  // removed or paused by an earlier listener
        event->setCurrentTarget(l->node_);
        switch (l->getType()) {
            case EventListener::Type::KEYBOARD: {
                auto* keyListener = static_cast<EventListenerKeyboard*>(l);
                auto* keyEvent = static_cast<EventKeyboard*>(event);
                const auto& handler =
                    keyEvent->isPressed() ? keyListener->onKeyPressed : keyListener->onKeyReleased;
                if (handler) {
                    // Calls a copy, as the other cases do, because the handler may replace or
                    // clear the listener's function while it runs.
                    auto copy = handler;
                    copy(keyEvent->getKeyCode(), event);
                }
                break;
            }
            case EventListener::Type::ACCELERATION: {
                auto* accListener = static_cast<EventListenerAcceleration*>(l);
                auto* accEvent = static_cast<EventAcceleration*>(event);
                if (accListener->onAccelerationEvent) {
                    auto copy = accListener->onAccelerationEvent;
                    copy(accEvent->getAccelerationPtr(), event);
                }
                break;
            }
            case EventListener::Type::CUSTOM: {
                auto* customListener = static_cast<EventListenerCustom*>(l);
                if (customListener->onCustomEvent) {
                    auto copy = customListener->onCustomEvent;
                    copy(static_cast<EventCustom*>(event));
                }
                break;
            }
            default:
                break;
        }
        if (event->isStopped()) break;
    }
    releaseAll(listeners);
}

void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids,
                                      const std::vector<Vec2>& points) {
    if (!enabled_) return;
    // A blocked screen starts no new touch; touches already down still finish.
    if (code == EventTouch::EventCode::BEGAN && areTouchesBlocked()) return;
    // If the two vectors differ in length, the surplus entries are ignored.
    const std::size_t n = std::min(ids.size(), points.size());
    std::vector<Touch*> touches;
    for (std::size_t i = 0; i < n; ++i) {
        const int id = ids[i];
        auto found = activeTouches_.find(id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (found != activeTouches_.end()) {
                // The same finger cannot go down twice: the old touch is dropped.
                found->second->release();
                activeTouches_.erase(found);
            }
            auto* touch = new Touch();
            touch->setTouchInfo(id, points[i].x, points[i].y);
            // The map takes over the reference that new created.
            activeTouches_[id] = touch;
            touches.push_back(touch);
        } else if (found != activeTouches_.end()) {
            found->second->setTouchInfo(id, points[i].x, points[i].y);
            touches.push_back(found->second);
        }
    }
    if (touches.empty()) return;
    // Keeps the touches alive through the handlers, which may start a nested dispatch that takes
    // them out of the map.
    for (Touch* t : touches) t->retain();

    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    dispatchEvent(&event);

    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        for (Touch* t : touches) {
            auto found = activeTouches_.find(t->getId());
            // A handler may have begun a new touch under the same id, and that one must stay; so
            // the pointer is compared as well as the id.
            if (found != activeTouches_.end() && found->second == t) {
                activeTouches_.erase(found);
                t->release();
            }
        }
    }
    for (Touch* t : touches) t->release();
}

void EventDispatcher::cancelActiveTouches() {
    // Copied out first, because dispatchTouches erases from the map that is being read here.
    std::vector<int> ids;
    std::vector<Vec2> points;
    for (const auto& entry : activeTouches_) {
        ids.push_back(entry.first);
        points.push_back(entry.second->getLocation());
    }
    if (!ids.empty()) dispatchTouches(EventTouch::EventCode::CANCELLED, ids, points);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const EventTouch::EventCode code = event->getEventCode();
    // A copy, since the event's own list is narrowed for the second phase and restored from this
    // one at the end.
    const std::vector<Touch*> all = event->getTouches();
    std::vector<Touch*> remaining = all;

    // A touch that has begun goes only to the listeners that claimed it.
    std::vector<EventListener*> oneByOne = code == EventTouch::EventCode::BEGAN
                                               ? collectInOrder(EventListenerTouchOneByOne::LISTENER_ID)
                                               : claimersInOrder();
    // Set by stopPropagation, which ends the delivery of the remaining touches too and skips the
    // all-at-once listeners.
    bool stopped = false;
    for (Touch* touch : all) {
        if (stopped || oneByOne.empty()) break;
        bool swallowed = false;
        for (EventListener* base : oneByOne) {
            if (!usable(base)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            event->setCurrentTarget(l->node_);
            if (code == EventTouch::EventCode::BEGAN) {
                auto began = l->onTouchBegan;
                const bool claimed = began && began(touch, event);
                // The handler may have unregistered its own listener; recording a claim then would
                // leave a pointer in claimers_ that unregister no longer clears.
                if (claimed && l->isRegistered()) {
                    // A listener whose claims are used up may still be in claimers_ until the next
                    // claimersInOrder, so it is looked up to avoid a second entry.
                    if (l->claimedTouches_.empty() &&
                        std::find(claimers_.begin(), claimers_.end(), l) == claimers_.end())
                        claimers_.push_back(l);
                    l->claimedTouches_.push_back(touch);
                }
                // Read after the handler: it may switch swallowing per touch.
                if (claimed && l->swallowTouches_) swallowed = true;
            } else {
                auto& claims = l->claimedTouches_;
                auto it = std::find(claims.begin(), claims.end(), touch);
                if (it == claims.end()) continue;
                // Erased before the handler runs, because a handler that unregisters the listener
                // clears this vector and would invalidate the iterator.
                if (code != EventTouch::EventCode::MOVED) claims.erase(it);
                std::function<void(Touch*, Event*)> handler;
                if (code == EventTouch::EventCode::MOVED)
                    handler = l->onTouchMoved;
                else if (code == EventTouch::EventCode::ENDED)
                    handler = l->onTouchEnded;
                else
                    handler = l->onTouchCancelled;
                if (handler) handler(touch, event);
                if (l->swallowTouches_) swallowed = true;
            }
            if (event->isStopped()) {
                stopped = true;
                break;
            }
            // Listeners further down do not see a swallowed touch, but the next touch starts again
            // at the top.
            if (swallowed) break;
        }
        if (swallowed)
            remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
    }
    releaseAll(oneByOne);

    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // A claimer that was paused meanwhile must not keep the finished touch.
        for (EventListenerTouchOneByOne* l : claimers_) {
            auto& claims = l->claimedTouches_;
            for (Touch* t : all) claims.erase(std::remove(claims.begin(), claims.end(), t), claims.end());
        }
    }
    if (stopped || remaining.empty()) return;

    // Collected after the first phase, so it reflects listeners that the one-by-one handlers
    // added, removed or paused.
    std::vector<EventListener*> allAtOnce = collectInOrder(EventListenerTouchAllAtOnce::LISTENER_ID);
    // If touches A and B begin together and a listener swallows A, the all-at-once listeners find
    // just B, both in their argument and in the event.
    event->setTouches(remaining);
    for (EventListener* base : allAtOnce) {
        if (!usable(base)) continue;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
        event->setCurrentTarget(l->node_);
        EventListenerTouchAllAtOnce::Handler handler;
        switch (code) {
            case EventTouch::EventCode::BEGAN:
                handler = l->onTouchesBegan;
                break;
            case EventTouch::EventCode::MOVED:
                handler = l->onTouchesMoved;
                break;
            case EventTouch::EventCode::ENDED:
                handler = l->onTouchesEnded;
                break;
            case EventTouch::EventCode::CANCELLED:
                handler = l->onTouchesCancelled;
                break;
        }
        if (handler) handler(remaining, event);
        if (event->isStopped()) break;
    }
    releaseAll(allAtOnce);
    // Gives the event its full list back, so its creator finds it as it was sent.
    event->setTouches(all);
}

}  // namespace engine
