/*
 * Keeps the list of placed cards and decides where a dragged card will be linked. During a drag,
 * detectUpdate tries the candidates through detectElement, which records target, mouth and link
 * type and has showElementSign put a marker card into the chain. On release moveToTarget gives the
 * dragged card the marker's place, while withdrawMarker takes the marker out again. The selection
 * must be set before a drag step and stay set until the drop is done. The list holds one reference
 * to each card in it, so additions retain and removals release.
 */
#include "cards/ElementOperation.h"

#include "app/base/SingletonRegistry.h"
#include "cards/CardScene.h"
#include "cards/ElementImage.h"
#include "cards/ElementSign.h"
#include "cards/ElementUnit.h"
#include "engine/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace {

bool contains(const std::vector<ElementUnit*>& cards, const ElementUnit* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Where a point of a card picture's space lies in the world.
engine::Vec2 worldOf(const engine::ui::ImageView* image, const engine::Vec2& point) {
    return image->getParent() != nullptr ? image->getParent()->convertToWorldSpace(point) : point;
}

ElementOperation* s_elementOperation = nullptr;

}  // namespace

ElementOperation* ElementOperation::getInstance() {
    if (!s_elementOperation)
        s_elementOperation = SingletonRegistry::joined(new ElementOperation(), &destroyInstance);
    return s_elementOperation;
}

void ElementOperation::destroyInstance() {
    ElementOperation* operation = s_elementOperation;
    s_elementOperation = nullptr;
    if (!operation) return;
    operation->removeAllElementUnits();
    operation->release();
}

CardScene* ElementOperation::currentScene() const {
    return m_isTeaching ? m_cruProgrammingTeachingScene : m_cruProgrammingGameScene;
}

engine::Node* ElementOperation::getCardCanvas() const {
    if (CardScene* scene = currentScene()) return scene->getCardCanvas();
    return m_cardCanvas;
}

void ElementOperation::resetData() {
    std::vector<ElementUnit*> cards;
    // The list is emptied before the releases, so that code set off by a release finds no
    // half-released cards in it. The cards are not taken off their parents here, unlike in
    // removeAllElementUnits.
    cards.swap(m_elementUnits);
    for (ElementUnit* card : cards) card->release();
    m_selectElementUnit = nullptr;
    m_detectElementUnit = nullptr;
    m_detectElementImage = nullptr;
    m_elementSign = nullptr;
    m_isShowSign = false;
    m_isGroupDetect = false;
    m_cruShowListView = nullptr;
    m_hiddenCentre = nullptr;
    m_startElement = nullptr;
    m_moveType = MoveTypeBelow;
    m_cruProgrammingGameScene = nullptr;
    m_cruProgrammingTeachingScene = nullptr;
}

void ElementOperation::resetItemToggle() {
    if (CardScene* scene = currentScene()) scene->unlockPlayToggle();
}

void ElementOperation::addElementUnit(ElementUnit* card) {
    // A stack replaces recursion. A card already listed is skipped along with what hangs on it,
    // which also ends the walk on a ring of links.
    std::vector<ElementUnit*> pending{card};
    while (!pending.empty()) {
        ElementUnit* next = pending.back();
        pending.pop_back();
        if (next == nullptr || contains(m_elementUnits, next)) continue;
        next->retain();
        m_elementUnits.push_back(next);
        // Pushed first and so popped last: the cards below are listed after the condition and the
        // cards in the mouths. The order counts, as detectUpdate takes the first match and, in
        // help mode, the last card.
        pending.push_back(next->getChildrenBottom());
        pending.push_back(next->getChildrenCentr());
        if (next->getIsGroup()) {
            for (ElementImage* image : next->getElementImages())
                pending.push_back(image->getChildrenElement());
        }
    }
}

void ElementOperation::addElementUnitSingle(ElementUnit* card) {
    if (card == nullptr || contains(m_elementUnits, card)) return;
    card->retain();
    m_elementUnits.push_back(card);
}

