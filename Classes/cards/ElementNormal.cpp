/*
 * Lets a placed card be picked up by a hold, dragged and dropped. onTouchBegan starts a timer, and
 * until updateTime sets m_isHoldFired, moves do not shift the card and a release ends the touch
 * without a drop. After that the first move cuts the card's links and makes it ElementOperation's
 * selection, later moves shift it and search for a target, and onTouchEnded links it, leaves it
 * loose or deletes it.
 */
#include "cards/ElementNormal.h"

#include "app/AudioCache.h"
#include "app/ColorEdit.h"
#include "cards/CardScene.h"
#include "cards/ElementImage.h"
#include "cards/ElementOperation.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Touch.h"
#include "engine/ui/ImageView.h"
#include "program/ProgrammingData.h"

namespace {

const char kHoldKey[] = "ElementNormal.hold";

}  // namespace

#include <cmath>

bool ElementNormal::init() {
    if (!ElementUnit::init()) return false;
    setType(ElementTypeNormal);
    return true;
}

void ElementNormal::initElementByIndex(eElementIndex index) {
    if (m_index != 0) return;
    ElementUnit::initElementByIndex(index);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listenOnImages(listener);
}

void ElementNormal::setFieldEnabled(bool enabled) {
    if (auto* field = dynamic_cast<ColorEdit*>(m_elementNode->getChildByName("TextField_1")))
        field->setEnabled(enabled);
}

bool ElementNormal::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    m_isHoldFired = false;
    if (!getIsTouch() || !isVisible()) return false;
    m_beganPoint = touch->getLocation();
    m_curPoint = m_beganPoint;
    engine::Node* node = event != nullptr ? event->getCurrentTarget() : nullptr;
    if (node == nullptr) return false;
    const engine::Vec2 local = node->convertToNodeSpace(m_beganPoint);
    const engine::Size size = node->getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) {
        if (CardScene* scene = ElementOperation::getInstance()->currentScene()) scene->showLayerColor(false);
        return false;
    }
    m_touchedNode = node;
    scheduleOnce([this](float dt) { updateTime(dt); }, kHoldSeconds, kHoldKey);
    // On an Image_1 that is 90 wide, x below 30 counts as the left third, measured in the
    // picture's own space. Touches on the card's other pictures do not count as left.
    m_isLeftThird = node->getName() == "Image_1" && local.x < size.width / 3;
    // Each touch decides afresh: a tap on the left third must not make the next hold take the chain.
    m_isTouchLeft = m_isLeftThird;
    return true;
}

void ElementNormal::updateTime(float) {
    m_isHoldFired = true;
    if (m_isLeftThird) {
        changeSelectState(true);
        return;
    }
    runAction(engine::EaseBounceOut::create(engine::JumpBy::create(0.06f, engine::Vec2(0, 0), 15, 1)));
    setOpacity(180);
    setLocalZOrder(1);
    if (getChildrenCentr() != nullptr) getChildrenCentr()->changeSelectState(true);
}

void ElementNormal::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 previous = m_curPoint;
    // Kept up to date before the hold fires as well, so that the first drag step is measured from
    // the finger's last place and the card does not jump.
    m_curPoint = touch->getLocation();
    if (std::abs(m_curPoint.x - m_beganPoint.x) > 5 || std::abs(m_curPoint.y - m_beganPoint.y) > 5 ||
        m_isHoldFired) {
        ProgrammingData::getInstance()->setIsMove(true);
        setFieldEnabled(false);
    }
    if (m_touchedNode != nullptr && !m_isHoldFired) {
        const engine::Vec2 local = m_touchedNode->convertToNodeSpace(m_curPoint);
        const engine::Size size = m_touchedNode->getContentSize();
        // Sliding off the picture before the hold ends cancels it, and it takes a new touch to
        // start the timer again.
        if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) unschedule(kHoldKey);
    }
    if (!m_isHoldFired) return;
    ElementOperation* operation = ElementOperation::getInstance();
    // Runs once per drag, at the first move after the hold, so a hold released without moving does
    // not cut the links here. A card held by its left third gives up its links upwards and keeps
    // those below; otherwise disconnectLink does the work.
    if (!getIsStartMove()) {
        setIsStartMove(true);
        operation->setSelectElementUnit(this);
        removeFromParentElement();
        if (m_isTouchLeft) {
            setElementParent(nullptr);
            setAnnexImage(nullptr);
        } else {
            disconnectLink();
        }
        if (CardScene* scene = operation->currentScene()) scene->showLayerColor(true);
    }
    setElementMove(m_curPoint - previous);
    operation->detectUpdate(0);
}

void ElementNormal::onTouchEnded(engine::Touch* touch, engine::Event*) {
    ProgrammingData::getInstance()->setIsMove(false);
    ElementOperation* operation = ElementOperation::getInstance();
    if (m_isHoldFired) {
        AudioCache::getInstance()->playEffect("drap.wav");
        changeSelectState(false);
        m_isTouchLeft = false;
        CardScene* scene = operation->currentScene();
        // The zone counts while the scene shows it; a card released over its hidden box is not
        // deleted.
        const bool deleting = scene != nullptr && scene->isDeleteZoneShown() &&
                              operation->getRectDelete().containsPoint(touch->getLocation());
        // A card dropped to be deleted is linked nowhere first, so that only what the user
        // dragged goes and the cards it would have snapped to stay where they were.
        if (deleting) {
            operation->withdrawMarker();
        } else {
            // Must run before the selection is cleared, since it reads the selection.
            operation->moveToTarget();
        }
        operation->setSelectElementUnit(nullptr);
        if (scene != nullptr) scene->showLayerColor(false);
        setIsStartMove(false);
        if (deleting) {
            // deleteSelf may drop the last other reference, so one is held until the members below
            // have been used; after release nothing of this object is touched.
            retain();
            removeFromParentElement();
            deleteSelf();
            operation->resetElementZoom();
            m_isHoldFired = false;
            release();
            return;
        }
        operation->resetElementZoom();
    }
    // A release within the 0.3 seconds stops the timer, so that a tap does not pick the card up
    // afterwards.
    unschedule(kHoldKey);
    setFieldEnabled(true);
    m_isHoldFired = false;
}

void ElementNormal::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}
