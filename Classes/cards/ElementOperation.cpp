#include "cards/ElementOperation.h"

#include "cards/ElementImage.h"
#include "cards/ElementUnit.h"

#include <algorithm>

ElementOperation* ElementOperation::getInstance() {
    static ElementOperation* instance = new ElementOperation();
    return instance;
}

void ElementOperation::resetItemToggle() {
    // The play toggle and the download overlay are members of the card editor and
    // lesson scenes, which attach themselves here when they are built. No such scene
    // exists in this build, so there is never a toggle to unlock yet.
}

void ElementOperation::addElementUnit(ElementUnit* card) {
    std::vector<ElementUnit*> pending{card};
    while (!pending.empty()) {
        ElementUnit* next = pending.back();
        pending.pop_back();
        if (next == nullptr || std::find(m_elementUnits.begin(), m_elementUnits.end(), next) != m_elementUnits.end()) {
            continue;
        }
        next->retain();
        m_elementUnits.push_back(next);
        pending.push_back(next->getChildrenBottom());
        pending.push_back(next->getChildrenCentr());
        if (next->getIsGroup()) {
            for (ElementImage* image : next->getElementImages()) {
                pending.push_back(image->getChildrenElement());
            }
        }
    }
}

void ElementOperation::removeElementUnit(ElementUnit* card) {
    const auto found = std::find(m_elementUnits.begin(), m_elementUnits.end(), card);
    if (found == m_elementUnits.end()) {
        return;
    }
    m_elementUnits.erase(found);
    if (m_startElement == card) {
        m_startElement = nullptr;
    }
    card->release();
}

void ElementOperation::removeAllElementUnits() {
    std::vector<ElementUnit*> cards;
    cards.swap(m_elementUnits);
    m_startElement = nullptr;
    for (ElementUnit* card : cards) {
        card->removeFromParent();
        card->release();
    }
}
