#pragma once
// A scroll view driven by its content offset: the position of its container
// node inside a view of fixed size. The view's own content size is the view
// size; the container's size is the scrollable content. Offsets run from
// minContainerOffset() (the content's far end in view) to (0, 0). Dragging
// moves the container; with bounce on it may pass an edge and springs back
// on release. Every offset change is reported to the delegate. Animated
// offsets run from Director::step.
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace engine {
namespace ui {

class OffsetScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(OffsetScrollView*) {}
    virtual void scrollViewDidZoom(OffsetScrollView*) {}
};

class OffsetScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    // How long a released view takes to spring back inside its edges.
    static constexpr float kBounceDuration = 0.15f;
    // A finger must move this far (points) before the view scrolls.
    static constexpr float kMoveThreshold = 5.0f;

    // The container defaults to a plain layer.
    static OffsetScrollView* create(const Size& viewSize, Node* container = nullptr);
    static OffsetScrollView* create();

    OffsetScrollView() = default;
    ~OffsetScrollView() override;
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return contentSize_; }
    Node* getContainer() const { return container_; }
    // Replaces the container (the old one is removed).
    void setContainer(Node* container);
    void setContainerSize(const Size& size);
    Size getContainerSize() const;

    // Not animated: set at once, clamped when bounce is off. Subclasses may
    // take over both setters (a carousel reports offsets itself).
    virtual void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // Moves to the offset over `duration` seconds.
    virtual void setContentOffsetInDuration(const Vec2& offset, float duration);
    bool isAnimating() const { return animating_; }
    void stopAnimatedScroll();
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2::ZERO; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // True when part of the node (a descendant of the container) is in view.
    bool isNodeVisible(const Node* node) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    std::string getDescription() const override;

protected:
    void addChildInternal(Node* child, int localZOrder) override;
    // Called after every offset change, before the delegate hears it.
    virtual void onScroll() {}
    void notifyScroll();
    void relocateContainer(bool animated);
    Vec2 clampOffset(const Vec2& offset) const;

    Node* container_ = nullptr;  // child
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    bool animating_ = false;
    Vec2 touchStart_;
    ScrollViewDelegate* delegate_ = nullptr;  // not owned
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace ui
}  // namespace engine
