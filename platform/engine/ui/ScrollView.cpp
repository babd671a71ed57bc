/*
 * Moves an inner container under a fixed view, by finger, by jump or over time, and reports the
 * movement as events. Children added to the view are passed to the container. Touches arrive
 * directly or through a child widget and share the same press, move and release steps; a press
 * ends a timed scroll, and a release outside the bounds starts one back to the edge. Drags and
 * timed scrolls both set the position through one setter and then compare old and new positions to
 * report edges reached.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Touch.h"

namespace engine {
namespace ui {

namespace {
const char* const kAutoScrollKey = "ui.ScrollView.autoScroll";
}  // namespace

ScrollView* ScrollView::create() { return createAndInit<ScrollView>(); }

ScrollView::ScrollView() { clippingEnabled_ = true; }

ScrollView::~ScrollView() {
    // Someone else may still hold the container, so its pointer back to this view is cleared
    // before the view goes away.
    if (inner_) inner_->setOwner(nullptr);
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = ScrollViewContainer::create(this);
    inner_->setAnchorPoint(Vec2::ZERO);
    inner_->setPosition(Vec2::ZERO);
    inner_->setContentSize(contentSize_);
    // The base version is called by name because this class's override would now try to add the
    // container to itself.
    Layout::addChildInternal(inner_.get(), 1);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChildInternal(Node* child, int localZOrder) {
    // Before init has made the container, children can only go to the view itself.
    if (!inner_) {
        Layout::addChildInternal(child, localZOrder);
        return;
    }
    // addChild(child, z, tag/name) set the child's tag and name already.
    inner_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // The container can't be removed this way, since nearly every other method uses it without a
    // null check.
    if (inner_ && child == inner_.get()) return;
    if (inner_ && child && child->getParent() == inner_.get()) {
        inner_->removeChild(child, cleanup);
        return;
    }
    Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setLayoutType(Type type) {
    layoutType_ = type;
    if (inner_) inner_->setLayoutType(type);
}

void ScrollView::doLayout() {
    if (inner_) inner_->doLayout();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Passing the container its own size again widens it if the view has outgrown it and clamps
    // its position to the new bounds.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size view = contentSize_;
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    Vec2 position = inner_->getPosition();
    // The container's top edge stays where it was.
    float top = position.y + inner_->getContentSize().height;
    inner_->setContentSize(inner);
    // With the container 500 high at y -200 the top is at 300; growing to 800 moves y to -500, so
    // the same content stays at the top.
    position.y = top - inner.height;
    setInnerContainerPosition(clampPosition(position));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Setting the same position raises no event. The position isn't clamped here, because a
    // bouncing drag has to pass the edge; callers that need the bounds clamp first.
    if (position == inner_->getPosition()) return;
    inner_->setPosition(position);
    raise(EventType::CONTAINER_MOVED);
}

Vec2 ScrollView::minPosition() const {
    const Size& inner = inner_->getContentSize();
    // Zero or below on both axes as long as the container is at least as large as the view: a 300
    // high view of a 700 high container gives y -400.
    return Vec2(contentSize_.width - inner.width, contentSize_.height - inner.height);
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    Vec2 low = minPosition();
    return Vec2(std::min(0.0f, std::max(low.x, position.x)), std::min(0.0f, std::max(low.y, position.y)));
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0.0f)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0.0f, inner_->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minPosition().x, inner_->getPositionY())); }
void ScrollView::jumpToTopLeft() { setInnerContainerPosition(Vec2(0.0f, minPosition().y)); }
void ScrollView::jumpToTopRight() { setInnerContainerPosition(minPosition()); }
void ScrollView::jumpToBottomLeft() { setInnerContainerPosition(Vec2::ZERO); }
void ScrollView::jumpToBottomRight() { setInnerContainerPosition(Vec2(minPosition().x, 0.0f)); }

void ScrollView::jumpToPercentVertical(float percent) {
    float low = minPosition().y;
    // The y axis points up, so the top is the low end and the percentage counts from there towards
    // 0: with low at -400, 25 percent gives -300.
    setInnerContainerPosition(Vec2(inner_->getPositionX(), low - percent * low / 100.0f));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    float low = minPosition().x;
    // The left edge is at 0, so no start value is needed: with low at -400, 25 percent gives -100.
    setInnerContainerPosition(Vec2(percent * low / 100.0f, inner_->getPositionY()));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    Vec2 low = minPosition();
    setInnerContainerPosition(Vec2(percent.x * low.x / 100.0f, low.y - percent.y * low.y / 100.0f));
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), minPosition().y), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), 0.0f), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0.0f, inner_->getPositionY()), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minPosition().x, inner_->getPositionY()), time, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    float low = minPosition().y;
    startAutoScroll(Vec2(inner_->getPositionX(), low - percent * low / 100.0f), time, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    float low = minPosition().x;
    startAutoScroll(Vec2(percent * low / 100.0f, inner_->getPositionY()), time, attenuated);
}
void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    Vec2 low = minPosition();
    startAutoScroll(Vec2(percent.x * low.x / 100.0f, low.y - percent.y * low.y / 100.0f), time, attenuated);
}

void ScrollView::startAutoScroll(const Vec2& destination, float time, bool attenuated) {
    autoScrollStart_ = inner_->getPosition();
    autoScrollTarget_ = destination;
    autoScrollDuration_ = std::max(0.0f, time);
    autoScrollElapsed_ = 0.0f;
    autoScrollAttenuated_ = attenuated;
    // Without a duration the single step runs here, so the move and its events are finished before
    // the call returns. The flag must be set first, or the step would return at once.
    if (autoScrollDuration_ <= 0.0f) {
        autoScrolling_ = true;
        autoScrollStep(0.0f);
        return;
    }
    autoScrolling_ = true;
    schedule([this](float dt) { autoScrollStep(dt); }, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    if (!autoScrolling_) return;
    // Listeners called below may drop the last outside reference to the view.
    RefPtr<ScrollView> keep(this);
    autoScrollElapsed_ += dt;
    float t = autoScrollDuration_ > 0.0f ? std::min(1.0f, autoScrollElapsed_ / autoScrollDuration_) : 1.0f;
    // Cubic ease-out: half the time covers 0.875 of the way, and 1 still maps to 1.
    if (autoScrollAttenuated_) t = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    Vec2 before = inner_->getPosition();
    // The last step uses the target itself, so rounding in the interpolation can't leave the
    // container slightly off.
    Vec2 position = t >= 1.0f ? autoScrollTarget_ : Vec2::lerp(autoScrollStart_, autoScrollTarget_, t);
    setInnerContainerPosition(position);
    reportEdges(before, position);
    if (t >= 1.0f) {
        // Stopped before the events go out, so a listener can start a new scroll without it being
        // cancelled here.
        stopAutoScroll();
        raise(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
}

void ScrollView::moveInnerContainer(const Vec2& delta) {
    Vec2 before = inner_->getPosition();
    Vec2 position = before + delta;
    if (!bounceEnabled_) {
        position = clampPosition(position);
    } else {
        // Past an edge the container follows the finger at half speed.
        Vec2 low = minPosition();
        // The test uses the position after the full step, and only for movement away from the
        // content. At x 10 a step of 8 ends at 14, while a step of -8 back inside counts in full.
        if ((position.x > 0.0f && delta.x > 0.0f) || (position.x < low.x && delta.x < 0.0f)) {
            position.x = before.x + delta.x * 0.5f;
        }
        if ((position.y > 0.0f && delta.y > 0.0f) || (position.y < low.y && delta.y < 0.0f)) {
            position.y = before.y + delta.y * 0.5f;
        }
    }
    setInnerContainerPosition(position);
    reportEdges(before, position);
}

void ScrollView::reportEdges(const Vec2& before, const Vec2& after) {
    Vec2 low = minPosition();
    // An edge is reported only on the step that reaches it; a container already at or past the
    // edge stays silent until it has moved back inside.
    if (after.y <= low.y && before.y > low.y) raise(EventType::SCROLL_TO_TOP);
    if (after.y >= 0.0f && before.y < 0.0f) raise(EventType::SCROLL_TO_BOTTOM);
    if (after.x >= 0.0f && before.x < 0.0f) raise(EventType::SCROLL_TO_LEFT);
    if (after.x <= low.x && before.x > low.x) raise(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::raise(EventType type) {
    if (!scrollCallback_) return;
    // The copy keeps the running function alive if the listener replaces itself during the call.
    ScrollCallback callback = scrollCallback_;
    callback(this, type);
}

void ScrollView::handlePressLogic(Touch*) {
    stopAutoScroll();
    dragging_ = true;
    // The drag counts as scrolling only once the container is asked to move, so a plain tap raises
    // neither the began nor the ended event.
    scrollingStarted_ = false;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (!dragging_ || direction_ == Direction::NONE) return;
    // Taking the difference in node space makes the content keep up with the finger when the view
    // is scaled.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (direction_ == Direction::VERTICAL) delta.x = 0.0f;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0.0f;
    // This also drops a purely sideways move on a vertical view, since its x part was just
    // cleared.
    if (delta == Vec2::ZERO) return;
    if (!scrollingStarted_) {
        scrollingStarted_ = true;
        raise(EventType::SCROLLING_BEGAN);
    }
    moveInnerContainer(delta);
    raise(EventType::SCROLLING);
}

void ScrollView::handleReleaseLogic(Touch*) {
    // A release without a press, or a second one for the same drag, does nothing.
    if (!dragging_) return;
    dragging_ = false;
    if (scrollingStarted_) {
        scrollingStarted_ = false;
        raise(EventType::SCROLLING_ENDED);
    }
    // Read after the ended event, whose listener may have moved the container.
    Vec2 position = inner_->getPosition();
    Vec2 inside = clampPosition(position);
    // Every passed edge is reported before the spring back starts, so a corner gives two events.
    // The spring back is an ordinary timed scroll and also finishes with AUTOSCROLL_ENDED.
    if (inside != position) {
        Vec2 low = minPosition();
        if (position.y < low.y) raise(EventType::BOUNCE_TOP);
        if (position.y > 0.0f) raise(EventType::BOUNCE_BOTTOM);
        if (position.x > 0.0f) raise(EventType::BOUNCE_LEFT);
        if (position.x < low.x) raise(EventType::BOUNCE_RIGHT);
        startAutoScroll(inside, kBounceBackDuration, true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Layout::onTouchBegan(touch, event);
    // While a child widget is forwarding its touch, the view's own touch handlers leave the drag
    // alone, so one container isn't driven from two sources.
    if (claimed && !interceptingTouch_) handlePressLogic(touch);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (!interceptingTouch_) handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (!interceptingTouch_) handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (!interceptingTouch_) handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || direction_ == Direction::NONE) {
        // A view that can't scroll hands the event to the base class instead of using it.
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    RefPtr<ScrollView> keep(this);
    switch (event) {
        case TouchEventType::BEGAN:
            interceptingTouch_ = true;
            touchBeganPosition_ = touch->getLocation();
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED: {
            touchMovePosition_ = touch->getLocation();
            float travelled = (sender->getTouchBeganPosition() - touch->getLocation()).length();
            // Up to and including 5 points from where the child was pressed, the child keeps its
            // highlight and nothing scrolls. Past that only the latest step is applied: a finger
            // going from 4 to 7 points moves the content by 3, without catching up on the first 4.
            if (travelled > kChildFocusCancelOffset) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            touchEndPosition_ = touch->getLocation();
            handleReleaseLogic(touch);
            // Cleared last, so the view's own handlers stay shut out while release listeners run.
            interceptingTouch_ = false;
            break;
    }
}

std::string ScrollView::getDescription() const { return "ScrollView"; }

}  // namespace ui
}  // namespace engine