void ElementOperation::removeElementUnit(ElementUnit* card) {
    if (card == nullptr) return;
    const auto found = std::find(m_elementUnits.begin(), m_elementUnits.end(), card);
    const bool listed = found != m_elementUnits.end();
    if (listed) m_elementUnits.erase(found);
    if (m_startElement == card) m_startElement = nullptr;
    if (m_selectElementUnit == card) m_selectElementUnit = nullptr;
    if (m_detectElementUnit == card) m_detectElementUnit = nullptr;
    if (m_hiddenCentre == card) m_hiddenCentre = nullptr;
    cleanElement(card);
    // Comes last, as it may free the card; a card that was not listed has no reference to give
    // back.
    if (listed) card->release();
}

// Clears the links that lead to the card from the listed cards: parent, condition, below and
// mouth. The card's own links stay. It works by comparing pointers, so it also serves for the
// marker, which removeElementSign passes in.
void ElementOperation::cleanElement(ElementUnit* card) {
    for (ElementUnit* other : m_elementUnits) {
        if (other == card) continue;
        if (other->getElementParent() == card) other->setElementParent(nullptr);
        if (other->getChildrenCentr() == card) other->setChildrenCentr(nullptr);
        if (other->getChildrenBottom() == card) other->setChildrenBottom(nullptr);
        if (other->getIsGroup()) {
            for (ElementImage* image : other->getElementImages()) {
                if (image->getChildrenElement() == card) image->setChildrenElement(nullptr);
            }
        }
    }
}

void ElementOperation::cleanAllElement() {
    std::vector<ElementUnit*> cards;
    cards.swap(m_elementUnits);
    for (ElementUnit* card : cards) {
        if (card != m_startElement) card->removeFromParent();
    }
    if (m_startElement != nullptr) {
        m_startElement->setChildrenBottom(nullptr);
        // Taken before the loop below gives back the old list's reference, so that the start
        // card's count does not fall to zero on the way.
        m_startElement->retain();
        m_elementUnits.push_back(m_startElement);
    }
    for (ElementUnit* card : cards) card->release();
}

void ElementOperation::removeAllElementUnits() {
    std::vector<ElementUnit*> cards;
    cards.swap(m_elementUnits);
    m_startElement = nullptr;
    m_selectElementUnit = nullptr;
    m_detectElementUnit = nullptr;
    m_hiddenCentre = nullptr;
    for (ElementUnit* card : cards) {
        card->removeFromParent();
        card->release();
    }
}

void ElementOperation::moveElement(const engine::Vec2& delta) {
    if (m_selectElementUnit != nullptr) m_selectElementUnit->setElementMove(delta);
}

bool ElementOperation::detectElement(ElementUnit* candidate, ElementUnit* dragged) {
    // The dragged card's own position is tested, not the finger's, so it makes no difference where
    // on the card the finger rests.
    const engine::Vec2 reference = dragged->getParent() != nullptr
                                       ? dragged->getParent()->convertToWorldSpace(dragged->getPosition())
                                       : dragged->getPosition();
    for (ElementImage* image : candidate->getElementImages()) {
        engine::ui::ImageView* view = image->getImage();
        if (view == nullptr) continue;
        const engine::Vec2 p = view->convertToNodeSpace(reference);
        const float w = view->getContentSize().width;
        const float h = view->getContentSize().height;
        eMoveType type;
        ElementImage* slot = nullptr;
        // A dragged condition over a picture with an open slot is tried for the slot alone; if it
        // misses, that picture is not tested for the other links.
        if (dragged->getIsLoadCentr() && candidate->getIsOpenCentr() && image->getIsOpenCentr()) {
            if (!engine::Rect(0, 0, w, h).containsPoint(p)) continue;
            type = MoveTypeCentre;
        } else if (dragged->getIsOpenTop() && image->getIsOpenBottom() &&
                   engine::Rect(static_cast<float>(-0.3 * w), -0.25f * h, static_cast<float>(1.3 * w),
                                static_cast<float>(1.2 * h))
                       .containsPoint(p)) {
            // The area reaches to the left of the picture and under it: for one of 100 by 40 it
            // runs from -30 to 100 across and from -10 to 38 upwards.
            type = MoveTypeBelow;
            if (candidate->getIsGroup() && image->getIsGroupImage()) slot = image;
        } else if (dragged->getIsOpenBottom() && image->getIsOpenTop() &&
                   candidate->getElementParent() == nullptr && engine::Rect(0, h, w, h).containsPoint(p)) {
            // For a picture 40 high the area runs from 40 to 80, just over it. The candidate must
            // have no parent, so a card cannot be put above one in the middle of a chain.
            type = MoveTypeAbove;
        } else {
            continue;
        }
        // The drop links where the marker stands: another link on the same card (its mouth
        // instead of below it, another mouth, another side) is a new marker too.
        m_isChangeDetect =
            candidate != m_detectElementUnit || type != m_moveType || slot != m_detectElementImage;
        m_detectElementUnit = candidate;
        m_detectElementImage = slot;
        m_isGroupDetect = slot != nullptr;
        engine::Vec2 place;
        if (type == MoveTypeCentre) {
            place = worldOf(view, view->getPosition()) +
                    engine::Vec2(65, dragged->getImageSize().height / 2 - image->getImageSize().height / 2);
        } else if (type == MoveTypeBelow) {
            place = worldOf(view, image->getPointTargetBottom());
        } else {
            place = worldOf(view, view->getPosition());
        }
        showElementSign(place, type);
        return true;
    }
    return false;
}

