/*
 * Builds a layer of items and turns one tracked touch into selected, unselected and activate calls
 * on them. The factories all reach initWithArray, which adds the items and registers a touch
 * listener whose callbacks forward to the onTouch methods. A touch accepted by onTouchBegan sets
 * tracking_, and the other three handlers do nothing without it. selectedItem_ is a plain pointer
 * to the item under the finger, so removeChild has to clear it when that item leaves.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

// A null item gives an empty menu.
Menu* Menu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>());
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    // A menu is a full-window layer centred on the window.
    Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setPosition(Vec2(win.width / 2.0f, win.height / 2.0f));
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The handlers are virtual and called through this, so a subclass that overrides one also
    // receives the listener's touches.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

// Tests the touch in each item's own space, where its box starts at (0, 0) whatever its anchor or
// position. For an item of 100 by 40, local (30, 10) hits and (120, 10) misses. Hidden and
// disabled items are passed over, so one beneath them can be found.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 location = touch->getLocation();
    // Top-most first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (tracking_ || !enabled_ || !isVisible()) return false;
    // isVisible() was asked of the menu alone, so hidden ancestors are looked for here.
    for (Node* n = parent_; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    RefPtr<Menu> keep(this);
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(touch);
    // Sliding from A to B unselects A, then selects B. Off every item the selection becomes null
    // but tracking_ stays true, so sliding back on selects again.
    if (current == selectedItem_) return;
    RefPtr<Menu> keep(this);
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);
    // Both fields are reset before the item is called, so a callback that reads the menu finds it
    // idle and may start over.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        // Holds the item through both calls, since unselected() is virtual and could lead to its
        // removal before activate().
        RefPtr<MenuItem> keepItem(item);
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    RefPtr<Menu> keep(this);
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) item->unselected();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child == selectedItem_) {
        selectedItem_ = nullptr;
    }
    // Runs after the pointer is cleared because removal may destroy the child.
    Layer::removeChild(child, cleanup);
}

std::string Menu::getDescription() const { return "Menu"; }

}  // namespace engine
