/*
 * Fills the drop preview with copies of the dragged card's tree. The dragged card comes from
 * ElementOperation; its bottom chain is walked, group pictures hand over their sizes and
 * positions, and cards in a mouth are copied by recursion. The copies all become direct children
 * of this preview. The preview needs its own index set first, because copyImages writes into
 * pictures that initElementByIndex creates.
 */
#include "cards/ElementSign.h"

#include "cards/ElementImage.h"
#include "cards/ElementOperation.h"
#include "engine/ui/ImageView.h"

bool ElementSign::init() {
    if (!ElementUnit::init()) return false;
    setType(ElementTypeSign);
    return true;
}

void ElementSign::copyImages(ElementUnit* from, ElementUnit* to) {
    const std::vector<ElementImage*>& source = from->getElementImages();
    const std::vector<ElementImage*>& target = to->getElementImages();
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i) {
        target[i]->setImageSize(source[i]->getImageSize());
        if (source[i]->getImage() != nullptr && target[i]->getImage() != nullptr) {
            target[i]->getImage()->setContentSize(source[i]->getImage()->getContentSize());
            target[i]->getImage()->setPosition(source[i]->getImage()->getPosition());
        }
        if (source[i]->getIsGroupImage() && source[i]->getChildrenElement() != nullptr) {
            cretSignRecursive(source[i]->getChildrenElement());
        }
    }
}

void ElementSign::cretChildrenSign() {
    ElementUnit* dragged = ElementOperation::getInstance()->getSelectElementUnit();
    if (dragged == nullptr) return;
    if (dragged->getChildrenBottom() != nullptr) cretSignRecursive(dragged->getChildrenBottom());
    if (dragged->getIsGroup()) copyImages(dragged, this);
    setImageSize(dragged->getElementSizeAndChildren());
}

void ElementSign::cretSignRecursive(ElementUnit* card) {
    ElementUnit* dragged = ElementOperation::getInstance()->getSelectElementUnit();
    // Iterative down the chain; mouths recurse by nesting depth only.
    for (ElementUnit* next = card; next != nullptr; next = next->getChildrenBottom()) {
        ElementSign* copy = ElementSign::create();
        if (copy == nullptr) return;
        engine::Vec2 at = next->getPosition();
        if (next->getParent() != nullptr && dragged != nullptr) {
            // The preview takes the dragged card's place, so the position goes through world space
            // into the dragged card's own space.
            at = dragged->convertToNodeSpace(next->getParent()->convertToWorldSpace(next->getPosition()));
        }
        copy->setPosition(at);
        addChild(copy);
        // Parent and position come first: for indexes 4 and 5 this call adds a condition card to
        // the parent, placed from this position.
        copy->initElementByIndex(next->getIndex());
        copy->setTitleText(next->getTitleText());
        if (next->getIsGroup()) copyImages(next, copy);
    }
}