void ElementOperation::detectUpdate(float) {
    ElementUnit* dragged = m_selectElementUnit;
    if (dragged == nullptr) return;
    std::vector<ElementUnit*> candidates;
    // In help mode the last listed card is the one target on offer; if that is the dragged card
    // itself, there is none.
    if (m_isHelp) {
        if (!m_elementUnits.empty() && m_elementUnits.back() != dragged)
            candidates.push_back(m_elementUnits.back());
    } else {
        for (ElementUnit* card : m_elementUnits) {
            if (card != dragged) candidates.push_back(card);
        }
    }
    for (ElementUnit* candidate : candidates) {
        // The cards travelling with the dragged card are no targets.
        if (candidate->getMostElementParent() == dragged || !candidate->isVisible()) continue;
        // The first match in list order wins and its marker stays up; the removal after the loop
        // is for a drag that is over no target.
        if (detectElement(candidate, dragged)) return;
    }
    if (m_isShowSign && m_elementSign != nullptr) dropMarker(true);
}

void ElementOperation::withdrawMarker() {
    if (m_isShowSign && m_elementSign != nullptr) dropMarker(true);
}

void ElementOperation::dropMarker(bool relayout) {
    ElementSign* sign = m_elementSign;
    sign->removeFromParentElement();
    ElementUnit* top =
        sign->getElementParent() != nullptr ? sign->getElementParent()->getMostElementParent() : nullptr;
    ElementUnit* parent = sign->getElementParent();
    sign->disconnectLink();
    // Puts back the condition that resetSignLink set aside for the marker, provided that the slot
    // is empty again.
    if (m_hiddenCentre != nullptr && parent != nullptr && parent->getChildrenCentr() == nullptr) {
        parent->setChildrenCentr(m_hiddenCentre);
        m_hiddenCentre->setVisible(true);
    }
    m_hiddenCentre = nullptr;
    if (relayout && top != nullptr) top->orderChildren();
    removeElementSign();
}

void ElementOperation::showElementSign(const engine::Vec2& worldPos, eMoveType type) {
    if (m_selectElementUnit == nullptr) return;
    ElementUnit* target = m_detectElementUnit;
    ElementImage* slot = m_detectElementImage;
    const bool inSlot = m_isGroupDetect;
    if (m_isShowSign && m_elementSign != nullptr) {
        // Drag steps that find the same link again keep the marker that stands, instead of
        // building it anew at each move.
        if (!m_isChangeDetect) return;
        dropMarker(true);
        // Removing the old marker forgot the target just found.
        m_detectElementImage = slot;
        m_isGroupDetect = inSlot;
    }
    engine::Node* canvas = getCardCanvas();
    if (canvas == nullptr) canvas = m_selectElementUnit->getParent();
    if (canvas == nullptr) return;
    m_isShowSign = true;
    // Set here and not in detectElement, whose test for a change compares the new type with that
    // of the marker still standing.
    m_moveType = type;
    ElementSign* sign = ElementSign::create();
    sign->setPosition(canvas->convertToNodeSpace(worldPos));
    canvas->addChild(sign);
    m_elementSign = sign;
    m_detectElementUnit = target;
    sign->initElementByIndex(m_selectElementUnit->getIndex());
    sign->setTitleText(m_selectElementUnit->getTitleText());
    sign->setOpacity(50);
    if (sign->getChildrenCentr() != nullptr) sign->getChildrenCentr()->setOpacity(50);
    sign->cretChildrenSign();
    resetSignLink();
}

