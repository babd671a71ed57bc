#include "engine/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* item = new MenuItemToggle();
    if (item->initWithCallback(callback, items)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* sub : subItems_) sub->release();
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* sub : items) {
        if (sub == nullptr) continue;
        sub->retain();
        subItems_.push_back(sub);
    }
    selectedIndex_ = subItems_.size();  // forces the first shown item below
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= subItems_.size() ||
        (index == selectedIndex_ && getSelectedItem() != nullptr && getSelectedItem()->getParent() == this)) {
        return;
    }
    if (MenuItem* shown = getSelectedItem()) shown->removeFromParentAndCleanup(false);
    selectedIndex_ = index;
    MenuItem* item = subItems_[index];
    addChild(item);
    item->setPosition(Vec2());
    item->setAnchorPoint(Vec2());
    setContentSize(item->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_] : nullptr;
}

void MenuItemToggle::activate() {
    if (!enabled_ || subItems_.empty()) return;
    setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* sub : subItems_) sub->setEnabled(enabled);
}

}  // namespace engine
