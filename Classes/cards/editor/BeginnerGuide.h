#pragma once

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class ClippingNode;
class Event;
class Sprite;
class Touch;
}  // namespace engine

// The steps of the beginner guide: 0 the first category tab; 1-2, 3-5 and 6-8 a palette
// card and the place below the program it goes to; 10 the switch of the last card; 11-12
// the play button. 9 has no target.
enum STEP : int {
    STEP_TAB = 0,
    STEP_FIRST_CARD = 1,
    STEP_FIRST_DROP = 2,
    STEP_SECOND_CARD = 3,
    STEP_SECOND_CARD_AGAIN = 4,
    STEP_SECOND_DROP = 5,
    STEP_THIRD_CARD = 6,
    STEP_THIRD_CARD_AGAIN = 7,
    STEP_THIRD_DROP = 8,
    STEP_NONE = 9,
    STEP_SWITCH = 10,
    STEP_PLAY = 11,
    STEP_PLAY_PRESS = 12,
};

// The lesson's spotlight tutorial: the screen is darkened but for one spotlight, a hand
// points at it and shows where a card goes, and only touches inside the spotlight reach
// the lesson below. The lesson and the card controller move it on as the user acts.
class BeginnerGuide : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BeginnerGuide)
    bool init() override;

    // Builds the overlay on the lesson's layout root and shows step 0.
    void initClippingNode(engine::Node* target);
    void setStep(STEP step);
    int getCurrentStep() const { return m_currentStep; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void backBtnClick(engine::Ref* sender);

    engine::Node* getStencil() const;
    engine::Sprite* getHand() const { return m_hand; }
    engine::Sprite* getHintBorder() const { return m_hintBorder; }
    engine::Node* getDarkLayer() const;
    // The rectangle, in the stencil's space, that lets a touch through now.
    engine::Rect hitRect() const;

private:
    engine::Node* paletteCard(int tag) const;
    // Where a card dropped below the n-th card of the program goes (0 the start card).
    engine::Vec2 dropPoint(int below) const;
    // A spotlight over a node's card body or bounds, in world space.
    void spotlight(engine::Node* node, const engine::Size& size, bool card);
    void pulseAt(const engine::Vec2& world);
    void demonstrate(const engine::Vec2& drop, bool first);

    engine::Node* m_targetNode = nullptr;
    int m_currentStep = STEP_TAB;
    engine::Sprite* m_hintBorder = nullptr;
    engine::ClippingNode* m_clipper = nullptr;
    engine::Size m_visibleSize;
    engine::Sprite* m_hand = nullptr;
};
