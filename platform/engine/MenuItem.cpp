/*
 * Keeps an item's callback and its enabled and selected flags, which subclasses extend with their
 * own looks. Both create overloads end in initWithCallback, and a menu then drives the item
 * through selected(), unselected() and activate().
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create() { return createAndInit<MenuItem>(); }

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return initWithCallback(Callback()); }

bool MenuItem::initWithCallback(const Callback& callback) {
    anchorPoint_ = Vec2::ANCHOR_MIDDLE;
    callback_ = callback;
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    // The copy keeps the running function alive if it calls setCallback on this item.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// Steps back from the position by the anchored share of the size: position (100, 50), size 40 by
// 20 and a middle anchor give an origin of (80, 40). Scale is not taken into account.
Rect MenuItem::rect() const {
    Vec2 origin = position_ - Vec2(contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y);
    return Rect(origin, contentSize_);
}

std::string MenuItem::getDescription() const { return "MenuItem"; }

}  // namespace engine
