/*
 * Turns a touch on a palette card into either a scroll of the list or the dragging of a newly made
 * canvas card. onTouchBegan refuses touches that may not start a drag, onTouchMoved chooses
 * between the two from the finger's path, and onTouchEnded links the new card, leaves it loose or
 * removes it. The new card is reached through ElementOperation's selection, which createElement
 * sets and onTouchEnded clears. m_isDragging and m_isScrollLocked hold the choice for one touch.
 */
#include "cards/ElementMenu.h"

#include "app/AudioCache.h"
#include "app/base/CultrureService.h"
#include "app/GameSceneManager.h"
#include "app/PopMenu.h"
#include "cards/CardScene.h"
#include "cards/ElementImage.h"
#include "cards/ElementNormal.h"
#include "cards/ElementOperation.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/ui/ImageView.h"
#include "link/BlueService.h"

#include <cmath>

namespace {

constexpr int kTipZ = 102;

std::string text(const char* key) { return CultrureService::getInstance()->getString(key); }

bool inside(const engine::Node* node, const engine::Vec2& world) {
    const engine::Vec2 local = node->convertToNodeSpace(world);
    const engine::Size size = node->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace

bool ElementMenu::init() {
    if (!ElementUnit::init()) return false;
    setType(ElementTypeMenu);
    return true;
}

void ElementMenu::initElementByIndex(eElementIndex index) {
    // A card that already has an index is left alone, so its pictures do not get a second
    // listener.
    if (m_index != 0) return;
    ElementUnit::initElementByIndex(index);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // The touch is passed on, so that the palette's list can scroll under the same finger.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listenOnImages(listener);
}

bool ElementMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    m_isDragging = false;
    m_isScrollLocked = false;
    if (getParent() == nullptr || !getParent()->isVisible() || !getIsTouch()) return false;
    engine::Node* node = event != nullptr ? event->getCurrentTarget() : nullptr;
    if (node == nullptr || !inside(node, touch->getLocation())) return false;
    // A card scrolled out of the palette's view cannot be grabbed.
    const engine::Node* list =
        getParent()->getParent() != nullptr ? getParent()->getParent()->getParent() : nullptr;
    if (list != nullptr && !inside(list, touch->getLocation())) return false;
    m_beganPoint = touch->getLocation();
    m_curPoint = m_beganPoint;
    BlueService* link = BlueService::getInstance();
    // A list of 100 cards still lets a drag start; from 101 on it is refused. After a return of
    // false, the moves and the end of this touch do not arrive here.
    if (ElementOperation::getInstance()->getElementUnits().size() > kMaxCards) {
        showTip(1);
        return false;
    }
    if (m_index == 44 && !link->isAudioEnable()) {
        showTip(2);
        return false;
    }
    if (m_index == 45 && !link->isLocationEnable()) {
        showTip(3);
        return false;
    }
    return true;
}

void ElementMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 previous = m_curPoint;
    m_curPoint = touch->getLocation();
    const float dx = m_curPoint.x - m_beganPoint.x;
    const float dy = m_curPoint.y - m_beganPoint.y;
    ElementOperation* operation = ElementOperation::getInstance();
    // Sideways movement must beat vertical movement by more than 10: 30 across and 15 up starts a
    // drag (30 > 25), 20 across and 15 up does not. The test comes before the scroll lock, so a
    // single jump of 50 across and 30 up still becomes a drag.
    if (std::fabs(dx) > std::fabs(dy) + 10 && !m_isDragging && !m_isScrollLocked) {
        createElement();
        changeStateImplement(true);
        if (ElementUnit* made = operation->getSelectElementUnit()) {
            made->setOpacity(180);
            made->setLocalZOrder(1);
        }
        if (CardScene* scene = operation->currentScene()) scene->showLayerColor(true);
        m_isDragging = true;
    }
    // More than 20 of vertical travel before a drag leaves the touch to the list until the finger
    // lifts; later sideways movement no longer starts a drag.
    if (std::fabs(dy) > 20 && !m_isDragging) {
        m_isScrollLocked = true;
        return;
    }
    if (m_isDragging && !m_isScrollLocked) {
        // The card moves by the last step before the search for a target; the other order would
        // test the place it has just left.
        operation->moveElement(m_curPoint - previous);
        operation->detectUpdate(0);
    }
}

void ElementMenu::createElement() {
    ElementOperation* operation = ElementOperation::getInstance();
    engine::Node* canvas = operation->getCardCanvas();
    if (canvas == nullptr) return;
    ElementNormal* card = ElementNormal::create();
    if (card == nullptr) return;
    // The palette and the canvas are different spaces; going through world coordinates makes the
    // new card appear right over the palette card.
    const engine::Vec2 world =
        getParent() != nullptr ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    card->setPosition(canvas->convertToNodeSpace(world));
    canvas->addChild(card);
    card->initElementByIndex(m_index);
    card->setTitleText(getTitleText());
    // From here on the controller moves the card as its selection. onTouchEnded adds it to the
    // list of placed cards if it is kept.
    operation->setSelectElementUnit(card);
}

void ElementMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_isDragging && !m_isScrollLocked) {
        AudioCache::getInstance()->playEffect("drap.wav");
        changeSelectState(false);
        ElementOperation* operation = ElementOperation::getInstance();
        ElementUnit* card = operation->getSelectElementUnit();
        if (card == nullptr) {
            setOpacity(255);
        } else {
            card->setOpacity(255);
            card->setLocalZOrder(0);
            // Dropped on the delete zone, the new card is linked nowhere first: only it goes.
            const bool deleting = operation->getRectDelete().containsPoint(touch->getLocation());
            if (deleting) operation->withdrawMarker();
            // Nothing is linked when the card is to be deleted. In help mode a card that found no
            // target is removed as well, so no loose card is left on the canvas.
            const bool snapped = !deleting && operation->moveToTarget();
            if (deleting || (operation->getIsHelp() && !snapped)) {
                card->removeFromParentElement();
                card->deleteSelf();
            } else {
                operation->addElementUnitSingle(card);
            }
            // Cleared after moveToTarget, which reads the selection to know which card to link.
            operation->setSelectElementUnit(nullptr);
            operation->resetElementZoom();
            if (CardScene* scene = operation->currentScene()) scene->showLayerColor(false);
        }
    }
    m_isDragging = false;
    m_isScrollLocked = false;
}

void ElementMenu::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

void ElementMenu::showTip(int kind) {
    // The dialog is built 0.1 seconds later, when the touch handler has returned, so kind has to
    // be captured by value.
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([kind]() {
            AudioCache::getInstance()->playEffect("popmenu.wav");
            PopMenu* dialog = nullptr;
            if (kind == 1) {
                dialog =
                    PopMenu::create("", text("The card number maximum"), text("OK"), "", 1, nullptr, nullptr);
            } else {
                const bool audio = kind == 2;
                engine::ActionInstant* open = engine::CallFunc::create([audio]() {
                    if (audio) {
                        BlueService::getInstance()->settingAuidoEnable();
                    } else {
                        BlueService::getInstance()->settingLocationEnable();
                    }
                });
                dialog = PopMenu::create(text(audio ? "SensorTipTitle1" : "SensorTipTitle2"),
                                         text(audio ? "SensorTipContent1" : "SensorTipContent2"),
                                         text("Setting"), text("Cancel"), 2, open, nullptr);
            }
            engine::Node* host = engine::Director::getInstance()->getRunningScene();
            if (dialog != nullptr && host != nullptr) host->addChild(dialog, kTipZ);
        }),
        nullptr));
}
