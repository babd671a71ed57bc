#pragma once
// A scrolling panel. Children live in the inner container, a Layout at least
// as large as the view whose position the screens read and set: (0, 0) shows
// its bottom-left corner, (viewW - innerW, viewH - innerH) its top-right.
// Dragging moves the container along the direction; with bounce on it may
// pass an edge and springs back on release, without it stops at the edges.
// Timed scrolls run frame by frame from Director::step. The stand-in does
// not fling: a released drag stops where the finger left it.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollViewContainer.h"

namespace engine {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using ScrollCallback = std::function<void(Ref*, EventType)>;

    // How long a released view takes to spring back inside its edges.
    static constexpr float kBounceBackDuration = 0.3f;
    // A finger that moved this far (points) from where it began scrolls
    // instead of pressing the child under it.
    static constexpr float kChildFocusCancelOffset = 5.0f;

    static ScrollView* create();

    ScrollView();
    ~ScrollView() override;
    bool init() override;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_.get(); }
    // Never smaller than the view; the container's top-left corner stays put.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    // 0 is the top (or left), 100 the bottom (or right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isScrolling() const { return dragging_; }

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    // How the scroll bar looks; kept for the screens' tests and the renderer.
    void setScrollBarColor(const Color3B& color) { scrollBarColor_ = color; }
    const Color3B& getScrollBarColor() const { return scrollBarColor_; }
    void setScrollBarOpacity(std::uint8_t opacity) { scrollBarOpacity_ = opacity; }
    std::uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }
    // Distance of the vertical bar from the view's bottom-right corner.
    void setScrollBarPositionFromCornerForVertical(const Vec2& offset) { scrollBarVerticalCorner_ = offset; }
    const Vec2& getScrollBarPositionFromCornerForVertical() const { return scrollBarVerticalCorner_; }
    // Distance of the horizontal bar from the view's bottom-left corner.
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& offset) {
        scrollBarHorizontalCorner_ = offset;
    }
    const Vec2& getScrollBarPositionFromCornerForHorizontal() const { return scrollBarHorizontalCorner_; }
    void setScrollBarAutoHideEnabled(bool enabled) { scrollBarAutoHide_ = enabled; }
    bool isScrollBarAutoHideEnabled() const { return scrollBarAutoHide_; }

    void addEventListener(const ScrollCallback& callback) { scrollCallback_ = callback; }

    // The arrangement applies to the inner container's children.
    void setLayoutType(Type type) override;
    void doLayout() override;

    // The inner container's children (Node's own accessors see the container).
    const NodeList& getChildren() const { return inner_->getChildren(); }
    std::size_t getChildrenCount() const { return inner_->getChildrenCount(); }
    Node* getChildByName(const std::string& name) const override { return inner_->getChildByName(name); }
    Node* getChildByTag(int tag) const override { return inner_->getChildByTag(tag); }
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    std::string getDescription() const override;

protected:
    void addChildInternal(Node* child, int localZOrder) override;
    void onSizeChanged() override;

    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    // Called when a timed scroll arrives.
    virtual void onAutoScrollEnded() {}
    // The container tells these when a child leaves it.
    friend class ScrollViewContainer;
    virtual void containerChildWillBeRemoved(Node*) {}
    virtual void containerChanged() {}

    // Bounds of the container position.
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return Vec2::ZERO; }
    Vec2 clampPosition(const Vec2& position) const;
    void moveInnerContainer(const Vec2& delta);
    void startAutoScroll(const Vec2& destination, float time, bool attenuated);
    void raise(EventType type);

    RefPtr<ScrollViewContainer> inner_;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool scrollBarEnabled_ = true;
    Color3B scrollBarColor_{52, 65, 87};
    std::uint8_t scrollBarOpacity_ = 100;
    Vec2 scrollBarVerticalCorner_{20.0f, 20.0f};
    Vec2 scrollBarHorizontalCorner_;
    bool scrollBarAutoHide_ = true;
    bool dragging_ = false;
    bool scrollingStarted_ = false;
    bool interceptingTouch_ = false;
    ScrollCallback scrollCallback_;

private:
    void autoScrollStep(float dt);
    void reportEdges(const Vec2& before, const Vec2& after);

    bool autoScrolling_ = false;
    bool autoScrollAttenuated_ = false;
    float autoScrollDuration_ = 0.0f;
    float autoScrollElapsed_ = 0.0f;
    Vec2 autoScrollStart_;
    Vec2 autoScrollTarget_;
};

}  // namespace ui
}  // namespace engine
