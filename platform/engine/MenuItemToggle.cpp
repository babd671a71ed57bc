/*
 * Holds a retained list of menu items and attaches just the selected one as a child, so changing
 * the index swaps children and takes over the new one's size. Activation moves the index before
 * the base class acts, so a callback that asks for the index gets the new one. Pressing is passed
 * to the attached item alone, enabling to the whole list.
 */
#include "engine/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const Callback& callback,
                                                   const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (toggle->initWithCallback(callback, items)) {
        toggle->autorelease();
        return toggle;
    }
    delete toggle;
    return nullptr;
}

MenuItemToggle::~MenuItemToggle() {
    for (MenuItem* item : subItems_) item->release();
}

bool MenuItemToggle::initWithCallback(const Callback& callback, const std::vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    for (MenuItem* item : items) {
        if (!item) continue;
        item->retain();
        subItems_.push_back(item);
    }
    if (!subItems_.empty()) setContentSize(subItems_.front()->getContentSize());
    // This value matches no index, so setSelectedIndex(0) is not taken for a repeat and attaches
    // the first item; the member's default of 0 would stop it.
    selectedIndex_ = static_cast<unsigned int>(-1);
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= subItems_.size() || index == selectedIndex_) return;
    if (MenuItem* current = getSelectedItem()) current->removeFromParent();
    selectedIndex_ = index;
    MenuItem* item = subItems_[index];
    addChild(item);
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_] : nullptr;
}

void MenuItemToggle::activate() {
    if (!enabled_ || subItems_.empty()) return;
    // With three items, index 2 gives (2 + 1) % 3 = 0. The empty check above keeps the divisor
    // from being zero.
    setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned int>(subItems_.size()));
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
    for (MenuItem* item : subItems_) item->setEnabled(enabled);
}

std::string MenuItemToggle::getDescription() const { return "MenuItemToggle"; }

}  // namespace engine
