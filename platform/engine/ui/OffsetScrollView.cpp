/*
 * Scrolls by moving a container node inside a fixed view: the container's position is the content
 * offset, and children added to the view go into the container. A touch that begins inside the
 * view starts a drag, moves shift the offset, and the end or a cancel brings the container back
 * into range with an animation. An animated scroll is an action on the container plus a scheduled
 * callback on the view, and animating_ tells that both are in place. Changes of offset are
 * reported through notifyScroll, to the onScroll hook first and then to the delegate.
 */
#include "engine/ui/OffsetScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
const char* const kAnimatedScrollKey = "ui.OffsetScrollView.animatedScroll";
constexpr int kAnimationTag = 0x5c011;
}  // namespace

OffsetScrollView* OffsetScrollView::create(const Size& viewSize, Node* container) {
    OffsetScrollView* view = new OffsetScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    // The view is not in the autorelease pool yet, so a failed start is deleted directly.
    delete view;
    return nullptr;
}

OffsetScrollView* OffsetScrollView::create() { return create(Size(200.0f, 200.0f)); }

OffsetScrollView::~OffsetScrollView() = default;

bool OffsetScrollView::init() { return initWithViewSize(Size(200.0f, 200.0f)); }

bool OffsetScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // The view size must be set before setContainerSize runs, because relocateContainer clamps
    // against contentSize_.
    Node::setContentSize(viewSize);
    setContainer(container ? container : Layer::create());
    // A container passed in keeps its own size; only the default one is made as large as the view.
    if (!container) setContainerSize(viewSize);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

void OffsetScrollView::onEnter() {
    Layer::onEnter();
    // A clean-up took the listener away; a touch-enabled view that comes back takes touches again.
    if (touchEnabled_ && listener_ && !listener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void OffsetScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!listener_) return;
    if (!enabled) {
        // Once the listener is removed, no end of the touch will come. If dragging_ stayed true,
        // onTouchBegan would refuse each later touch.
        dragging_ = false;
        touchMoved_ = false;
        getEventDispatcher()->removeEventListener(listener_.get());
    } else if (!listener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
}

void OffsetScrollView::setViewSize(const Size& size) {
    Node::setContentSize(size);
    notifyScroll();
}

void OffsetScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    // The old parent may hold the only reference, so this one keeps the new container alive while
    // it changes parents.
    RefPtr<Node> keep(container);
    if (container_) {
        Node* old = container_;
        container_ = nullptr;
        Layer::removeChild(old, true);
    }
    if (container->getParent()) container->removeFromParentAndCleanup(false);
    container->setIgnoreAnchorPointForPosition(false);
    // With the anchor at the lower left corner and not ignored, the container's position is the
    // content offset itself.
    container->setAnchorPoint(Vec2::ZERO);
    container->setPosition(Vec2::ZERO);
    Layer::addChildInternal(container, 0);
    // From here on addChildInternal sends new children into the container, which is why the
    // container itself is added through Layer.
    container_ = container;
}

void OffsetScrollView::setContainerSize(const Size& size) {
    if (container_) container_->setContentSize(size);
    relocateContainer(false);
}

Size OffsetScrollView::getContainerSize() const {
    return container_ ? container_->getContentSize() : Size::ZERO;
}

void OffsetScrollView::addChildInternal(Node* child, int localZOrder) {
    if (!container_) {
        Layer::addChildInternal(child, localZOrder);
        return;
    }
    container_->addChild(child, localZOrder);
}

// The offset at which the content's top right corner meets the view's. A view 200 high with
// content 500 high gives y = -300; with the container scaled by 2 it gives 200 - 1000 = -800.
Vec2 OffsetScrollView::minContainerOffset() const {
    if (!container_) return Vec2::ZERO;
    Size content = container_->getContentSize();
    return Vec2(contentSize_.width - content.width * container_->getScaleX(),
                contentSize_.height - content.height * container_->getScaleY());
}

Vec2 OffsetScrollView::clampOffset(const Vec2& offset) const {
    // The lower bound is applied last and so wins when the bounds cross. Content 120 high in a
    // view 200 high has low.y = 80, so y becomes 80 for whatever offset comes in.
    Vec2 low = minContainerOffset();
    // Content shorter than the view sits at its top (or left) edge.
    return Vec2(std::max(std::min(offset.x, 0.0f), low.x), std::max(std::min(offset.y, 0.0f), low.y));
}

Vec2 OffsetScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2::ZERO;
}

void OffsetScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    if (!container_) return;
    // A bounceable view may be moved out of range here; relocateContainer is what brings it back.
    // Animated moves are not clamped in either case.
    Vec2 target = bounceable_ ? offset : clampOffset(offset);
    container_->setPosition(target);
    notifyScroll();
}

void OffsetScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    // An earlier animation must end first, or two actions would move the container at once.
    stopAnimatedScroll();
    if (duration <= 0.0f) {
        container_->setPosition(offset);
        notifyScroll();
        return;
    }
    animating_ = true;
    auto* move = MoveTo::create(duration, offset);
    // The last step of the sequence ends the animation the same way an interruption does, so the
    // scheduled callback is removed in both cases.
    auto* done = CallFunc::create([this]() { stopAnimatedScroll(); });
    auto* sequence = Sequence::create({move, done});
    sequence->setTag(kAnimationTag);
    container_->runAction(sequence);
    // The action moves the container without telling the view, so this callback reports the offset
    // while the move runs.
    schedule([this](float) { notifyScroll(); }, kAnimatedScrollKey);
}

void OffsetScrollView::stopAnimatedScroll() {
    if (!animating_) return;
    // Cleared first, so that a nested call returns at once. The notice comes last, when the
    // callback and the action are already gone, and a handler may then start a new scroll.
    animating_ = false;
    unschedule(kAnimatedScrollKey);
    if (container_) container_->stopActionByTag(kAnimationTag);
    notifyScroll();
}

void OffsetScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    Vec2 offset = getContentOffset();
    Vec2 inside = clampOffset(offset);
    // An offset already in range causes neither a move nor a notice.
    if (inside == offset) return;
    if (animated) {
        setContentOffsetInDuration(inside, kBounceDuration);
    } else {
        container_->setPosition(inside);
        notifyScroll();
    }
}

void OffsetScrollView::notifyScroll() {
    // A handler may drop the last reference to the view; this one holds it until both calls are
    // done.
    RefPtr<OffsetScrollView> keep(this);
    onScroll();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

bool OffsetScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Vec2 a = convertToNodeSpace(node->convertToWorldSpace(Vec2::ZERO));
    Vec2 b = convertToNodeSpace(
        node->convertToWorldSpace(Vec2(node->getContentSize().width, node->getContentSize().height)));
    // Mirroring can swap the two corners, so the box takes the smaller coordinates and absolute
    // lengths.
    Rect box(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return box.intersectsRect(Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height));
}

bool OffsetScrollView::onTouchBegan(Touch* touch, Event*) {
    // While one finger drags, a second one is refused, so the two do not pull the content apart.
    if (!touchEnabled_ || !isVisible() || dragging_) return false;
    // A node's own flag says nothing about its parents, so a view inside a hidden parent has to be
    // found by walking up.
    for (Node* n = parent_; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local)) return false;
    // Placed after the tests, so a refused touch leaves a running scroll alone; an accepted one
    // takes over from the present offset.
    stopAnimatedScroll();
    dragging_ = true;
    touchMoved_ = false;
    touchStart_ = touch->getLocation();
    return true;
}

void OffsetScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!dragging_ || direction_ == Direction::NONE) return;
    Vec2 current = convertToNodeSpace(touch->getLocation());
    if (!touchMoved_) {
        // The distance counts from where the touch began, so slow drags pass the threshold too.
        // Once passed, touchMoved_ lets even tiny steps through.
        if ((current - convertToNodeSpace(touchStart_)).length() < kMoveThreshold) return;
        touchMoved_ = true;
    }
    // Only the latest step is applied. The way covered below the threshold is left out, so the
    // content does not jump when the drag starts.
    Vec2 delta = current - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::VERTICAL) delta.x = 0.0f;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0.0f;
    setContentOffset(getContentOffset() + delta);
}

void OffsetScrollView::onTouchEnded(Touch*, Event*) {
    // Disabling touches during a drag has already cleared the flag, and then the end does nothing.
    if (!dragging_) return;
    dragging_ = false;
    relocateContainer(true);
}

void OffsetScrollView::onTouchCancelled(Touch*, Event*) {
    if (!dragging_) return;
    dragging_ = false;
    // A cancelled drag may have left the content out of range just like a finished one, so it is
    // brought back too.
    relocateContainer(true);
}

std::string OffsetScrollView::getDescription() const { return "OffsetScrollView"; }

}  // namespace ui
}  // namespace engine
