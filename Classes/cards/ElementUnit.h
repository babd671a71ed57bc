#pragma once

#include "engine/Layer.h"

// One card of the card editor: a layer that holds the layout of its card
// kind. Readers find the card's widgets in that layout by node name.
class ElementUnit : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ElementUnit)

    // Children fade with the card.
    bool init() override;
};
