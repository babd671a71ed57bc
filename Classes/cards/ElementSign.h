#pragma once

#include "cards/ElementUnit.h"

// The translucent preview of a drop: a card of the dragged card's index with copies of
// the cards that travel with it, placed at their offsets.
class ElementSign : public ElementUnit {
public:
    ENGINE_CREATE_FUNC(ElementSign)

    bool init() override;
    // Adds the copies of the dragged card's tree and takes its size.
    void cretChildrenSign();
    void cretSignRecursive(ElementUnit* card);

private:
    void copyImages(ElementUnit* from, ElementUnit* to);
};
