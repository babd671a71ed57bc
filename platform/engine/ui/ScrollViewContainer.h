#pragma once
// The inner container of a ScrollView: a Layout that tells its scroll view
// when a child leaves, however it leaves (removeFromParent on the child
// included), so lists never keep a child that is gone.
#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class ScrollView;

class ScrollViewContainer : public Layout {
public:
    static ScrollViewContainer* create(ScrollView* owner);

    ScrollViewContainer() = default;
    bool init(ScrollView* owner);

    // The scroll view clears it when it goes.
    void setOwner(ScrollView* owner) { owner_ = owner; }
    ScrollView* getOwner() const { return owner_; }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    using Layout::init;
    ScrollView* owner_ = nullptr;  // not retained
};

}  // namespace ui
}  // namespace engine
