#pragma once

#include <vector>

#include "engine/Ref.h"

namespace engine {
class Node;
}  // namespace engine

class ElementUnit;
class ProgrammingGameScene;

// How a dragged card is to be linked: above the target, below it (or into a slot), or
// into its centre.
enum eMoveType : int {
    MoveTypeAbove = 0,
    MoveTypeBelow = 1,
    MoveTypeCentre = 2,
};

// The card editor's controller of cards, one object for the whole run. It starts with
// no card being dragged, move type 1 and no card editor attached; the editor registers
// itself when it is built. Engine thread only.
class ElementOperation : public engine::Ref {
public:
    static ElementOperation* getInstance();

    virtual ElementUnit* getSelectElementUnit() const { return m_selectElementUnit; }
    virtual eMoveType getMoveType() const { return m_moveType; }
    virtual ProgrammingGameScene* getCruProgrammingGameScene() const { return m_cruProgrammingGameScene; }
    // The start card of the card program on the current card screen; null while no card
    // screen has set one. The screen clears it before the card goes.
    virtual ElementUnit* getStartElement() const { return m_startElement; }
    virtual void setStartElement(ElementUnit* card) { m_startElement = card; }

    // True while the lesson screen is the current card screen.
    virtual bool getIsTeaching() const { return m_isTeaching; }
    virtual void setIsTeaching(bool teaching) { m_isTeaching = teaching; }
    // The canvas of the current card screen that placed cards are added to; null while
    // no card screen is shown.
    virtual engine::Node* getCardCanvas() const { return m_cardCanvas; }
    virtual void setCardCanvas(engine::Node* canvas) { m_cardCanvas = canvas; }

    // Registers a card, and the cards below it, in its centre slot and in its mouths,
    // with the list of cards; the list holds a reference on each. A card already listed
    // is not listed twice.
    void addElementUnit(ElementUnit* card);
    // Forgets one card (without the cards linked to it); the list's reference goes.
    void removeElementUnit(ElementUnit* card);
    // Forgets every card, the start card included (a card screen that goes).
    void removeAllElementUnits();
    const std::vector<ElementUnit*>& getElementUnits() const { return m_elementUnits; }

    // The controller confirmed that it runs or stopped the program (mode 10 or 11):
    // the current editor scene's play toggle is unlocked. Nothing happens while no
    // editor scene is attached.
    void resetItemToggle();

private:
    ElementOperation() = default;
    ~ElementOperation() override = default;

    ElementUnit* m_selectElementUnit = nullptr;
    eMoveType m_moveType = MoveTypeBelow;
    ProgrammingGameScene* m_cruProgrammingGameScene = nullptr;
    ElementUnit* m_startElement = nullptr;
    bool m_isTeaching = false;
    engine::Node* m_cardCanvas = nullptr;
    std::vector<ElementUnit*> m_elementUnits;
};
