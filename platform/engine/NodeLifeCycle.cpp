// Life cycle of a node and its children: enter, exit, cleanup.
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {

// ----- life cycle

namespace {

// Children of a node taken before calling out, so callbacks may add or
// remove children safely. The snapshots of nested calls lie one after the
// other in one list per thread: a life-cycle call allocates nothing.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const NodeList& children) : base_(taken().size()) {
        taken().insert(taken().end(), children.begin(), children.end());
        for (Node* n : children) n->retain();
    }
    ~ChildSnapshot() {
        std::vector<Node*>& all = taken();
        for (std::size_t i = base_; i < all.size(); ++i) all[i]->release();
        all.resize(base_);
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    std::size_t size() const { return taken().size() - base_; }
    // By index: nested snapshots may move the list.
    Node* at(std::size_t i) const { return taken()[base_ + i]; }

private:
    static std::vector<Node*>& taken() {
        thread_local std::vector<Node*> all;
        return all;
    }
    std::size_t base_;
};

// Below this many nested life-cycle calls of one kind, children are called at once.
constexpr int kNestedCalls = 200;

struct QueuedCall {
    Node* parent;
    Node* child;
};

struct CallState {
    int depth = 0;
    std::vector<QueuedCall> queue;
};

}  // namespace

void Node::callChild(ChildCall call, Node* parent, Node* child) {
    switch (call) {
        case ChildCall::Enter:
            if (child->parent_ == parent && !child->running_) child->onEnter();
            break;
        case ChildCall::EnterFinished:
            if (child->parent_ == parent && child->running_) child->onEnterTransitionDidFinish();
            break;
        case ChildCall::ExitStarted:
            if (child->parent_ == parent && child->running_) child->onExitTransitionDidStart();
            break;
        case ChildCall::Exit:
            // A child taken out by a sibling's onExit still has to stop running.
            if (child->running_ && (child->parent_ == parent || child->parent_ == nullptr)) child->onExit();
            break;
        case ChildCall::Cleanup:
            child->cleanup();
            break;
    }
}

void Node::callChildren(ChildCall call) {
    // Most nodes of a block face are leaves: nothing to take or queue.
    if (children_.empty()) return;
    thread_local CallState states[5];
    CallState& state = states[static_cast<int>(call)];
    const bool outermost = state.depth == 0;
    ++state.depth;
    {
        ChildSnapshot snapshot(children_);
        for (std::size_t i = 0; i < snapshot.size(); ++i) {
            Node* child = snapshot.at(i);
            if (state.depth <= kNestedCalls) {
                callChild(call, this, child);
                continue;
            }
            retain();
            child->retain();
            state.queue.push_back({this, child});
        }
    }
    if (outermost) {
        // The queue grows while it is worked: every node of a deep tree passes through here.
        for (std::size_t i = 0; i < state.queue.size(); ++i) {
            const QueuedCall queued = state.queue[i];
            callChild(call, queued.parent, queued.child);
            queued.child->release();
            queued.parent->release();
        }
        state.queue.clear();
    }
    --state.depth;
}

void Node::onEnter() {
    running_ = true;
    transitionFinished_ = false;
    resume();
    callChildren(ChildCall::Enter);
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    callChildren(ChildCall::EnterFinished);
}

void Node::onExitTransitionDidStart() { callChildren(ChildCall::ExitStarted); }

void Node::onExit() {
    running_ = false;
    pause();
    callChildren(ChildCall::Exit);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    callChildren(ChildCall::Cleanup);
}

}  // namespace engine
