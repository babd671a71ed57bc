/*
 * Clips children by a stencil node that is not in the child list, so it gets none of the calls
 * children get from Node. Each lifecycle override therefore passes its event on to the stencil by
 * hand: entering runs Node's part first, leaving and cleanup run the stencil's part first.
 */
#include "engine/ClippingNode.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAndInit<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAndInit<ClippingNode>(stencil); }

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    if (stencil_) {
        if (stencil_->isRunning()) stencil_->onExit();
        stencil_->release();
    }
}

// The new stencil is retained before the old one is released, in case the old one holds its last
// reference. A stencil set on a running node has missed onEnter, so it gets it here, and the
// transition event too if that has already passed.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_) return;
    if (stencil) stencil->retain();
    if (stencil_) {
        if (stencil_->isRunning()) {
            stencil_->onExitTransitionDidStart();
            stencil_->onExit();
        }
        stencil_->release();
    }
    stencil_ = stencil;
    if (stencil_ && running_ && !stencil_->isRunning()) {
        stencil_->onEnter();
        if (transitionFinished_) stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_ && stencil_->isRunning()) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

std::string ClippingNode::getDescription() const { return "ClippingNode"; }

}  // namespace engine
