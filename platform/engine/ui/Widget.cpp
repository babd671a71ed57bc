/*
 * Turns touches into highlight changes, events for the parent widgets and callbacks, and keeps the
 * widget's size in step with its content. A touch enters at onTouchBegan, which decides whether
 * the widget takes it; the later handlers update the highlight, offer the event upward, then call
 * a notify method that runs the user's callback. The highlight is shared state: it drives the
 * press-state hooks and decides between ENDED and CANCELED. Sizing rests on ignoreSize_,
 * customSize_ and the scale-9 flags, and its changes end in onSizeChanged, where subclasses place
 * their parts.
 */
#include "engine/ui/Widget.h"

#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

Widget* Widget::create() { return createAndInit<Widget>(); }

Widget::Widget() { anchorPoint_ = Vec2::ANCHOR_MIDDLE; }

Widget::~Widget() {
    // The listener's functions hold a bare pointer to this widget, so the dispatcher must not keep
    // them after it is gone.
    if (touchListener_) getEventDispatcher()->removeEventListener(touchListener_.get());
}

bool Widget::init() { return true; }

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Otherwise a widget disabled in mid-press would show as pressed when enabled again.
    if (!enabled) highlighted_ = false;
    updateBright();
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!enabled) {
        if (touchListener_) dispatcher->removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
        return;
    }
    // Enabling twice must not register twice. A listener that exists but was taken off the
    // dispatcher is registered again below, not replaced.
    if (touchListener_ && touchListener_->isRegistered()) return;
    if (!touchListener_) {
        registerTouchListener();
        return;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Widget::registerTouchListener() {
    // Held by the widget alone from the start, not by the pool till the frame ends.
    auto* listener = new EventListenerTouchOneByOne([this](Touch* t, Event* e) { return onTouchBegan(t, e); },
                                                    [this](Touch* t, Event* e) { onTouchMoved(t, e); },
                                                    [this](Touch* t, Event* e) { onTouchEnded(t, e); },
                                                    [this](Touch* t, Event* e) { onTouchCancelled(t, e); });
    listener->init();
    touchListener_ = listener;
    // Drops the reference that came with new, which leaves the one held by touchListener_.
    listener->release();
    // The setting is kept in the widget too, so a choice made before touches were enabled reaches
    // the new listener.
    touchListener_->setSwallowTouches(swallowTouches_);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

Node* Widget::cloneSelf() const { return copyExact(*this); }

Widget::Widget(const Widget& from, bool& copied)
    : Node(from, copied),
      enabled_(from.enabled_),
      touchEnabled_(from.touchEnabled_),
      bright_(from.bright_),
      highlighted_(from.highlighted_),
      swallowTouches_(from.swallowTouches_),
      propagateTouchEvents_(from.propagateTouchEvents_),
      ignoreSize_(from.ignoreSize_),
      scale9Enabled_(from.scale9Enabled_),
      ignoreBeforeScale9_(from.ignoreBeforeScale9_),
      brightStyle_(from.brightStyle_),
      customSize_(from.customSize_) {
    // The listener is not copied, because its functions are bound to the source widget. The touch
    // positions and touchHit_ also start fresh.
    if (!copied || !touchEnabled_) return;
    registerTouchListener();
    if (from.touchListener_) touchListener_->setEnabled(from.touchListener_->isEnabled());
}

void Widget::onEnter() {
    Node::onEnter();
    // A clean-up took the listener away; a touch-enabled widget that comes
    // back on screen takes touches again.
    if (touchEnabled_ && touchListener_ && !touchListener_->isRegistered()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    }
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright_ && brightStyle_ == BrightStyle::NONE) brightStyle_ = BrightStyle::NORMAL;
    updateBright();
}

// Runs the hook directly and leaves highlighted_ alone. updateBright goes by highlighted_, not by
// this style, so setBright(true) after HIGHLIGHT on a widget that is not highlighted calls the
// normal hook.
void Widget::setBrightStyle(BrightStyle style) {
    brightStyle_ = style;
    if (!bright_ || !enabled_) return;
    if (style == BrightStyle::HIGHLIGHT) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    updateBright();
}

// Disabled or not bright wins over highlighted.
void Widget::updateBright() {
    if (!enabled_ || !bright_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In the widget's own space the rectangle starts at 0,0 whatever the anchor point, so the
    // anchor needs no correction here.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

// Climbs through the whole parent chain, passing over nodes that are not clipping layouts; one
// that misses the point is enough to refuse it.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = parent_; n; n = n->getParent()) {
        auto* layout = dynamic_cast<Layout*>(n);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const { return dynamic_cast<Widget*>(parent_); }

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // Reset first, so that an early return does not leave the result of the previous touch.
    touchHit_ = false;
    if (!isVisible() || !enabled_ || !touchEnabled_) return false;
    // A hidden ancestor of any kind, or a disabled ancestor widget, refuses the touch for what
    // lies below it.
    for (Node* n = parent_; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        auto* widget = dynamic_cast<Widget*>(n);
        if (widget && !widget->isEnabled()) return false;
    }
    touchBeganPosition_ = touch->getLocation();
    touchHit_ = hitTest(touchBeganPosition_) && isClippingParentContainsPoint(touchBeganPosition_);
    if (!touchHit_) return false;
    RefPtr<Widget> keep(this);  // handlers may remove the widget
    setHighlighted(true);
    // The parents hear of the event before the widget's own callback does.
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    notifyBegan();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    // The highlight follows the finger: sliding off clears it and sliding back sets it again,
    // which decides how the touch ends.
    setHighlighted(hitTest(touchMovePosition_));
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    notifyMoved();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // Read after the parents were told, so a parent that clears the highlight while handling the
    // event turns the end into CANCELED and no click follows. The lift point itself is not tested;
    // the last highlight state counts.
    bool wasHighlighted = highlighted_;
    setHighlighted(false);
    if (wasHighlighted) {
        notifyEnded();
    } else {
        notifyCanceled();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    if (propagateTouchEvents_) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    notifyCanceled();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (propagateTouchEvents_) propagateTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Only the direct parent is asked, so a plain node between two widgets ends the climb. So does
    // a widget whose propagation is off, by way of interceptTouchEvent.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    TouchCallback callback = touchCallback_;  // the callback may replace itself
    callback(this, type);
}

void Widget::notifyBegan() { dispatchTouchEvent(TouchEventType::BEGAN); }

void Widget::notifyMoved() { dispatchTouchEvent(TouchEventType::MOVED); }

void Widget::notifyEnded() {
    dispatchTouchEvent(TouchEventType::ENDED);
    // Looked up after the ENDED callback, which may have changed it. The pointer can hold an empty
    // function once a callback was taken back, hence both tests. The copy keeps the function alive
    // if the handler sets another.
    if (clickCallback_ && *clickCallback_) {
        ClickCallback callback = *clickCallback_;
        callback(this);
    }
}

void Widget::notifyCanceled() { dispatchTouchEvent(TouchEventType::CANCELED); }

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // While scale-9 is on the size stays fixed; the wish is only remembered, and switchScale9
    // applies it when scale-9 goes off.
    if (scale9Enabled_) {
        ignoreBeforeScale9_ = ignore;
        return;
    }
    applyIgnoreSize(ignore);
}

// With a natural size of 80x30 and a custom size of 200x50, turning this on makes both the content
// and the custom size 80x30; turning it off again keeps 80x30, as the 200x50 was overwritten.
void Widget::applyIgnoreSize(bool ignore) {
    if (ignoreSize_ == ignore) return;
    ignoreSize_ = ignore;
    // Adapting to the content takes its size as the widget's own, so
    // stopping keeps the size the widget had.
    if (ignore) customSize_ = getNaturalSize();
    Node::setContentSize(customSize_);
    onSizeChanged();
}

bool Widget::switchScale9(bool enabled) {
    if (scale9Enabled_ == enabled) return false;
    if (enabled) {
        // Saved before applyIgnoreSize changes it, since this is the value to restore later.
        ignoreBeforeScale9_ = ignoreSize_;
        applyIgnoreSize(false);
        scale9Enabled_ = true;
    } else {
        scale9Enabled_ = false;
        applyIgnoreSize(ignoreBeforeScale9_);
    }
    // Runs even if the size stayed the same, and now sees the new scale-9 state, which the call
    // inside applyIgnoreSize did not when turning it on.
    onSizeChanged();
    return true;
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    // While adapting to content, the given size is only noted in customSize_, until the next
    // content change overwrites it. The Node version is named because a plain call would come back
    // to this override.
    Node::setContentSize(ignoreSize_ ? getNaturalSize() : size);
    onSizeChanged();
}

Size Widget::getNaturalSize() const { return contentSize_; }

void Widget::updateContentSizeWithRendererSize() {
    if (ignoreSize_) {
        customSize_ = getNaturalSize();
        Node::setContentSize(customSize_);
    }
    // Also runs for a widget of fixed size, whose renderer may need placing again after its
    // content changed.
    onSizeChanged();
}

bool Widget::loadRenderer(Scale9Sprite* renderer, const std::string& file, TextureResType type) {
    if (!renderer) return false;
    // An empty name is a request for no picture: the renderer is cleared and false is returned
    // without a log entry.
    if (file.empty()) {
        renderer->resetRender();
        return false;
    }
    bool loaded = type == TextureResType::PLIST ? renderer->setSpriteFrame(file) : renderer->setTexture(file);
    if (!loaded) log("Widget: picture missing: %s", file.c_str());
    return loaded;
}

std::string Widget::getDescription() const { return "Widget"; }

}  // namespace ui
}  // namespace engine
