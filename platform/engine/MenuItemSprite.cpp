/*
 * Holds up to three child nodes, for the normal, selected and disabled states, and shows the one
 * that fits. Every change of a picture or a flag ends in updateImagesVisibility, which works out
 * the visibility afresh from the flags and pointers. The item's size comes from the normal picture
 * alone.
 */
#include "engine/MenuItemSprite.h"

namespace engine {

namespace {
MenuItemSprite* make(Node* normal, Node* selected, Node* disabled, const MenuItem::Callback& callback) {
    MenuItemSprite* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return make(normal, selected, disabled, Callback());
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return make(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    return make(normal, selected, disabled, callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    // Goes first, since each picture set below updates visibility from the flags reset here.
    initWithCallback(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three member pointers, so this serves them all. The old
// picture is removed with cleanup, and the slot must hold the new one before visibility is
// updated, or the removed node would be used. A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image) {
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        addChild(image);
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Runs even if the same node is passed again, which picks up a size it has changed since.
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::selected() {
    // The base call sets the flag that the update then reads; the same order holds in the next two
    // methods.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// The normal picture stands in for a missing one: a selected item without a selected picture still
// shows its normal one. Disabled wins over selected, because showSelected needs enabled_. At most
// one of showSelected and showDisabled is true, so two states are not drawn together.
void MenuItemSprite::updateImagesVisibility() {
    bool showSelected = enabled_ && selected_ && selectedImage_;
    bool showDisabled = !enabled_ && disabled_;
    if (normal_) normal_->setVisible(!showSelected && !showDisabled);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabled_) disabled_->setVisible(showDisabled);
}

std::string MenuItemSprite::getDescription() const { return "MenuItemSprite"; }

}  // namespace engine
