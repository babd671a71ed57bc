/*
 * Tells the owning scroll view about children leaving the container, before and after each
 * removal, for as long as an owner is set.
 */
#include "engine/ui/ScrollViewContainer.h"

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

ScrollViewContainer* ScrollViewContainer::create(ScrollView* owner) {
    return createAndInit<ScrollViewContainer>(owner);
}

bool ScrollViewContainer::init(ScrollView* owner) {
    if (!Layout::init()) return false;
    owner_ = owner;
    return true;
}

void ScrollViewContainer::removeChild(Node* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    // Keeps the child alive through the owner's hook and the removal, even if the container held
    // the last reference.
    RefPtr<Node> keep(child);
    if (owner_) owner_->containerChildWillBeRemoved(child);
    Layout::removeChild(child, cleanup);
    if (owner_) owner_->containerChanged();
}

void ScrollViewContainer::removeAllChildrenWithCleanup(bool cleanup) {
    if (owner_) {
        // Iterates over a copy, so the loop stays valid if a hook changes the child list.
        NodeList children = children_;
        for (Node* child : children) owner_->containerChildWillBeRemoved(child);
    }
    Layout::removeAllChildrenWithCleanup(cleanup);
    if (owner_) owner_->containerChanged();
}

}  // namespace ui
}  // namespace engine
