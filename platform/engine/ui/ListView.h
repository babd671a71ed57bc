#pragma once
// A scroll view that lines up its items (widgets) one after the other with a
// margin between them: top-down for a vertical list, left to right for a
// horizontal one, placed across the list by the gravity. The container grows
// with the items. Every widget added as a child is an item. A touch on an
// item starts its selection; the finger lifted on it, without having scrolled
// the list, ends it. A cancelled touch ends no selection.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ListCallback = std::function<void(Ref*, EventType)>;

    static ListView* create();

    ListView() = default;
    ~ListView() override = default;
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(std::size_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    // -1 when the widget is not an item.
    long getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setDirection(Direction direction) override;

    void doLayout() override;
    // A list arranges its items itself.
    void setLayoutType(Type type) override { layoutType_ = type; }

    // -1 until an item was touched.
    long getCurSelectedIndex() const { return curSelectedIndex_; }
    void addEventListener(const ListCallback& callback) { listCallback_ = callback; }
    using ScrollView::addEventListener;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    std::string getDescription() const override;

protected:
    void addChildInternal(Node* child, int localZOrder) override;
    void onSizeChanged() override;
    void containerChildWillBeRemoved(Node* child) override;
    void containerChanged() override { doLayout(); }

    std::vector<Widget*> items_;  // children of the inner container, in list order

private:
    void raiseSelected(EventType type);

    float itemsMargin_ = 0.0f;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    long curSelectedIndex_ = -1;
    bool layingOut_ = false;
    ListCallback listCallback_;
};

}  // namespace ui
}  // namespace engine