void ElementOperation::resetSignLink() {
    ElementSign* sign = m_elementSign;
    ElementUnit* target = m_detectElementUnit;
    if (sign == nullptr || target == nullptr) return;
    switch (m_moveType) {
        case MoveTypeAbove:
            // The target becomes the marker's child and keeps its place; the marker goes up by its
            // own height instead, so the chain is not laid out again.
            sign->addChildrenElement(target);
            sign->setPosition(sign->getPosition() + engine::Vec2(0, sign->getImageSize().height));
            return;
        case MoveTypeBelow:
            if (m_isGroupDetect && m_detectElementImage != nullptr) {
                // The mouth's first card goes below the marker, and the marker takes its place in
                // the mouth. The old first card loses its annex image because it no longer hangs
                // on the mouth directly.
                ElementUnit* inSlot = m_detectElementImage->getChildrenElement();
                if (inSlot != nullptr) {
                    inSlot->setAnnexImage(nullptr);
                    sign->addChildrenElement(inSlot);
                } else {
                    sign->setChildrenBottom(nullptr);
                }
                sign->setElementParent(target);
                sign->setAnnexImage(m_detectElementImage);
                m_detectElementImage->setChildrenElement(sign);
            } else {
                // The card below is handed to the marker before the target gets its new link: A
                // over B becomes A, marker, B. In the other order B could no longer be found from
                // A.
                if (ElementUnit* below = target->getChildrenBottom()) sign->addChildrenElement(below);
                target->addChildrenElement(sign);
            }
            resetElementCollapse();
            break;
        case MoveTypeCentre:
            m_hiddenCentre = target->getChildrenCentr();
            target->addChildrenElement(sign);
            break;
    }
    target->getMostElementParent()->orderChildren();
}

void ElementOperation::removeElementSign() {
    ElementSign* sign = m_elementSign;
    if (sign != nullptr) {
        if (ElementUnit* centre = sign->getChildrenCentr()) centre->deleteSelf();
        cleanElement(sign);
        sign->removeFromParent();
    }
    m_elementSign = nullptr;
    m_isShowSign = false;
    m_isGroupDetect = false;
    m_detectElementImage = nullptr;
    m_detectElementUnit = nullptr;
}

// Leaves a listed card with no more than one link from the listed holders. The first in list order
// stays, a holder's below link ahead of its mouths: if A and B both have C below and A is listed
// first, B's link is cleared and C's parent becomes A.
void ElementOperation::resetElementCollapse() {
    for (ElementUnit* card : m_elementUnits) {
        ElementUnit* kept = nullptr;
        bool cleared = false;
        for (ElementUnit* holder : m_elementUnits) {
            if (holder->getChildrenBottom() == card) {
                if (kept != nullptr) {
                    holder->setChildrenBottom(nullptr);
                    cleared = true;
                } else {
                    kept = holder;
                }
            }
            if (holder->getIsGroup()) {
                for (ElementImage* image : holder->getElementImages()) {
                    if (image->getChildrenElement() != card) continue;
                    if (kept != nullptr) {
                        image->setChildrenElement(nullptr);
                        cleared = true;
                    } else {
                        kept = holder;
                    }
                }
            }
        }
        // The card's parent link follows the link that stayed.
        if (cleared) card->setElementParent(kept);
    }
}

