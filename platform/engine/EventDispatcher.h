#pragma once
// Delivers touch, keyboard, acceleration and custom events to listeners.
//
// Order for one event: fixed-priority listeners with a negative priority
// (lowest first), then node-bound listeners in draw order, top-most first,
// then fixed-priority listeners with a positive priority (lowest first).
// Node-bound listeners are served only while their node runs (they pause on
// exit and resume on enter) and are removed when the node is cleaned up.
// Listeners added during a dispatch do not get the event being dispatched;
// a listener removed during a dispatch gets nothing more.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EventListener.h"
#include "engine/EventTouch.h"
#include "engine/Geometry.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Retains the listener. A listener registers once; a second registration
    // or an unavailable listener is refused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for node-bound listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener for the named event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void setPriority(EventListener* listener, int fixedPriority);

    // Switches all dispatching off or on.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Touches only; scene transitions block touches while they run. Nested
    // blocks count.
    void blockTouches() { ++touchBlocks_; }
    void unblockTouches() {
        if (touchBlocks_ > 0) --touchBlocks_;
    }
    bool areTouchesBlocked() const { return touchBlocks_ > 0; }

    void dispatchEvent(Event* event);
    // userData is valid during the call only.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Entry point of the touch screen: points in GL coordinates, one per id.
    // A touch begins with BEGAN; MOVED, ENDED and CANCELLED for an id that has
    // not begun are ignored.
    void dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids,
                         const std::vector<Vec2>& points);
    // Touches currently down.
    std::size_t getActiveTouchCount() const { return activeTouches_.size(); }
    // Every touch still down is cancelled where it last was, as a phone does when the window
    // loses the screen; a finger still on the glass starts nothing until it comes down again.
    void cancelActiveTouches();

    bool hasEventListener(const EventListener::ListenerID& listenerID) const;
    std::size_t getListenerCount(const EventListener::ListenerID& listenerID) const;
    std::size_t getListenerCountForTarget(const Node* target) const;

private:
    struct ListenerList {
        // Retained, in registration order. A listener that leaves leaves a
        // null behind, so that leaving costs no search; the nulls are
        // squeezed out once they are the greater part.
        std::vector<EventListener*> listeners;
        std::size_t live = 0;
        // Every listener in serving order, paused ones included (they are passed over
        // when served). Kept until a listener comes, goes or changes priority, or, with
        // more than one node-bound listener, until the graph or the running scene changes.
        std::vector<EventListener*> sorted;
        bool sortedValid = false;
        bool sortedByGraph = false;
        unsigned long sortedGraph = 0;
        std::vector<const void*> sortedScenes;
    };
    static void squeeze(ListenerList& list);

    // The list of the listener's id; null when it has none and `make` is false.
    ListenerList* listFor(const EventListener* listener, bool make);
    void addListener(EventListener* listener);
    void unregister(EventListener* listener);
    // Listeners of the id in serving order, each retained; release with releaseAll.
    std::vector<EventListener*> collectInOrder(const EventListener::ListenerID& id);
    void ensureSorted(ListenerList& list) const;
    // The listeners that hold a claimed touch, in serving order, each retained.
    std::vector<EventListener*> claimersInOrder();
    static void releaseAll(std::vector<EventListener*>& listeners);
    void computeDrawOrder(std::unordered_map<const Node*, long>& order) const;

    void dispatchTouchEvent(EventTouch* event);
    void dispatchToListeners(Event* event, const EventListener::ListenerID& id);

    std::map<EventListener::ListenerID, ListenerList> lists_;
    // The list of the last fixed id of a kind asked for (the ids of a kind
    // are never freed, so the address names it): every widget registers with
    // the touch id.
    const EventListener::ListenerID* lastKindID_ = nullptr;
    ListenerList* lastKindList_ = nullptr;
    std::map<int, Touch*> activeTouches_;  // retained
    // One-by-one listeners that may hold claimed touches (every one that does); a
    // touch after its start goes only to these.
    std::vector<EventListenerTouchOneByOne*> claimers_;
    unsigned long nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
    int touchBlocks_ = 0;
};

}  // namespace engine
