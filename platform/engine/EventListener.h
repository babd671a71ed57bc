#pragma once
// Base of the event listeners. A listener is registered once, either bound to
// a node (served in draw order, top-most first, while the node runs) or with
// a fixed priority (served by priority; negative before node-bound ones,
// positive after them).
#include <cstddef>
#include <string>

#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, ACCELERATION, CUSTOM };
    using ListenerID = std::string;

    ~EventListener() override = default;

    // True when the callbacks the dispatcher needs are set.
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    Type getType() const { return type_; }
    const ListenerID& getListenerID() const { return *listenerID_; }

    // A disabled listener stays registered but gets nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Dispatcher state, readable by tests.
    bool isRegistered() const { return registered_; }
    bool isPaused() const { return paused_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    EventListener() = default;
    void initListener(Type type, const ListenerID& id) {
        type_ = type;
        ownID_ = id;
        listenerID_ = &ownID_;
    }
    // For the kinds with one fixed id: `shared` outlives every listener, and
    // the many listeners of a kind do not each hold a copy.
    void initListener(Type type, const ListenerID* shared) {
        type_ = type;
        listenerID_ = shared;
    }

private:
    friend class EventDispatcher;

    Type type_ = Type::UNKNOWN;
    ListenerID ownID_;
    const ListenerID* listenerID_ = &ownID_;
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;
    Node* node_ = nullptr;
    EventListener* nextOnNode_ = nullptr;  // the node's next bound listener
    int fixedPriority_ = 0;
    unsigned long order_ = 0;  // registration order
    std::size_t slot_ = 0;     // place in the dispatcher's list of its id
    std::size_t rank_ = 0;     // place in that list's serving order, while it holds
};

}  // namespace engine
