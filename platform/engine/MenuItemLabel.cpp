/*
 * Wraps a text node as the item's child and shows state through the item itself: scale for
 * selection, colour for disabling. The values to return to are saved in originalScale_ and
 * colorBackup_ when a state is entered. Whatever changes the label or its text also copies the
 * label's size to the item.
 */
#include "engine/MenuItemLabel.h"

#include "engine/Label.h"
#include "engine/LabelAtlas.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label) { return create(label, Callback()); }

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    MenuItemLabel* item = new MenuItemLabel();
    if (item->initWithLabel(label, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    initWithCallback(callback);
    originalScale_ = 1.0f;
    colorBackup_ = Color3B::WHITE;
    // setColor is called on the item, so the colour must cascade to reach the label.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label_) removeChild(label_, true);
    label_ = label;
    if (label_) {
        // A label that sits under another parent is moved here, detached without cleanup.
        if (label_->getParent()) label_->removeFromParentAndCleanup(false);
        addChild(label_);
        label_->setAnchorPoint(Vec2::ZERO);
        label_->setPosition(Vec2::ZERO);
        setContentSize(label_->getContentSize());
    } else {
        setContentSize(Size::ZERO);
    }
}

void MenuItemLabel::setString(const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(label_)) {
        label->setString(text);
    } else if (auto* atlas = dynamic_cast<LabelAtlas*>(label_)) {
        atlas->setString(text);
    } else {
        return;
    }
    setContentSize(label_->getContentSize());
}

std::string MenuItemLabel::getString() const {
    if (auto* label = dynamic_cast<Label*>(label_)) return label->getString();
    if (auto* atlas = dynamic_cast<LabelAtlas*>(label_)) return atlas->getString();
    return std::string();
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    // Saved only on the first of repeated calls. From a scale of 0.5 the item goes to 0.6, and a
    // second call gives 0.6 again; saving each time would make it 0.72.
    if (!selected_) originalScale_ = getScaleX();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    // An item that was not selected keeps its scale, as originalScale_ may be stale.
    if (selected_) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts only on a change: disabling twice would otherwise back up the disabled colour and lose
    // the real one.
    if (enabled_ != enabled) {
        if (!enabled) {
            colorBackup_ = getColor();
            setColor(disabledColor_);
        } else {
            setColor(colorBackup_);
        }
    }
    // Comes last because the comparison above needs the old flag.
    MenuItem::setEnabled(enabled);
}

std::string MenuItemLabel::getDescription() const { return "MenuItemLabel"; }

}  // namespace engine
