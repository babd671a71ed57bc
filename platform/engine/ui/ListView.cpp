/*
 * Keeps an ordered list of the widgets in the scroll view's inner container and lines them up
 * there. A child enters items_ once the base class has put it into the container and leaves it
 * through containerChildWillBeRemoved, so the order in items_, not the container's child order,
 * decides the placing. doLayout first sizes the container to the items and then positions them.
 * Touches on a row, or on something inside it, are turned into an index in items_ and reported to
 * the list callback.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {
namespace ui {

ListView* ListView::create() { return createAndInit<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    direction_ = Direction::VERTICAL;
    return true;
}

void ListView::addChildInternal(Node* child, int localZOrder) {
    ScrollView::addChildInternal(child, localZOrder);
    auto* widget = dynamic_cast<Widget*>(child);
    // Only a widget that the base class really put into the inner container becomes an item; other
    // children are left out of the arrangement.
    if (widget && inner_ && widget->getParent() == inner_.get()) {
        items_.push_back(widget);
        doLayout();
    }
}

void ListView::pushBackCustomItem(Widget* item) {
    if (item) addChild(item);
}

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item) return;
    addChild(item);
    // addChild should have appended the item; if it is not last in items_, it was not taken as a
    // new item and there is nothing to move.
    if (items_.empty() || items_.back() != item) return;
    // The item is already counted here. With three items before, the size is now 4: index 1 moves
    // the item, while 3 or more leaves it at the end.
    if (index >= items_.size() - 1) return;
    items_.pop_back();
    items_.insert(items_.begin() + static_cast<long>(index), item);
    doLayout();
}

void ListView::removeItem(std::size_t index) {
    if (Widget* item = getItem(index)) item->removeFromParent();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() { removeAllChildrenWithCleanup(true); }

Widget* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

long ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

// items_ holds plain pointers, so the entry must go before the child does. The selection follows
// its item: with index 3 selected, removing item 1 makes it 2, and removing item 3 itself makes it
// -1.
void ListView::containerChildWillBeRemoved(Node* child) {
    auto it = std::find(items_.begin(), items_.end(), child);
    if (it == items_.end()) return;
    long index = it - items_.begin();
    items_.erase(it);
    if (curSelectedIndex_ == index) {
        curSelectedIndex_ = -1;
    } else if (curSelectedIndex_ > index) {
        --curSelectedIndex_;
    }
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    // The flag turns away calls that arrive while a layout is running, such as one through
    // containerChanged when the container is resized below.
    if (!inner_ || layingOut_) return;
    layingOut_ = true;
    bool horizontal = direction_ == Direction::HORIZONTAL;
    float length = 0.0f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Size& size = items_[i]->getContentSize();
        // The margin lies only between items: heights 30 and 50 with margin 10 give 90.
        length += (horizontal ? size.width : size.height) + (i > 0 ? itemsMargin_ : 0.0f);
    }
    const Size& current = inner_->getContentSize();
    setInnerContainerSize(horizontal ? Size(length, current.height) : Size(current.width, length));
    // The size is read back after the call, so the items are placed in the container as it now is
    // and not by the length asked for.
    const Size& inner = inner_->getContentSize();

    float cursor = horizontal ? 0.0f : inner.height;
    for (Widget* item : items_) {
        const Size& size = item->getContentSize();
        const Vec2& anchor = item->getAnchorPoint();
        Vec2 position;
        if (horizontal) {
            position.x = cursor + anchor.x * size.width;
            // Gravities that have no meaning across a row, such as LEFT, fall to the default and
            // sit at the top.
            switch (gravity_) {
                case Gravity::BOTTOM:
                    position.y = anchor.y * size.height;
                    break;
                case Gravity::CENTER_VERTICAL:
                    position.y = inner.height / 2.0f - (0.5f - anchor.y) * size.height;
                    break;
                default:  // top
                    position.y = inner.height - (1.0f - anchor.y) * size.height;
                    break;
            }
            cursor += size.width + itemsMargin_;
        } else {
            // The cursor is the top edge of the next item. From 90, an item 30 high with anchor y
            // 0.5 is put at 75, and with margin 10 the next top edge is 50.
            position.y = cursor - (1.0f - anchor.y) * size.height;
            // The initial CENTER_VERTICAL has no case here, so a vertical list is left-aligned
            // until another gravity is set. Centring an item 80 wide with anchor x 0 in a width of
            // 200 gives x = 100 - 40 = 60.
            switch (gravity_) {
                case Gravity::RIGHT:
                    position.x = inner.width - (1.0f - anchor.x) * size.width;
                    break;
                case Gravity::CENTER_HORIZONTAL:
                    position.x = inner.width / 2.0f - (0.5f - anchor.x) * size.width;
                    break;
                default:  // left
                    position.x = anchor.x * size.width;
                    break;
            }
            cursor -= size.height + itemsMargin_;
        }
        item->setPosition(position);
    }
    layingOut_ = false;
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event == TouchEventType::MOVED) return;
    // The item the touched widget belongs to.
    Node* node = sender;
    while (node && node->getParent() != inner_.get()) node = node->getParent();
    long index = getIndex(dynamic_cast<Widget*>(node));
    if (index < 0) return;
    if (event == TouchEventType::BEGAN) {
        curSelectedIndex_ = index;
        raiseSelected(EventType::ON_SELECTED_ITEM_START);
    } else if (event == TouchEventType::ENDED && sender->isHighlighted()) {
        // Only a finger lifted on the row it pressed chooses it: a touch taken away
        // by the system, one that slid off the row or one that scrolled the list
        // (the scroll view takes the row's highlight then) chooses nothing.
        raiseSelected(EventType::ON_SELECTED_ITEM_END);
    }
}

void ListView::raiseSelected(EventType type) {
    if (!listCallback_) return;
    // The callback may set another listener while it runs; the local copy keeps the running
    // function alive.
    ListCallback callback = listCallback_;
    callback(this, type);
}

std::string ListView::getDescription() const { return "ListView"; }

}  // namespace ui
}  // namespace engine
