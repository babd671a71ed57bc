#pragma once

#include "cards/ElementUnit.h"

// A card placed on the card canvas. `initElementByIndex` builds the card of an index:
// its widgets with their first values, its binder and its pictures.
class ElementNormal : public ElementUnit {
public:
    ENGINE_CREATE_FUNC(ElementNormal)

    // Builds the card once; an index is never rebuilt for another.
    void initElementByIndex(int index);

    // Shared with every card: the speed a dial position stands for (0-255, 128 still),
    // and the lesson form of it (1000 + percent back, 2000 still, 3000 + percent forward).
    // `wholePercent` truncates the percent first, as the pair-drive cards do.
    static int speedOfDial(float position, bool wholePercent);
    static int speedValueOfDial(float position);
};
