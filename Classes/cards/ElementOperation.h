#pragma once

#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {
class Node;
}  // namespace engine

class CardScene;
class ElementImage;
class ElementNormal;
class ElementSign;
class ElementUnit;

// How a dragged card is to be linked: above the target, below it (or into a slot), or
// into its centre.
enum eMoveType : int {
    MoveTypeAbove = 0,
    MoveTypeBelow = 1,
    MoveTypeCentre = 2,
};

// The card editor's controller of cards, one object for the whole run: the list of
// placed cards, the start card, the dragged card and the card it would snap to, the
// marker shown there, and the current card screen. Engine thread only.
class ElementOperation : public engine::Ref {
public:
    static ElementOperation* getInstance();
    // Ends the instance with the references it holds on the cards; the next getInstance makes a
    // fresh one (tests start each case afresh).
    static void destroyInstance();

    virtual ElementUnit* getSelectElementUnit() const { return m_selectElementUnit; }
    virtual void setSelectElementUnit(ElementUnit* card) { m_selectElementUnit = card; }
    virtual ElementUnit* getDetectElementUnit() const { return m_detectElementUnit; }
    virtual void setDetectElementUnit(ElementUnit* card) { m_detectElementUnit = card; }
    virtual bool getIsChangeDetect() const { return m_isChangeDetect; }
    virtual void setIsChangeDetect(bool change) { m_isChangeDetect = change; }
    virtual ElementImage* getDetectElementImage() const { return m_detectElementImage; }
    virtual void setDetectElementImage(ElementImage* image) { m_detectElementImage = image; }
    virtual eMoveType getMoveType() const { return m_moveType; }
    virtual void setMoveType(eMoveType type) { m_moveType = type; }
    // The card editor and lesson screens while they exist.
    virtual CardScene* getCruProgrammingGameScene() const { return m_cruProgrammingGameScene; }
    virtual void setCruProgrammingGameScene(CardScene* scene) { m_cruProgrammingGameScene = scene; }
    virtual CardScene* getCruProgrammingTeachingScene() const { return m_cruProgrammingTeachingScene; }
    virtual void setCruProgrammingTeachingScene(CardScene* scene) { m_cruProgrammingTeachingScene = scene; }
    // True while the lesson screen is the current card screen.
    virtual bool getIsTeaching() const { return m_isTeaching; }
    virtual void setIsTeaching(bool teaching) { m_isTeaching = teaching; }
    virtual bool getIsHelp() const { return m_isHelp; }
    virtual void setIsHelp(bool help) { m_isHelp = help; }
    virtual ElementSign* getElementSign() const { return m_elementSign; }
    virtual void setElementSign(ElementSign* sign) { m_elementSign = sign; }
    virtual bool getIsShowSign() const { return m_isShowSign; }
    virtual void setIsShowSign(bool shown) { m_isShowSign = shown; }
    virtual bool getIsGroupDetect() const { return m_isGroupDetect; }
    virtual void setIsGroupDetect(bool group) { m_isGroupDetect = group; }
    // The start card of the card program on the current card screen.
    virtual ElementUnit* getStartElement() const { return m_startElement; }
    virtual void setStartElement(ElementUnit* card) { m_startElement = card; }
    // The list of an open chooser of a card, or null.
    virtual engine::Node* getCruShowListView() const { return m_cruShowListView; }
    virtual void setCruShowListView(engine::Node* list) { m_cruShowListView = list; }

    // The current card screen: the lesson while teaching, else the card editor.
    CardScene* currentScene() const;
    // The canvas of the current card screen, or the one set without a screen (card
    // programs opened with no screen shown); null when neither.
    engine::Node* getCardCanvas() const;
    void setCardCanvas(engine::Node* canvas) { m_cardCanvas = canvas; }

    // Forgets every card and the drag; both screens detach. A screen calls it when it
    // is built and when it goes.
    void resetData();
    // Registers a card, and the cards below it, in its centre slot and in its mouths;
    // the list holds a reference on each. A card already listed is not listed twice.
    void addElementUnit(ElementUnit* card);
    // Registers one card (a card dropped from the palette).
    void addElementUnitSingle(ElementUnit* card);
    // Forgets a card (without the cards linked to it) and every link to it.
    void removeElementUnit(ElementUnit* card);
    // Clears the links other listed cards hold to the card.
    void cleanElement(ElementUnit* card);
    // Keeps only the start card, without the cards below it.
    void cleanAllElement();
    // Forgets every card, the start card included, and takes them off their parents.
    void removeAllElementUnits();
    const std::vector<ElementUnit*>& getElementUnits() const { return m_elementUnits; }

    // Moves the dragged card with what hangs from it.
    void moveElement(const engine::Vec2& delta);
    // One snap test of the dragged card; shows, keeps or removes the marker.
    void detectUpdate(float dt = 0);
    void showElementSign(const engine::Vec2& worldPos, eMoveType type);
    void resetSignLink();
    void removeElementSign();
    // A card is never below two cards nor in two mouths: the earlier listed card wins.
    void resetElementCollapse();
    // The drop: links the dragged cards where the marker stands; false when there was
    // no marker.
    bool moveToTarget();
    // A drop that links nothing: a shown marker leaves the program as it was.
    void withdrawMarker();
    // Grows the canvas under a long program; it never shrinks.
    void changeScrollViewSize();
    engine::Rect getRectDelete() const;
    engine::Size getSelectElementSize() const;
    // The controller confirmed that it runs or stopped the program (mode 10 or 11).
    void resetItemToggle();
    // After a drop: cards outside the program are grey.
    void resetElementZoom();
    // Raises the card whose chooser list is open above the other cards.
    void changeCruShowListView();

private:
    ElementOperation() = default;
    ~ElementOperation() override = default;

    bool detectElement(ElementUnit* candidate, ElementUnit* dragged);
    void dropMarker(bool relayout);

    ElementUnit* m_selectElementUnit = nullptr;
    ElementUnit* m_detectElementUnit = nullptr;
    bool m_isChangeDetect = false;
    ElementImage* m_detectElementImage = nullptr;
    eMoveType m_moveType = MoveTypeBelow;
    CardScene* m_cruProgrammingGameScene = nullptr;
    CardScene* m_cruProgrammingTeachingScene = nullptr;
    bool m_isTeaching = false;
    bool m_isHelp = false;
    ElementSign* m_elementSign = nullptr;
    bool m_isShowSign = false;
    bool m_isGroupDetect = false;
    ElementUnit* m_startElement = nullptr;
    engine::Node* m_cruShowListView = nullptr;
    // The centre card a marker hides while it shows in a condition slot; it comes back
    // when the marker leaves without a drop.
    ElementUnit* m_hiddenCentre = nullptr;
    engine::Node* m_cardCanvas = nullptr;
    std::vector<ElementUnit*> m_elementUnits;
};
