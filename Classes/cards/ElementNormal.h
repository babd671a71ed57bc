#pragma once

#include "cards/ElementUnit.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// A card placed on the card canvas. A hold of 0.3 s on one of its pictures picks it up;
// grabbed in the left third of its "Image_1" it brings the cards below it along, else it
// leaves its chain alone. A shorter touch belongs to the card's own controls.
class ElementNormal : public ElementUnit {
public:
    ENGINE_CREATE_FUNC(ElementNormal)

    bool init() override;
    // Builds the card and listens for touches on each of its pictures.
    void initElementByIndex(eElementIndex index) override;

    virtual bool getIsTouchLeft() const { return m_isTouchLeft; }
    virtual void setIsTouchLeft(bool left) { m_isTouchLeft = left; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The hold timer's end.
    void updateTime(float dt);

    // How long a finger rests on a card before it is picked up.
    static constexpr float kHoldSeconds = 0.3f;

private:
    void setFieldEnabled(bool enabled);

    bool m_isTouchLeft = false;
    bool m_isHoldFired = false;
    bool m_isLeftThird = false;
    engine::Vec2 m_beganPoint;
    engine::Vec2 m_curPoint;
    engine::Node* m_touchedNode = nullptr;
};
