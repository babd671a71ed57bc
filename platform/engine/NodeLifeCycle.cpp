// Life cycle of a node and its children: enter, exit, cleanup.
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace engine {

// ----- life cycle

namespace {

// Children of a node taken before calling out, so callbacks may add or
// remove children safely.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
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
        for (Node* child : snapshot.nodes()) {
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
