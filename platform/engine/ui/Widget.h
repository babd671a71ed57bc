#pragma once
// Base of the UI widgets. A widget keeps what the user sees (enabled,
// bright, highlighted) and, when touch-enabled, takes touches that begin on
// its content rectangle (inside every clipping parent) with a one-by-one
// listener that swallows by default. Per touch it reports BEGAN 0, MOVED 1,
// then ENDED 2 when the finger lifts on it or CANCELED 3 otherwise; a click
// follows ENDED. Disabled or invisible widgets get nothing. Touch events are
// also offered to the parent widgets (interceptTouchEvent), which is how a
// scroll view scrolls when a finger drags one of its buttons.
#include <functional>
#include <memory>
#include <string>

#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Node.h"

namespace engine {
class Event;
class Scale9Sprite;
class Touch;
}  // namespace engine

namespace engine {
namespace ui {

// Where a widget's picture comes from: a file, or a frame of the sprite-frame cache.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class BrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    static Widget* create();

    Widget();
    ~Widget() override;
    bool init() override;

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) {
        if (callback || clickCallback_) clickCallback_.reset(new ClickCallback(callback));
    }

    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // True when the world point lies on the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor does not contain the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // World points of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A touch event of `sender` (this or a descendant) on its way up.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);

    // On: the content size follows the widget's picture or text; off: it is
    // the size set with setContentSize, or the size it last followed.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }
    // The natural size of what the widget shows.
    virtual Size getNaturalSize() const;
    virtual Node* getRenderer() { return this; }

    // The parent, when it is a widget.
    Widget* getWidgetParent() const;
    EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }

    void onEnter() override;
    std::string getDescription() const override;

protected:
    friend class engine::Node;
    Node* cloneSelf() const override;
    // A touch-enabled copy gets its own listener, registered as a new
    // widget's is; a widget with touch or click callbacks is not copied.
    Widget(const Widget& from, bool& copied);
    static bool refusesCopy(const Widget& from) {
        return from.touchCallback_ || (from.clickCallback_ && *from.clickCallback_) ||
               Node::refusesCopy(from);
    }

    // Loads a picture into a renderer; a missing picture leaves it empty
    // (logged) and gives false.
    static bool loadRenderer(Scale9Sprite* renderer, const std::string& file, TextureResType type);

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed.
    virtual void onSizeChanged() {}
    // Stretched (scale-9) widgets keep the size they are given: turning
    // scale-9 on turns content adaptation off until scale-9 goes off again.
    // False when the state did not change.
    bool switchScale9(bool enabled);
    // Renderers call this when their natural size changes.
    void updateContentSizeWithRendererSize();

    virtual void notifyBegan();
    virtual void notifyMoved();
    // The finger lifted on the widget: ENDED, then the click.
    virtual void notifyEnded();
    virtual void notifyCanceled();
    void dispatchTouchEvent(TouchEventType type);

    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool ignoreSize_ = false;
    bool scale9Enabled_ = false;
    bool ignoreBeforeScale9_ = true;
    bool touchHit_ = false;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    Size customSize_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    TouchCallback touchCallback_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;

private:
    // Made when first set: the widgets of a face never get one, and a copy
    // writes every member it holds into fresh memory.
    std::unique_ptr<ClickCallback> clickCallback_;

    // A new listener bound to this widget, registered with the dispatcher.
    void registerTouchListener();
    void updateBright();
    void applyIgnoreSize(bool ignore);
};

}  // namespace ui
}  // namespace engine
