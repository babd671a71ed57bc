#pragma once

#include "engine/Ref.h"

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
};
