#pragma once

#include "cards/ElementUnit.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// A card of an open palette. Dragged sideways out of the palette it makes a placed card
// of its index and drags that one; vertical movement scrolls the palette.
class ElementMenu : public ElementUnit {
public:
    ENGINE_CREATE_FUNC(ElementMenu)

    bool init() override;
    void initElementByIndex(eElementIndex index) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Makes the placed card and hands it to the controller as the dragged card.
    void createElement();
    // Why a drag was refused: 1 the card list is full, 2 no microphone, 3 no location.
    void showTip(int kind);

    // Cards the canvas may hold before a new one is refused (the start card counted).
    static constexpr std::size_t kMaxCards = 100;

private:
    bool m_isDragging = false;
    bool m_isScrollLocked = false;
    engine::Vec2 m_beganPoint;
    engine::Vec2 m_curPoint;
};