bool ElementOperation::moveToTarget() {
    ElementSign* sign = m_elementSign;
    ElementUnit* dragged = m_selectElementUnit;
    if (!m_isShowSign || sign == nullptr || dragged == nullptr) return false;
    // The dragged card may bring a chain, so what followed the marker goes under its last card:
    // with A, marker, B and a dragged D over E the result is A, D, E, B.
    ElementUnit* tail = dragged->getMostChildElement();
    if (ElementUnit* below = sign->getChildrenBottom()) {
        tail->addChildrenElement(below);
    } else {
        tail->setChildrenBottom(nullptr);
    }
    if (m_isGroupDetect && m_detectElementImage != nullptr) {
        dragged->setElementParent(m_detectElementUnit);
        dragged->setAnnexImage(m_detectElementImage);
        m_detectElementImage->setChildrenElement(dragged);
    } else {
        dragged->setAnnexImage(nullptr);
        if (ElementUnit* parent = sign->getElementParent()) {
            // Empties the slot when the marker stood in it, before the dragged condition is added.
            // A marker above its target has no parent, and there the link made through tail is
            // enough.
            if (parent->getChildrenCentr() == sign) parent->setChildrenCentr(nullptr);
            parent->addChildrenElement(dragged);
        }
    }
    sign->setChildrenBottom(nullptr);
    m_hiddenCentre = nullptr;
    resetElementCollapse();
    dragged->setElementMove(sign->getPosition() - dragged->getPosition());
    dragged->orderChildren();
    if (m_isTeaching && m_isHelp && m_startElement != nullptr &&
        m_startElement->getChildrenBottom() != nullptr) {
        // Counts the chain under the start card, which has at least one card here: 1 gives step 3,
        // 2 give step 6, and 3 or more give step 10.
        int below = 0;
        for (ElementUnit* card = m_startElement->getChildrenBottom(); card != nullptr;
             card = card->getChildrenBottom()) {
            ++below;
        }
        if (CardScene* scene = currentScene()) scene->setGuideStep(below >= 3 ? 10 : below == 2 ? 6 : 3);
    }
    // Comes after the linking, because it clears the target and mouth fields read above and takes
    // away the marker whose position was needed.
    removeElementSign();
    changeScrollViewSize();
    return true;
}

void ElementOperation::changeScrollViewSize() {
    CardScene* scene = currentScene();
    if (scene == nullptr || scene->getRootLayout() == nullptr || m_startElement == nullptr) return;
    auto* scroll =
        dynamic_cast<engine::ui::ScrollView*>(scene->getRootLayout()->getChildByName("ScrollView_1"));
    if (scroll == nullptr) return;
    const engine::Size inner = scroll->getInnerContainerSize();
    const engine::Size chain = m_startElement->getElementSizeAndChildren();
    // Free space kept beyond the chain. With a visible height of 1000 it is 450, so an inner
    // height of 1200 is enough for a chain of 750; one of 800 makes it 1250.
    const float margin = static_cast<float>(0.45 * engine::Director::getInstance()->getVisibleSize().height);
    if (chain.height <= inner.height - margin) return;
    const float height = chain.height + margin;
    const float grow = height - inner.height;
    const engine::Vec2 at = scroll->getInnerContainerPosition();
    scroll->setInnerContainerSize(engine::Size(inner.width, height));
    // In that example the container grows by 50, moves down by 50, and the start card moves up by
    // 50 inside it, so the card stays at the same place on the screen.
    scroll->setInnerContainerPosition(at - engine::Vec2(0, grow));
    m_startElement->setPosition(m_startElement->getPosition() + engine::Vec2(0, grow));
    m_startElement->orderChildrenMove();
}

engine::Rect ElementOperation::getRectDelete() const {
    CardScene* scene = currentScene();
    return scene != nullptr ? scene->getDeleteZoneBox() : engine::Rect();
}

engine::Size ElementOperation::getSelectElementSize() const {
    return m_selectElementUnit != nullptr ? m_selectElementUnit->getElementSizeAndChildren() : engine::Size();
}

void ElementOperation::resetElementZoom() {
    for (ElementUnit* card : m_elementUnits) {
        card->setGreyScaleSingle(true);
        if (card->getIsGroup()) card->orderChildren();
    }
    // Follows the loop on purpose: the other way round, setGreyScaleSingle(true) would have the
    // last word on a listed start card.
    if (m_startElement != nullptr) m_startElement->setGreyScale(false);
}

void ElementOperation::changeCruShowListView() {
    engine::Node* list = m_cruShowListView;
    if (list == nullptr || list->getParent() == nullptr || list->getParent()->getParent() == nullptr) return;
    if (engine::Node* card = list->getParent()->getParent()->getParent()) card->setLocalZOrder(2);
}
